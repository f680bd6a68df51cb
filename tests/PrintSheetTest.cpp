// Where the printed sheets place their lines, in points from the paper's top left corner.
#include "TestSupport.hpp"

#include "LineComparison.hpp"

#include "files/Fdx.hpp"
#include "files/PrintSheet.hpp"
#include "files/ScriptLayout.hpp"
#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

namespace {
// A sheet's lines as "text x y", x and y to a tenth of a point, bold marked with "*".
std::vector<std::string> placed(const PrintSheet& sheet)
{
    std::vector<std::string> out;
    for (const PlacedLine& line : sheet.lines) {
        char where[40];
        std::snprintf(where, sizeof where, " %.1f %.1f", line.x, line.y);
        const bool bold = !line.styles.empty() && (line.styles[0] & Bold);
        out.push_back((bold ? "*" : "") + toUtf8(line.text) + where);
    }
    return out;
}
} // namespace

// A Final Draft file's own title page prints as the file sets it, a paragraph a line from
// the text's top, in its styles (an indent that is no number at its default, an inch);
// changed by the writer, it prints as this program lays it out.
TEST(PrintSheetTest, AFinalDraftTitlePagePrintsAsTheFileSetsIt)
{
    std::optional<Script> script = parseFdx(
        "<FinalDraft><Content><Paragraph Type=\"Action\"><Text>Rain.</Text></Paragraph></Content><TitlePage><Content>"
        "<Paragraph Alignment=\"Center\"><Text></Text></Paragraph><Paragraph Alignment=\"Center\" LeftIndent=\"nan\" "
        "RightIndent=\"7.50\"><Text Style=\"Bold+AllCaps\">Big Fish</Text></Paragraph><Paragraph Alignment=\"Right\" "
        "RightIndent=\"-1.00\"><Text>Draft</Text></Paragraph></Content></TitlePage></FinalDraft>");
    ASSERT_TRUE(script);
    std::vector<PrintSheet> sheets = printSheets(*script, paginate(*script), usLetter, layoutFor(*script));
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(placed(sheets[0]), (std::vector<std::string>{"*BIG FISH 277.2 84.0", "Draft 504.0 96.0"}));
    script->title = "Small Fish";
    sheets = printSheets(*script, paginate(*script), usLetter, layoutFor(*script));
    EXPECT_EQ(placed(sheets[0]), (std::vector<std::string>{"Small Fish 270.0 264.0", "Draft 511.2 708.0"})); // the date at the foot
}

// A speech split over two pages: "(MORE)" below the first page's last line, the page
// number half an inch down, the cue again on the line above the second page's first.
TEST(PrintSheetTest, TheCueAgainStandsOnTheLineAboveThePagesFirst)
{
    Script script("", "", {{Name, "BOB"}});
    std::string speech;
    for (int i = 0; i < 120; ++i)
        speech += "Sentence " + std::to_string(i) + " of many. ";
    script.paragraphs.push_back({Speech, fromUtf8(speech)});
    const std::vector<PrintSheet> sheets = printSheets(script, paginate(script), usLetter);
    ASSERT_EQ(sheets.size(), 2u);
    EXPECT_EQ(placed(sheets[0]).back(), "(MORE) 252.0 720.0");
    const std::vector<std::string> second = placed(sheets[1]);
    ASSERT_GE(second.size(), 3u);
    EXPECT_EQ(second[0], "2. 507.6 36.0");
    EXPECT_EQ(second[1], "BOB (CONT'D) 252.0 60.0");
    EXPECT_EQ(second[2].substr(second[2].size() - 11), " 180.0 72.0");
}

// Final Draft's own print of Big Fish, line by line: every line on its sheet at its height
// and, but for the words after a run of spaces inside a line (Final Draft's letters are 7
// points, ours 7.2), at its left edge.
TEST(PrintSheetTest, BigFishPrintsLineForLineAsFinalDraftPrintsIt)
{
    const std::string folder = QUILLMERE_FINAL_DRAFT_FILES;
    std::string bytes;
    if (!readWholeFile(folder + "/big-fish.fdx", bytes))
        GTEST_SKIP() << "no Final Draft files beside the project";
    const std::optional<Script> script = parseFdx(bytes);
    ASSERT_TRUE(script);
    const PrintLayout::Layout layout = layoutFor(*script);
    const LineShares shares = compareWithPdf(printSheets(*script, paginate(*script, layout), usLetter, layout), folder + "/big-fish.pdf");
    EXPECT_EQ(shares.referenceSheets, 128u);
    EXPECT_EQ(shares.ourSheets, 128u);
    EXPECT_EQ(shares.inOrder, shares.reference);
    EXPECT_EQ(shares.sameSpot, shares.reference);
    EXPECT_GE(shares.sameEdge * 1000, shares.reference * 995) << (shares.differences.empty() ? "" : shares.differences[0]);
}
