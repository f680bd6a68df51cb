// The index cards.
//
//   layout    where each card stands, and scrolling
//   input     picking, moving between cards, dragging, typing a synopsis
//   drawing   the cards in view
#include "ui/IndexCards.hpp"

#include "files/Pagination.hpp"
#include "files/TextCodec.hpp"
#include "ui/Font.hpp"

#include <algorithm>

namespace {
const sf::Color cardFill(255, 253, 240);
const sf::Color cardEdge(160, 160, 150);
const sf::Color pickedEdge(255, 120, 255);
const sf::Color headingColour(0, 0, 0);
const sf::Color synopsisColour(40, 40, 40);
const sf::Color actionColour(120, 120, 120);
const sf::Color footColour(90, 90, 140);
const sf::Color sectionColour(150, 185, 255);
const sf::Color dropColour(255, 120, 255);
constexpr float padding = 10;       // pixels inside a card
constexpr float lineHeight = 19;    // pixels a line of a card
constexpr float dragStart = 6;      // pixels the pointer moves before a press becomes a drag
constexpr float wheelStep = 60;     // pixels a notch of the wheel
constexpr std::size_t headingLines = 2, summaryLines = 5;
// Two presses on the same card within this time open it.
constexpr auto doubleClick = std::chrono::milliseconds(500);
} // namespace

IndexCards::IndexCards(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    // The cards start closed; the owner opens them.
    setOpen(false);
}

// ---- layout ----

void IndexCards::place(const sf::FloatRect& area)
{
    // An unchanged area is skipped because layout rebuilds every box.
    if (area == m_area)
        return;
    m_area = area;
    layout();
}

void IndexCards::setCards(std::vector<Card> cards)
{
    m_cards = std::move(cards);
    // Keeps the pick in range when fewer cards come back: with 10 cards and card 9 picked, a new
    // list of 6 picks card 5, and an empty list leaves 0.
    m_selected = std::min(m_selected, m_cards.empty() ? 0 : m_cards.size() - 1);
    layout();
}

// Cards fill each row from the left; a section takes a row of its own.
void IndexCards::layout()
{
    m_boxes.clear();
    // As many cards as fit with a gap between each but none after the last: a 1430-wide area gives
    // (1430 + 16) / (270 + 16) = 5.05, so 5 columns, and there is at least one column even when
    // the area is narrower than a card.
    const auto columns = std::max(1, static_cast<int>((m_area.width + gap) / (cardWidth + gap)));
    float y = 0;
    int column = 0;
    for (const Card& card : m_cards) {
        if (card.section) {
            // A section after a part-filled row first closes that row, so it never shares a line
            // with cards.
            if (column > 0)
                y += cardHeight + gap;
            m_boxes.push_back({0, y, m_area.width, sectionHeight});
            // The row after a section begins 36 + 8 = 44 pixels below the section's top.
            y += sectionHeight + gap / 2;
            column = 0;
            continue;
        }
        // With cards 286 apart, the third column starts at 572.
        m_boxes.push_back({static_cast<float>(column) * (cardWidth + gap), y, cardWidth, cardHeight});
        if (++column == columns) {
            column = 0;
            y += cardHeight + gap;
        }
    }
    // Scrolling by zero re-clamps the scroll, since the cards' height may have shrunk.
    scrollBy(0);
}

sf::FloatRect IndexCards::boxOf(std::size_t card) const
{
    sf::FloatRect box = m_boxes[card];
    box.left += m_area.left;
    // Boxes are kept relative to the area and unscrolled; this puts them in the view.
    box.top += m_area.top - m_scroll;
    return box;
}

void IndexCards::scrollBy(float pixels)
{
    // The last box is the lowest because boxes are pushed in order of height. With an end at 2000
    // and an area 870 high, the scroll stops at 1146; shorter content gives 0.
    const float end = m_boxes.empty() ? 0 : m_boxes.back().top + m_boxes.back().height;
    m_scroll = std::clamp(m_scroll + pixels, 0.f, std::max(0.f, end - m_area.height + gap));
}

void IndexCards::select(std::size_t card)
{
    if (card >= m_cards.size())
        return;
    m_selected = card;
    const sf::FloatRect box = m_boxes[card];
    // Scrolls only as far as needed: a card above the view comes to its top, and one below comes
    // to its bottom.
    if (box.top < m_scroll)
        scrollBy(box.top - m_scroll);
    else if (box.top + box.height > m_scroll + m_area.height)
        scrollBy(box.top + box.height - m_scroll - m_area.height);
}

void IndexCards::selectBy(int steps)
{
    // Works in signed numbers so stepping back past the first card stops there: card 2 with -5
    // steps picks card 0.
    const long card = std::clamp(static_cast<long>(m_selected) + steps, 0L, static_cast<long>(m_cards.size()) - 1);
    select(static_cast<std::size_t>(std::max(0L, card)));
}

// The card of the next row up or down whose column is nearest the picked card's.
void IndexCards::selectRow(int rows)
{
    if (m_cards.empty())
        return;
    const sf::FloatRect here = m_boxes[m_selected];
    std::optional<std::size_t> best;
    float bestRow = 0;
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const float top = m_boxes[i].top;
        // Only the sign of rows counts, so each call moves one row. Cards on the picked card's
        // row, or on the wrong side of it, are skipped.
        if (rows < 0 ? top >= here.top : top <= here.top)
            continue;
        // A card wins if its row is nearer than the best so far, or if it is on that row and
        // closer in its column. Going down from a card at left 286, with 0, 286 and 572 on the
        // next row, picks the one at 286.
        const bool nearerRow = !best || (rows < 0 ? top > bestRow : top < bestRow);
        const bool sameRow = best && top == bestRow;
        const float distance = std::abs(m_boxes[i].left - here.left);
        if (nearerRow || (sameRow && distance < std::abs(m_boxes[*best].left - here.left))) {
            best = i;
            bestRow = top;
        }
    }
    if (best)
        select(*best);
}

std::optional<std::size_t> IndexCards::cardAt(int x, int y) const
{
    const sf::Vector2f p = toView(x, y);
    // Only the open panel answers, and only inside its area, so a card scrolled under the area's
    // edge is not hit.
    if (!isOpen() || !m_area.contains(p))
        return std::nullopt;
    for (std::size_t i = 0; i < m_cards.size(); ++i)
        if (boxOf(i).contains(p))
            return i;
    return std::nullopt;
}

// Before the first card the point is above, or beside in its row left of its middle; a
// point on a section's row lands before the section.
std::size_t IndexCards::dropBefore(int x, int y) const
{
    const sf::Vector2f p = toView(x, y);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const sf::FloatRect box = boxOf(i);
        // For a point in a card's row: past card 3's middle but before card 4's middle, the result
        // is 4. A point in the gap above a row lands before that row's first card, and a point
        // below every card gives the count.
        if (p.y < box.top || (p.y < box.top + box.height && (m_cards[i].section || p.x < box.left + box.width / 2)))
            return i;
    }
    return m_cards.size();
}

// ---- input ----

void IndexCards::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Resized)
        reanchor(event.size.width, event.size.height);
    if (ignores(event) || !isOpen())
        return;
    switch (event.type) {
    case sf::Event::MouseButtonPressed: onPress(event.mouseButton); break;
    case sf::Event::MouseButtonReleased: onRelease(event.mouseButton); break;
    case sf::Event::MouseMoved:
        // The landing place is tracked only once the press has moved more than 6 pixels, counting
        // across and down together.
        if (m_drag.move(toView(event.mouseMove.x, event.mouseMove.y), dragStart))
            m_drag.dropAt = dropBefore(event.mouseMove.x, event.mouseMove.y);
        break;
    // Each notch scrolls 60 pixels whatever the size of its delta; a positive delta scrolls back
    // up.
    case sf::Event::MouseWheelScrolled: scrollBy(event.mouseWheelScroll.delta > 0 ? -wheelStep : wheelStep); break;
    case sf::Event::TextEntered: onType(event.text.unicode); break; // Backspace among them, as 8
    default: break;
    }
}

void IndexCards::onPress(const sf::Event::MouseButtonEvent& press)
{
    // Only the left button picks.
    if (press.button != sf::Mouse::Left)
        return;
    const std::optional<std::size_t> card = cardAt(press.x, press.y);
    if (!card)
        return;
    const auto now = std::chrono::steady_clock::now();
    // A double-click is a second press on the same card as the last press that did not become a
    // drag.
    const bool twice = m_clicked == card && now - m_lastPress < doubleClick;
    m_clicked = card;
    m_lastPress = now;
    select(*card);
    // The second press of a double-click opens the card and starts no drag.
    if (twice && onOpen) {
        onOpen(*card);
        return;
    }
    if (!m_cards[*card].section) // a section is not dragged
        m_drag.press(*card, toView(press.x, press.y));
}

void IndexCards::onRelease(const sf::Event::MouseButtonEvent& release)
{
    // The release of any button ends the press.
    const std::optional<std::size_t> dragged = m_drag.release();
    if (dragged)
        m_clicked.reset(); // a drag's press is no first click
    if (dragged && onMove)
        onMove(*dragged, dropBefore(release.x, release.y));
}

// A letter goes on the end of the picked card's synopsis; Backspace takes the last one.
void IndexCards::onType(sf::Uint32 code)
{
    // Sections, an empty list and a missing callback take no typing.
    if (m_cards.empty() || m_cards[m_selected].section || !onSynopsis)
        return;
    Card& card = m_cards[m_selected];
    // When the summary is only the first action's start, typing begins a new synopsis instead of
    // adding to that text.
    sf::String text = card.synopsis ? card.summary : sf::String();
    if (code == 8) {
        if (text.isEmpty())
            return;
        text.erase(text.getSize() - 1);
    } else if (code >= 32 && code != 127) {
        text += code;
    } else {
        return;
    }
    card.summary = text; // shown at once, before the cards are made again
    card.synopsis = true;
    // The callback gets the whole new synopsis, not the letter.
    onSynopsis(m_selected, text);
}

// ---- drawing ----

namespace {
// Whole words into lines of a card, at most `lines` of them, the last cut with "…".
sf::String cardLines(const sf::String& text, int width, std::size_t lines)
{
    std::vector<sf::String> wrapped = wrapForPrint(text, width);
    // Whether lines were cut is decided before the list is shortened.
    const bool cut = wrapped.size() > lines;
    wrapped.resize(std::min(wrapped.size(), lines));
    sf::String joined;
    for (std::size_t i = 0; i < wrapped.size(); ++i) {
        if (i > 0)
            joined += '\n';
        joined += wrapped[i];
    }
    if (cut)
        joined += sf::String(static_cast<sf::Uint32>(0x2026));
    return joined;
}
} // namespace

void IndexCards::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    // Without a regular face nothing is drawn; drawCard relies on it.
    if (!visible || !faces.regular())
        return;
    target.setView(view);
    for (std::size_t i = 0; i < m_cards.size(); ++i) {
        const sf::FloatRect box = boxOf(i);
        // Cards wholly outside the area are skipped, and cards partly inside are drawn whole.
        if (box.top + box.height < m_area.top || box.top > m_area.top + m_area.height)
            continue;
        drawCard(target, m_cards[i], box, i == m_selected);
    }
    if (m_drag.dragging) { // where the card will land
        const std::size_t dropAt = m_drag.dropAt;
        const bool atEnd = dropAt >= m_cards.size();
        // With no cards, the mark stands at the area's top-left.
        const sf::FloatRect box = m_cards.empty() ? sf::FloatRect(m_area.left, m_area.top, 0, cardHeight)
                                                  : boxOf(atEnd ? m_cards.size() - 1 : dropAt);
        // The mark is as tall as a section when it lands before one.
        sf::RectangleShape mark({5, atEnd || !m_cards[dropAt].section ? cardHeight : sectionHeight});
        mark.setFillColor(dropColour);
        // The mark sits in the gap: before a card whose box starts at 756, it starts at 756 - 8 -
        // 2 = 746; at the end, it goes past the last card.
        mark.setPosition(atEnd ? box.left + box.width + gap / 2 - 2 : box.left - gap / 2 - 2, box.top);
        target.draw(mark);
    }
}

void IndexCards::drawCard(sf::RenderTarget& target, const Card& card, const sf::FloatRect& box, bool picked) const
{
    const sf::Font& regular = *faces.regular();
    // face() falls back to the regular face, which draw has checked, so neither reference is null.
    const sf::Font& bold = *faces.face(true, false);
    const auto place = [&](const sf::String& text, const sf::Font& font, const sf::Color& colour, float x, float y) {
        sf::Text line(text, font, characterSize);
        // Scales the font's own spacing so that lines fall 19 pixels apart.
        line.setLineSpacing(lineHeight / font.getLineSpacing(characterSize));
        line.setFillColor(colour);
        line.setPosition(x, y);
        target.draw(line);
    };
    if (card.section) {
        // Levels are held to 1–3 and indented 0, 2 or 4 spaces; level 0 counts as 1.
        const std::string indent(2 * (std::clamp<std::uint8_t>(card.level, 1, 3) - 1), ' ');
        sf::RectangleShape rule({box.width, picked ? 3.f : 1.f});
        rule.setFillColor(picked ? pickedEdge : sectionColour);
        rule.setPosition(box.left, box.top + box.height - 4);
        target.draw(rule);
        place(sf::String(indent) + card.heading, bold, sectionColour, box.left, box.top + 6);
        return;
    }
    sf::RectangleShape face({box.width, box.height});
    face.setFillColor(cardFill);
    face.setOutlineThickness(picked ? 3 : 1);
    face.setOutlineColor(picked ? pickedEdge : cardEdge);
    face.setPosition(box.left, box.top);
    target.draw(face);
    const float advance = regular.getGlyph('M', characterSize, false).advance;
    // The width is counted in cells of the letter M, since the faces share one advance. If M
    // advanced 9 pixels, a card 270 wide would give 250 / 9 = 27, less 1, so 26 cells.
    const int width = std::max(1, static_cast<int>((box.width - 2 * padding) / advance) - 1); // a cell spare for the kerning
    const sf::String heading = cardLines(fromUtf8(card.number + "  ") + card.heading, width, headingLines);
    place(heading, bold, headingColour, box.left + padding, box.top + padding);
    // The summary begins two and a half lines below the heading's top: 10 + 19 × 2.5 = 57.5 pixels
    // into the card.
    place(cardLines(card.summary, width, summaryLines), regular, card.synopsis ? synopsisColour : actionColour,
          box.left + padding, box.top + padding + lineHeight * (static_cast<float>(headingLines) + 0.5f));
    // The foot sits on the last line: 180 - 10 - 19 = 151 pixels into the card.
    place(fromUtf8("p. " + card.page + "   " + card.length), regular, footColour, box.left + padding,
          box.top + box.height - padding - lineHeight);
}
