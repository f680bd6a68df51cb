#pragma once

#include "ui/Group.hpp"
#include "ui/ItemDrag.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The script as index cards in place of the sheet: one card per scene, in rows that fill
// the panel, each with its number, heading, synopsis (or the start of its first action),
// printed page and length; a section is a labelled row of its own that starts a new line
// of cards. A press picks a card, a drag moves its scene before or after another, typing
// edits the picked card's synopsis; the wheel scrolls.
class IndexCards : public Group {
public:
    struct Card {
        bool section = false;
        std::uint8_t level = 0;  // a section's
        std::string number;      // a scene's, "12A"
        sf::String heading;      // as printed, or the section's title
        sf::String summary;      // the synopsis, or the start of the first action
        bool synopsis = false;   // the summary is the synopsis
        std::string page;        // where the scene begins, as numbered
        std::string length;      // "1 3/8"
    };
    static constexpr float cardWidth = 270, cardHeight = 180, gap = 16; // pixels
    static constexpr float sectionHeight = 36;
    static constexpr unsigned characterSize = 15;

    IndexCards(const sf::RenderTarget& window, const Faces& faces);
    void handleEvent(const sf::Event& event) override;
    // The part of the window the cards fill.
    void place(const sf::FloatRect& area);
    void setCards(std::vector<Card> cards);
    const std::vector<Card>& cards() const { return m_cards; }
    std::size_t selected() const { return m_selected; }
    // Picks a card, scrolled into view.
    void select(std::size_t card);
    // The card `steps` along (a negative number back), or the card in the row above or
    // below (`rows` ±1) nearest in its column.
    void selectBy(int steps);
    void selectRow(int rows);
    // The card under a window pixel.
    std::optional<std::size_t> cardAt(int x, int y) const;
    // Where a card dropped at a window pixel lands: before the card returned, or at the end
    // (the number of cards).
    std::size_t dropBefore(int x, int y) const;
    // Whether a drag is under way.
    bool dragging() const { return m_drag.dragging; }

    std::function<void(std::size_t card)> onOpen;                            // a double-click
    std::function<void(std::size_t card, std::size_t before)> onMove;        // a drag let go elsewhere
    std::function<void(std::size_t card, const sf::String& text)> onSynopsis; // typed on a card

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawCard(sf::RenderTarget& target, const Card& card, const sf::FloatRect& box, bool picked) const;
    void layout();
    void onPress(const sf::Event::MouseButtonEvent& press);
    void onRelease(const sf::Event::MouseButtonEvent& release);
    void onType(sf::Uint32 code);
    sf::FloatRect boxOf(std::size_t card) const; // in the view, scrolled
    void scrollBy(float pixels);

    std::vector<Card> m_cards;
    std::vector<sf::FloatRect> m_boxes; // each card's, from the area's top, unscrolled
    sf::FloatRect m_area{470, 70, 1430, 870};
    float m_scroll = 0; // pixels
    std::size_t m_selected = 0;
    ItemDrag m_drag; // of a scene's card
    std::optional<std::size_t> m_clicked;              // the card of the last press that was no drag,
    std::chrono::steady_clock::time_point m_lastPress; // and when: for a double-click
};
