/*
 * Drives the question that a close request raises while the script has unsaved text, through its
 * three buttons and Escape. SetUp types one letter and sends a close event so the question is open
 * before each test, and the helpers click its buttons at fixed screen points. The tests then check
 * the window, the quitting flag, the document's saved state and the files in the user folder.
 */
#include "TestSupport.hpp"

class ClosingCheckTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Typing first leaves unsaved text for the question to be about.
        type("x");
        send(ev::closed());
        ASSERT_TRUE(app->files().questions.closing.isOpen());
    }
    void saveAndQuit() { click(960, 460); }
    void quitWithoutSaving() { click(960, 520); }
    void cancel() { click(960, 580); }
};

TEST_F(ClosingCheckTest, CancelAndEscapeKeepEverything)
{
    cancel();
    EXPECT_FALSE(app->files().questions.closing.isOpen());
    EXPECT_TRUE(app->window().isOpen());
    send(ev::closed());
    EXPECT_TRUE(app->files().questions.closing.isOpen());
    key(sf::Keyboard::Escape);
    EXPECT_FALSE(app->files().questions.closing.isOpen());
    EXPECT_FALSE(app->files().quitting());
    EXPECT_TRUE(app->window().isOpen());
}

TEST_F(ClosingCheckTest, QuitWithoutSavingQuitsAfterTheSameEvent)
{
    quitWithoutSaving();
    EXPECT_FALSE(app->window().isOpen());
    // A saved copy would hold the letter as X, as act1.html does in the next test, so the untitled
    // file must not contain it.
    EXPECT_EQ(readBytes(folder / "user" / "empty.html").find("X"), std::string::npos);
}

TEST_F(ClosingCheckTest, SaveAndQuitOnANamedScriptSavesThenQuits)
{
    ASSERT_TRUE(app->files().saveAs("act1"));
    saveAndQuit();
    EXPECT_FALSE(app->window().isOpen());
    EXPECT_NE(readBytes(folder / "user" / "act1.html").find(">X<"), std::string::npos);
}

TEST_F(ClosingCheckTest, SaveAndQuitStaysOpenWhenTheSaveFails)
{
    ASSERT_TRUE(app->files().saveAs("act1"));
    type("y");
    app->recovery().journal().flush(); // its thread writes in the folder no more
    // A plain file where the user folder belongs makes any save into that folder fail.
    std::filesystem::remove_all(folder / "user");
    writeBytes(folder / "user", "a file where the folder should be");
    saveAndQuit();
    EXPECT_TRUE(app->window().isOpen());
    EXPECT_FALSE(app->document().saved());
    EXPECT_FALSE(app->files().quitting());
}

TEST_F(ClosingCheckTest, SaveAndQuitOnAnUntitledScriptQuitsOnceTheNameIsSaved)
{
    saveAndQuit();
    ASSERT_TRUE(app->files().saveAsPanel.isOpen());
    EXPECT_TRUE(app->window().isOpen());
    type("act1"); // the box has the keyboard at once
    // Confirms the name, and the quit follows only once this save has gone through.
    click(960, 420);
    EXPECT_FALSE(app->window().isOpen());
    EXPECT_TRUE(std::filesystem::exists(folder / "user" / "act1.html"));
}

TEST_F(ClosingCheckTest, AnAbandonedOrRefusedSaveDoesNotQuit)
{
    saveAndQuit();
    key(sf::Keyboard::Escape);
    EXPECT_TRUE(app->window().isOpen());
    EXPECT_FALSE(app->files().quitting());
    EXPECT_FALSE(app->document().saved());

    // A file that already has the name makes the second save refused, and its content stays "x".
    writeBytes(folder / "user" / "taken.html", "x");
    send(ev::closed());
    saveAndQuit();
    type("taken");
    click(960, 420);
    EXPECT_TRUE(app->window().isOpen());
    EXPECT_EQ(readBytes(folder / "user" / "taken.html"), "x");
    // Escape leaves the panel without quitting, so a fresh close request is needed before quitting
    // without saving works.
    key(sf::Keyboard::Escape);
    send(ev::closed());
    quitWithoutSaving();
    EXPECT_FALSE(app->window().isOpen());
}
