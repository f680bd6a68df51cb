// The index cards in the program: a card per scene, sections as rows, picking, moving a
// scene by key and by drag, typing a synopsis, and back to the sheet.
#include "TestSupport.hpp"

using IndexCardsTest = AppTest;

namespace {
sf::Event shifted(sf::Keyboard::Key code)
{
    sf::Event event = ev::keyPressed(code);
    event.key.shift = true;
    return event;
}

// A window pixel inside a card, `right` of its middle or left of it.
sf::Vector2i inside(const IndexCards& cards, std::size_t card, bool right)
{
    for (int y = 0; y < 980; y += 8)
        for (int x = 0; x < 1920; x += 8)
            if (cards.cardAt(x, y) == card && cards.cardAt(x + 140, y + 100) == card)
                return {x + (right ? 200 : 40), y + 50};
    return {-1, -1};
}

std::string headings(const Script& script)
{
    std::string all;
    for (const Paragraph& p : script.paragraphs)
        if (p.kind == Scene || p.kind == Section || p.kind == Synopsis)
            all += (all.empty() ? "" : "|") + shownText(p.kind, p.text).toAnsiString();
    return all;
}
} // namespace

TEST_F(IndexCardsTest, CardsShowTheScenesAndMoveThemAsOneStepEach)
{
    load({{Directorial, "FADE IN:"}, {Section, "ACT ONE"}, {Scene, "int. hall"}, {Directorial, "Dust falls."}, {Scene, "ext. yard"},
          {Synopsis, "Mud fight"}, {Scene, "int. barn"}});
    const IndexCards& cards = app->cards().panel;
    holdControl(true);
    send(shifted(sf::Keyboard::I));
    holdControl(false);
    app->render();
    ASSERT_TRUE(app->cards().isOpen());
    ASSERT_EQ(cards.cards().size(), 4u);
    const IndexCards::Card& hall = cards.cards()[1];
    EXPECT_TRUE(cards.cards()[0].section);
    EXPECT_EQ(std::tie(hall.number, hall.page, hall.length), std::make_tuple(std::string("1"), std::string("1"), std::string("3/8")));
    EXPECT_EQ(std::make_pair(hall.heading, hall.summary), std::make_pair(sf::String("INT. HALL"), sf::String("Dust falls.")));
    EXPECT_TRUE(cards.cards()[2].synopsis);
    EXPECT_EQ(cards.selected(), 3u) << "the caret's scene";

    key(sf::Keyboard::Left);
    holdControl(true);
    send(shifted(sf::Keyboard::Left)); // the yard before the hall
    holdControl(false);
    app->render();
    EXPECT_EQ(headings(app->script()), "ACT ONE|EXT. YARD|Mud fight|INT. HALL|INT. BARN");
    EXPECT_EQ(cards.selected(), 1u) << "the moved card stays picked";
    type("!");
    backspace();
    type("?");
    EXPECT_EQ(app->script().paragraphs[3].text, "Mud fight?");
    EXPECT_EQ(app->script().paragraphs[0].text, "FADE IN:") << "typing went to the card, not the sheet";

    const sf::Vector2i from = inside(cards, 2, false), to = inside(cards, 3, true);
    send(ev::pressed(from.x, from.y)); // the hall dragged past the barn
    send(ev::moved(from.x + 30, from.y));
    send(ev::moved(to.x, to.y));
    EXPECT_TRUE(cards.dragging());
    send(ev::released(to.x, to.y));
    app->render();
    EXPECT_EQ(headings(app->script()), "ACT ONE|EXT. YARD|Mud fight?|INT. BARN|INT. HALL");
    EXPECT_EQ(cards.selected(), 3u);

    app->titlePage().setOpen(true); // a box of the title page beside the cards takes the keys while it has them
    const sf::FloatRect credit = app->titlePage().box(Field::Credit).rect;
    click(static_cast<int>(credit.left + 10), static_cast<int>(credit.top + 10));
    type("W");
    key(sf::Keyboard::Left);
    EXPECT_EQ(app->script().credit, "W");
    EXPECT_EQ(cards.selected(), 3u);
    click(to.x, to.y); // back on the cards
    type("!");
    EXPECT_EQ(app->script().credit, "W");

    key(sf::Keyboard::Enter); // the hall on the sheet
    EXPECT_FALSE(app->cards().isOpen());
    EXPECT_EQ(page().caret(), (Caret{5, 0}));
    EXPECT_TRUE(page().focused());
    control(sf::Keyboard::Z);
    control(sf::Keyboard::Z); // the hall's synopsis, and the credit
    control(sf::Keyboard::Z);
    EXPECT_EQ(headings(app->script()), "ACT ONE|EXT. YARD|Mud fight?|INT. HALL|INT. BARN") << "the drag, one step";
    control(sf::Keyboard::Z);
    EXPECT_EQ(headings(app->script()), "ACT ONE|EXT. YARD|Mud fight|INT. HALL|INT. BARN") << "the typing, one step";
}
