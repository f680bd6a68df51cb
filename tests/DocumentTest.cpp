// The editing engine without a window: each command's edit and caret, its undoing, the
// saved state, and what the listeners are told.
#include "TestSupport.hpp"

#include "document/Document.hpp"

#include <functional>
#include <random>
#include <sstream>

namespace {
// What a listener was told, a line each: "edit 1 -1 +2", "fields 1", "undo …", "replaced", "caret".
struct Recorder : DocumentListener {
    // Every notice in the order it arrived, so a test can compare the whole sequence at once.
    std::vector<std::string> told;
    void edited(const Document&, const Change& change) override
    {
        // The counts are of paragraphs, not letters: typing over {0,0} to {1,1} of "A" and "B"
        // replaces two paragraphs with one, "edit 0 -2 +1", and a title-page field change touches
        // none, "edit 0 -0 +0 fields".
        std::ostringstream line;
        line << (change.undo ? "undo " : "") << "edit " << change.edit.at << " -" << change.edit.before.size() << " +"
             << change.edit.after.size() << (change.edit.fields.empty() ? "" : " fields");
        told.push_back(line.str());
    }
    void replaced(const Document&) override { told.push_back("replaced"); }
    void caretPlaced(const Document&) override { told.push_back("caret"); }
};
} // namespace

TEST(DocumentTest, EachCommandMakesItsEditAndUndoTakesItBack)
{
    // One command's case: the selection it starts from (anchor to caret), the paragraphs it must
    // leave, and where the caret must end.
    struct Row {
        const char* what;
        std::vector<Paragraph> paragraphs;
        Caret caret, anchor;
        std::function<void(Document&)> command;
        std::vector<Paragraph> after;
        Caret caretAfter;
    };
    // In "a letter across paragraphs" the selection runs from {0,1} in "HALL" to {1,2} in "Rain",
    // so "H", the typed "x" and "in" make one paragraph that keeps the first one's kind, with the
    // caret after the "x" at {0,2}.
    const std::vector<Row> rows{
        {"a letter", {{Directorial, "Rain"}}, {0, 4}, {0, 4}, [](Document& d) { d.type('s'); }, {{Directorial, "Rains"}}, {0, 5}},
        {"a letter at the start, in the first letter's style", {{Directorial, "Ab", {Bold, Plain}}}, {0, 0}, {0, 0},
         [](Document& d) { d.type('x'); }, {{Directorial, "xAb", {Bold, Bold, Plain}}}, {0, 1}},
        {"a letter over a selection", {{Directorial, "Rain"}}, {0, 1}, {0, 3}, [](Document& d) { d.type('u'); }, {{Directorial, "Run"}}, {0, 2}},
        {"a letter across paragraphs", {{Scene, "HALL"}, {Directorial, "Rain"}}, {1, 2}, {0, 1}, [](Document& d) { d.type('x'); },
         {{Scene, "Hxin"}}, {0, 2}},
        {"Backspace", {{Directorial, "Rain"}}, {0, 2}, {0, 2}, [](Document& d) { d.deleteBackward(); }, {{Directorial, "Rin"}}, {0, 1}},
        {"Backspace in an empty paragraph", {{Scene, "HALL"}, {Name, ""}}, {1, 0}, {1, 0}, [](Document& d) { d.deleteBackward(); },
         {{Scene, "HALL"}}, {0, 4}},
        {"Delete", {{Directorial, "Rain"}}, {0, 0}, {0, 0}, [](Document& d) { d.deleteForward(); }, {{Directorial, "ain"}}, {0, 0}},
        {"Delete in an empty first paragraph", {{Scene, ""}, {Name, "BOB"}}, {0, 0}, {0, 0}, [](Document& d) { d.deleteForward(); },
         {{Name, "BOB"}}, {0, 0}},
        {"Enter after a cue", {{Name, "BOB"}}, {0, 3}, {0, 3}, [](Document& d) { d.newParagraph(KeyChain::Quillmere); },
         {{Name, "BOB"}, {Speech, ""}}, {1, 0}},
        {"Enter after a page break", {{Speech, "Hi."}, {PageBreak, ""}}, {1, 0}, {1, 0},
         [](Document& d) { d.newParagraph(KeyChain::FinalDraft); }, {{Speech, "Hi."}, {PageBreak, ""}, {Speech, ""}}, {2, 0}},
        {"Enter in the middle parts the text", {{Scene, "INT. HALLEXT. YARD"}}, {0, 9}, {0, 9},
         [](Document& d) { d.newParagraph(KeyChain::Quillmere); }, {{Scene, "INT. HALL"}, {Scene, "EXT. YARD"}}, {1, 0}},
        {"Enter at the start puts an empty one before", {{Name, "BOB"}}, {0, 0}, {0, 0},
         [](Document& d) { d.newParagraph(KeyChain::FinalDraft); }, {{Name, ""}, {Name, "BOB"}}, {1, 0}},
        {"Enter over a selection", {{Directorial, "Rain falls."}}, {0, 8}, {0, 4},
         [](Document& d) { d.newParagraph(KeyChain::Quillmere); }, {{Directorial, "Rain"}, {Directorial, "ls."}}, {1, 0}},
        {"Enter before a parenthetical's \")\"", {{Parenthetical, "(softly)"}}, {0, 7}, {0, 7},
         [](Document& d) { d.newParagraph(KeyChain::FinalDraft); }, {{Parenthetical, "(softly)"}, {Speech, ""}}, {1, 0}},
        {"Backspace at a start joins", {{Scene, "HALL"}, {Directorial, "Rain"}}, {1, 0}, {1, 0},
         [](Document& d) { d.deleteBackward(); }, {{Scene, "HALLRain"}}, {0, 4}},
        {"Delete at an end joins", {{Directorial, "Rain"}, {Directorial, " falls"}}, {0, 4}, {0, 4},
         [](Document& d) { d.deleteForward(); }, {{Directorial, "Rain falls"}}, {0, 4}},
        {"Backspace after an empty one", {{Directorial, ""}, {Name, "BOB"}}, {1, 0}, {1, 0},
         [](Document& d) { d.deleteBackward(); }, {{Name, "BOB"}}, {0, 0}},
        {"\"(\" in an empty speech", {{Speech, ""}}, {0, 0}, {0, 0}, [](Document& d) { d.type('('); }, {{Parenthetical, "()"}}, {0, 1}},
        {"an empty parenthetical", {{Speech, ""}}, {0, 0}, {0, 0}, [](Document& d) { d.setKind(Parenthetical); },
         {{Parenthetical, "()"}}, {0, 1}},
        {"a text put in parentheses", {{Speech, "softly"}}, {0, 6}, {0, 6}, [](Document& d) { d.setKind(Parenthetical, true); },
         {{Parenthetical, "(softly)"}}, {0, 7}},
        {"bold over a selection", {{Directorial, "Rain"}}, {0, 1}, {0, 3}, [](Document& d) { d.toggleStyle(Bold); },
         {{Directorial, "Rain", {Plain, Bold, Bold, Plain}}}, {0, 1}},
        {"a pair", {{Name, "A"}, {Speech, "x"}, {Name, "B"}, {Speech, "y"}}, {3, 0}, {3, 0}, [](Document& d) { d.toggleDual(); },
         {{Name, "A"}, {Speech, "x"}, {Name, "B", {}, true}, {Speech, "y"}}, {3, 0}},
        {"a scene moved above the one before", {{Scene, "ONE"}, {Directorial, "a"}, {Scene, "TWO"}, {Synopsis, "s"}}, {1, 1}, {1, 1},
         [](Document& d) { d.moveScene(2, 0); }, {{Scene, "TWO"}, {Synopsis, "s"}, {Scene, "ONE"}, {Directorial, "a"}}, {0, 0}},
        {"a synopsis typed under a heading without one", {{Scene, "ONE"}, {Directorial, "a"}}, {1, 1}, {1, 1},
         [](Document& d) { d.setSynopsis(0, "Hero\tarrives"); }, {{Scene, "ONE"}, {Synopsis, "Hero arrives"}, {Directorial, "a"}}, {1, 12}},
        {"a synopsis changed", {{Section, "ACT", {}}, {Synopsis, "old", {Bold, Bold, Bold}}}, {0, 0}, {0, 0},
         [](Document& d) { d.setSynopsis(0, "new"); }, {{Section, "ACT"}, {Synopsis, "new"}}, {1, 3}},
        {"a synopsis emptied goes", {{Scene, "ONE"}, {Synopsis, "x"}}, {1, 1}, {1, 1}, [](Document& d) { d.setSynopsis(0, ""); },
         {{Scene, "ONE"}}, {0, 0}},
    };
    // Each row starts from a fresh document, so no history or saved state carries over from one
    // row to the next.
    for (const Row& row : rows) {
        Document document;
        document.load(Script("T", "A", row.paragraphs));
        // The anchor goes first; the second call, with true, moves only the caret, which leaves
        // the selection between the two.
        document.placeCaret(row.anchor);
        document.placeCaret(row.caret, true);
        row.command(document);
        EXPECT_EQ(document.script().paragraphs, row.after) << row.what;
        EXPECT_EQ(document.caret(), row.caretAfter) << row.what;
        // load without a second argument counts as the saved state, so any command leaves the
        // document unsaved and undoing it makes it saved again.
        EXPECT_FALSE(document.saved()) << row.what;
        // Without an undo step the checks after it would read an unchanged script, so a failure
        // here ends the whole table.
        ASSERT_TRUE(document.undo()) << row.what;
        EXPECT_EQ(document.script().paragraphs, row.paragraphs) << row.what;
        EXPECT_TRUE(document.saved()) << row.what;
        // Redo must rebuild exactly the command's result.
        ASSERT_TRUE(document.redo()) << row.what;
        EXPECT_EQ(document.script().paragraphs, row.after) << row.what;
    }
}

// Typing a letter and rubbing it out, or undoing back to the save, is saved again; the
// title page counts; a step past the save ends at it.
TEST(DocumentTest, TheScriptIsSavedExactlyWhileItEqualsItsFile)
{
    Document document;
    document.load(Script("T", "A", {{Directorial, "Rain"}}));
    document.type('s');
    // The saved state is now "Rains".
    document.markSaved();
    document.type('!');
    EXPECT_FALSE(document.saved());
    // Rubbing out the "!" makes the text equal the saved one again, so saved() follows the
    // content, not just the count of steps.
    document.deleteBackward();
    EXPECT_TRUE(document.saved());
    document.setField(Field::Title, "Storm");
    EXPECT_FALSE(document.saved());
    // Undoing in turn gives "Rains" with the title gone (saved), "Rains!" (not), "Rains" (saved)
    // and "Rain" (not).
    const bool saved[] = {true, false, true, false}; // after undoing the title, Backspace, "!", "s"
    for (const bool expected : saved) {
        document.undo();
        // The failure message shows the text at the step that disagreed.
        EXPECT_EQ(document.saved(), expected) << document.script().paragraphs[0].text.toAnsiString();
    }
    EXPECT_EQ(document.script().paragraphs[0].text, "Rain") << "the save ended the step of typing before it";
    // With false the script is loaded without being taken as the file, and an empty list of
    // paragraphs still leaves one empty Scene.
    document.load(Script("T", "A", {}), false);
    EXPECT_FALSE(document.saved()) << "an import no file holds";
    EXPECT_EQ(document.script().paragraphs, (std::vector<Paragraph>{{Scene, ""}})) << "a script keeps a paragraph";
}

TEST(DocumentTest, ListenersAreToldEachEditInTheOrderMadeOrTakenBack)
{
    Document document;
    Recorder recorder;
    // Subscribed before load, so the load itself is heard, as "replaced".
    document.subscribe(recorder);
    document.load(Script("T", "A", {{Scene, "A"}, {Scene, "B"}}));
    document.placeCaret({0, 0});
    // Each placeCaret is told on its own, the extending one too, which gives two "caret" lines.
    document.placeCaret({1, 1}, true);
    // In the expected list, the edit this makes is not followed by a separate caret notice.
    document.type('x');
    document.setField(Field::Notes, "n");
    // The undos are told in reverse order, newest first, each marked "undo".
    document.undo();
    document.undo();
    document.placeCaret({0, 0});
    EXPECT_EQ(recorder.told, (std::vector<std::string>{"replaced", "caret", "caret", "edit 0 -2 +1", "edit 0 -0 +0 fields",
                                                       "undo edit 0 -0 +0 fields", "undo edit 0 -2 +1", "caret"}));
}

// Styles against a list of letters: random typing, Backspace, Delete, Enter, styling,
// cut, copy, paste (within and across paragraphs) and undo on styled text, the script
// each time compared with a model that is only a list of (letter, style), "\n" between
// paragraphs. A typed letter takes the style of the letter before it in its paragraph,
// at a paragraph's start that of its first letter, else the one chosen for it.
TEST(DocumentTest, StylesFollowTheLettersThroughEveryEdit)
{
    using Letters = std::vector<std::pair<char32_t, std::uint8_t>>;
    // Flattens the script into one list with a Plain "\n" between paragraphs, so offsets in the
    // model and in the document match one to one.
    const auto lettersOf = [](const Document& document) {
        Letters letters;
        for (std::size_t p = 0; p < document.size(); ++p) {
            if (p > 0)
                letters.push_back({U'\n', Plain});
            const Paragraph& paragraph = document.paragraph(p);
            for (std::size_t i = 0; i < paragraph.text.getSize(); ++i)
                letters.push_back({static_cast<char32_t>(paragraph.text[i]), paragraph.styleAt(i)});
        }
        return letters;
    };
    // Walks the model to turn a flat offset into a paragraph and an index: in "ab\nc", offset 2 is
    // {0,2} and offset 3 is {1,0}.
    const auto caretAt = [](const Letters& letters, std::size_t at) {
        Caret caret;
        for (std::size_t i = 0; i < at; ++i)
            caret = letters[i].first == U'\n' ? Caret{caret.paragraph + 1, 0} : Caret{caret.paragraph, caret.index + 1};
        return caret;
    };
    const auto styleFor = [](const Letters& letters, std::size_t at) { // the letter before, or the paragraph's first
        if (at > 0 && letters[at - 1].first != U'\n')
            return letters[at - 1].second;
        // With no letter before it and none after it in the paragraph, as in an empty one, the
        // typed letter starts Plain.
        return at < letters.size() && letters[at].first != U'\n' ? letters[at].second : std::uint8_t(Plain);
    };
    Document document;
    // "Rain " is plain and "falls" bold, so the first edits already meet a style boundary inside a
    // paragraph.
    document.load(Script("T", "A", {{Directorial, "Rain falls", {Plain, Plain, Plain, Plain, Plain, Bold, Bold, Bold, Bold, Bold}},
                                    {Directorial, "on the roof"}}));
    Letters model = lettersOf(document), clipboard;
    std::vector<Paragraph> pieces;
    // steps[k] is the model after k done steps, indexed by history().done(), which undo and redo
    // move.
    std::vector<Letters> steps{model}; // the model after each step of the history
    std::uint64_t recorded = document.paragraphEdits();
    // paragraphEdits() counts changes to the paragraphs; if it has not moved, nothing is recorded.
    // Otherwise the list is cut to done() + 1, dropping any redo states, and its last entry is
    // set, which covers both a new step and typing merged into the last one.
    const auto record = [&] { // a new step, or the last one grown: the model as it stands now
        if (std::exchange(recorded, document.paragraphEdits()) == recorded)
            return;
        steps.resize(document.history().done() + 1);
        steps.back() = model;
    };
    // A fixed seed gives the same 3000 steps on every run, so the step number in a failure leads
    // back to it.
    std::mt19937 random(3);
    for (int step = 0; step < 3000; ++step) {
        // Both ends lie in [0, size], and two times in three the selection is empty.
        std::size_t from = random() % (model.size() + 1), to = random() % 3 ? from : random() % (model.size() + 1);
        document.placeCaret(caretAt(model, from));
        document.placeCaret(caretAt(model, to), true);
        // The document was given anchor and caret in the order drawn; the model only needs the
        // span, so its ends are put in order.
        if (from > to)
            std::swap(from, to);
        const auto erase = [&] { model.erase(model.begin() + static_cast<std::ptrdiff_t>(from), model.begin() + static_cast<std::ptrdiff_t>(to)); };
        // The model before the step, kept for the failure message.
        const Letters was = model;
        const unsigned op = random() % 10;
        switch (op) {
        case 0: case 1: { // letters, the first in a style chosen for them or none
            // Typing starts from a collapsed caret at the later end, so the selection is not
            // replaced.
            document.placeCaret(caretAt(model, to));
            // Half the time no style; otherwise one bit of three, 1, 2 or 4.
            const auto bits = static_cast<std::uint8_t>(random() % 2 ? 0 : 1u << random() % 3);
            if (bits)
                document.toggleStyle(bits);
            for (std::size_t k = 0, n = 1 + random() % 3; k < n; ++k, ++to) {
                const char32_t letter = U"ab c"[random() % 4];
                // Only the first letter gets the toggled bits; the next ones take the style of the
                // letter before them, which already has the bits.
                model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), {letter, static_cast<std::uint8_t>(styleFor(model, to) ^ (k == 0 ? bits : 0))});
                document.type(letter);
                record(); // a space may begin a step of its own
            }
            break;
        }
        case 2: // Backspace
            // A collapsed caret removes the letter before it, or a "\n", which joins paragraphs;
            // at offset 0 nothing goes. A selection goes as it is.
            if (from == to && from > 0)
                --from;
            erase();
            document.deleteBackward();
            break;
        case 3: // Delete; in an empty last paragraph, that paragraph
            // Collapsed before the end: the letter or "\n" after it. At the end right after a
            // "\n": that "\n", so "ab\n" with the caret at 3 becomes "ab". At the end of a
            // paragraph with text: nothing.
            if (from == to && to < model.size())
                ++to;
            else if (from == to && from > 0 && model[from - 1].first == U'\n')
                --from;
            erase();
            document.deleteForward();
            break;
        case 4:
            // Enter goes at the later end with the selection collapsed, so nothing is removed; the
            // model tracks letters only, not the kind the new paragraph gets.
            document.placeCaret(caretAt(model, to));
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(to), {U'\n', Plain});
            document.newParagraph(KeyChain::FinalDraft); // action after action: every paragraph shows its letters as typed
            break;
        case 5: { // a style over the selection: on unless every letter has it
            if (from == to)
                break;
            const auto bits = static_cast<std::uint8_t>(1u << random() % 3);
            // "\n" entries carry no style and are skipped, so a selection of breaks alone changes
            // nothing. A Bold "a" and a Plain "b" with bold toggled both become Bold; two Bold
            // letters both lose it.
            bool all = true, any = false;
            for (std::size_t i = from; i < to; ++i)
                if (model[i].first != U'\n') {
                    any = true;
                    all = all && (model[i].second & bits);
                }
            for (std::size_t i = from; i < to && any; ++i)
                if (model[i].first != U'\n')
                    model[i].second = static_cast<std::uint8_t>(all ? model[i].second & ~bits : model[i].second | bits);
            document.toggleStyle(bits);
            break;
        }
        case 6: case 7: // copy, or cut
            if (from == to)
                break;
            clipboard.assign(model.begin() + static_cast<std::ptrdiff_t>(from), model.begin() + static_cast<std::ptrdiff_t>(to));
            // The document's own pieces are kept next to the model's letters, so a later paste
            // uses what the document copied.
            pieces = document.selectedPieces();
            // Half the copies become cuts.
            if (random() % 2) {
                erase();
                document.replaceSelection({}, Action::Cut);
            }
            break;
        case 8: // paste, over the selection
            // Nothing to paste until a first copy or cut.
            if (pieces.empty())
                break;
            erase();
            model.insert(model.begin() + static_cast<std::ptrdiff_t>(from), clipboard.begin(), clipboard.end());
            document.replaceSelection(pieces, Action::Paste);
            break;
        default:
            // Undo or redo at random; if one happens, the model becomes the state recorded at the
            // new done() position, and at() fails loudly on a position never recorded.
            if (random() % 2 ? document.undo() != nullptr : document.redo() != nullptr)
                model = steps.at(document.history().done());
            // Taking the count here stops record() from treating the undo or redo as a new edit,
            // which would cut the list at done() + 1 and lose the states redo needs.
            recorded = document.paragraphEdits();
            break;
        }
        record();
        // Each letter is printed narrow and followed by its style number when it has one, so a
        // mismatch shows both letter and style.
        const auto shown = [](const Letters& letters) { // "a" plain, "a2" italic …
            std::string text;
            for (const auto& [letter, style] : letters)
                text += static_cast<char>(letter) + (style ? std::to_string(style) : std::string());
            return text;
        };
        // Stops at the first divergence, since after it the model and the document no longer start
        // from the same state.
        ASSERT_EQ(shown(lettersOf(document)), shown(model)) << "step " << step << ", " << op << " over " << from << "-" << to << " of " << shown(was);
    }
}
