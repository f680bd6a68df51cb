#include "editor/Keymap.hpp"

namespace {
using K = sf::Keyboard;
constexpr Held N = Held::No, Y = Held::Yes, E = Held::Either;
constexpr Scope sheet = Scope::Sheet, script = Scope::Script, program = Scope::Program;
} // namespace

const Binding keymap[] = {
    {K::Left, E, E, Command::Left, sheet, "The caret a character left, into the paragraph before at its start"},
    {K::Right, E, E, Command::Right, sheet, "The caret a character right, into the next paragraph at its end"},
    {K::Up, E, E, Command::Up, sheet, "The caret a line up"},
    {K::Down, E, E, Command::Down, sheet, "The caret a line down"},
    {K::Home, N, E, Command::LineStart, sheet, "The caret to the start of its line"},
    {K::End, N, E, Command::LineEnd, sheet, "The caret to the end of its line"},
    {K::PageUp, N, E, Command::PageUp, sheet, "A window's height less two lines up"},
    {K::PageDown, N, E, Command::PageDown, sheet, "A window's height less two lines down"},
    {K::Enter, N, E, Command::NewParagraph, sheet, "A new paragraph of the next kind"},
    {K::Enter, Y, E, Command::ControlEnter, sheet, "With Final Draft's Enter and Tab, a page break; else as Enter"},
    {K::BackSpace, E, E, Command::DeleteBackward, sheet, "Deletes the selection, the character before the caret, or an empty paragraph"},
    {K::Delete, N, E, Command::DeleteForward, sheet, "Deletes the selection, the character after the caret, or an empty paragraph"},
    {K::Tab, N, N, Command::NextKind, sheet, "The next kind along Tab's chain"},
    {K::Tab, N, Y, Command::PreviousKind, sheet, "The kind before along Tab's chain"},
    {K::B, Y, E, Command::Bold, sheet, "Bold, over the selection or for what is typed next"},
    {K::I, Y, E, Command::Italic, sheet, "Italic, over the selection or for what is typed next"},
    {K::U, Y, E, Command::Underline, sheet, "Underline, over the selection or for what is typed next"},
    {K::D, Y, E, Command::Dual, sheet, "Pairs the speech with the one before, spoken at once, or parts the pair"},
    {K::C, Y, E, Command::Copy, sheet, "Copies the selection"},
    {K::X, Y, E, Command::Cut, sheet, "Cuts the selection"},
    {K::V, Y, E, Command::Paste, sheet, "Pastes"},
    {K::A, Y, E, Command::SelectAll, sheet, "Selects the whole script"},
    {K::Home, Y, E, Command::ScriptStart, script, "The caret to the script's start"},
    {K::End, Y, E, Command::ScriptEnd, script, "The caret to the script's end"},
    {K::Num1, Y, E, Command::KindScene, script, "Scene heading"},
    {K::Num2, Y, E, Command::KindDirectorial, script, "Action"},
    {K::Num3, Y, E, Command::KindName, script, "Character name"},
    {K::Num4, Y, E, Command::KindParenthetical, script, "Parenthetical, around the paragraph's text"},
    {K::Num5, Y, E, Command::KindSpeech, script, "Speech"},
    {K::Num6, Y, E, Command::KindTransition, script, "Transition"},
    {K::Num7, Y, E, Command::PageBreak, script, "A page break after the paragraph"},
    {K::Z, Y, N, Command::Undo, script, "Undoes"},
    {K::Z, Y, Y, Command::Redo, script, "Redoes"},
    {K::Y, Y, E, Command::Redo, script, "Redoes"},
    {K::S, Y, E, Command::Save, program, "Saves (asks for a name the first time)"},
    {K::O, Y, E, Command::Open, program, "The file list"},
    {K::E, Y, E, Command::Export, program, "Exports to PDF, HTML, Fountain or Final Draft"},
    {K::F, Y, E, Command::TitlePage, program, "Shows or hides the title page"},
    {K::G, Y, E, Command::KindBar, program, "Shows or hides the kind bar"},
    {K::H, Y, E, Command::Find, program, "Find and replace"},
    {K::L, Y, E, Command::SceneList, program, "Shows or hides the scene list"},
    {K::Comma, Y, E, Command::Preferences, program, "The preferences"},
    {K::Period, Y, E, Command::SpellingMenu, program, "The suggestions for the misspelled word at the caret"},
    {K::F7, N, E, Command::NextMisspelling, program, "The next misspelled word"},
    {K::F3, E, N, Command::FindNext, program, "The next match, while find is open"},
    {K::F3, E, Y, Command::FindPrevious, program, "The previous match, while find is open"},
    {K::Escape, E, E, Command::StopExport, program, "Stops a PDF export under way"},
};
const std::size_t keymapSize = sizeof keymap / sizeof keymap[0];

namespace {
bool matches(Held held, bool down)
{
    return held == Held::Either || (held == Held::Yes) == down;
}

bool moves(Command command)
{
    return command <= Command::PageDown || command == Command::ScriptStart || command == Command::ScriptEnd;
}

const char* nameOf(sf::Keyboard::Key key)
{
    switch (key) {
    case K::Left: return "Left";
    case K::Right: return "Right";
    case K::Up: return "Up";
    case K::Down: return "Down";
    case K::Home: return "Home";
    case K::End: return "End";
    case K::PageUp: return "Page Up";
    case K::PageDown: return "Page Down";
    case K::Enter: return "Enter";
    case K::BackSpace: return "Backspace";
    case K::Delete: return "Delete";
    case K::Tab: return "Tab";
    case K::Comma: return "comma";
    case K::Period: return ".";
    case K::F3: return "F3";
    case K::F7: return "F7";
    case K::Escape: return "Escape";
    default:
        if (key >= K::A && key <= K::Z)
            return &"A\0B\0C\0D\0E\0F\0G\0H\0I\0J\0K\0L\0M\0N\0O\0P\0Q\0R\0S\0T\0U\0V\0W\0X\0Y\0Z"[2 * (key - K::A)];
        if (key >= K::Num0 && key <= K::Num9)
            return &"0\0" "1\0" "2\0" "3\0" "4\0" "5\0" "6\0" "7\0" "8\0" "9"[2 * (key - K::Num0)];
        return "?";
    }
}
} // namespace

const Binding* bindingFor(sf::Keyboard::Key key, bool control, bool shift)
{
    for (const Binding& binding : keymap)
        if (binding.key == key && matches(binding.control, control) && matches(binding.shift, shift))
            return &binding;
    return nullptr;
}

std::string keysOf(const Binding& binding)
{
    std::string keys;
    if (binding.control == Held::Yes)
        keys += "Left Control + ";
    else if (binding.control == Held::Either && binding.key == K::BackSpace)
        keys += "(Left Control +) ";
    if (binding.shift == Held::Yes)
        keys += "Shift + ";
    else if (binding.shift == Held::Either && moves(binding.command))
        keys += "(Shift +) "; // the selection stretches
    return keys + nameOf(binding.key);
}
