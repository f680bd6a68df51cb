/*
 * Two groups of tests cover undo history. The first drives History directly and checks when typing
 * steps merge, how a seal or a new change ends or truncates steps, and how memory is bounded. The
 * second, UndoTest, works through keys and clicks in the app and checks undo and redo for each
 * kind of edit, where the caret lands, the kind bar, the saved state, and the history being
 * cleared when a script is opened.
 */
#include "TestSupport.hpp"

#include <SFML/Window/Clipboard.hpp>

#include <functional>

using namespace std::chrono_literals;

namespace {
// A typing change of paragraph 0 from one text to another, the caret moving along.
ScriptEdit typingEdit(const sf::String& from, const sf::String& to, std::uint32_t caretFrom, std::uint32_t caretTo)
{
    // Fields in order: paragraph index, paragraphs before, paragraphs after, caret before, caret
    // after, and title-field changes (left empty here).
    return {0, {{Directorial, from}}, {{Directorial, to}}, {0, caretFrom}, {0, caretTo}, {}};
}

ScriptEdit fieldEdit(Field field, const sf::String& from, const sf::String& to)
{
    // Has no paragraphs and no carets, only the one title-field change.
    return {0, {}, {}, {}, {}, {{field, from, to}}};
}
} // namespace

// "a", "b" and " " come 100 ms apart and merge into one step. "c" after the space starts a new
// word and a new step. "d" comes 1200 ms after "c" and starts another. "x" jumps the caret from 5
// back to 0. Deleting is a different action, giving 5 steps in all.
TEST(HistoryRules, TypingMergesUntilAPauseAWordOrACaretJump)
{
    History history;
    const auto t0 = History::Clock::now();
    history.record(Action::Typing, {typingEdit("", "a", 0, 1)}, 'a', t0);
    history.record(Action::Typing, {typingEdit("a", "ab", 1, 2)}, 'b', t0 + 100ms);
    history.record(Action::Typing, {typingEdit("ab", "ab ", 2, 3)}, ' ', t0 + 200ms);
    EXPECT_EQ(history.size(), 1u);
    history.record(Action::Typing, {typingEdit("ab ", "ab c", 3, 4)}, 'c', t0 + 300ms); // a new word
    EXPECT_EQ(history.size(), 2u);
    history.record(Action::Typing, {typingEdit("ab c", "ab cd", 4, 5)}, 'd', t0 + 1500ms); // a pause
    EXPECT_EQ(history.size(), 3u);
    history.record(Action::Typing, {typingEdit("ab cd", "xab cd", 0, 1)}, 'x', t0 + 1600ms); // a jump
    EXPECT_EQ(history.size(), 4u);
    history.record(Action::Deleting, {typingEdit("xab cd", "ab cd", 1, 0)}, 8, t0 + 1700ms);
    EXPECT_EQ(history.size(), 5u);
    // Step 1 holds only the "c", because the pause before "d" began step 2.
    EXPECT_EQ(history.step(1).edits[0].after[0].text, "ab c");
    EXPECT_EQ(history.step(0).edits[0].after[0].text, "ab ");
    // Typing in one title-page field grows one step; another field starts its own.
    history.record(Action::TitlePage, {fieldEdit(Field::Title, "a", "ab")}, 'b', t0 + 1800ms);
    history.record(Action::TitlePage, {fieldEdit(Field::Title, "ab", "abc")}, 'c', t0 + 1900ms);
    history.record(Action::TitlePage, {fieldEdit(Field::Notes, "", "x")}, 'x', t0 + 2000ms);
    ASSERT_EQ(history.size(), 7u);
    // The two Title keystrokes merged into one step that keeps the first before ("a") and the last
    // after ("abc").
    EXPECT_EQ(history.step(5).edits[0].fields[0].before, "a");
    EXPECT_EQ(history.step(5).edits[0].fields[0].after, "abc");
}

TEST(HistoryRules, ASealEndsTheGrowingStepAndANewChangeDropsWhatCouldBeRedone)
{
    History history;
    const auto t0 = History::Clock::now();
    history.record(Action::Typing, {typingEdit("", "a", 0, 1)}, 'a', t0);
    history.seal(); // a save
    history.record(Action::Typing, {typingEdit("a", "ab", 1, 2)}, 'b', t0);
    EXPECT_EQ(history.size(), 2u);
    ASSERT_TRUE(history.undo());
    ASSERT_TRUE(history.undo());
    EXPECT_FALSE(history.undo()); // past the first step: nothing
    // Recording while every step is undone throws away both steps that could have been redone.
    history.record(Action::Typing, {typingEdit("", "z", 0, 1)}, 'z', t0); // drops both steps
    EXPECT_EQ(history.size(), 1u);
    EXPECT_FALSE(history.redo());
}

// Each step holds two 80 KB paragraphs. Of 1500 such steps only the last 1000 stay, and all of
// them can still be undone.
TEST(HistoryRules, MemoryIsBoundedButTheLastThousandStepsStay)
{
    History history;
    const sf::String page(std::string(20000, 'x')); // 80 KB a paragraph
    const auto t0 = History::Clock::now();
    for (int i = 0; i < 1500; ++i)
        history.record(Action::KindChange, {{0, {{Speech, page}}, {{Speech, page}}, {}, {}, {}}}, 0, t0);
    EXPECT_EQ(history.size(), 1000u);
    EXPECT_EQ(history.done(), 1000u);
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(history.undo());
    EXPECT_FALSE(history.undo());

    History small;
    for (int i = 0; i < 5000; ++i)
        small.record(Action::KindChange, {{0, {{Speech, "a"}}, {{Name, "A"}}, {}, {}, {}}}, 0, t0);
    // Small steps are not capped at 1000 by count: all 5000 stay, and they still fit under
    // mostBytes.
    EXPECT_EQ(small.size(), 5000u);
    EXPECT_LT(small.bytes(), History::mostBytes);
}

// Undo and redo as the writer uses them.
class UndoTest : public AppTest {
protected:
    void undo() { control(sf::Keyboard::Z); }
    void redo() { control(sf::Keyboard::Y); }
    std::vector<Paragraph> contents() { return app->script().paragraphs; }
};

TEST_F(UndoTest, EveryKindOfStepGoesBackAndComesAgain)
{
    sf::Clipboard::setString("Pasted Words");
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"typing", [&] { type("hallway"); }},
        {"Enter", [&] { key(sf::Keyboard::Enter); }},
        {"typing again", [&] { type("waiting"); }},
        {"a Backspace run", [&] {
             for (int i = 0; i < 3; ++i) {
                 key(sf::Keyboard::BackSpace);
                 // A real window sends a text event with code 8 as well as the key press, so both
                 // are sent here.
                 send(ev::textEntered(8));
             }
         }},
        {"paste", [&] { control(sf::Keyboard::V); }},
        {"cut", [&] {
             // Dragging across the page selects a span so that Control+X has something to cut.
             send(ev::pressed(645, 180));
             send(ev::moved(681, 180));
             send(ev::released(681, 180));
             control(sf::Keyboard::X);
         }},
        {"a kind from Control+digit", [&] { control(sf::Keyboard::Num3); }},
        {"a kind from the bar, lowering capitals", [&] { click(560, 30); }},
        {"a new paragraph", [&] { key(sf::Keyboard::Enter); }},
        {"its removal", [&] { key(sf::Keyboard::BackSpace); }},
        {"the title", [&] {
             click(430, 120);
             type(" II");
         }},
    };
    std::vector<std::vector<Paragraph>> states = {contents()};
    std::vector<sf::String> titles = {app->document().script().title};
    for (const auto& [what, step] : steps) {
        step();
        states.push_back(contents());
        titles.push_back(app->document().script().title);
        // Every step must change either the paragraphs or the title; otherwise the undo loop below
        // would lose count against states.
        ASSERT_NE(states.back() == states[states.size() - 2] && titles.back() == titles[titles.size() - 2], true) << what;
    }
    // `i-- > 0` counts down from the last step to 0, so each undo is compared with the state
    // before the step it undoes.
    for (std::size_t i = states.size() - 1; i-- > 0;) {
        undo();
        EXPECT_EQ(contents(), states[i]) << "undoing " << steps[i].first;
        EXPECT_EQ(app->document().script().title, titles[i]) << "undoing " << steps[i].first;
        // After each undo the kind bar must agree with the paragraph the caret is in.
        EXPECT_EQ(app->currentKind(), currentParagraph().kind);
    }
    undo(); // past the first step: nothing
    EXPECT_EQ(contents(), states[0]);
    // Undoing back to the loaded script also gets back its saved state.
    EXPECT_TRUE(app->document().saved());
    for (std::size_t i = 1; i < states.size(); ++i) {
        redo();
        EXPECT_EQ(contents(), states[i]) << "redoing " << steps[i - 1].first;
    }
    // The title-page box must show the title as redone, not only the document.
    EXPECT_EQ(app->titlePage().box(Field::Title).text, titles.back());
}

TEST_F(UndoTest, TheCaretReturnsToTheChangeAndTheBarFollows)
{
    type("int. hall");
    key(sf::Keyboard::Enter);
    type("Bob waits.");
    key(sf::Keyboard::Enter);
    control(sf::Keyboard::Num5);
    click(700, 130); // back into the heading
    undo();           // the kind change of the third paragraph
    EXPECT_EQ(page().current(), 2u);
    // The bar is indexed from 0, so its selection is the kind minus one.
    EXPECT_EQ(app->kindBar().selected, Name - 1);
    undo(); // the Enter
    undo(); // "waits."
    undo(); // "Bob "
    EXPECT_EQ(page().current(), 1u);
    // Undoing the typing puts the caret back where that text began, and gives focus to the page.
    EXPECT_EQ(cursor(), 0u);
    EXPECT_TRUE(page().focused());
    EXPECT_EQ(app->kindBar().selected, Directorial - 1);
    holdControl(true); // Control+Shift+Z redoes
    sf::Event shiftZ = ev::keyPressed(sf::Keyboard::Z);
    shiftZ.key.shift = true;
    send(shiftZ);
    holdControl(false);
    EXPECT_EQ(currentParagraph().text, "Bob ");
    EXPECT_EQ(cursor(), 4u);
}

TEST_F(UndoTest, UndoingBackToTheSavedStateIsSaved)
{
    type("int. hall");
    ASSERT_TRUE(app->files().saveAs("act1"));
    key(sf::Keyboard::Enter);
    type("Dust.");
    EXPECT_FALSE(app->document().saved());
    undo();
    // The two undos remove "Dust." and the Enter, which leaves the document exactly as it was
    // written.
    undo();
    EXPECT_TRUE(app->document().saved()); // back where the file was written: no question on closing
    send(ev::closed());
    EXPECT_FALSE(app->window().isOpen());
}

TEST_F(UndoTest, TypingAfterUndoDropsTheRedoBranchAndOpeningClearsTheHistory)
{
    type("int. hall");
    key(sf::Keyboard::Enter);
    undo();
    type("s");
    // Typing "s" after the undo dropped the undone Enter, so redo has nothing to do.
    redo();
    EXPECT_EQ(page().size(), 1u);
    EXPECT_EQ(currentParagraph().text, "int. halls");
    ASSERT_TRUE(openScript(""));
    // Opening a script empties the history, so this undo cannot bring back "int. halls".
    undo();
    EXPECT_TRUE(currentParagraph().text.isEmpty());
    EXPECT_EQ(app->document().history().size(), 0u);
}
