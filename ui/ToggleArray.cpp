/*
 * Keeps a row of toggle buttons across the top bar with a single selected index. setup() binds the
 * buttons, lays them out with their labels and selects button 0. layout() spreads the fixed
 * spacing as n+1 gaps between and around the buttons. A resize lays them out again at the new
 * width without touching their labels. On a press, every button takes the event first, and the
 * result is then folded into the selection.
 */
#include "ui/ToggleArray.hpp"
#include "ui/Font.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <cmath>

namespace {
const sf::Color barColour(20, 20, 40, 255);
constexpr unsigned spacing = 50; // pixels spread as gaps around the buttons
constexpr float buttonTop = 10, buttonHeight = 40;
} // namespace

ToggleArray::ToggleArray(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    background.setPosition(0, 0);
    background.setFillColor(barColour);
}

void ToggleArray::setup(float width, const std::vector<sf::String>& labels)
{
    buttons.resize(labels.size());
    background.setSize({width, barHeight});
    // Each button gets an equal share of the width that is left after the spacing, floored to
    // whole pixels.
    const float buttonWidth = std::floor((width - spacing) / static_cast<float>(labels.size())); // whole pixels, sharp labels
    for (ToggleButton& button : buttons)
        button.bind(*window, view, faces);
    layout(buttonWidth, &labels);
    // The old selection is switched off before button 0 is switched on, so only one button shows
    // as on.
    if (valid(selected))
        buttons[selected].setOn(false);
    selected = 0;
    buttons[0].setOn(true);
}

void ToggleArray::layout(float buttonWidth, const std::vector<sf::String>* labels)
{
    const unsigned n = static_cast<unsigned>(buttons.size());
    for (unsigned i = 0; i < n; ++i) {
        // The gap before button i is spacing*(i+1)/(n+1) in integer arithmetic. With 3 buttons the
        // gaps are 12, 25 and 37, so the x positions are 12, 25+w and 37+2w.
        const float x = static_cast<float>(spacing * (i + 1) / (n + 1)) + i * buttonWidth;
        buttons[i].layout(x, buttonTop, buttonWidth, buttonHeight, labels ? &(*labels)[i] : nullptr);
    }
}

void ToggleArray::select(std::int32_t index)
{
    if (valid(selected))
        buttons[selected].setOn(false);
    // An index outside the buttons gives -1, and then no button is lit.
    selected = valid(index) ? index : -1;
    if (valid(selected))
        buttons[selected].setOn(true);
}

void ToggleArray::handleEvent(const sf::Event& event)
{
    if (ignores(event))
        return;
    for (ToggleButton& button : buttons)
        button.handleEvent(event);

    if (event.type == sf::Event::Resized) {
        reanchor(event.size.width, event.size.height);
        const float width = static_cast<float>(event.size.width);
        background.setSize({width, barHeight});
        const unsigned n = static_cast<unsigned>(buttons.size());
        // A window narrower than the spacing leaves no room, so the buttons get width 0.
        const unsigned room = event.size.width > spacing ? event.size.width - spacing : 0;
        // Integer division keeps the widths whole. With no buttons the width is 0, which avoids
        // dividing by zero.
        const float buttonWidth = n ? static_cast<float>(room / n) : 0;
        layout(buttonWidth, nullptr);
    } else if (event.type == sf::Event::MouseButtonPressed) {
        // A press on a button selects it; a press anywhere else keeps the selection.
        bool found = false;
        // The scan runs in index order. The first button found on is passed to select(), which
        // turns the old selection off. Until such a button is found, each off button lights the
        // current selection again. If no button reports on, the scan reaches the selected index
        // and selects it, so the selection ends up on.
        for (std::int32_t i = 0; i < static_cast<std::int32_t>(buttons.size()); ++i) {
            if (buttons[i].on) {
                select(i);
                found = true;
            } else if (!found && valid(selected)) {
                buttons[selected].setOn(true);
            }
        }
    }
}

void ToggleArray::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    for (const ToggleButton& button : buttons)
        target.draw(button);
}
