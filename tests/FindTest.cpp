#include "TestSupport.hpp"

#include "document/Find.hpp"
#include "files/TextCodec.hpp"

namespace {
struct FindCase {
    const char* sought;
    FindOptions options;
    std::vector<Match> expected;
};
} // namespace

// Matches on the text as shown: the name in capitals, the action as typed.
TEST(FindRules, CaseWholeWordsAndTheShownCapitals)
{
    const sf::String name = "bob", action = "Bob bobs; BOBBY waits for Bob.", accented = u32(U"Caf\u00e9 CAF\u00c9"),
                     joined = "Bobz zbob";
    const std::vector<SearchedText> texts = {{Name, &name}, {Directorial, &action}, {Directorial, &accented}, {Directorial, &joined}};
    const FindCase cases[] = {
        {"bob", {}, {{0, 0, 3}, {1, 0, 3}, {1, 4, 7}, {1, 10, 13}, {1, 26, 29}, {3, 0, 3}, {3, 6, 9}}},
        {"BOB", {true, false}, {{0, 0, 3}, {1, 10, 13}}}, // the name shows in capitals
        {"Bob", {true, false}, {{1, 0, 3}, {1, 26, 29}, {3, 0, 3}}},
        {"bob", {false, true}, {{0, 0, 3}, {1, 0, 3}, {1, 26, 29}}},
        {"bobs", {true, true}, {{1, 4, 8}}},
        {"bo", {false, true}, {}}, // "bob" goes on to the name's last letter
        {"bob.", {false, true}, {{1, 26, 30}}},
        {"caf\xc3\xa9", {false, true}, {{2, 0, 4}, {2, 5, 9}}},
        {"", {}, {}},
        {"xyz", {}, {}},
    };
    for (const FindCase& c : cases)
        EXPECT_EQ(findMatches(texts, fromUtf8(c.sought), c.options), c.expected) << c.sought;
    EXPECT_EQ(findMatches({{Directorial, &action}}, "aa", {}), (std::vector<Match>{})) << "no overlap, no false start";
    const sf::String aaaa = "aaaa";
    EXPECT_EQ(findMatches({{Directorial, &aaaa}}, "aa", {}), (std::vector<Match>{{0, 0, 2}, {0, 2, 4}}));
    EXPECT_EQ(replaceMatches(action, findMatches({{Directorial, &action}}, "bob", {false, true}), "Al"),
              "Al bobs; BOBBY waits for Al.");
    const sf::String cased = "UDAXEK'S dog, Udaxek, udaxek and uDAXEK";
    EXPECT_EQ(replaceMatches(cased, findMatches({{Directorial, &cased}}, "udaxek", {}), "marlowe", true),
              "MARLOWE'S dog, Marlowe, marlowe and marlowe"); // the case of what it replaces, when case did not count
    EXPECT_EQ(replaceMatches(cased, findMatches({{Directorial, &cased}}, "udaxek", {}), "marlowe"),
              "marlowe'S dog, marlowe, marlowe and marlowe"); // else as written
    EXPECT_EQ(inCaseOf(u32(U"\u00c9T\u00c9"), u32(U"\u00e9t\u00e9s")), u32(U"\u00c9T\u00c9S"));
}

using FindInTheEditor = AppTest;

TEST_F(FindInTheEditor, ReplaceAllIsOneStepAndSaysHowMany)
{
    load({{Scene, "int. bob's house"}, {Name, "BOB"}, {Speech, "Bob? Bobby!"}, {Name, "ANN"}, {Speech, "Hi, bob."}});
    app->document().setField(Field::Title, "Bob and Ann");
    page().placeCaret({0, 0});
    control(sf::Keyboard::H);
    ASSERT_TRUE(app->find().bar.isOpen());
    type("bob");
    EXPECT_EQ(app->find().bar.status.getString(), "2 of 6"); // the first after the caret; the title's is first
    EXPECT_EQ(app->find().sheetMatches().size(), 5u);               // the title's match is not on the sheet
    EXPECT_EQ(page().anchor(), (Caret{0, 5}));                 // the current match selected: "bob" of "bob's"
    EXPECT_EQ(page().caret(), (Caret{0, 8}));
    key(sf::Keyboard::Enter);
    EXPECT_EQ(app->find().bar.status.getString(), "3 of 6");
    EXPECT_EQ(page().anchor(), (Caret{1, 0}));
    key(sf::Keyboard::Tab); // to the replace box
    type("Al");
    holdControl(true);
    key(sf::Keyboard::Enter);
    holdControl(false);
    EXPECT_EQ(app->find().bar.status.getString(), "Replaced 6");
    EXPECT_EQ(app->script().paragraphs, (std::vector<Paragraph>{{Scene, "int. Al's house"}, {Name, "AL"}, {Speech, "Al? Alby!"},
                                                        {Name, "ANN"}, {Speech, "Hi, Al."}}));
    EXPECT_EQ(app->document().script().title, "Al and Ann");
    EXPECT_EQ(shownText(Name, paragraph(1).text), "AL");
    app->document().undo();
    EXPECT_EQ(paragraph(2).text, "Bob? Bobby!");
    EXPECT_EQ(paragraph(0).text, "int. bob's house");
    EXPECT_EQ(app->document().script().title, "Bob and Ann");
    app->document().redo();
    EXPECT_EQ(paragraph(4).text, "Hi, Al.");
}

TEST_F(FindInTheEditor, TheViewFollowsTheCaretAfterReplaceAll)
{
    std::vector<Paragraph> paragraphs(300, {Directorial, "Rain."});
    paragraphs.back() = {Name, "BOB"};
    load(paragraphs);
    page().placeCaret({0, 0});
    control(sf::Keyboard::H);
    type("bob");
    key(sf::Keyboard::Tab);
    type("al");
    page().scrollTo(0); // the writer scrolled back to the top
    holdControl(true);
    key(sf::Keyboard::Enter);
    EXPECT_EQ(page().caret(), (Caret{299, 2}));
    EXPECT_EQ(app->kindBar().selected, 2);
    EXPECT_GT(page().paragraphTop(299), page().viewTop());
    EXPECT_LT(page().paragraphBottom(299), page().viewTop() + page().viewHeight());
}

TEST_F(FindInTheEditor, ReplaceGoesOnToTheNextAndEscapeKeepsTheMatch)
{
    load({{Directorial, "One cat, two cats."}, {Directorial, "No match here."}, {Directorial, "A cat."}});
    page().placeCaret({2, 2});
    page().placeCaret({2, 5}, true);
    control(sf::Keyboard::H); // the selection is sought, from where it begins
    EXPECT_EQ(app->find().bar.findBox.text, "cat");
    EXPECT_EQ(app->find().bar.status.getString(), "3 of 3");
    sf::Event back = ev::keyPressed(sf::Keyboard::F3);
    back.key.shift = true;
    send(back);
    EXPECT_EQ(app->find().bar.status.getString(), "2 of 3");
    send(back);
    send(back);
    EXPECT_EQ(app->find().bar.status.getString(), "3 of 3"); // wrapped back from the first
    EXPECT_EQ(page().anchor(), (Caret{2, 2}));
    send(ev::keyPressed(sf::Keyboard::F3));
    EXPECT_EQ(app->find().bar.status.getString(), "1 of 3"); // wrapped
    EXPECT_EQ(page().viewTop(), -86); // the first line (at 120) shows two lines below the bar (160): 120 - 46 - 160
    app->render();
    const sf::Image frame = captureFrame(*app);
    auto marked = [&](std::uint32_t from) { // a match's yellow over the white sheet, above its letters
        return frame.getPixel(645 + 12 * from + 6, 120 + 86 + 5) == sf::Color(255, 240, 145);
    };
    EXPECT_FALSE(marked(0));
    EXPECT_TRUE(marked(13)) << "the match after the current one is marked too";
    key(sf::Keyboard::Tab);
    type("dog");
    key(sf::Keyboard::Enter); // Return in the replace box replaces
    EXPECT_EQ(paragraph(0).text, "One dog, two cats.");
    EXPECT_EQ(app->find().bar.status.getString(), "1 of 2");
    EXPECT_EQ(page().anchor(), (Caret{0, 13}));
    key(sf::Keyboard::Escape);
    EXPECT_FALSE(app->find().bar.isOpen());
    EXPECT_EQ(page().viewTop(), 0);
    EXPECT_EQ(page().caret(), (Caret{0, 16}));
    type("x"); // the keys are back in the sheet: the selection is typed over
    EXPECT_EQ(paragraph(0).text, "One dog, two xs.");
}

TEST_F(FindInTheEditor, TheSceneListFollowsHeadingsAndPicksAScene)
{
    load({{Directorial, "FADE IN:"}, {Scene, "int. hall - day"}, {Directorial, "Dust."}, {Scene, "ext. yard"}});
    app->render();
    ASSERT_EQ(app->scenes().list.scenes().size(), 2u);
    EXPECT_EQ(app->scenes().list.rowText(0), "1  INT. HALL - DAY" + std::string(20, ' ') + "p. 1");
    EXPECT_EQ(app->scenes().list.current(), 1); // the caret is in the last paragraph
    page().placeCaret({0, 8});
    key(sf::Keyboard::Enter); // a paragraph above both headings moves them down
    app->render();
    click(100, 70 + 26 + 24 + 12); // the second row, below the list's top and its header
    EXPECT_EQ(page().caret(), (Caret{4, 0}));
    page().placeCaret({3, 0});
    app->render();
    EXPECT_EQ(app->scenes().list.current(), 0) << "the action before the yard is the hall's";
    app->document().undo();
    app->render();
    click(100, 70 + 26 + 24 + 12);
    EXPECT_EQ(page().caret(), (Caret{3, 0}));
    app->render();
    EXPECT_EQ(app->scenes().list.current(), 1);
    page().placeCaret({1, 8}); // two lines pasted into a heading: the rows after it still go to their scenes
    app->document().replaceSelection({{Scene, "x"}, {Directorial, "y"}}, Action::Paste);
    app->render();
    click(100, 70 + 26 + 24 + 12);
    EXPECT_EQ(page().caret(), (Caret{4, 0}));
    app->document().undo();
    app->render();
    page().placeCaret({3, 9});
    key(sf::Keyboard::Enter); // action after the yard: no heading changes
    type("Mud.");
    app->render();
    EXPECT_EQ(app->scenes().list.scenes().size(), 2u);
    page().placeCaret({2, 5});
    key(sf::Keyboard::Enter);
    control(sf::Keyboard::Num1);
    type("int. barn with a very long name that cannot fit - night");
    app->render();
    ASSERT_EQ(app->scenes().list.scenes().size(), 3u);
    EXPECT_EQ(app->scenes().list.rowText(1), u8"2  INT. BARN WITH A VERY LONG NAME\u2026   p. 1");
    EXPECT_EQ(app->scenes().list.current(), 1);
    control(sf::Keyboard::Num2); // no longer a heading
    app->render();
    EXPECT_EQ(app->scenes().list.scenes().size(), 2u);
    app->document().undo();
    app->render();
    EXPECT_EQ(app->scenes().list.scenes().size(), 3u);
    app->scenes().list.onPick(2);
    EXPECT_EQ(page().caret(), (Caret{4, 0}));
    page().placeCaret({0, 8}); // 55 printed lines of action before the first heading: its page is 2
    type(" " + std::string(60, 'w') + std::string(54 * 62, 'x'));
    app->render();
    EXPECT_EQ(app->scenes().list.rowText(0), "1  INT. HALL - DAY" + std::string(20, ' ') + "p. 2");
    send(ev::pressed(700, 130)); // a drag on the sheet, let go over the list's first row
    send(ev::moved(760, 130));
    send(ev::released(100, 108));
    const Caret end = page().caret();
    send(ev::moved(900, 300));
    EXPECT_EQ(page().caret(), end) << "the drag has ended";
}

TEST_F(FindInTheEditor, AFoldedSectionHidesWhatIsUnderItUpToASectionOfItsLevel)
{
    SceneList& list = app->scenes().list;
    list.place(70, 900);
    const auto shownRows = [&] {
        std::vector<std::size_t> rows;
        for (int k = 0; list.rowAt(100, 96 + 12 + 24 * k); ++k)
            rows.push_back(*list.rowAt(100, 96 + 12 + 24 * k));
        return rows;
    };
    struct Row {
        std::vector<std::size_t> folded;
        std::vector<std::size_t> shown;
    };
    const Row rows[] = {
        {{}, {0, 1, 2, 3, 4, 5, 6}}, {{0}, {0, 5, 6}}, {{2}, {0, 1, 2, 5, 6}}, {{0, 2}, {0, 5, 6}}, {{5}, {0, 1, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        list.setScenes({{"ACT ONE", 1, Section, 1}, {"HALL", 1}, {"CHASE", 1, Section, 2}, {"YARD", 2}, {"mud", 2, Synopsis},
                        {"ACT TWO", 3, Section, 1}, {"BARN", 3}});
        for (const std::size_t folded : row.folded)
            list.toggleFold(folded);
        EXPECT_EQ(shownRows(), row.shown) << row.folded.size();
        for (std::size_t i = 0; i < 7; ++i)
            EXPECT_EQ(list.hidden(i), std::find(row.shown.begin(), row.shown.end(), i) == row.shown.end()) << i;
        for (const std::size_t folded : row.folded)
            list.toggleFold(folded);
    }
}

TEST_F(FindInTheEditor, ASceneDraggedInTheListMovesWhereItIsLetGo)
{
    load({{Directorial, "FADE IN:"}, {Scene, "hall"}, {Synopsis, "dust"}, {Scene, "yard"}, {Directorial, "Mud."}, {Scene, "barn"}});
    app->render();
    const auto row = [](int k) { return 70 + 26 + 24 * k + 12; }; // the middle of a row: the list below its header
    struct Drag {
        int from, to; // rows; a drop at a row's top edge lands before it
        const char* after;
    };
    const Drag drags[] = {
        {3, 0, "FADE IN:|BARN|HALL|dust|YARD|Mud."},  // the barn before the hall
        {1, 2, "FADE IN:|BARN|HALL|dust|YARD|Mud."},  // before the synopsis: after it, no move
        {1, 5, "FADE IN:|BARN|YARD|Mud.|HALL|dust"},  // the hall to the end
    };
    for (const Drag& drag : drags) {
        send(ev::pressed(100, row(drag.from)));
        send(ev::moved(100, row(drag.to) - 10));
        send(ev::released(100, row(drag.to) - 10));
        app->render();
        std::string texts;
        for (const Paragraph& p : app->script().paragraphs)
            texts += (texts.empty() ? "" : "|") + toUtf8(shownText(p.kind, p.text));
        EXPECT_EQ(texts, drag.after) << drag.from << " to " << drag.to;
    }
    EXPECT_EQ(page().caret(), (Caret{4, 0})) << "at the moved heading";
    app->document().undo();
    app->render();
    EXPECT_EQ(app->script().paragraphs[1].text, "barn");
}

TEST_F(FindInTheEditor, TheSceneListScrollsToTheCaretsRowAndMarksIt)
{
    SceneList& list = app->scenes().list;
    list.setScenes(std::vector<SceneList::Scene>(40, {"INT. HALL", 1}));
    list.place(70, 400); // twelve rows of 24 pixels below a header of 26
    list.setCurrent(39);
    EXPECT_EQ(list.rowAt(100, 96 + 12), 28u);
    list.setCurrent(0);
    EXPECT_EQ(list.rowAt(100, 96 + 12), 0u);
    EXPECT_EQ(list.rowAt(100, 96 + 24 * 11 + 12), 11u);
    EXPECT_EQ(list.rowAt(100, 96 + 24 * 12 + 12), std::nullopt) << "below the last row shown";
    app->window().clear();
    app->window().draw(list);
    const sf::Image frame = captureFrame(*app);
    EXPECT_EQ(frame.getPixel(16, 96 + 12), sf::Color(255, 200, 255)) << "the caret's row, the first shown, marked";
    bool inked = false;
    for (unsigned x = 19; x < 200 && !inked; ++x)
        for (unsigned y = 120; y < 144 && !inked; ++y)
            inked = frame.getPixel(x, y).r > 150;
    EXPECT_TRUE(inked) << "the second row's text";
    list.setCurrent(39);
    list.setScenes(std::vector<SceneList::Scene>(13, {"INT. YARD", 1})); // a shorter list leaves no room below its last row
    EXPECT_EQ(list.rowAt(100, 96 + 12), 1u);
    list.restart(); // another script's starts at its top
    EXPECT_EQ(list.rowAt(100, 96 + 12), 0u);
}

TEST_F(FindInTheEditor, PrintedPageEndsAreDrawnWhereThePrintBreaks)
{
    std::vector<Paragraph> paragraphs(30, Paragraph{Directorial, "Line."}); // 27 to a printed page
    load(paragraphs);
    app->render();
    ASSERT_EQ(app->scenes().pageStarts(), (std::vector<std::pair<std::uint32_t, std::uint32_t>>{{27, 0}}));
    const std::vector<Page::PageEnd> ends = page().pageEnds(0, 30);
    ASSERT_EQ(ends.size(), 1u);
    EXPECT_EQ(ends[0].page, 2u);
    // A line of action is 23 pixels and 24 below: paragraph 26's text ends at 120 + 26 * 47
    // + 23 = 1365, paragraph 27's begins at 1389; the line is in the middle.
    EXPECT_EQ(ends[0].y, 1377);
    EXPECT_TRUE(page().pageEnds(0, 27).empty());
}
