/*
 * Implements a one-line text field drawn with SFML. handleEvent sends each text, key and mouse
 * event to its own handler, which edits text, moves cursor and keeps selStart and selEnd, then
 * calls setCursor or setHighlight to place the caret and highlight rectangles. Every character
 * takes one fixed cell, so a position is its index times cell from origin(), and follow shifts the
 * whole display left by whole cells to keep the caret in the box. setCursor collapses the
 * selection, so callers that want one set selStart and selEnd after it.
 */
#include "ui/EditBox.hpp"

#include "ui/Font.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <cmath>

namespace {
const sf::Color boxFill(10, 10, 15, 255);
const sf::Color boxOutline(60, 60, 90, 255);
const sf::Color textColour(255, 255, 255, 255);
const sf::Color caretColour(255, 255, 255, 255);
const sf::Color highlightColour(100, 80, 100, 255);
// Caret, highlight, scrolling and clicks all assume every code point is this wide, whatever the
// font draws.
constexpr float cell = 12;       // pixels per character
constexpr float textInset = 10;  // pixels from the box's corner to the text
} // namespace

void EditBox::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::TextEntered)
        onTextEntered(event.text.unicode);
    else if (event.type == sf::Event::KeyPressed)
        onKeyPressed(event.key);
    else if (event.type == sf::Event::MouseButtonPressed)
        onMousePressed(event.mouseButton);
    else if (event.type == sf::Event::MouseMoved)
        onMouseMoved(event.mouseMove);
    else if (event.type == sf::Event::MouseButtonReleased)
        onMouseReleased(event.mouseButton);
}

void EditBox::eraseSelectedText()
{
    const std::uint32_t from = selectionBegin();
    // Erases selectionEnd minus selectionBegin code points, none when both ends are equal.
    text.erase(from, selectionEnd() - from);
    cursor = selStart = selEnd = from;
}

EditBox::EditBox()
{
    shape.setFillColor(boxFill);
    shape.setOutlineThickness(2);
    shape.setOutlineColor(boxOutline);
    display.setFillColor(textColour);
    display.setCharacterSize(20);
    // Until setRect runs the display sits at its default place, so this is only a starting point;
    // the caret is 1 pixel wide and as tall as the character size.
    caret.setPosition(display.getPosition());
    caret.setSize({1, 20});
    caret.setFillColor(caretColour);
    // A zero-width highlight is how every method here hides the selection.
    highlight.setSize({0, 20});
    highlight.setFillColor(highlightColour);
}

void EditBox::setRect(float x, float y, float width, float height)
{
    rect = {x, y, width, height};
    shape.setPosition(x, y);
    shape.setSize({width, height});
    // The text origin is floored to whole pixels; follow recomputes its x from the same floored
    // value.
    display.setPosition(std::floor(x + textInset), std::floor(y + textInset));
    // The display gets a font only here, and only when a regular face is there.
    if (faces && faces->regular())
        display.setFont(*faces->regular());
    // Only a starting place: setHighlight moves the highlight to the selected cells.
    highlight.setPosition(x, y);
}

void EditBox::setText(const sf::String& string)
{
    text = string;
    display.setString(text);
    // The caret goes to the end of the new text, scrolling so that it shows.
    setCursor(text.getSize());
}

sf::Vector2f EditBox::origin() const
{
    return display.getPosition();
}

void EditBox::follow(std::size_t index)
{
    const float room = rect.width - 2 * textInset;
    // How many whole cells fit between the insets, at least 1; a width of 330 leaves 310 pixels,
    // so 25 cells.
    const std::size_t cells = room > cell ? static_cast<std::size_t>(room / cell) : 1;
    // Scrolls left when the index is before the first shown cell, right when it is more than cells
    // past it; index 30 with m_scrolled 0 and 25 cells gives m_scrolled 5.
    if (index < m_scrolled)
        m_scrolled = index;
    else if (index > m_scrolled + cells)
        m_scrolled = index - cells;
    m_scrolled = std::min(m_scrolled, text.getSize());
    // The display moves left by m_scrolled cells; with 5 that is 60 pixels, and index 30's caret
    // then lands 300 pixels right of the inset.
    display.setPosition(std::floor(rect.left + textInset) - cell * static_cast<float>(m_scrolled), display.getPosition().y);
}

void EditBox::setCursor(std::size_t index)
{
    // Clamped to the text's length; an empty text always gives 0.
    index = text.isEmpty() ? 0 : std::min(index, text.getSize());
    follow(index);
    cursor = selStart = selEnd = static_cast<std::uint32_t>(index);
    // origin() already carries the scroll that follow just set, so the caret lands on the shown
    // cell.
    caret.setPosition(origin().x + cell * index, origin().y + 3);
    highlight.setSize({0, 20});
}

void EditBox::placeCursorAt(int x)
{
    const float left = std::trunc(origin().x);
    // dx is measured from the scrolled text's left, so the column counts from the text's first
    // character, not from the box's edge.
    const float dx = x - left;
    const std::size_t length = text.getSize();
    long column;
    // Past the last character the caret goes to the end, else to the nearest cell boundary: dx 17
    // gives 1.9, column 1, dx 19 gives column 2; left of the text the cast truncates toward zero
    // and max keeps 0.
    if (dx > cell * length)
        column = static_cast<long>(length);
    else
        column = std::max(0L, static_cast<long>(dx / cell + 0.5f));
    caret.setPosition(left + cell * column - 1, origin().y + 4);
    // Only cursor changes here: the selection ends and the scroll are left to the caller.
    cursor = static_cast<std::uint32_t>(std::min<std::size_t>(length, column));
}

void EditBox::setHighlight(std::size_t a, std::size_t b)
{
    if (a == b) {
        highlight.setSize({0, 20});
        return;
    }
    const std::size_t lo = std::min(a, b), hi = std::max(a, b);
    // Covers the cells from lo to hi: lo 2 and hi 5 give 36 pixels starting 24 pixels right of
    // origin.
    highlight.setPosition(origin().x + cell * lo, origin().y + 3);
    highlight.setSize({cell * (hi - lo), 20});
}

void EditBox::updateSelection()
{
    if (selStart == selEnd) {
        highlight.setSize({0, 20});
        return;
    }
    // Afterwards selStart is always the lower end, so the order in which the ends were made is
    // lost.
    if (selEnd < selStart)
        std::swap(selStart, selEnd);
    setHighlight(selStart, selEnd);
}

void EditBox::unfocus()
{
    focused = false;
    selStart = selEnd = 0;
    highlight.setSize({0, 20});
}

void EditBox::onTextEntered(sf::Uint32 code)
{
    // Backspace arrives as code 8; every other control code and 127 are dropped, as is anything
    // while unfocused or during a drag.
    if (!focused || dragging || (code != 8 && (code < 32 || code == 127)))
        return;
    if (hasSelection()) {
        // The selection is erased first; Backspace stops there, while any other character falls
        // through to the insertion below and so replaces it.
        eraseSelectedText();
        updateSelection();
        setCursor(cursor);
        if (code == 8) {
            display.setString(text);
            return;
        }
    } else if (code == 8) {
        // Backspace at the start or in an empty text does nothing.
        if (text.isEmpty() || cursor == 0)
            return;
        --cursor;
        text.erase(cursor);
        display.setString(text);
        setCursor(cursor);
        return;
    }
    text.insert(cursor, sf::String(code));
    ++cursor;
    display.setString(text);
    setCursor(cursor);
}

void EditBox::selectAll()
{
    // setCursor clears the selection, so both ends are set after it.
    setCursor(text.getSize());
    selStart = 0;
    selEnd = cursor;
    updateSelection();
}

void EditBox::deleteForward()
{
    // Removes the selection, or else the one code point after the caret; at the end with nothing
    // selected the text stays as it is.
    if (hasSelection())
        eraseSelectedText();
    else if (cursor < text.getSize())
        text.erase(cursor);
    display.setString(text);
    setCursor(cursor);
}

// With Shift the selection stretches from where it was begun to the caret's new place.
void EditBox::onKeyPressed(const sf::Event::KeyEvent& key)
{
    if (!focused)
        return;
    const std::size_t length = text.getSize();
    std::size_t to = cursor;
    switch (key.code) {
    case sf::Keyboard::A:
        // A without Control does nothing here; the letter itself comes through TextEntered.
        if (key.control)
            selectAll();
        return;
    case sf::Keyboard::Delete:
        deleteForward();
        return;
    case sf::Keyboard::Left:
        // Without Shift an existing selection collapses to its lower end instead of moving one
        // left.
        to = hasSelection() && !key.shift ? selectionBegin() : cursor > 0 ? cursor - 1 : 0;
        break;
    case sf::Keyboard::Right:
        // Without Shift an existing selection collapses to its upper end instead of moving one
        // right.
        to = hasSelection() && !key.shift ? selectionEnd() : std::min(length, std::size_t(cursor) + 1);
        break;
    case sf::Keyboard::Home:
        to = 0;
        break;
    case sf::Keyboard::End:
        to = length;
        break;
    default:
        return;
    }
    // Read before setCursor clears the selection: the caret itself when nothing is selected, else
    // whichever end the caret is not on.
    const std::uint32_t anchor = !hasSelection() ? cursor : selStart == cursor ? selEnd : selStart;
    setCursor(to);
    if (key.shift) {
        selStart = anchor;
        selEnd = cursor;
        setHighlight(selStart, selEnd);
    }
}

void EditBox::onMousePressed(const sf::Event::MouseButtonEvent& press)
{
    if (press.button != sf::Mouse::Left)
        return;
    const sf::Vector2f p = toView(press.x, press.y);
    // Any left press starts a drag, inside the box or not; only the release ends it.
    dragging = true;
    // A press inside focuses the box, places the caret and empties the selection; a press outside
    // drops focus.
    if (rect.contains(p)) {
        focused = true;
        placeCursorAt(static_cast<int>(p.x));
        selStart = selEnd = cursor;
        highlight.setSize({0, 20});
    } else {
        unfocus();
    }
}

void EditBox::onMouseMoved(const sf::Event::MouseMoveEvent& move)
{
    if (!dragging || !focused)
        return;
    const sf::Vector2f p = toView(move.x, move.y);
    // Moves outside the box are ignored, so the selection keeps its last end inside it.
    if (!rect.contains(p))
        return;
    placeCursorAt(static_cast<int>(p.x));
    selEnd = cursor;
    // selStart stays where the press was, selEnd follows the pointer.
    setHighlight(cursor, selStart);
}

void EditBox::onMouseReleased(const sf::Event::MouseButtonEvent& release)
{
    if (release.button != sf::Mouse::Left)
        return;
    const sf::Vector2f p = toView(release.x, release.y);
    // The drag ends even when the release falls outside the box.
    dragging = false;
    if (!focused || !rect.contains(p))
        return;
    placeCursorAt(static_cast<int>(p.x));
    selEnd = cursor;
    // selEnd equals cursor here, so the swap exchanges the press point and the caret, leaving
    // selStart at the lower end.
    if (selStart > cursor)
        std::swap(selStart, selEnd);
    updateSelection();
}

// The text is clipped to the box, so that a long line does not run over what is beside it.
void EditBox::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    target.draw(shape);
    const sf::View old = target.getView();
    const sf::FloatRect box = shape.getGlobalBounds();
    // The box's world corners are mapped to pixels through the current view; the clip view then
    // shows that same world rectangle in exactly those pixels, so items keep their places and only
    // what falls outside the box is cut off.
    const sf::Vector2i from = target.mapCoordsToPixel({box.left, box.top}, old);
    const sf::Vector2i to = target.mapCoordsToPixel({box.left + box.width, box.top + box.height}, old);
    const sf::Vector2f size(target.getSize());
    sf::View clip(box);
    // A viewport is given as fractions of the target's size.
    clip.setViewport({from.x / size.x, from.y / size.y, (to.x - from.x) / size.x, (to.y - from.y) / size.y});
    target.setView(clip);
    target.draw(highlight);
    target.draw(display);
    if (focused)
        target.draw(caret);
    // The caller's view is restored so later drawing is not clipped.
    target.setView(old);
}
