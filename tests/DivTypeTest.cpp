/*
 * Checks the DivType tables and how a paragraph's kind shapes it. The first tests read the table
 * of what follows Enter in each key chain and the name lookups in both directions, including the
 * unknown value 42. The ApplyKindTest cases change the current paragraph's kind with setKind and
 * check its stored text, the text shown, the wrapped line width, the left edge, the empty height
 * and the saved HTML.
 */
#include "TestSupport.hpp"

TEST(DivTypeTables, EnterFollowsTheScriptCycle)
{
    const std::pair<DivType, DivType> ours[] = {{Scene, Directorial},      {Directorial, Name}, {Name, Speech},
                                                {Speech, Name},            {Parenthetical, Speech}, {None, Scene},
                                                {Transition, Scene},       {Centered, Directorial}, {PageBreak, Scene}};
    for (const auto& [kind, next] : ours)
        EXPECT_EQ(kindOnEnter(kind, KeyChain::Quillmere), next) << kind;
    // Final Draft's chain: action and speech go on as action, the rest as here.
    const std::pair<DivType, DivType> finalDraft[] = {{Scene, Directorial}, {Directorial, Directorial}, {Name, Speech},
                                                      {Parenthetical, Speech}, {Speech, Directorial}, {Transition, Scene}};
    for (const auto& [kind, next] : finalDraft)
        EXPECT_EQ(kindOnEnter(kind, KeyChain::FinalDraft), next) << kind;
    EXPECT_EQ(kindOnEnter(Speech, KeyChain::Quillmere), Name);
    EXPECT_EQ(kindOnEnter(Directorial, KeyChain::Quillmere), Name);
    // An unknown kind value goes on to Scene, as None does.
    EXPECT_EQ(kindOnEnter(42, KeyChain::Quillmere), Scene);
}

TEST(DivTypeTables, NamesGoBothWays)
{
    // Every entry of kinds comes back unchanged through kindName and then kindNamed.
    for (const KindNames& names : kinds)
        EXPECT_EQ(kindNamed(kindName(names.kind)), names.kind) << names.file;
    EXPECT_EQ(kindName(Centered), "Directorial Centered");
    EXPECT_EQ(kindName(42), "None");
    // kindNamed matches case exactly, so lower-case "scene" is no name.
    EXPECT_EQ(kindNamed("scene"), std::nullopt);
    // The bar lists six kinds, leaving out None, Centered and PageBreak.
    EXPECT_EQ(kindBarLabels(), (std::vector<sf::String>{"Scene", "Directorial", "Name", "Parenthetical", "Speech", "Transition"}));
}

using ApplyKindTest = AppTest;

// Case is the kind's style: the letters stay as typed through any change of kind, upper-case
// kinds show and save them in capitals.
TEST_F(ApplyKindTest, CapitalsAreNeverDestroyed)
{
    page().setKind(Directorial);
    type("Rain streaks the windows. MARY (40s) enters");
    // Passing through every kind, upper-case ones among them, leaves the stored text as it was
    // typed.
    for (const DivType kind : {Name, Speech, Parenthetical, Scene, Directorial})
        page().setKind(kind);
    EXPECT_EQ(currentParagraph().text, "Rain streaks the windows. MARY (40s) enters");
    EXPECT_EQ(shown().display().getString(), "Rain streaks the windows. MARY (40s) enters");
    page().setKind(Name);
    // With 20 characters to a Name line, "RAIN STREAKS THE" fills 16 and adding " WINDOWS." would
    // make 25, so the line breaks there: 16 letters and a newline make the 17 characters taken.
    EXPECT_EQ(shown().display().getString().substring(0, 17), "RAIN STREAKS THE\n"); // wrapped at 20
    ASSERT_TRUE(app->files().saveAs("rain"));
    // The file stores the capitals even though the paragraph's own text kept the typed case.
    EXPECT_NE(readBytes("user/rain.html").find("<div class=\"Name\">RAIN STREAKS THE WINDOWS. MARY (40S) ENTERS</div>"),
              std::string::npos);
    // A paragraph loaded in an upper-case kind keeps its capitals in a mixed one.
    ASSERT_TRUE(openScript("rain"));
    page().setKind(Speech);
    // Reopened, the capitals are the text itself, so Speech keeps them.
    EXPECT_EQ(currentParagraph().text, "RAIN STREAKS THE WINDOWS. MARY (40S) ENTERS");
}

TEST_F(ApplyKindTest, AccentedLettersAndDigitsAreNeverConverted)
{
    page().setKind(Speech);
    setText(u32(U"é 9 ß"));
    page().setKind(Scene);
    EXPECT_EQ(currentParagraph().text, u32(U"é 9 ß"));
}

TEST_F(ApplyKindTest, LayoutOfEachKind)
{
    // As printed, a line holds the printed width (a cell less than lineChars) and the
    // blank lines are whole lines, two before a heading.
    struct Expect { bool printed; DivType kind; unsigned lineChars; float textLeft; float emptyHeight; };
    // Printed, a Scene's empty height is 69, three 23-pixel lines counting its two blank ones,
    // where Directorial has 46, one blank line and its own.
    for (const Expect& e : {Expect{false, Scene, 57, 645, 47}, Expect{false, Directorial, 57, 645, 47},
                            Expect{false, Name, 20, 909, 23}, Expect{false, Parenthetical, 26, 837, 23},
                            Expect{false, Speech, 32, 765, 47}, Expect{true, Scene, 62, 645, 69},
                            Expect{true, Directorial, 62, 645, 46}, Expect{true, Name, 39, 885, 23},
                            Expect{true, Parenthetical, 26, 813, 23}, Expect{true, Speech, 36, 765, 46},
                            Expect{true, Transition, 17, 1317, 46}, Expect{true, None, 62, 645, 46}}) {
        page().setLayout(SheetLayout(e.printed));
        page().setKind(e.kind);
        EXPECT_EQ(shown().wrap.lineChars, e.lineChars) << kindName(e.kind) << e.printed;
        EXPECT_EQ(shown().origin().x, e.textLeft) << kindName(e.kind) << e.printed;
        EXPECT_EQ(page().paragraphBottom(0) - page().paragraphTop(0), e.emptyHeight) << kindName(e.kind) << e.printed;
        EXPECT_EQ(page().layout().of(e.kind).bold, e.kind == Scene) << kindName(e.kind) << e.printed; // headings in the bold face
    }
}

TEST_F(ApplyKindTest, ANoneParagraphOfAnOldFileHasNoIndentAndShowsItsLettersAsTyped)
{
    page().setKind(Name);
    setText("bob");
    page().setKind(None);
    EXPECT_EQ(currentParagraph().kind, None);
    // None spans 82 characters from x 465, wider and further left than any other kind in this
    // layout.
    EXPECT_EQ(shown().wrap.lineChars, 82u);
    EXPECT_EQ(shown().origin().x, 465);
    EXPECT_EQ(shown().display().getString(), "bob");
}
