/*
 * Draws a scroll track and a thumb whose length and position follow the view's share of the
 * content. It turns a press or a drag back into a wanted view top for the caller. show() must run
 * first, since it stores the view's top, the view's height and the content height. Both the thumb
 * geometry and dragTo() read those values. handleEvent() clears wantedTop at the start of every
 * event, so the caller has to read it right after each call.
 */
#include "ui/ScrollBar.hpp"
#include "ui/Font.hpp"

#include <algorithm>
#include <cmath>

namespace {
const sf::Color trackColour(30, 30, 52, 255);
const sf::Color thumbColour(80, 80, 110, 255);
const sf::Color thumbHeld(110, 110, 150, 255);
constexpr float shortestThumb = 24;
} // namespace

ScrollBar::ScrollBar(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    background.setFillColor(trackColour);
    thumb.setFillColor(thumbColour);
}

void ScrollBar::show(float top, float height, float content)
{
    viewTop = top;
    viewHeight = height;
    // The content is at least as tall as the view's bottom, and at least 1, so the division below
    // never divides by zero.
    contentHeight = std::max({content, top + height, 1.f});
    const float track = trackHeight();
    const float x = view.getSize().x - width;
    background.setPosition(x, trackTop);
    background.setSize({width, track});
    // The thumb's length is the view's share of the track, floored, and never shorter than 24
    // pixels. For example, a track of 600 with a view of 300 over content of 1200 gives
    // floor(600*300/1200) = 150.
    const float length = std::max(shortestThumb, std::floor(track * viewHeight / contentHeight));
    const float room = std::max(0.f, track - length);
    const float hidden = contentHeight - viewHeight;
    // The thumb travels over the room the track leaves, in proportion to how far the view has
    // scrolled. Continuing the example, room 450, hidden 900 and viewTop 300 give at = 150.
    const float at = hidden > 0 ? room * viewTop / hidden : 0;
    thumb.setPosition(x + 2, trackTop + std::floor(at));
    thumb.setSize({width - 4, std::min(length, track)});
}

bool ScrollBar::contains(int x, int y) const
{
    return background.getGlobalBounds().contains(static_cast<float>(x), static_cast<float>(y));
}

void ScrollBar::handleEvent(const sf::Event& event)
{
    wantedTop.reset();
    if (ignores(event))
        return;
    switch (event.type) {
    case sf::Event::Resized:
        reanchor(event.size.width, event.size.height);
        break;
    case sf::Event::MouseButtonPressed:
        if (event.mouseButton.button != sf::Mouse::Left || !contains(event.mouseButton.x, event.mouseButton.y))
            break;
        dragging = true;
        // The press falls in the thumb when its y lies inside it. The grab is then the press's
        // offset within the thumb, which keeps the thumb from jumping under the pointer.
        grab = thumb.getGlobalBounds().contains(thumb.getPosition().x, static_cast<float>(event.mouseButton.y))
                   ? event.mouseButton.y - thumb.getPosition().y
                   : thumb.getSize().y / 2; // a press on the track brings the thumb's middle there
        dragTo(static_cast<float>(event.mouseButton.y));
        break;
    case sf::Event::MouseMoved:
        if (dragging)
            dragTo(static_cast<float>(event.mouseMove.y));
        break;
    case sf::Event::MouseButtonReleased:
        dragging = false;
        break;
    default:
        break;
    }
    thumb.setFillColor(dragging ? thumbHeld : thumbColour);
}

void ScrollBar::dragTo(float y)
{
    const float room = trackHeight() - thumb.getSize().y;
    const float hidden = contentHeight - viewHeight;
    if (room <= 0 || hidden <= 0) {
        wantedTop = 0;
        return;
    }
    const float at = std::clamp(y - grab - trackTop, 0.f, room);
    // This is the inverse of show(). The thumb's clamped offset over the room is scaled to the
    // hidden height, so at 150 of 450 over a hidden 900 asks for a top of 300.
    wantedTop = std::floor(at / room * hidden);
}

void ScrollBar::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    target.draw(thumb);
}
