/*
 * Shows a list of text rows with one highlighted, and reports which row the user takes. open()
 * stores the rows, chooses the first row and sizes the background. It also flips the menu above
 * the given point when it would pass the view's bottom. rowBounds() lays each row as a
 * fixed-height band under the top padding. rowAt() and draw() both place rows through it. take()
 * always closes the menu before calling onTake.
 */
#include "ui/SuggestionMenu.hpp"

#include "ui/Font.hpp"

#include <algorithm>
#include <cmath>

namespace {
const sf::Color menuFill(250, 250, 250, 255);
const sf::Color menuOutline(90, 90, 110, 255);
const sf::Color chosenFill(190, 215, 250, 255);
const sf::Color rowText(20, 20, 20, 255);
constexpr unsigned rowTextSize = 17;
constexpr float padding = 4; // pixels above the first row and below the last
} // namespace

SuggestionMenu::SuggestionMenu(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    background.setFillColor(menuFill);
    background.setOutlineColor(menuOutline);
    background.setOutlineThickness(1);
    setOpen(false);
}

void SuggestionMenu::open(std::vector<sf::String> rows, sf::Vector2f at)
{
    m_rows = std::move(rows);
    m_chosen = 0;
    // Three rows, for example, give 26*3 + 2*4 = 86 pixels.
    const float height = rowHeight * static_cast<float>(m_rows.size()) + 2 * padding;
    const float bottom = view.getCenter().y + view.getSize().y / 2;
    if (at.y + height > bottom)
        at.y = std::max(view.getCenter().y - view.getSize().y / 2, at.y - height - rowHeight);
    background.setPosition(std::floor(at.x), std::floor(at.y));
    background.setSize({width, height});
    setOpen(true);
}

sf::FloatRect SuggestionMenu::rowBounds(std::size_t row) const
{
    const sf::Vector2f corner = background.getPosition();
    return {corner.x, corner.y + padding + rowHeight * static_cast<float>(row), width, rowHeight};
}

std::size_t SuggestionMenu::rowAt(int x, int y) const
{
    const sf::Vector2f p = toView(x, y);
    for (std::size_t row = 0; row < m_rows.size(); ++row)
        if (rowBounds(row).contains(p))
            return row;
    // The row count stands for "no row", because it is never a valid index.
    return m_rows.size();
}

void SuggestionMenu::take(std::size_t row)
{
    // Closing comes first, so onTake runs with the menu already closed.
    setOpen(false);
    if (onTake)
        onTake(row);
}

void SuggestionMenu::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Resized) {
        // Resized is handled before ignores() is asked, so recentre() runs for every resize.
        recentre(event.size.width, event.size.height);
        return;
    }
    if (ignores(event))
        return;
    if (event.type == sf::Event::KeyPressed) {
        const sf::Keyboard::Key key = event.key.code;
        if ((key == sf::Keyboard::Up || key == sf::Keyboard::Down) && !m_rows.empty()) // round from either end
            m_chosen = (m_chosen + (key == sf::Keyboard::Up ? m_rows.size() - 1 : 1)) % m_rows.size();
        else if (key == sf::Keyboard::Enter && !m_rows.empty())
            take(m_chosen);
        else if (key == sf::Keyboard::Escape)
            setOpen(false);
    } else if (event.type == sf::Event::MouseMoved) {
        const std::size_t row = rowAt(event.mouseMove.x, event.mouseMove.y);
        if (row < m_rows.size())
            m_chosen = row;
    } else if (event.type == sf::Event::MouseButtonPressed) {
        const std::size_t row = rowAt(event.mouseButton.x, event.mouseButton.y);
        if (row < m_rows.size())
            take(row);
        else
            setOpen(false);
    }
}

void SuggestionMenu::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    // Without a regular typeface, only the background is drawn.
    if (!drawBackground(target) || !faces.regular())
        return;
    sf::RectangleShape band({width, rowHeight});
    band.setFillColor(chosenFill);
    // The highlight band goes under the text, so it is drawn first.
    band.setPosition(rowBounds(m_chosen).left, rowBounds(m_chosen).top);
    target.draw(band);
    sf::Text line("", *faces.regular(), rowTextSize);
    line.setFillColor(rowText);
    for (std::size_t row = 0; row < m_rows.size(); ++row) {
        line.setString(m_rows[row]);
        line.setPosition(rowBounds(row).left + 10, rowBounds(row).top + 2);
        target.draw(line);
    }
}
