/*
 * Drives the app through saving and opening scripts in the user folder: which names saveAs
 * accepts, a save over bytes another window changed, opening the template and a named script,
 * rebuilding a missing folder and clearing leftover temporary files at start, and what a save
 * writes to disk compared with what was typed.
 */
#include "TestSupport.hpp"

#include <sys/wait.h>

#include "files/ScriptLoader.hpp"

namespace fs = std::filesystem;

using AppFilesTest = AppTest;

TEST_F(AppFilesTest, SaveAsRefusesExistingAndUnsafeNames)
{
    writeBytes("user/act1.html", "precious");
    // saveAs adds .html, so act1 meets the existing act1.html and is refused without touching it.
    EXPECT_FALSE(app->files().saveAs("act1"));
    EXPECT_EQ(readBytes("user/act1.html"), "precious");
    // Path separators, dot names and an embedded NUL are each refused; the last string is built
    // with its length of 5 so that the NUL and the x after it survive.
    for (const std::string& name : std::vector<std::string>{"../escape", "a/b", ".", "..", std::string("nul\0x", 5)})
        EXPECT_FALSE(app->files().saveAs(name)) << name;
    // ../escape would have landed beside the user folder, in the working folder.
    EXPECT_FALSE(fs::exists("escape.html"));
    EXPECT_TRUE(app->files().untitled());
    EXPECT_EQ(app->files().fileName(), "empty");
}

TEST_F(AppFilesTest, SaveAsKeepsADoubleExtensionAndANonAsciiName)
{
    EXPECT_TRUE(app->files().saveAs("act1.html"));
    // A name already ending in .html still gets the extension added.
    EXPECT_TRUE(fs::exists("user/act1.html.html"));
    EXPECT_TRUE(app->files().saveAs("Akt Ü"));
    EXPECT_EQ(app->files().fileName(), "Akt Ü");
    // u8path reads the name as UTF-8 so that Ü names the same file the app wrote.
    EXPECT_TRUE(fs::exists(fs::u8path("user/Akt Ü.html")));
    app->files().fileList.setOpen(true);
    // The list shows names without the added extension, so act1.html.html appears as act1.html.
    EXPECT_EQ(app->files().fileList.names[1], "act1.html");
}

// A save over a file that another window wrote since this one read or wrote it asks first:
// Cancel keeps theirs, "Save as…" offers a name beside it, "Save anyway" keeps theirs as a
// backup. A file only touched, or gone, is saved over without a word.
TEST_F(AppFilesTest, ASaveOverAnotherWindowsSaveAsksFirst)
{
    control(sf::Keyboard::Num2);
    setText("Mine.");
    ASSERT_TRUE(app->files().saveAs("act1"));
    const std::string ours = readBytes("user/act1.html");
    type("!");
    std::string theirs = ours;
    theirs.replace(theirs.find("Mine."), 5, "Their");
    writeBytes("user/act1.html", theirs); // the same size: only the bytes tell
    // Instead of writing, save refuses and opens the changed question.
    EXPECT_FALSE(app->files().save());
    ASSERT_TRUE(app->files().questions.changed.isOpen());
    EXPECT_EQ(app->files().questions.changed.message.getString().toAnsiString(), "act1 was changed by another window since you\nopened it");
    EXPECT_EQ(app->files().questions.changed.quitButton.label.getString(), sf::String(L"Save as\u2026"));
    // The three buttons stand 60 pixels apart: Save anyway at y 460, Save as at 520 and Cancel at
    // 580.
    click(960, 580); // Cancel
    EXPECT_EQ(readBytes("user/act1.html"), theirs);
    EXPECT_FALSE(app->document().saved());
    control(sf::Keyboard::S);
    click(960, 520); // Save as…
    ASSERT_TRUE(app->files().saveAsPanel.isOpen());
    // The offered name is the file's name followed by (mine).
    EXPECT_EQ(app->files().saveAsPanel.nameBox.text, "act1 (mine)");
    key(sf::Keyboard::Escape);
    control(sf::Keyboard::S);
    click(960, 460); // Save anyway
    EXPECT_NE(readBytes("user/act1.html").find("Mine.!"), std::string::npos);
    // Save anyway moves their version into user/.backup/act1, exactly one file there.
    ASSERT_EQ(std::distance(fs::directory_iterator("user/.backup/act1"), fs::directory_iterator()), 1);
    EXPECT_EQ(readBytes(fs::directory_iterator("user/.backup/act1")->path()), theirs);
    type("?");
    // Moving the write time five seconds forward without changing the bytes must not bring up the
    // question.
    fs::last_write_time("user/act1.html", fs::last_write_time("user/act1.html") + std::chrono::seconds(5));
    EXPECT_TRUE(app->files().save()) << "touched, not changed";
    type("?");
    fs::remove("user/act1.html");
    EXPECT_TRUE(app->files().save()) << "gone";
    EXPECT_FALSE(app->files().questions.changed.isOpen());
}

TEST_F(AppFilesTest, OpeningTheTemplateStaysUntitled)
{
    type("abc");
    // An empty name opens the template, which is not a named script.
    ASSERT_TRUE(openScript(""));
    EXPECT_TRUE(app->files().untitled());
    EXPECT_EQ(app->files().fileName(), "empty");
    EXPECT_TRUE(app->document().saved());
    EXPECT_TRUE(currentParagraph().text.isEmpty());
    // Control+S on an untitled script opens the Save-as panel rather than writing.
    control(sf::Keyboard::S);
    EXPECT_TRUE(app->files().saveAsPanel.isOpen());
}

TEST_F(AppFilesTest, OpeningANamedScriptRestoresEverything)
{
    control(sf::Keyboard::F);
    app->document().setField(Field::Title, "Dawn");
    setText("INT. A");
    key(sf::Keyboard::Enter);
    type("Quiet.");
    ASSERT_TRUE(app->files().saveAs("act1"));
    ASSERT_TRUE(openScript(""));
    // Scrolling the template first shows that opening act1 resets the view.
    for (int i = 0; i < 5; ++i)
        send(ev::wheel(-1));
    ASSERT_TRUE(openScript("act1"));
    EXPECT_FALSE(app->files().untitled());
    EXPECT_EQ(app->files().fileName(), "act1");
    EXPECT_EQ(app->document().script().title, "Dawn");
    EXPECT_EQ(app->titlePage().box(Field::Title).text, "Dawn");
    EXPECT_TRUE(app->titlePage().isOpen());
    // A view centred at 490 in the 980-pixel-high window puts the sheet's top at the window's top.
    EXPECT_EQ(page().view.getCenter().y, 490);
    EXPECT_EQ(page().background.getPosition().y, 0);
    ASSERT_EQ(page().size(), 2u);
    EXPECT_EQ(paragraph(1).text, "Quiet.");
    EXPECT_EQ(page().caret(), (Caret{0, 0})); // the caret at the top, in view
    EXPECT_EQ(app->currentKind(), Scene);
}

TEST_F(AppFilesTest, AMissingUserFolderAndTemplateAreMadeAgain)
{
    // The app is destroyed first so nothing of it writes into the folder while the folder is
    // removed.
    app.reset();
    fs::remove_all("user");
    app = std::make_unique<App>(desktop.platform());
    EXPECT_EQ(readBytes("user/empty.html"), readBytes(fs::path(QUILLMERE_SOURCE_DIR) / "user" / "empty.html"));
    EXPECT_TRUE(app->files().saveAs("act1"));

    // At a start, what a write cut short left goes: a program's that runs no more at once,
    // one of an older name after ten minutes; nothing else.
    app.reset();
    // A child that exits at once, once reaped by waitpid, gives a process id that is no longer
    // running.
    const pid_t dead = fork();
    if (dead == 0)
        _exit(0);
    waitpid(dead, nullptr, 0);
    // mine carries this test's own pid, that of a running program.
    const std::string deadOne = "user/.quillmere-" + std::to_string(dead) + "-a1B2c3", mine = "user/.quillmere-" + std::to_string(getpid()) + "-x";
    const auto hourAgo = fs::file_time_type::clock::now() - std::chrono::hours(1);
    for (const std::string& name : {std::string("user/.quillmere-cut"), std::string("user/.quillmere-now"), deadOne, mine, std::string("user/act2.html")})
        writeBytes(name, "x");
    // Only .quillmere-cut is an hour old, so the ten-minute rule removes it and keeps the fresh
    // .quillmere-now; act2.html is old too but is not a temporary name.
    fs::last_write_time("user/.quillmere-cut", hourAgo);
    fs::last_write_time("user/act2.html", hourAgo);
    app = std::make_unique<App>(desktop.platform());
    EXPECT_FALSE(fs::exists("user/.quillmere-cut"));
    EXPECT_FALSE(fs::exists(deadOne));
    EXPECT_TRUE(fs::exists("user/.quillmere-now")) << "perhaps another window's save under way";
    EXPECT_TRUE(fs::exists(mine)) << "a running program's";
    EXPECT_TRUE(fs::exists("user/act2.html"));
}

// A new scene typed as a writer does, completion dismissed and Tab and Shift+Tab tried on
// the last, empty name: the file holds what the sheet shows, not one paragraph more.
TEST_F(AppFilesTest, ASittingIsSavedAsTheSheetShowsIt)
{
    ASSERT_TRUE(openScript(""));
    for (const char* line : {"int. kitchen - night", "Bob waits.", "bob", "Hi.", "b", "en", "Yes."}) {
        type(line);
        // Only the one-letter b is followed by Escape, dismissing the completion; the following en
        // then continues the same paragraph to ben.
        if (*line == 'b' && line[1] == 0)
            key(sf::Keyboard::Escape); // the offered "BOB"
        else
            key(sf::Keyboard::Enter);
    }
    // Tab and then Shift+Tab on the empty last Name paragraph must leave it a Name and add no
    // paragraph.
    key(sf::Keyboard::Tab);
    sf::Event back = ev::keyPressed(sf::Keyboard::Tab);
    back.key.shift = true;
    send(back);
    const std::vector<Paragraph> shown{{Scene, "int. kitchen - night"}, {Directorial, "Bob waits."}, {Name, "bob"},
                                       {Speech, "Hi."}, {Name, "ben"}, {Speech, "Yes."}, {Name, ""}};
    EXPECT_EQ(app->script().paragraphs, shown);
    ASSERT_TRUE(app->files().saveAs("day"));
    EXPECT_TRUE(app->document().saved());
    const std::optional<Script> saved = loadScript("user/day.html");
    ASSERT_TRUE(saved);
    const std::vector<Paragraph> written{{Scene, "INT. KITCHEN - NIGHT"}, {Directorial, "Bob waits."}, {Name, "BOB"},
                                         {Speech, "Hi."}, {Name, "BEN"}, {Speech, "Yes."}, {Name, ""}};
    // Scene and Name text is written in capitals, as the sheet shows it, while the model keeps the
    // letters as typed.
    EXPECT_EQ(saved->paragraphs, written);
}
