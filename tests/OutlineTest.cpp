// Scenes as blocks of paragraphs: where one ends, their numbers, and moving one.
#include "TestSupport.hpp"

#include "document/Outline.hpp"

namespace {
// A script written a paragraph a word: its kind's letter and its text ("S:ONE" a heading,
// "A:" action, "N:" a cue, "N^:" the second cue of a pair, "D:" speech, "Y:" a synopsis,
// "X:" a section, "O:" a note); and back.
const std::pair<char, DivType> kinds[] = {{'S', Scene},    {'A', Directorial}, {'N', Name}, {'D', Speech},
                                          {'Y', Synopsis}, {'X', Section},     {'O', Note}};

// A word with no colon has find returning npos, and npos + 1 wraps to 0, so the whole word becomes
// the text. A letter not in kinds leaves the kind as Scene. A '^' second character marks the
// paragraph dual.
std::vector<Paragraph> parse(const std::vector<std::string>& words)
{
    std::vector<Paragraph> paragraphs;
    for (const std::string& word : words) {
        const std::size_t colon = word.find(':');
        Paragraph p{Scene, sf::String(word.substr(colon + 1))};
        for (const auto& [letter, kind] : kinds)
            if (word[0] == letter)
                p.kind = kind;
        p.dual = word[1] == '^';
        paragraphs.push_back(p);
    }
    return paragraphs;
}

// Inverse of parse: a paragraph whose kind has no letter in kinds is left out, and a dual
// paragraph gets "^" after its letter.
std::string words(const std::vector<Paragraph>& paragraphs)
{
    std::string all;
    for (const Paragraph& p : paragraphs)
        for (const auto& [letter, kind] : kinds)
            if (p.kind == kind)
                all += (all.empty() ? "" : " ") + std::string(1, letter) + (p.dual ? "^" : "") + ":" + p.text.toAnsiString();
    return all;
}
} // namespace

TEST(OutlineTest, ASceneMovesWholeFromItsHeadingToTheNext)
{
    // heading is the index of the scene's heading, before is the index it is moved in front of,
    // and caret is the paragraph the caret should end on.
    struct Row {
        const char* what;
        std::vector<std::string> script;
        std::size_t heading, before;
        std::string after; // "" when nothing moves
        std::uint32_t caret;
    };
    const std::vector<std::string> story{"A:FADE IN", "S:ONE", "A:a", "S:TWO", "Y:two", "O:note", "N:BOB", "D:hi", "N^:ANN", "D:yo",
                                         "S:THREE", "A:c"};
    const std::vector<std::string> acts{"X:ACT ONE", "S:A", "S:B", "X:ACT TWO", "S:C", "A:c"};
    // "down past the next" traced: ONE spans 1–2 because it ends at TWO's heading. It moves before
    // 12, the end, and the 10 paragraphs between shift up by 2, so ONE lands at 12 − 2 = 10. The
    // no-move rows are: before its own heading, before its own end (10), inside itself, a
    // non-heading index, and past the size of 12.
    const Row rows[] = {
        {"up, its synopsis, note and pair with it", story, 3, 1,
         "A:FADE IN S:TWO Y:two O:note N:BOB D:hi N^:ANN D:yo S:ONE A:a S:THREE A:c", 1},
        {"down past the next", story, 1, 12, "A:FADE IN S:TWO Y:two O:note N:BOB D:hi N^:ANN D:yo S:THREE A:c S:ONE A:a", 10},
        {"the last to the first", story, 10, 1, "A:FADE IN S:THREE A:c S:ONE A:a S:TWO Y:two O:note N:BOB D:hi N^:ANN D:yo", 1},
        {"before what comes before the first scene", story, 1, 0, "S:ONE A:a A:FADE IN S:TWO Y:two O:note N:BOB D:hi N^:ANN D:yo S:THREE A:c", 0},
        {"before a section: the part before it ends with it", acts, 4, 3, "X:ACT ONE S:A S:B S:C A:c X:ACT TWO", 3},
        {"a scene ends at a section", acts, 2, 6, "X:ACT ONE S:A X:ACT TWO S:C A:c S:B", 5},
        {"onto itself", story, 3, 3, "", 0},
        {"to just after itself", story, 3, 10, "", 0},
        {"inside itself", story, 3, 6, "", 0},
        {"no heading", story, 2, 0, "", 0},
        {"past the end", story, 1, 13, "", 0},
    };
    for (const Row& row : rows) {
        std::vector<Paragraph> paragraphs = parse(row.script);
        // The caret before the move is given as {7, 0}, and the first edit must record it.
        const std::vector<ScriptEdit> edits = sceneMove(paragraphs, row.heading, row.before, {7, 0});
        for (const ScriptEdit& edit : edits)
            applyEdit(paragraphs, edit);
        // An empty edit list means nothing moved; that is compared against the empty after string.
        EXPECT_EQ(edits.empty() ? "" : words(paragraphs), row.after) << row.what;
        if (!edits.empty()) {
            EXPECT_EQ(edits.back().caretAfter, (Caret{row.caret, 0})) << row.what;
            EXPECT_EQ(edits.front().caretBefore, (Caret{7, 0})) << row.what;
            // Undoing the edits in reverse order, with applyEdit's third argument true, must give
            // back the script exactly as parsed.
            for (auto edit = edits.rbegin(); edit != edits.rend(); ++edit)
                applyEdit(paragraphs, *edit, true);
            EXPECT_EQ(paragraphs, parse(row.script)) << row.what;
        }
    }
}

// A heading with its own number shows it; any other heading shows its position among the headings
// (THREE is the third, so "3", even after "2A"). Non-heading paragraphs get an empty string.
TEST(OutlineTest, AHeadingIsNumberedByItsOwnNumberOrItsCount)
{
    std::vector<Paragraph> paragraphs = parse({"A:x", "S:ONE", "X:ACT", "S:TWO", "S:THREE", "D:y"});
    paragraphs[3].number = "2A";
    const std::vector<sf::String> expected{"", "1", "", "2A", "3", ""};
    EXPECT_EQ(sceneNumbers(paragraphs), expected);
    // ONE ends where the section begins (index 2). The last scene ends at the script's size, 6.
    EXPECT_EQ(sceneEnd(paragraphs, 1), 2u);
    EXPECT_EQ(sceneEnd(paragraphs, 4), 6u);
}
