#include "TestSupport.hpp"

#include "files/Fdx.hpp"
#include "files/ScriptLayout.hpp"

namespace {
std::string settings(const char* type, const char* format)
{
    return std::string("<ElementSettings Type=\"") + type + "\">\n  <ParagraphSpec " + format + "/>\n</ElementSettings>";
}
} // namespace

// A Final Draft file's element settings set the columns and the blank lines before a
// heading, as the file gives them; what is off the paper, or not a Final Draft file's,
// changes nothing.
TEST(ScriptLayoutTest, AFinalDraftFilesSettingsSetItsColumns)
{
    const std::optional<Script> script = parseFdx(
        "<FinalDraft><Content><Paragraph Type=\"Action\"><Text>Rain.</Text></Paragraph></Content>" +
        settings("Dialogue", "LeftIndent=\"2.25\" RightIndent=\"5.75\"") + settings("Scene Heading", "SpaceBefore=\"12\"") +
        settings("Character", "LeftIndent=\"3.50\" RightIndent=\"9.25\"") + // off the paper: kept as it was
        settings("Transition", "LeftIndent=\"x\" RightIndent=\"7.25\"") +
        settings("Parenthetical", "LeftIndent=\"3.00\" RightIndent=\"4.00\"") + // ten letters: the least taken
        settings("Action", "SpaceBefore=\"0\"") + "</FinalDraft>");
    ASSERT_TRUE(script);
    const PrintLayout::Layout layout = layoutFor(*script);
    EXPECT_EQ(layout.dialogue.indent, 2.25f);
    EXPECT_EQ(layout.dialogue.width, 35);
    EXPECT_EQ(layout.linesBeforeHeading, 1);
    EXPECT_EQ(layout.name.indent, 3.5f);
    EXPECT_EQ(layout.name.width, 38);
    EXPECT_EQ(layout.transition.indent, 5.5f) << "an indent that is no number";
    EXPECT_EQ(layout.transition.width, 17); // 1.75 in: 17 letters of 7 points are narrower, 18 are not
    EXPECT_EQ(layout.action.width, 61);
    EXPECT_EQ(layout.parenthetical.width, 10);
    EXPECT_EQ(layout.linesBeforeAction, 0);
    EXPECT_EQ(layout.linesBeforeCue, 1);

    EXPECT_TRUE(layout.boldHeadings) << "a file that does not say";
    const std::optional<Script> plain = parseFdx("<FinalDraft><Content/><ElementSettings Type=\"Scene Heading\"><FontSpec "
                                                 "Style=\"AllCaps\"/><ParagraphSpec SpaceBefore=\"24\"/></ElementSettings></FinalDraft>");
    EXPECT_FALSE(layoutFor(*plain).boldHeadings) << "headings in the face the file gives them";
    // The page's lines between its margins, on A4: 841.68 - 72 - 86.4 points hold 56 lines of 12.
    const std::optional<Script> onA4 = parseFdx("<FinalDraft><Content/><PageLayout TopMargin=\"72\" BottomMargin=\"86.4\">"
                                              "<PageSize Width=\"8.26\" Height=\"11.69\"/></PageLayout></FinalDraft>");
    EXPECT_EQ(layoutFor(*onA4).linesPerPage, 56);
    // Margins a page can take, at their narrowest; beyond them the file's page is not believed.
    for (const auto& [margins, lines] : {std::pair{"TopMargin=\"18\" BottomMargin=\"18\"", 63}, std::pair{"TopMargin=\"17\"", 54},
                                         std::pair{"BottomMargin=\"17\"", 54}})
        EXPECT_EQ(layoutFor(*parseFdx(std::string("<FinalDraft><Content/><PageLayout ") + margins + "/></FinalDraft>")).linesPerPage, lines)
            << margins;

    Script fountain = *script;
    fountain.foreignFormat = "fountain";
    EXPECT_EQ(layoutFor(fountain).dialogue.indent, 2.5f);
    EXPECT_EQ(layoutFor(fountain, a4).linesPerPage, 56);
    EXPECT_EQ(layoutFor(fountain, usLetter).linesPerPage, 54);
}
