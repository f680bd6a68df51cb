/*
 * Holds the four closing-check dialogs and the choice that each question before opening is about,
 * stored before the question opens so that its answer can take it. closeAll shuts all four, the
 * quit question included.
 */
#include "app/Questions.hpp"

#include <utility>

Questions::Questions(const sf::RenderTarget& window, const Faces& faces)
    : closing(window, faces, ClosingCheck::Purpose::Quit), unsaved(window, faces, ClosingCheck::Purpose::Open),
      shared(window, faces, ClosingCheck::Purpose::Shared), changed(window, faces, ClosingCheck::Purpose::Changed)
{
}

void Questions::askUnsaved(const OpenChoice& choice, const sf::String& question)
{
    m_forUnsaved = choice;
    unsaved.ask(question);
}

void Questions::askShared(const OpenChoice& choice, const sf::String& question)
{
    m_forShared = choice;
    shared.ask(question);
}

void Questions::deliver(const sf::Event& event)
{
    // Only one question takes the event, with the changed-file one first; the quit question never
    // gets events here.
    if (changed.isOpen())
        changed.handleEvent(event);
    else if (shared.isOpen())
        shared.handleEvent(event);
    else if (unsaved.isOpen())
        unsaved.handleEvent(event);
}

void Questions::closeAll()
{
    for (ClosingCheck* check : {&closing, &unsaved, &shared, &changed})
        check->setOpen(false);
}
