/*
 * Builds the unsaved-changes question with three stacked buttons whose labels depend on the
 * purpose, and turns a press on one of them into a single answer for onAnswer. For the Shared
 * purpose the middle button is left out of event handling and drawing, and its click is forced
 * off. The buttons see each event before the dialog reads their clicked flags.
 */
#include "ui/ClosingCheck.hpp"
#include "ui/Font.hpp"

namespace {
const sf::Color dialogOutline(10, 10, 15, 255);
}

ClosingCheck::ClosingCheck(const sf::RenderTarget& window, const Faces& faces, Purpose why) : Group(window, faces), purpose(why)
{
    applyDialogLook(340, dialogOutline);
    for (Button* button : {&saveQuitButton, &quitButton, &cancelButton})
        button->bind(window, view, faces);
    const bool quitting = purpose == Purpose::Quit, changed = purpose == Purpose::Changed;
    // Stacked 60 pixels apart at x 740, each 440 by 40; Shared takes "Open anyway".
    saveQuitButton.setup(quitting  ? "Save and quit"
                         : changed ? "Save anyway"
                         : purpose == Purpose::Open ? "Save"
                                                    : "Open anyway",
                         740, 440, 440, 40);
    quitButton.setup(quitting ? sf::String("Quit without saving") : changed ? sf::String(L"Save as\u2026") : sf::String("Discard changes"),
                     740, 500, 440, 40);
    cancelButton.setup("Cancel", 740, 560, 440, 40);
}

// The question about a script open elsewhere has no middle button.
std::vector<Button*> ClosingCheck::buttons()
{
    if (purpose == Purpose::Shared)
        return {&saveQuitButton, &cancelButton};
    return {&saveQuitButton, &quitButton, &cancelButton};
}

void ClosingCheck::ask(const sf::String& question)
{
    setOpen(true);
    setDialogMessage(message, question, 370);
}

void ClosingCheck::handleEvent(const sf::Event& event)
{
    if (ignores(event))
        return;
    // The buttons handle the press first, which sets the clicked flags read below.
    for (Button* button : buttons())
        button->handleEvent(event);

    if (event.type == sf::Event::Resized)
        recentre(event.size.width, event.size.height);
    else if (event.type == sf::Event::KeyPressed && event.key.code == sf::Keyboard::Escape)
        setOpen(false);
    else if (event.type == sf::Event::MouseButtonPressed)
        onMouseButtonPressed();
}

void ClosingCheck::onMouseButtonPressed()
{
    quitButton.clicked = quitButton.clicked && purpose != Purpose::Shared;
    // A press outside all buttons leaves the dialog open.
    if (!saveQuitButton.clicked && !quitButton.clicked && !cancelButton.clicked)
        return;
    // Closes before reporting, so the callback runs with the dialog already closed; Save wins over
    // Discard, then Cancel.
    setOpen(false);
    if (onAnswer)
        onAnswer(saveQuitButton.clicked ? Answer::Save : quitButton.clicked ? Answer::Discard : Answer::Cancel);
}

void ClosingCheck::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    target.draw(message);
    target.draw(saveQuitButton);
    if (purpose != Purpose::Shared)
        target.draw(quitButton);
    target.draw(cancelButton);
}
