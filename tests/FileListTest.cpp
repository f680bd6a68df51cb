/*
 * Drives the running app's file list through the AppTest fixture. Files are written into the user
 * folder, the list is opened, and clicks and keys at pixel positions choose, open or scroll
 * entries. Row 0 ("Empty") spans y 320 to 360; each later row is 40 pixels tall, after a 20-pixel
 * gap. So row 1's middle is 400 and row i's is 360 + 40 * i. The tests check the names, labels,
 * rectangles and save times the list shows, and what opening does to the current document.
 */
#include "TestSupport.hpp"
#include "files/TextCodec.hpp"

#include <regex>

class FileListTest : public AppTest {
protected:
    // The one-byte content only makes the file exist for the listing. None of these files is
    // opened as a script.
    void touch(const std::string& name) { writeBytes(folder / "user" / name, "x"); }
    // Sets the current text, then saves it under name. ASSERT_TRUE stops at a failed save before
    // the test relies on the file.
    void save(const std::string& name, const std::string& text)
    {
        setText(text);
        ASSERT_TRUE(app->files().saveAs(name));
    }
    FileList& list() { return app->files().fileList; }
    // The pixel at the middle of entry i (the window and the list's view agree at the top).
    sf::Vector2i entry(int i) { return {960, i == 0 ? 340 : 360 + 40 * i}; }
    // The middle of the entry with this label.
    sf::Vector2i entryLabelled(const sf::String& label)
    {
        // Searches the built entries by label and returns x 960 and the row's middle, top + 20.
        // With no match, it records a failure and returns a default point.
        for (const Button& entry : list().entries)
            if (entry.label.getString() == label)
                return {960, static_cast<int>(entry.rect.top + 20)};
        ADD_FAILURE() << "no entry " << label.toAnsiString();
        return {};
    }
    // x 820 falls inside the open button, to the left of the delete button, which starts at x
    // 1000.
    sf::Vector2i openButton() { return {820, static_cast<int>(list().openButton.rect.top + 20)}; }
};

TEST_F(FileListTest, ListsStemsSortedWithoutTheTemplateOrHiddenFiles)
{
    // A mix of stems, extensions, a hidden file and a directory.
    for (const char* name : {"b.html", "a.b.html", "empty.txt", "Empty.html", ".act1.html.x1", "notes.txt", "Apple.html"})
        touch(name);
    std::filesystem::create_directory(folder / "user" / "empty");
    list().setOpen(true);
    // After "empty", which is shown as "Empty", the stems sort ignoring case, so a.b comes before
    // Apple. The .txt file named empty, the hidden file and the directory are all left out.
    EXPECT_EQ(list().names, (std::vector<std::string>{"empty", "a.b", "Apple", "b", "Empty", "notes"}));
    EXPECT_EQ(list().entries[0].label.getString(), "Empty");
    EXPECT_EQ(list().entries[0].rect, sf::FloatRect(720, 320, 480, 40));
    EXPECT_EQ(list().entries[1].rect, sf::FloatRect(720, 380, 480, 40)); // a gap below "Empty"
    // Layout with n names: the open button's top is 450 + 40 * n, and the panel is 520 wide and 40
    // * n + 200 tall. With six names that is 690 and 440.
    EXPECT_EQ(list().openButton.rect.top, 450 + 40 * 6);
    EXPECT_EQ(list().deleteButton.rect.left, 1000);
    EXPECT_EQ(list().background.getSize(), sf::Vector2f(520, 40 * 6 + 200));
    // A name on two lines, or too long for its row, stays on one row.
    touch("two\nlines.html");
    touch("tab\there.html");
    touch(std::string(244, 'a') + "Z.html");
    list().setOpen(true);
    // A newline in a name shows as a pilcrow, and a tab as a space.
    entryLabelled(L"two\u00b6lines");
    entryLabelled("tab here");
    // The 245-character stem keeps its first 12 and last 13 characters around an ellipsis.
    entryLabelled(sf::String(std::string(12, 'a')) + sf::String(L"\u2026") + sf::String(std::string(12, 'a') + "Z"));
    // Starts at 1, skipping the "Empty" row.
    for (std::size_t e = 1; e < list().entries.size(); ++e) // a name, the longest too, ends clear of its date
        EXPECT_LT(list().entries[e].label.getGlobalBounds().left + list().entries[e].label.getGlobalBounds().width,
                  list().saved[e].getGlobalBounds().left) << e;
}

TEST_F(FileListTest, AnEmptyFolderListsOnlyEmpty)
{
    list().setOpen(true);
    EXPECT_EQ(list().names.size(), 1u);
    EXPECT_EQ(list().background.getSize().y, 240);
    EXPECT_EQ(list().openButton.rect.top, 490);
}

TEST_F(FileListTest, OpeningTakesTwoPressesAndOpenAloneStartsFromTheTemplate)
{
    save("act1", "INT. ROOF");
    setText("CHANGED");
    list().setOpen(true);
    // The first click only selects and the list stays open; the open button then opens the file.
    click(entry(1).x, entry(1).y);
    EXPECT_EQ(list().selected, 1);
    EXPECT_TRUE(list().isOpen());
    click(openButton().x, openButton().y);
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(currentParagraph().text, "INT. ROOF");
    EXPECT_EQ(app->files().fileName(), "act1");
    EXPECT_FALSE(app->files().untitled());
    EXPECT_TRUE(app->titlePage().isOpen());

    list().setOpen(true);
    key(sf::Keyboard::Escape);
    EXPECT_EQ(list().selected, 1);
    // Selecting entry 0 and pressing open starts a new untitled script from the template, named
    // "empty".
    list().selected = 0;
    list().setOpen(true);
    click(openButton().x, openButton().y);
    EXPECT_TRUE(app->files().untitled());
    EXPECT_EQ(app->files().fileName(), "empty");
}

TEST_F(FileListTest, AChoiceBeyondARebuiltListOpensNothing)
{
    save("act1", "KEEP");
    list().setOpen(true);
    click(entry(1).x, entry(1).y);
    key(sf::Keyboard::Escape);
    // Deleting the file leaves only "Empty" when the list is rebuilt, so the old selection of 1
    // points past the end.
    std::filesystem::remove(folder / "user" / "act1.html");
    list().setOpen(true);
    click(openButton().x, openButton().y);
    // The stale selection falls back to 0. The press still opens nothing, though entry 0 would
    // otherwise start from the template.
    EXPECT_EQ(list().selected, 0);
    EXPECT_EQ(currentParagraph().text, "KEEP");
    EXPECT_FALSE(list().isOpen());
}

TEST_F(FileListTest, AnEntryThatIsNoScriptLeavesTheCurrentOneUntouchedAndSaysSo)
{
    setText("MY WORK");
    type("X");
    // broken.html is HTML whose div carries a class the reader does not know. folder.html is a
    // directory, not a file.
    writeBytes(folder / "user" / "broken.html", "<html><body><div><div>t</div><div>a</div></div><div><div class=\"Villain\">x</div></div></body></html>");
    std::filesystem::create_directory(folder / "user" / "folder.html");
    const std::pair<const char*, const char*> entries[] = {
        {"broken", "Could not open user/broken.html: not a script"},
        {"folder", "Could not open user/folder.html:\nnot a regular file"}}; // the reason on a line of its own
    for (const auto& [entry, said] : entries) {
        list().setOpen(true);
        click(entryLabelled(entry).x, entryLabelled(entry).y);
        click(openButton().x, openButton().y);
        ASSERT_TRUE(app->files().questions.unsaved.isOpen()); // the work is unsaved: asked first, by name
        EXPECT_EQ(oneLine(app->files().questions.unsaved.message.getString()), "Save the changes to this new script before opening another script?");
        // At y 520 is the dialog's discard button. Discarding only lets the open go ahead: the
        // failed open leaves the typed text and its unsaved state as they were.
        click(960, 520);                      // "Discard changes"
        EXPECT_EQ(currentParagraph().text, "MY WORKX");
        EXPECT_FALSE(app->document().saved());
        EXPECT_TRUE(list().isOpen());
        EXPECT_EQ(toUtf8(list().message.getString()), said);
        key(sf::Keyboard::Escape);
    }
}

TEST_F(FileListTest, DeleteRemovesNothing)
{
    save("act1", "A");
    list().setOpen(true);
    // With two names, "empty" and "act1", y is 550, the middle of the button row whose top is 450
    // + 80 = 530. x 1100 lies within the delete button, which starts at 1000.
    click(1100, static_cast<int>(470 + 40 * list().names.size()));
    EXPECT_TRUE(list().isOpen());
    EXPECT_TRUE(std::filesystem::exists(folder / "user" / "act1.html"));
}

// A list longer than the window scrolls its rows, its buttons in view; Home, End and the
// first letters of a name choose, Return or a double-click opens; each row says when its
// file was saved.
TEST_F(FileListTest, ALongListScrollsAndTheKeysChooseAndOpen)
{
    // Thirty scripts plus zebra plus "Empty" give 32 rows: script100 to script129 at 1 to 30 and
    // zebra at 31.
    for (int i = 0; i < 30; ++i)
        touch("script" + std::to_string(100 + i) + ".html");
    save("zebra", "INT. ZOO");
    list().setOpen(true);
    const float bottom = list().background.getPosition().y + list().background.getSize().y;
    EXPECT_LE(bottom, 1000.f) << "the panel fits the window";
    EXPECT_LT(list().openButton.rect.top, bottom);
    EXPECT_EQ(list().entries.back().rect.height, 0.f) << "out of view";
    // A hundred wheel steps scroll past the end, so the last row comes into view above the open
    // button.
    for (int i = 0; i < 100; ++i)
        send(ev::wheel(-1));
    EXPECT_GT(list().entries.back().rect.top, list().entries.front().rect.top);
    EXPECT_LE(list().entries.back().rect.top + 40, list().openButton.rect.top);
    type("scr");
    EXPECT_EQ(list().selected, 1);
    type("ipt12");
    // The typed letters add up to "script12", and the first match is script120 at row 21.
    EXPECT_EQ(list().selected, 21);
    key(sf::Keyboard::Home);
    EXPECT_EQ(list().selected, 0);
    key(sf::Keyboard::End);
    EXPECT_EQ(toUtf8(list().entries[static_cast<std::size_t>(list().selected)].label.getString()), "zebra");
    // Each row shows its save time as year-month-day hours:minutes.
    EXPECT_TRUE(std::regex_match(toUtf8(list().saved.back().getString()), std::regex("20[0-9]{2}-[01][0-9]-[0-3][0-9] [0-2][0-9]:[0-5][0-9]")));
    setText("");
    key(sf::Keyboard::Enter);
    EXPECT_FALSE(list().isOpen());
    EXPECT_EQ(currentParagraph().text, "INT. ZOO");

    list().setOpen(true);
    key(sf::Keyboard::End);
    const int y = static_cast<int>(list().entries.back().rect.top + 20);
    click(960, y);
    EXPECT_TRUE(list().isOpen()) << "one press chooses";
    // The second click on the same row, right after the first, opens it.
    click(960, y);
    EXPECT_FALSE(list().isOpen()) << "a second at once opens";
}

// Fountain and Final Draft files come after the scripts; each opens as its own kind and is
// offered its file's stem, byte for byte, as the name to save under.
TEST_F(FileListTest, ImportsAreListedAfterTheScriptsAndSavedUnderTheirStems)
{
    save("b", "INT. B");
    writeBytes(folder / "user" / "act.one.fountain", "INT. ROOF\n\nWind.\n");
    // The stem "bad\xff" is not valid UTF-8. Its label shows U+FFFD in place of the bad byte, yet
    // it is saved under the raw bytes.
    writeBytes(folder / "user" / "bad\xff.fountain", "EXT. BAD\n");
    std::filesystem::copy_file(std::filesystem::path(QUILLMERE_TESTDATA) / "every-element.fdx", folder / "user" / "Night.fdx");
    list().setOpen(true);
    std::vector<sf::String> labels;
    for (const Button& entry : list().entries)
        labels.push_back(entry.label.getString());
    // The scripts come first, then the imports with their kind in the label.
    EXPECT_EQ(labels, (std::vector<sf::String>{"Empty", "b", "act.one (Fountain)", u32(U"bad\uFFFD (Fountain)"),
                                               "Night (Final Draft)"}));
    const std::tuple<const char32_t*, const char*, const char*> rows[] = {
        {U"act.one (Fountain)", "act.one", "INT. ROOF"},
        {U"bad\uFFFD (Fountain)", "bad\xff", "EXT. BAD"},
        {U"Night (Final Draft)", "Night", "FADE IN:"},
    };
    // Each import opens untitled. Control-S then Enter saves it as its stem plus .html, which the
    // assertions check on disk.
    for (const auto& [label, stem, first] : rows) {
        list().setOpen(true);
        click(entryLabelled(u32(label)).x, entryLabelled(u32(label)).y);
        click(openButton().x, openButton().y);
        EXPECT_EQ(paragraph(0).text, first);
        EXPECT_TRUE(app->files().untitled());
        control(sf::Keyboard::S);
        key(sf::Keyboard::Enter); // the offered name
        EXPECT_EQ(app->files().fileName(), stem);
        EXPECT_TRUE(std::filesystem::exists(folder / "user" / (std::string(stem) + ".html")));
    }
}
