/*
 * Keeps the completion counts in step with the script and holds the list of offered endings with
 * the index of the one shown. replaced recounts everything, and edited shifts the counts by one
 * edit before choosing to offer or dismiss. onKey, take and shown read that same list at m_at, and
 * dismiss empties it.
 */
#include "editor/CompletionOffer.hpp"

void CompletionOffer::replaced(const Document& document)
{
    // Cleared first so the paragraphs of the script that was replaced add nothing to the new
    // counts.
    m_counts.clear();
    for (const Paragraph& paragraph : document.script().paragraphs)
        m_counts.count(paragraph, +1);
    dismiss();
}

void CompletionOffer::count(const ScriptEdit& edit, bool undo)
{
    // An undo runs the edit backwards: what it put in (after) is taken out and what it removed
    // (before) is counted again.
    for (const Paragraph& paragraph : undo ? edit.after : edit.before)
        m_counts.count(paragraph, -1);
    for (const Paragraph& paragraph : undo ? edit.before : edit.after)
        m_counts.count(paragraph, +1);
}

// After a letter typed or rubbed out, the endings of what stands before the caret, when
// the caret is at the paragraph's end; after an empty paragraph became a transition,
// the transitions.
void CompletionOffer::edited(const Document& document, const Change& change)
{
    count(change.edit, change.undo);
    const Paragraph& here = document.currentParagraph();
    // A deletion counts as typing only when the key was 8, the backspace character; deleting
    // forward dismisses the offer.
    const bool typed = !change.undo && (change.action == Action::Typing || (change.action == Action::Deleting && change.typed == 8));
    const bool transition = !change.undo && change.action == Action::KindChange && here.kind == Transition && here.text.isEmpty();
    if (typed || transition)
        offer(here, !document.hasSelection() && document.caret().index == here.text.getSize());
    else
        dismiss();
}

void CompletionOffer::offer(const Paragraph& paragraph, bool caretAtEnd)
{
    // With the caret elsewhere the list is empty, which is the same as dismissed.
    m_offers = caretAtEnd ? m_counts.offers(paragraph.kind, paragraph.text) : std::vector<sf::String>();
    m_at = 0;
}

void CompletionOffer::dismiss()
{
    m_offers.clear();
    m_at = 0;
}

CompletionOffer::KeyUse CompletionOffer::onKey(sf::Keyboard::Key key)
{
    if (m_offers.empty())
        return KeyUse::None;
    switch (key) {
    case sf::Keyboard::Up:
    case sf::Keyboard::Down:
        // Adding size − 1 modulo size steps back one and wraps. With 3 offers at 0, Up gives (0 +
        // 2) % 3 = 2, and Down from 2 gives 0.
        m_at = (m_at + (key == sf::Keyboard::Down ? 1 : m_offers.size() - 1)) % m_offers.size();
        return KeyUse::Done;
    case sf::Keyboard::Right:
    case sf::Keyboard::End:
        return KeyUse::Take;
    case sf::Keyboard::Enter:
        return KeyUse::TakeOn;
    case sf::Keyboard::Escape:
        dismiss();
        return KeyUse::Done;
    default:
        dismiss();
        return KeyUse::Dismissed;
    }
}

sf::String CompletionOffer::take()
{
    // Read before dismiss clears the list; with nothing offered the result is the empty string.
    const sf::String taken = m_offers.empty() ? sf::String() : m_offers[m_at];
    dismiss();
    return taken;
}

sf::String CompletionOffer::shown() const
{
    return m_offers.empty() ? sf::String() : m_offers[m_at];
}
