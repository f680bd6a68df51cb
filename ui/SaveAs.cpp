/*
 * Runs the save-as dialog: a focused name box, and a button whose click, like Return, hands the
 * name as UTF-8 to onSave. An empty reply closes the dialog. Any other reply stays on screen as
 * the message line until the dialog is opened or closed again.
 */
#include "ui/SaveAs.hpp"
#include "ui/Font.hpp"

#include "files/TextCodec.hpp"

namespace {
const sf::Color dialogOutline(10, 10, 15, 255);
constexpr float messageTop = 452;
} // namespace

SaveAs::SaveAs(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    applyDialogLook(200, dialogOutline);
    nameBox.bind(window, view, faces);
    nameBox.setRect(720, 320, 480, 50);
    nameBox.focused = true;
    saveButton.bind(window, view, faces);
    saveButton.setup("Save As", 800, 400, 320, 40);
}

void SaveAs::setOpen(bool open)
{
    // Both opening and closing drop the last message; only opening empties and refocuses the box.
    Group::setOpen(open);
    message.setString("");
    if (!open)
        return;
    nameBox.setText(sf::String());
    nameBox.focused = true;
}

// An offered name is selected: typing replaces it, Return takes it.
void SaveAs::openWith(const sf::String& name)
{
    // setOpen must come first because it empties the box.
    setOpen(true);
    nameBox.setText(name);
    nameBox.selectAll();
}

void SaveAs::handleEvent(const sf::Event& event)
{
    if (ignores(event))
        return;
    // The box and the button see every event before the dialog's own checks below, which read
    // saveButton.clicked.
    nameBox.handleEvent(event);
    saveButton.handleEvent(event);

    if (event.type == sf::Event::Resized) {
        recentre(event.size.width, event.size.height);
    } else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape) {
        setOpen(false);
    } else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Enter) {
        confirm();
    } else if (event.type == sf::Event::MouseButtonPressed && saveButton.clicked) {
        confirm();
    }
}

void SaveAs::confirm()
{
    // An empty name, or no handler, leaves the dialog as it is.
    if (nameBox.text.isEmpty() || !onSave)
        return;
    // sf::String gives UTF-8 as unsigned bytes, which are copied byte for byte into the
    // std::string that onSave takes.
    const std::basic_string<sf::Uint8> bytes = nameBox.text.toUtf8();
    const std::string problem = onSave(std::string(bytes.begin(), bytes.end()));
    if (problem.empty())
        setOpen(false);
    else
        setDialogMessage(message, nameForDisplay(problem), messageTop);
}

void SaveAs::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    target.draw(nameBox);
    target.draw(saveButton);
    target.draw(message);
}
