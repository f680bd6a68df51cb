// Go to: a page by the number it prints, a scene by its own.
#include "TestSupport.hpp"

#include "files/GoTo.hpp"

TEST(GoToTest, APageByItsNumberAndASceneByItsNumber)
{
    // Scene numbers default to counting scene headings (ONE is 1, TWO is 2), while THREE carries
    // the explicit number "2A".
    std::vector<Paragraph> paragraphs{{Directorial, "x"}, {Scene, "ONE"}, {Directorial, "y"}, {Scene, "TWO"},
                                      {Directorial, "z"}, {Scene, "THREE"}, {Directorial, "a long one"}};
    paragraphs[5].number = "2A";
    Pagination pagination;
    // Page 1 begins at {0, 0} without being listed; these entries are where pages 2 and 3 begin.
    pagination.pageStarts = {{3, 0}, {6, 7}};
    struct Row {
        const char* wanted;
        std::vector<std::string> labels;
        std::optional<Caret> place;
    };
    // Page numbers are trimmed (" 3 " works). Labels, when given, replace the counting, so "2a"
    // finds the third label and page 3's start, and "3" no longer names a page. An "s" prefix in
    // either case looks up a scene, so "s2a" gives paragraph 5 and "s3" gives nothing.
    const Row rows[] = {
        {"1", {}, Caret{0, 0}},           {"2", {}, Caret{3, 0}},        {" 3 ", {}, Caret{6, 7}},
        {"4", {}, std::nullopt},          {"0", {}, std::nullopt},       {"", {}, std::nullopt},
        {"2a", {"1", "2", "2A"}, Caret{6, 7}}, {"3", {"1", "2", "2A"}, std::nullopt},
        {"s1", {}, Caret{1, 0}},          {"S2", {}, Caret{3, 0}},       {"s2a", {}, Caret{5, 0}},
        {"s3", {}, std::nullopt},         {"s", {}, std::nullopt},       {"x", {}, std::nullopt},
    };
    for (const Row& row : rows) {
        // Labels are reset on every row, so rows with empty labels fall back to plain page
        // counting.
        pagination.labels = row.labels;
        EXPECT_EQ(goToPlace(row.wanted, paragraphs, pagination), row.place) << row.wanted;
    }
}

using GoToInTheEditor = AppTest;

TEST_F(GoToInTheEditor, ControlJTakesTheCaretToThePageTyped)
{
    // At 27 paragraphs a page, 30 paragraphs give two pages, and page 2 starts at paragraph 27.
    load(std::vector<Paragraph>(30, Paragraph{Directorial, "Line."})); // 27 to a printed page
    page().placeCaret({0, 0});
    control(sf::Keyboard::J);
    ASSERT_TRUE(app->goToBox().isOpen());
    type("3");
    key(sf::Keyboard::Enter);
    // An unknown page keeps the box open with a message, so the writer can correct the number in
    // place.
    EXPECT_TRUE(app->goToBox().isOpen()) << "no page 3";
    EXPECT_EQ(oneLine(app->goToBox().message.getString()), "No page 3");
    backspace();
    type("2");
    key(sf::Keyboard::Enter);
    EXPECT_FALSE(app->goToBox().isOpen());
    EXPECT_EQ(page().caret(), (Caret{27, 0}));
    type("x");
    // The typed letter lands at the start of paragraph 27, which shows that the box gave the keys
    // back to the page.
    EXPECT_EQ(paragraph(27).text, "xLine.") << "the caret ready for typing";
    control(sf::Keyboard::J);
    key(sf::Keyboard::Escape);
    EXPECT_FALSE(app->goToBox().isOpen());
}
