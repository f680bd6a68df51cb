#pragma once

#include <SFML/System/Vector2.hpp>

#include <cmath>
#include <cstddef>
#include <optional>

// A press on an item of a list that becomes a drag once the pointer has gone far enough,
// and the item it lets go, the outline's rows and the index cards alike.
struct ItemDrag {
    std::optional<std::size_t> pressed; // while the button is down
    sf::Vector2f from;                  // the press, in the panel's view
    bool dragging = false;
    std::size_t dropAt = 0; // where it would land, while dragging

    void press(std::size_t item, sf::Vector2f at)
    {
        pressed = item;
        from = at;
        dragging = false;
    }
    // True once the pointer has moved more than `reach` pixels (across and down added).
    bool move(sf::Vector2f at, float reach)
    {
        dragging = dragging || (pressed && std::abs(at.x - from.x) + std::abs(at.y - from.y) > reach);
        return dragging;
    }
    // The item dragged and let go; none after a press that stayed a click.
    std::optional<std::size_t> release()
    {
        const std::optional<std::size_t> dragged = dragging ? pressed : std::nullopt;
        pressed.reset();
        dragging = false;
        return dragged;
    }
};
