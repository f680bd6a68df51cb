// Production drafts: the marks an edit leaves, scene numbers and pages while locked,
// what prints, and how the files keep them.
#include "TestSupport.hpp"

#include "LineComparison.hpp"

#include "document/Production.hpp"
#include "files/Fdx.hpp"
#include "files/Journal.hpp"
#include "files/PrintSheet.hpp"
#include "files/ScriptLayout.hpp"
#include "files/ScriptLoader.hpp"
#include "files/ScriptWriter.hpp"
#include "files/TextCodec.hpp"

namespace {
// Each paragraph's marks, a letter each: '.' unmarked, else the set's id; "|" between paragraphs.
std::string marks(const std::vector<Paragraph>& paragraphs)
{
    std::string out;
    for (const Paragraph& p : paragraphs) {
        out += out.empty() ? "" : "|";
        for (std::size_t i = 0; i < p.text.getSize(); ++i)
            out += p.revisionAt(i) ? char('0' + p.revisionAt(i)) : '.';
    }
    return out;
}

std::vector<std::string> numbers(const Script& script)
{
    std::vector<std::string> out;
    for (const Paragraph& p : script.paragraphs)
        if (p.kind == Scene)
            out.push_back(toUtf8(p.number) + " " + toUtf8(p.text));
    return out;
}

Production blueCurrent()
{
    Production production;
    production.sets.push_back(beginSet(production, 1, "2026-12-13"));
    production.current = production.sets.back().id;
    return production;
}

// Whether a sheet has a line of this text at this x (points).
bool hasLine(const PrintSheet& sheet, const std::string& text, float x, bool bold = false)
{
    return std::any_of(sheet.lines.begin(), sheet.lines.end(), [&](const PlacedLine& line) {
        return toUtf8(line.text) == text && std::abs(line.x - x) < 0.01f && line.bold == bold;
    });
}

constexpr float markAt = 558; // 7.75 in, in points
} // namespace

TEST(ProductionTest, AnEditMarksWhatItChangedWithTheSet)
{
    const struct Row {
        std::vector<Paragraph> before, after;
        std::string marked;
    } rows[] = {
        {{{Directorial, "Rain falls."}}, {{Directorial, "Rain often falls."}}, ".....666666......"}, // typed in the middle
        {{{Directorial, "Rain falls."}}, {{Directorial, "Rain."}}, "...6."},                     // the letter before the gap
        {{{Directorial, "Rain."}}, {{Directorial, "ain."}}, "6..."},                             // at the start, the one after
        {{{Directorial, "Rain."}}, {{Name, "Rain."}}, "66666"},                                  // another kind: all of it
        {{{Directorial, "Rain.", {Bold}}}, {{Directorial, "Rain.", {Bold, Bold}}}, "....."},     // a style alone: nothing
        {{{Directorial, "Rain."}, {Scene, "HALL"}}, {{Directorial, "Rain."}}, "....6"},          // a paragraph gone
        {{{Directorial, "Rain."}}, {{Directorial, "Rain."}, {Name, "BOB"}}, ".....|666"},        // a paragraph added
        {{{Directorial, "Ab"}, {Directorial, "CD"}}, {{Directorial, "AxD"}}, ".6."},             // joined over a break
        {{{Directorial, "Ab"}, {Name, "CD"}}, {{Directorial, "AxD"}}, ".66"},                    // its end of another kind
        {{{Directorial, "Ab"}, {Name, "CD"}}, {{Directorial, "Ax"}, {Name, "CD"}}, ".6|.."},     // the same after it
    };
    for (const Row& row : rows) {
        std::vector<Paragraph> after = row.after;
        markRevisions(row.before, after, 6);
        EXPECT_EQ(marks(after), row.marked) << toUtf8(row.after[0].text);
    }
}

TEST(ProductionTest, ANewSceneTakesANumberBetweenItsNeighbours)
{
    const struct Row {
        const char *previous, *next;
        std::vector<sf::String> taken;
        const char* number;
    } rows[] = {
        {"12", "13", {}, "12A"},      {"12A", "13", {}, "12B"},        {"", "1", {}, "A1"},
        {"12", "12A", {"12A"}, "12AA"}, {"12A", "12B", {"12B"}, "12AA"}, {"I-1-A", "", {}, "I-1-B"},
        {"", "", {}, "1"},
    };
    for (const Row& row : rows)
        EXPECT_EQ(toUtf8(numberBetween(row.previous, row.next, row.taken)), row.number) << row.previous << " " << row.next;
}

// Locked numbers: a scene added after 5 is 5A; a deleted one leaves its heading "OMITTED";
// undo takes both back; typing with Blue current marks, and the mark goes with undo.
TEST(ProductionTest, LockedNumbersNumberNewScenesAndKeepDeletedOnes)
{
    Script script;
    script.paragraphs.clear();
    for (int n = 1; n <= 8; ++n) {
        script.paragraphs.push_back({Scene, fromUtf8("SCENE " + std::to_string(n))});
        script.paragraphs.back().number = std::to_string(n);
        script.paragraphs.push_back({Directorial, "Rain."});
    }
    script.production.numbersLocked = true;
    Document document;
    document.load(script);
    document.placeCaret({9, 5}); // the end of scene 5's action
    document.insertParagraph(Scene);
    for (const char c : std::string("NEW"))
        document.type(static_cast<sf::Uint32>(c));
    document.placeCaret({13, 0}); // scene 7's heading to the end of its action
    document.placeCaret({14, 5}, true);
    document.deleteBackward();
    EXPECT_EQ(numbers(document.script()), (std::vector<std::string>{"1 SCENE 1", "2 SCENE 2", "3 SCENE 3", "4 SCENE 4", "5 SCENE 5",
                                                                    "5A NEW", "6 SCENE 6", "7 OMITTED", "8 SCENE 8"}));
    for (int step = 0; step < 3; ++step) // the deletion, the typing, the new paragraph
        document.undo();
    EXPECT_EQ(document.script(), script);
    document.moveScene(4, 12); // scene 3 moved after scene 6 keeps its number and leaves none omitted
    EXPECT_EQ(numbers(document.script()), (std::vector<std::string>{"1 SCENE 1", "2 SCENE 2", "4 SCENE 4", "5 SCENE 5",
                                                                    "6 SCENE 6", "3 SCENE 3", "7 SCENE 7", "8 SCENE 8"}));
    document.undo();

    document.setProduction(blueCurrent());
    document.placeCaret({1, 4});
    document.type('!');
    EXPECT_EQ(marks({document.paragraph(1)}), "....1.");
    document.undo();
    EXPECT_EQ(marks({document.paragraph(1)}), ".....");
    document.insertParagraph(Directorial);
    document.deleteBackward(); // a paragraph break went: the place before it is marked
    EXPECT_EQ(marks({document.paragraph(1)}), "....1");
}

// Locked pages keep where each began: what no longer fits goes on an A-page, the next page
// begins as before, a page that lost everything is "OMITTED", and unlocking lets them flow.
TEST(ProductionTest, LockedPagesOverflowOntoAPagesAndNeverPullTheNextOnesLines)
{
    Script script("", "", {});
    for (int n = 1; n <= 16; ++n) {
        script.paragraphs.push_back({Scene, fromUtf8("INT. ROOM " + std::to_string(n) + " - DAY")});
        for (int k = 0; k < 3; ++k)
            script.paragraphs.push_back({Directorial, "The rain keeps falling on the roof of the house, and nobody inside says a word about it."});
    }
    Document document;
    document.load(script);
    const Pagination free = paginate(script.paragraphs, true);
    ASSERT_EQ(free.pages.size(), 4u);
    document.commit(Action::Production, lockingPages(document.script(), free));
    const std::uint32_t third = free.pageStarts[1].first; // where page 3 begins
    document.placeCaret({third - 1, static_cast<std::uint32_t>(document.paragraph(third - 1).text.getSize())});
    for (int k = 0; k < 20; ++k) {
        document.insertParagraph(Directorial);
        document.type('x');
    }
    Pagination locked = paginate(document.script().paragraphs, true);
    EXPECT_EQ(locked.labels, (std::vector<std::string>{"1", "2", "2A", "3", "4"}));
    EXPECT_EQ(toUtf8(locked.pages[3].lines[0].text), toUtf8(free.pages[2].lines[0].text));
    EXPECT_EQ(locked.pages[3].lines[0].paragraph, third + 20);

    const std::uint32_t fourth = locked.pageStarts[3].first, end = static_cast<std::uint32_t>(document.size() - 1);
    document.placeCaret({fourth, 0});
    document.placeCaret({end, static_cast<std::uint32_t>(document.paragraph(end).text.getSize())}, true);
    document.deleteBackward(); // all of page 4
    locked = paginate(document.script().paragraphs, true);
    EXPECT_EQ(locked.labels, (std::vector<std::string>{"1", "2", "2A", "3", "4"}));
    EXPECT_TRUE(locked.pages[4].omitted);
    const std::vector<PrintSheet> sheets = printSheets(document.script(), locked, usLetter);
    EXPECT_TRUE(hasLine(sheets[2], "2A.", 500.4f));
    EXPECT_TRUE(hasLine(sheets[4], "OMITTED", 280.8f));
    for (int k = 0; k < 800; ++k) { // pages enough to go past 4Z
        document.insertParagraph(Directorial);
        document.type('x');
    }
    const std::vector<std::string> labels = paginate(document.script().paragraphs, true).labels;
    const auto z = std::find(labels.begin(), labels.end(), "4Z");
    ASSERT_TRUE(z != labels.end() && z + 1 != labels.end());
    EXPECT_EQ(*(z + 1), "4AA");

    document.commit(Action::Production, unlockingPages(document.script()));
    EXPECT_TRUE(paginate(document.script().paragraphs, true).labels.empty());

    // A locked page that begins with the cue of who spoke last in the scene, only action between: "(CONT'D)".
    std::vector<Paragraph> talk{{Name, "bob"}, {Speech, "Hi."}, {Directorial, "He waits."}, {Name, "BOB"}, {Speech, "Bye."}};
    talk[0].pageStarts = {{0, "1"}};
    talk[3].pageStarts = {{0, "2"}};
    const Pagination spoken = paginate(talk, true);
    ASSERT_EQ(spoken.pages.size(), 2u);
    EXPECT_EQ(toUtf8(spoken.pages[1].lines.front().text), "BOB (CONT'D)");
    talk[3].pageStarts.clear();
    talk[1].pageStarts = {{0, "2"}}; // one between a cue and its speech: the cue again above it
    const Pagination parted = paginate(talk, true);
    ASSERT_EQ(parted.pages.size(), 2u);
    EXPECT_EQ(toUtf8(parted.pages[0].lines.back().text), "(MORE)");
    EXPECT_EQ(toUtf8(parted.pages[1].lines.front().text), "BOB (CONT'D)");

    // Pages locked inside paragraphs: a paragraph is on the page it begins on.
    std::string sentences;
    for (int k = 0; k < 500; ++k) // 82 lines
        sentences += "It rains. ";
    Document cut;
    cut.load(Script("", "", std::vector<Paragraph>(3, Paragraph(Directorial, sentences))));
    cut.commit(Action::Production, lockingPages(cut.script(), paginate(cut.script().paragraphs, true)));
    const Pagination inside = paginate(cut.script().paragraphs, true);
    ASSERT_TRUE(std::any_of(inside.pageStarts.begin(), inside.pageStarts.end(), [](const auto& start) { return start.second > 0; }));
    for (std::uint32_t p = 0; p < 3; ++p) {
        const auto began = std::count_if(inside.pageStarts.begin(), inside.pageStarts.end(),
                                         [&](const auto& start) { return start.first < p || (start.first == p && start.second == 0); });
        EXPECT_EQ(inside.pageOf[p], static_cast<std::uint32_t>(began)) << p;
    }
}

// In print a changed line has the set's mark at 7.75 in and its page names the set and
// its date in the header; "Revised pages only" prints that page alone; locked numbers
// print at both sides.
TEST(ProductionTest, RevisedLinesPrintTheirMarkAndTheirPageNamesTheSet)
{
    Script script("", "", {});
    for (int n = 1; n <= 12; ++n) {
        script.paragraphs.push_back({Scene, fromUtf8("INT. ROOM " + std::to_string(n) + " - DAY")});
        script.paragraphs.push_back({Directorial, "The rain keeps falling on the roof of the house and nobody says a word."});
    }
    Document document;
    document.load(script);
    document.setProduction(blueCurrent());
    document.placeCaret({21, 3});
    document.type('s');
    Script marked = document.script();
    Pagination pagination = paginate(marked);
    ASSERT_EQ(pagination.pages.size(), 2u);
    std::vector<PrintSheet> sheets = printSheets(marked, pagination, usLetter);
    EXPECT_FALSE(hasLine(sheets[0], "*", markAt));
    EXPECT_TRUE(hasLine(sheets[1], "*", markAt));
    EXPECT_TRUE(hasLine(sheets[1], "Blue Revision \u2013 12/13/26", 108));
    marked.production.revisedPagesOnly = true;
    marked.production.numbersLocked = true;
    marked.paragraphs[20].number = "10A";
    sheets = printSheets(marked, pagination, usLetter);
    ASSERT_EQ(sheets.size(), 1u);
    EXPECT_TRUE(hasLine(sheets[0], "10A", 54, true)); // as its heading, bold
    EXPECT_TRUE(hasLine(sheets[0], "10A", 509.4f, true));
}

// The script file and the journal keep every mark, locked page and set; Final Draft's
// form keeps them too, and a file's own <Revisions> block is written back as it was.
TEST(ProductionTest, FilesKeepMarksLocksAndSets)
{
    Script script("T", "A", {{Scene, "HALL"}, {Directorial, "Rain falls."}});
    script.production = blueCurrent();
    script.production.numbersLocked = true;
    script.paragraphs[0].number = "4A";
    setRevision(script.paragraphs[1], 5, 10, 1);
    script.paragraphs[1].pageStarts = {{0, "3"}, {5, "3A"}};
    EXPECT_EQ(parseScript(scriptHtml(script, false, "x")), script);
    EXPECT_EQ(slice(script.paragraphs[1], 3, 11).pageStarts, (std::vector<PageStart>{{2, "3A"}})) << "the piece's own, from it";
    Paragraph joined{Directorial, ""};
    append(joined, slice(script.paragraphs[1], 3, 7));
    EXPECT_EQ(joined.revisions, (std::vector<std::uint8_t>{0, 0, 1, 1})) << "marks put after nothing stay";

    Script replayed("T", "A", {{Scene, "HALL"}, {Directorial, "Rain."}});
    const ScriptEdit edit{1, {replayed.paragraphs[1]}, {script.paragraphs[1]}, {}, {}, {}};
    const std::string journal = journalHeader("copy") + journalEntry(edit, false) + journalEntry(script.production);
    replayJournal(journal, "copy", replayed);
    EXPECT_EQ(replayed.paragraphs[1], script.paragraphs[1]);
    EXPECT_EQ(replayed.production, script.production);

    const std::string kept = "<FinalDraft><Content><Paragraph Type=\"Scene Heading\" Number=\"4A\"><Text>HALL</Text></Paragraph>"
                             "<Paragraph Type=\"Action\"><Text>Rain </Text><Text Revision=\"2\">falls.</Text></Paragraph></Content>"
                             "<Revisions ActiveSet=\"2\" RevisionMode=\"Yes\" ShowPageColor=\"No\"><Revision Color=\"#7676D6D6FFFF\" "
                             "ID=\"2\" Mark=\"+\" Name=\"Second\"/></Revisions></FinalDraft>";
    std::optional<Script> read = parseFdx(kept);
    ASSERT_TRUE(read);
    EXPECT_EQ(marks(read->paragraphs), "....|.....222222");
    EXPECT_EQ(read->production.sets, (std::vector<RevisionSet>{{2, "Second", 0x76D6FF, "+", ""}}));
    EXPECT_EQ(read->production.current, 2);
    const std::string written = fdxText(*read);
    EXPECT_NE(written.find("<Revisions ActiveSet=\"2\" RevisionMode=\"Yes\" ShowPageColor=\"No\">"), std::string::npos);
    EXPECT_NE(written.find("<Text Revision=\"2\">falls.</Text>"), std::string::npos);
    EXPECT_NE(written.find("Number=\"4A\""), std::string::npos);
    read->production.sets[0].mark = "#";
    EXPECT_NE(fdxText(*read).find("ID=\"2\" Mark=\"#\""), std::string::npos) << "a set changed is written anew";
    read->production.current = 0;
    std::optional<Script> again = parseFdx(fdxText(*read));
    ASSERT_TRUE(again);
    EXPECT_EQ(again->production, read->production);
    EXPECT_EQ(marks(again->paragraphs), "....|.....222222");

    // What no program writes is left out: a page start without its number, a set numbered 0.
    std::string odd = scriptHtml(script, false, "x");
    odd.replace(odd.find("0:3 5:3A"), 8, "0: 5:3A");
    EXPECT_EQ(parseScript(odd)->paragraphs[1].pageStarts, (std::vector<PageStart>{{5, "3A"}}));
    std::string zero = kept;
    zero.replace(zero.find("ID=\"2\""), 6, "ID=\"0\"");
    EXPECT_TRUE(parseFdx(zero)->production.sets.empty());
}

// Big Fish as Final Draft wrote it: a line changed on page 3 with Blue current prints the
// one mark and header there, and alone when only revised pages print; with pages locked,
// twenty lines at the end of page 10 make page 10A and page 11 begins as before.
TEST(ProductionTest, BigFishTakesARevisionAndLockedPages)
{
    const std::optional<Script> bigFish = readScriptFile(std::string(QUILLMERE_FINAL_DRAFT_FILES) + "/big-fish.fdx");
    if (!bigFish)
        GTEST_SKIP() << "no Big Fish here";
    const PrintLayout::Layout layout = layoutFor(*bigFish);
    Document document;
    document.load(*bigFish);
    const Pagination before = paginate(bigFish->paragraphs, true, layout);
    std::uint32_t changed = 0;
    while (before.pageOf[changed] != 2 || bigFish->paragraphs[changed].kind != Directorial || before.pageOf[changed + 1] != 2)
        ++changed;
    document.setProduction(blueCurrent());
    document.placeCaret({changed, 0});
    document.type('A');
    Script script = document.script();
    const std::vector<PrintSheet> sheets = printSheets(script, paginate(script, layout), usLetter, layout);
    const std::size_t title = sheets.size() - paginate(script, layout).pages.size();
    for (std::size_t s = title; s < sheets.size(); ++s) {
        EXPECT_EQ(hasLine(sheets[s], "*", markAt), s == title + 2) << s;
        EXPECT_EQ(hasLine(sheets[s], "Blue Revision \u2013 12/13/26", 108), s == title + 2) << s;
    }
    script.production.revisedPagesOnly = true;
    EXPECT_EQ(printSheets(script, paginate(script, layout), usLetter, layout).size(), 1u);

    document.undo();
    document.commit(Action::Production, lockingPages(document.script(), before));
    const std::uint32_t eleventh = before.pageStarts[9].first;
    ASSERT_EQ(before.pageStarts[9].second, 0u);
    document.placeCaret({eleventh - 1, static_cast<std::uint32_t>(document.paragraph(eleventh - 1).text.getSize())});
    for (int k = 0; k < 20; ++k) {
        document.insertParagraph(Directorial);
        document.type('x');
    }
    const Pagination locked = paginate(document.script().paragraphs, true, layout);
    EXPECT_EQ(locked.labels[10], "10A");
    EXPECT_EQ(locked.labels[11], "11");
    ASSERT_EQ(locked.pages[11].lines.size(), before.pages[10].lines.size());
    for (std::size_t k = 0; k < locked.pages[11].lines.size(); ++k)
        EXPECT_EQ(toUtf8(locked.pages[11].lines[k].text), toUtf8(before.pages[10].lines[k].text));
}

// The panel, driven as the writer drives it: Left Control + Shift + R, Right on "Revision"
// begins White, Down and Right lock the numbers; typing is then marked and the foot says
// the set; Return twice on "Clear revision marks" clears them, one step undo takes back.
TEST_F(AppTest, TheProductionPanelSetsTheDraftGoing)
{
    load({{Scene, "INT. HALL - DAY"}, {Directorial, "Rain."}});
    holdControl(true);
    sf::Event open = ev::keyPressed(sf::Keyboard::R);
    open.key.shift = true;
    send(open);
    holdControl(false);
    ASSERT_TRUE(app->modal());
    for (const sf::Keyboard::Key k : {sf::Keyboard::Right, sf::Keyboard::Down, sf::Keyboard::Right, sf::Keyboard::Escape})
        key(k);
    EXPECT_FALSE(app->modal());
    EXPECT_TRUE(app->document().script().production.numbersLocked);
    EXPECT_FALSE(pagesLocked(app->document().script().paragraphs));
    EXPECT_EQ(toUtf8(app->document().paragraph(0).number), "1");
    page().placeCaret({1, 4});
    type("!");
    EXPECT_EQ(marks({paragraph(1)}), "....1.");
    EXPECT_NE(app->footLine().find("White Revision"), std::string::npos) << app->footLine();
    app->production().open();
    for (const sf::Keyboard::Key k : {sf::Keyboard::Up, sf::Keyboard::Enter, sf::Keyboard::Enter, sf::Keyboard::Escape})
        key(k);
    EXPECT_EQ(marks({paragraph(1)}), "......");
    control(sf::Keyboard::Z);
    EXPECT_EQ(marks({paragraph(1)}), "....1.");
}
