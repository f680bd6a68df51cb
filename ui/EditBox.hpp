#pragma once

#include "ui/Widget.hpp"

#include <SFML/Graphics/Text.hpp>
#include <SFML/System/String.hpp>

#include <algorithm>
#include <cstdint>

// A single-line text field: typing, Backspace and Delete, Left, Right, Home and End (with
// Shift they select), Control+A, caret placement and drag selection with the mouse; a
// text longer than the box scrolls sideways to show the caret. Characters are 12-pixel
// cells; indexes count code points.
class EditBox : public Widget {
public:
    EditBox();
    void handleEvent(const sf::Event& event) override;

    bool hasSelection() const { return selStart != selEnd; }
    std::uint32_t selectionBegin() const { return std::min(selStart, selEnd); }
    std::uint32_t selectionEnd() const { return std::max(selStart, selEnd); }

    void setRect(float x, float y, float width, float height);
    void setText(const sf::String& string);
    void setCursor(std::size_t index);
    void placeCursorAt(int x);
    void setHighlight(std::size_t a, std::size_t b);
    void updateSelection();
    // Drops focus and selection; the caret keeps its index.
    void unfocus();
    // Selects the whole text, the caret at its end.
    void selectAll();

    sf::String text;
    std::uint32_t cursor = 0;
    std::uint32_t selStart = 0, selEnd = 0; // the ends of the selection, in the order made
    bool focused = false;
    bool dragging = false;
    sf::Text display;
    sf::RectangleShape caret;
    sf::RectangleShape highlight;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;

    void onTextEntered(sf::Uint32 code);
    void onKeyPressed(const sf::Event::KeyEvent& key);
    void onMousePressed(const sf::Event::MouseButtonEvent& press);
    void onMouseMoved(const sf::Event::MouseMoveEvent& move);
    void onMouseReleased(const sf::Event::MouseButtonEvent& release);
    // Erases the selected characters; the caret and both ends go where they began.
    void eraseSelectedText();
    sf::Vector2f origin() const; // the display's position, truncated
    // Scrolls as little as shows the caret at an index.
    void follow(std::size_t index);
    void deleteForward();

    std::size_t m_scrolled = 0; // cells of the text left of the box
};
