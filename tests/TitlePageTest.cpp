#include "TestSupport.hpp"
#include "files/TextCodec.hpp"

using TitlePageTest = AppTest;

TEST_F(TitlePageTest, FocusMovesBetweenTheBoxes)
{
    TitlePage& panel = app->titlePage();
    click(100, 220);
    EXPECT_TRUE(panel.box(Field::Author).focused);
    click(100, 120);
    EXPECT_TRUE(panel.box(Field::Title).focused);
    EXPECT_FALSE(panel.box(Field::Author).focused);
}

TEST_F(TitlePageTest, TypingWithNeitherBoxFocusedChangesNeitherLine)
{
    click(100, 600);
    type("abc");
    EXPECT_EQ(app->document().script().title, "[Title here]");
    EXPECT_EQ(app->document().script().author, "By [Author here]");
}

TEST_F(TitlePageTest, LinesCanBeEmptied)
{
    click(430, 220);
    for (int i = 0; i < 20; ++i)
        backspace();
    EXPECT_EQ(app->document().script().author, "");
}

TEST_F(TitlePageTest, AResizeKeepsTheWidthAndFillsTheHeight)
{
    send(ev::resized(1500, 640));
    EXPECT_EQ(app->titlePage().background.getSize(), sf::Vector2f(455, 640));
    EXPECT_EQ(app->titlePage().view.getCenter(), sf::Vector2f(750, 320));
}

TEST_F(TitlePageTest, ALongLineIsCutAtItsBoxsEdge)
{
    app->titlePage().setOpen(true);
    app->document().setField(Field::Source, std::string(60, 'W'));
    app->document().setField(Field::Contact, fromUtf8("Jane Writer\n1234 Long Avenue, Apartment 56, Springfield, Illinois 62704"));
    app->render();
    const sf::Image frame = captureFrame(*app);
    for (const Field field : {Field::Source, Field::Contact}) {
        const sf::FloatRect box = app->titlePage().box(field).rect;
        int bright = 0; // text pixels between the box's right edge (442) and the panel's (455)
        for (unsigned x = 446; x < 455; ++x)
            for (unsigned y = static_cast<unsigned>(box.top) + 5; y < static_cast<unsigned>(box.top + box.height) - 5; ++y)
                bright += frame.getPixel(x, y).r > 200;
        EXPECT_EQ(bright, 0) << static_cast<int>(field);
        const unsigned y = static_cast<unsigned>(box.top + box.height / 2);
        EXPECT_GT(frame.getPixel(30, y).r + frame.getPixel(31, y).r + frame.getPixel(32, y).r, 0) << "the text itself shows";
    }
}

// The template's words are selected by the first click into their box, so typing replaces them.
TEST_F(TitlePageTest, TheFirstClickIntoTheTemplatesWordsSelectsThem)
{
    click(100, 120);
    type("Big Fish");
    key(sf::Keyboard::Home);
    key(sf::Keyboard::Delete); // a key that changes a box changes the script
    EXPECT_EQ(app->document().script().title, "ig Fish");
    click(100, 120); // the box has the keys and its own words: the caret goes where pressed
    EXPECT_FALSE(app->titlePage().box(Field::Title).hasSelection());
}
