// The sheet as printed is the print's layout: every kind, and each half of a pair, breaks
// its lines where the printed page does.
#include "TestSupport.hpp"

#include "editor/KindLayout.hpp"
#include "editor/Wrap.hpp"
#include "files/Pagination.hpp"

#include <random>

namespace {
// Builds text to stress wrapping: one time in three it opens with "(". It has 1 to 60 words,
// including very long unbroken runs, hyphenated compounds, bare dashes and words ending in "--".
sf::String someWords(std::mt19937& random)
{
    static const char* const pool[] = {"the", "fish", "swims", "past", "a", "dangling", "hook.", "Bob", "waits,",
                                       "and", "then?", "river", "extraordinarily", "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx",
                                       "soon-to-be-born", "--", "father--", "-", "twenty-four-year-old-xxxxxxxxxx-x"};
    std::string text = random() % 3 == 0 ? "(" : "";
    // The modulus 19 is the number of entries in pool; adding a word means changing it too.
    for (int i = 0, count = 1 + static_cast<int>(random() % 60); i < count; ++i)
        text += std::string(i ? " " : "") + pool[random() % 19];
    return text;
}

// The lines of a paragraph as the sheet shows them.
std::vector<sf::String> onSheet(const Paragraph& paragraph, Column column, const SheetLayout& sheet)
{
    // Wraps with the kind's and column's width and the paragraph's hang. Each row's shown cells go
    // through shownText, so the sheet's display form is compared, not the raw text.
    const Wrap wrap = wrapText(paragraph.text, sheet.lineChars(paragraph.kind, column), sheet.hangOf(paragraph, column));
    std::vector<sf::String> lines;
    for (std::size_t row = 0; row < wrap.lines(); ++row)
        lines.push_back(shownText(paragraph.kind, paragraph.text.substring(wrap.lineStart(row), wrap.shownCells(row))));
    return lines;
}

// The lines the print gives a paragraph of the script.
std::vector<sf::String> inPrint(const Script& script, std::uint32_t paragraph)
{
    std::vector<sf::String> lines;
    // Walks every page in order, so a paragraph split over a page break still yields its lines in
    // sequence. Empty print lines are skipped because the sheet has no row for them.
    for (const PrintPage& page : paginate(script).pages)
        for (const PrintLine& line : page.lines)
            if (line.paragraph == paragraph && !line.text.isEmpty())
                lines.push_back(line.text);
    return lines;
}
} // namespace

// The fixed seed makes the 60 texts the same on every run, so a failure can be reproduced.
TEST(KindLayoutTest, TheSheetAsPrintedBreaksEveryLineWhereThePrintDoes)
{
    const SheetLayout sheet(true);
    std::mt19937 random(11);
    for (int round = 0; round < 60; ++round) {
        const sf::String text = someWords(random);
        // Each kind is tried alone in a one-paragraph script across the whole width.
        for (const DivType kind : {None, Scene, Directorial, Name, Parenthetical, Speech, Transition, Centered}) {
            const Script script("", "", {{kind, text}});
            ASSERT_EQ(onSheet(script.paragraphs[0], Column::Whole, sheet), inPrint(script, 0))
                << kindName(kind) << ": " << text.toAnsiString();
        }
        for (const DivType kind : {Parenthetical, Speech}) { // the halves of a pair
            // The same text sits under both cues; paragraph 1 is the pair's left half and
            // paragraph 3 its right half. Each is wrapped in its own column and checked against
            // its printed lines.
            const Script pair("", "", {{Name, "ANN"}, {kind, text}, {Name, "BOB", {}, true}, {kind, text}});
            ASSERT_EQ(onSheet(pair.paragraphs[1], Column::Left, sheet), inPrint(pair, 1)) << "left " << text.toAnsiString();
            ASSERT_EQ(onSheet(pair.paragraphs[3], Column::Right, sheet), inPrint(pair, 3)) << "right " << text.toAnsiString();
        }
    }
}
