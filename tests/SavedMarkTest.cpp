/*
 * Checks that a SavedMark, once marked with a script, reports a match exactly while the script
 * equals what was marked. It learns of each edit through note() with the edit's undo flag, right
 * after applyEdit changes the paragraphs. A title page change also counts, and after forget()
 * nothing matches.
 */
#include "document/SavedMark.hpp"

#include <gtest/gtest.h>

namespace {
Paragraph marked(Paragraph paragraph)
{
    // Adds only a revision mark; the kind and the text stay the same.
    setRevision(paragraph, 1, 2, 1);
    return paragraph;
}
} // namespace

// Edits made one after another on a saved script of three paragraphs, each with whether
// the script then equals the saved one.
TEST(SavedMarkTest, TheScriptIsSavedExactlyWhileItEqualsWhatWasSaved)
{
    const std::vector<Paragraph> saved{{Scene, "HALL"}, {Directorial, "Rain."}, {Name, "BOB"}};
    // One edit in the chain, whether it is applied or taken back, and the expected match after it.
    struct Row {
        ScriptEdit edit;
        bool undo;
        bool matches;
    };
    // Each row acts on the result of all the rows before it, so the rows must stay in this order.
    const std::vector<Row> rows{
        {{1, {{Directorial, "Rain."}}, {{Directorial, "Rain!"}}}, false, false},
        {{1, {{Directorial, "Rain!"}}, {{Directorial, "Rain."}}}, false, true},  // typed back
        {{0, {{Scene, "HALL"}}, {{Scene, "HALL"}, {Directorial, ""}}}, false, false},
        {{0, {{Scene, "HALL"}}, {{Scene, "HALL"}, {Directorial, ""}}}, true, true}, // taken back
        {{2, {{Name, "BOB"}}, {{Name, "BOB", {Bold, Bold, Bold}}}}, false, false},
        {{0, {{Scene, "HALL"}}, {{Scene, "HALL"}}}, false, false},               // far from the change
        {{2, {{Name, "BOB", {Bold, Bold, Bold}}}, {{Name, "BOB", {Plain}}}}, false, true},
        {{1, {{Directorial, "Rain."}, {Name, "BOB"}}, {}}, false, false},
        {{1, {}, {{Name, "BOB"}, {Directorial, "Rain."}}}, false, false}, // put back in the wrong order
        {{1, {{Name, "BOB"}}, {}}, false, false},
        {{2, {{Name, "BOB"}}, {}}, true, true},
        {{0, {{Scene, "HALL"}}, {{Scene, "HALL", {}, true}}}, false, false},   // only the pairing
        {{0, {{Scene, "HALL", {}, true}}, {{Scene, "HALL"}}}, false, true},
        {{0, {{Scene, "HALL"}}, {marked({Scene, "HALL"})}}, false, false},     // only a revision mark
    };
    Script script;
    script.paragraphs = saved;
    SavedMark mark;
    mark.mark(script);
    // Order matters in the later rows. Removing Rain. and BOB and putting them back as BOB, Rain.
    // still differs; removing that BOB leaves HALL, Rain.; undoing a removal of BOB at 2 puts it
    // last, so the script matches again.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        applyEdit(script.paragraphs, rows[i].edit, rows[i].undo);
        mark.note({rows[i].edit}, rows[i].undo);
        // Each row is checked right after its edit, so a mark that caught up only later would fail
        // the row.
        EXPECT_EQ(mark.matches(script), rows[i].matches) << "row " << i;
    }
    TitleLines title = script.titlePage();
    title.draftDate = "May";
    script.setTitlePage(title);
    // Marking again makes the new title page part of the saved state, so clearing the draft date
    // afterwards breaks the match.
    mark.mark(script);
    EXPECT_TRUE(mark.matches(script));
    title.draftDate = "";
    script.setTitlePage(title);
    EXPECT_FALSE(mark.matches(script)) << "a title page changed";
    // After forget() the mark matches no script, even one with no change since.
    mark.forget();
    EXPECT_FALSE(mark.matches(script)) << "an import no file holds";
}
