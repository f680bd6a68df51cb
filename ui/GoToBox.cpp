/*
 * Lays out the go-to dialog and runs it. Return passes the box's text, as UTF-8, to onGo and
 * closes only on an empty answer; any other answer is shown as the reason, and with no onGo set
 * Return simply closes. Escape closes, and every other event goes to the edit box.
 */
#include "ui/GoToBox.hpp"

#include "files/TextCodec.hpp"

namespace {
const sf::Color dialogOutline(10, 10, 15, 255);
constexpr float dialogHeight = 170;              // pixels
constexpr float labelTop = 312, boxTop = 345, messageTop = 420;
constexpr unsigned labelSize = 18;
} // namespace

GoToBox::GoToBox(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    applyDialogLook(dialogHeight, dialogOutline);
    setLabel(label, "Go to page (42) or scene (s42)", labelSize, 720, labelTop);
    box.bind(window, view, faces);
    box.setRect(720, boxTop, 480, 50);
    setOpen(false);
}

void GoToBox::setOpen(bool open)
{
    Group::setOpen(open);
    // Each open or close empties both the message and the text, and the box holds the keys only
    // while the dialog is open.
    message.setString("");
    box.setText(sf::String());
    box.focused = open;
}

void GoToBox::handleEvent(const sf::Event& event)
{
    // Resized is handled before the open check, so a closed dialog still stays centred for its
    // next opening.
    if (event.type == sf::Event::Resized)
        recentre(event.size.width, event.size.height);
    if (ignores(event) || !isOpen())
        return;
    if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
        setOpen(false);
    } else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Enter) {
        const std::string problem = onGo ? onGo(toUtf8(box.text)) : std::string();
        if (problem.empty())
            setOpen(false);
        else
            setDialogMessage(message, fromUtf8(problem), messageTop);
    } else {
        box.handleEvent(event);
    }
}

void GoToBox::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    target.draw(label);
    target.draw(box);
    target.draw(message);
}
