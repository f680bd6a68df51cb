// The keymap: which command a key gives, and the README's table of keys is the keymap.
#include "TestSupport.hpp"

#include "editor/Keymap.hpp"

#include <fstream>

// Each row gives a key, its modifiers, the command it should give or nullopt for no binding, and
// whether the index cards are showing. The same keys can differ by view: Ctrl+Shift+Left gives
// Left on the sheet but MoveSceneBack with the cards, and Ctrl+B has no binding with the cards.
TEST(KeymapTest, AKeyGivesTheCommandOfItsModifiers)
{
    using K = sf::Keyboard;
    struct Row {
        K::Key key;
        bool control, shift;
        std::optional<Command> command;
        bool cards = false; // the index cards show
    };
    const Row rows[] = {
        {K::Z, true, false, Command::Undo},     {K::Z, true, true, Command::Redo},        {K::Z, false, false, std::nullopt},
        {K::Home, false, true, Command::LineStart}, {K::Home, true, true, Command::ScriptStart}, {K::Enter, true, false, Command::ControlEnter},
        {K::Tab, false, true, Command::PreviousKind}, {K::Tab, true, false, std::nullopt},  {K::BackSpace, true, false, Command::DeleteBackward},
        {K::F3, true, true, Command::FindPrevious}, {K::Delete, true, false, std::nullopt}, {K::Left, true, true, Command::Left},
        {K::I, true, false, Command::Italic}, {K::I, true, true, Command::IndexCards}, {K::Left, false, false, Command::CardLeft, true},
        {K::Left, true, true, Command::MoveSceneBack, true}, {K::Enter, false, false, Command::CardOpen, true},
        {K::Z, true, false, Command::Undo, true}, {K::B, true, false, std::nullopt, true}, {K::Up, false, false, Command::Up},
    };
    for (const Row& row : rows) {
        // bindingFor returns null where nothing is bound. It is turned into an optional so that a
        // missing binding compares equal to a nullopt row.
        const Binding* binding = bindingFor(row.key, row.control, row.shift, row.cards);
        // The failure message prints the key, then control and shift back to back as 0 or 1.
        EXPECT_EQ(binding ? std::optional<Command>(binding->command) : std::nullopt, row.command)
            << row.key << " " << row.control << row.shift;
    }
}

// The rows of the README's table of keys, "| keys | what they do |", in order.
TEST(KeymapTest, TheReadmeListsEveryKeyAsTheKeymapHasIt)
{
    std::ifstream readme(std::string(QUILLMERE_SOURCE_DIR) + "/README.md");
    std::vector<std::string> listed;
    bool inTable = false;
    for (std::string line; std::getline(readme, line);) {
        // Only rows after this exact header line count. Separator rows beginning "| -" are
        // skipped, and the first line not beginning with "|" ends the table. Rows of any earlier
        // table are ignored because inTable is still false.
        if (line == "| Keys | What they do |")
            inTable = true;
        else if (inTable && line.rfind("| ", 0) == 0 && line.rfind("| -", 0) != 0)
            listed.push_back(line);
        else if (inTable && line.rfind("|", 0) != 0)
            break;
    }
    std::vector<std::string> bound;
    // Each keymap entry is rendered in the README's row format. The README must list the same
    // rows, word for word and in keymap order.
    for (std::size_t i = 0; i < keymapSize; ++i)
        bound.push_back("| " + keysOf(keymap[i]) + " | " + keymap[i].does + " |");
    // An unreadable README leaves listed empty, so the comparison fails instead of passing.
    EXPECT_EQ(listed, bound);
}
