/*
 * Holds the key table and the two lookups over it. bindingFor scans every row for the key, both
 * modifiers and the scope the caller is in. keysOf spells a row's keys through the modifier rules
 * and nameOf. The table is read in order, so where two rows match, their places decide which one
 * wins.
 */
#include "editor/Keymap.hpp"

namespace {
using K = sf::Keyboard;
// Short aliases keep each row on one line; in a row the first Held is the left Control key and the
// second is Shift.
constexpr Held N = Held::No, Y = Held::Yes, E = Held::Either;
constexpr Scope sheet = Scope::Sheet, script = Scope::Script, program = Scope::Program, cards = Scope::Cards;
} // namespace

// Rows that share a key differ by their modifiers, like Enter with Control No and Yes, or by
// scope, like Left on the sheet and on the cards.
const Binding keymap[] = {
    {K::Left, E, E, Command::Left, sheet, "The caret a character left, into the paragraph before at its start"},
    {K::Right, E, E, Command::Right, sheet, "The caret a character right, into the next paragraph at its end"},
    {K::Up, E, E, Command::Up, sheet, "The caret a line up, in its column"},
    {K::Down, E, E, Command::Down, sheet, "The caret a line down, in its column"},
    {K::Home, N, E, Command::LineStart, sheet, "The caret to the start of its line"},
    {K::End, N, E, Command::LineEnd, sheet, "The caret to the end of its line"},
    {K::PageUp, N, E, Command::PageUp, sheet, "A window's height less two lines up"},
    {K::PageDown, N, E, Command::PageDown, sheet, "A window's height less two lines down"},
    {K::Enter, N, E, Command::NewParagraph, sheet, "At a paragraph's end a new one of the next kind; before its end, parts it at the caret"},
    {K::Enter, Y, E, Command::ControlEnter, sheet, "With Final Draft's Enter and Tab, a page break; else as Enter"},
    {K::BackSpace, E, E, Command::DeleteBackward, sheet, "Deletes the selection, the character before the caret, or an empty paragraph; at a start, joins to the paragraph above"},
    {K::Delete, N, E, Command::DeleteForward, sheet, "Deletes the selection, the character after the caret, or an empty paragraph; at an end, joins the next paragraph on"},
    {K::Tab, N, N, Command::NextKind, sheet, "The next kind along Tab's chain"},
    {K::Tab, N, Y, Command::PreviousKind, sheet, "The kind before along Tab's chain"},
    {K::B, Y, E, Command::Bold, sheet, "Bold, over the selection or for what is typed next"},
    {K::I, Y, N, Command::Italic, sheet, "Italic, over the selection or for what is typed next"},
    {K::U, Y, E, Command::Underline, sheet, "Underline, over the selection or for what is typed next"},
    {K::M, Y, E, Command::NoteStyle, sheet, "Makes the selection a note, or a note of it text again; or notes what is typed next"},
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
    {K::Num8, Y, E, Command::KindNote, script, "Note, a paragraph of the writer's own, never printed unless asked"},
    {K::Num9, Y, E, Command::KindSection, script, "Section, a heading of the outline; again, a level deeper (to three)"},
    {K::Num0, Y, E, Command::KindSynopsis, script, "Synopsis of the scene or section above"},
    {K::Z, Y, N, Command::Undo, script, "Undoes"},
    {K::Z, Y, Y, Command::Redo, script, "Redoes"},
    {K::Y, Y, E, Command::Redo, script, "Redoes"},
    {K::S, Y, E, Command::Save, program, "Saves (asks for a name the first time)"},
    {K::O, Y, E, Command::Open, program, "The file list"},
    {K::E, Y, E, Command::Export, program, "Exports to PDF, HTML, Fountain or Final Draft"},
    {K::P, Y, E, Command::Print, program, "Prints: the desktop's print dialog, with page ranges and copies"},
    {K::F, Y, E, Command::TitlePage, program, "Shows or hides the title page"},
    {K::G, Y, E, Command::KindBar, program, "Shows or hides the kind bar"},
    {K::H, Y, E, Command::Find, program, "Find and replace"},
    {K::L, Y, E, Command::SceneList, program, "Shows or hides the scene list"},
    {K::Comma, Y, E, Command::Preferences, program, "The preferences"},
    {K::R, Y, Y, Command::Production, program, "Production: the revision set that marks changes, locked scene numbers and pages, what prints"},
    {K::Period, Y, E, Command::SpellingMenu, program, "The suggestions for the misspelled word at the caret"},
    {K::F7, N, E, Command::NextMisspelling, program, "The next misspelled word"},
    {K::F3, E, N, Command::FindNext, program, "The next match, while find is open"},
    {K::F3, E, Y, Command::FindPrevious, program, "The previous match, while find is open"},
    {K::Escape, E, E, Command::StopExport, program, "Stops a PDF export under way"},
    {K::I, Y, Y, Command::IndexCards, program, "Shows the scenes as index cards in place of the sheet, or the sheet again"},
    {K::J, Y, E, Command::GoTo, program, "Goes to a printed page (42) or a scene (s42)"},
    {K::Left, N, E, Command::CardLeft, cards, "On the cards: the card before"},
    {K::Right, N, E, Command::CardRight, cards, "On the cards: the card after"},
    {K::Up, N, E, Command::CardUp, cards, "On the cards: the card above"},
    {K::Down, N, E, Command::CardDown, cards, "On the cards: the card below"},
    {K::Enter, E, E, Command::CardOpen, cards, "On the cards: the card's scene on the sheet"},
    {K::Left, Y, Y, Command::MoveSceneBack, cards, "On the cards: moves the scene before the card before it"},
    {K::Right, Y, Y, Command::MoveSceneOn, cards, "On the cards: moves the scene after the card after it"},
};
// Worked out from the array, so adding a row changes the count with no other edit; callers that
// see only the extern declaration need it to know the bound.
const std::size_t keymapSize = sizeof keymap / sizeof keymap[0];

namespace {
bool matches(Held held, bool down)
{
    // Either matches whatever is held; otherwise the row needs the modifier down for Yes and up
    // for No. For Z with Control and Shift both down, Undo's Shift No fails and Redo's Shift Yes
    // matches.
    return held == Held::Either || (held == Held::Yes) == down;
}

bool moves(Command command)
{
    // Relies on the enum's order: Left to PageDown are its first eight members, all caret moves,
    // and the script's two ends are the only other moves.
    return command <= Command::PageDown || command == Command::ScriptStart || command == Command::ScriptEnd;
}

std::string nameOf(sf::Keyboard::Key key)
{
    // Only keys that are not letters or digits need a name here, like "comma" and "." for the two
    // punctuation keys.
    static const std::pair<sf::Keyboard::Key, const char*> names[] = {
        {K::Left, "Left"}, {K::Right, "Right"}, {K::Up, "Up"}, {K::Down, "Down"}, {K::Home, "Home"}, {K::End, "End"},
        {K::PageUp, "Page Up"}, {K::PageDown, "Page Down"}, {K::Enter, "Enter"}, {K::BackSpace, "Backspace"},
        {K::Delete, "Delete"}, {K::Tab, "Tab"}, {K::Comma, "comma"}, {K::Period, "."}, {K::F3, "F3"}, {K::F7, "F7"},
        {K::Escape, "Escape"}};
    for (const auto& [named, name] : names)
        if (named == key)
            return name;
    // SFML's letters A to Z run in order, so the offset from A gives the letter; for example, Z
    // gives 'A' + 25.
    if (key >= K::A && key <= K::Z)
        return std::string(1, static_cast<char>('A' + (key - K::A)));
    // The table's other keys are Num0 to Num9, which also run in order, so Num7 gives '7'.
    return std::string(1, static_cast<char>('0' + (key - K::Num0)));
}
} // namespace

const Binding* bindingFor(sf::Keyboard::Key key, bool control, bool shift, bool cards)
{
    const Binding* found = nullptr;
    // Every row is checked. The first match is kept unless a later cards row matches while the
    // kept one is not a cards row, so the cards' keys outrank the others.
    for (const Binding& binding : keymap) {
        // With the cards showing, rows scoped to the sheet never match; otherwise rows scoped to
        // the cards never do. Script and program rows match in both cases.
        const bool takes = cards ? binding.scope != Scope::Sheet : binding.scope != Scope::Cards;
        if (takes && binding.key == key && matches(binding.control, control) && matches(binding.shift, shift) &&
            (!found || (binding.scope == Scope::Cards && found->scope != Scope::Cards)))
            found = &binding;
    }
    // Null when no row matches the key with these modifiers in this scope.
    return found;
}

std::string keysOf(const Binding& binding)
{
    std::string keys;
    // BackSpace is the only key whose optional Control is written out; any other Control that may
    // be held is left unwritten.
    if (binding.control == Held::Yes)
        keys += "Left Control + ";
    else if (binding.control == Held::Either && binding.key == K::BackSpace)
        keys += "(Left Control +) ";
    // An optional Shift is written only for the caret moves, where it stretches the selection. For
    // Left with both modifiers Either this gives "(Shift +) Left", and for Tab with Shift Yes it
    // gives "Shift + Tab".
    if (binding.shift == Held::Yes)
        keys += "Shift + ";
    else if (binding.shift == Held::Either && moves(binding.command))
        keys += "(Shift +) "; // the selection stretches
    // The modifiers come first and the key's name last, as in "Left Control + Shift + Z" for Redo.
    return keys + nameOf(binding.key);
}
