/*
 * Keeps the index cards in step with the Document. As a listener it only marks the cards stale;
 * follow, called while the panel is open, rebuilds them from the script and its pagination, then
 * picks the caret's card when asked to. The panel's callbacks send card moves, opening and
 * synopsis typing back to the Document. m_paragraphs maps each card, by index, to its heading or
 * section paragraph, in ascending order.
 */
#include "app/StoryCards.hpp"

#include "document/Outline.hpp"
#include "files/Reports.hpp"
#include "files/TextCodec.hpp"

#include <algorithm>

namespace {
constexpr std::size_t summaryLetters = 400; // of the first action, enough for a card
} // namespace

StoryCards::StoryCards(const sf::RenderTarget& window, const Faces& faces, Document& document)
    : panel(window, faces), m_document(document)
{
    // Subscribing is what routes edited and replaced here, setting m_stale.
    document.subscribe(*this);
    panel.onMove = [this](std::size_t card, std::size_t before) { move(card, before); };
    panel.onOpen = [this](std::size_t) { openPicked(); };
    panel.onSynopsis = [this](std::size_t card, const sf::String& text) {
        // The panel's card index is checked against m_paragraphs before use.
        if (card < m_paragraphs.size())
            m_document.setSynopsis(m_paragraphs[card], text);
    };
}

void StoryCards::replaced(const Document&)
{
    m_stale = true;
    // A new script makes the old selection meaningless, so the caret's card is picked again.
    m_pickCaret = true;
}

void StoryCards::toggle()
{
    panel.setOpen(!panel.isOpen());
    // Opening asks for the caret's card on the next follow; closing drops the request.
    m_pickCaret = panel.isOpen();
}

void StoryCards::follow(const sf::FloatRect& area, const Pagination& pages)
{
    // While the panel is closed nothing is rebuilt; staleness just waits for the next follow after
    // it opens.
    if (!panel.isOpen())
        return;
    panel.place(area);
    if (m_stale)
        make(pages);
    if (m_pickCaret) { // the card of the caret's scene: its heading is the last card at or before the caret
        // upper_bound relies on m_paragraphs being ascending, as make builds it. With headings at
        // 0, 12 and 30 and the caret at 20 it points at 30 (card 2), so card 1 is picked. A caret
        // before the first heading picks card 0.
        const auto after = std::upper_bound(m_paragraphs.begin(), m_paragraphs.end(), m_document.current());
        panel.select(after == m_paragraphs.begin() ? 0 : static_cast<std::size_t>(after - m_paragraphs.begin()) - 1);
        m_pickCaret = false;
    }
}

// A card for each section and heading: a scene's summary its synopsis, or the start of
// its first action; its page and length as the script prints.
void StoryCards::make(const Pagination& pagination)
{
    const std::vector<Paragraph>& paragraphs = m_document.script().paragraphs;
    // Eighths are indexed by scene, through the separate counter `scene`, while numbers are
    // indexed by paragraph.
    const std::vector<int> eighths = sceneEighths(paragraphs, pagination);
    const std::vector<sf::String> numbers = sceneNumbers(paragraphs);
    std::vector<IndexCards::Card> cards;
    m_paragraphs.clear();
    std::size_t scene = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        if (p.kind != Scene && p.kind != Section)
            continue;
        // Sections get an entry too, so that card indices and m_paragraphs stay aligned.
        m_paragraphs.push_back(static_cast<std::uint32_t>(i));
        IndexCards::Card card;
        card.section = p.kind == Section;
        card.level = p.level;
        card.heading = shownText(p.kind, printedPart(p).text);
        if (card.section) {
            cards.push_back(std::move(card));
            continue;
        }
        card.number = toUtf8(numbers[i]);
        // When pagination is shorter than the script, the page falls back to label 0 and the
        // length to 0 eighths.
        card.page = pagination.label(i < pagination.pageOf.size() ? pagination.pageOf[i] : 0);
        card.length = eighthsText(scene < eighths.size() ? eighths[scene] : 0);
        ++scene;
        const std::size_t end = sceneEnd(paragraphs, i);
        // A synopsis counts only when it comes directly after the heading and inside the scene.
        if (i + 1 < end && paragraphs[i + 1].kind == Synopsis) {
            card.summary = paragraphs[i + 1].text;
            card.synopsis = true;
        } else if (const auto action = std::find_if(paragraphs.begin() + static_cast<std::ptrdiff_t>(i),
                                                    paragraphs.begin() + static_cast<std::ptrdiff_t>(end),
                                                    [](const Paragraph& q) { return q.kind == Directorial; });
                   action != paragraphs.begin() + static_cast<std::ptrdiff_t>(end)) {
            // The summary is the first 400 letters of the printed part of the scene's first
            // Directorial paragraph.
            card.summary = printedPart(*action).text.substring(0, summaryLetters);
        }
        cards.push_back(std::move(card));
    }
    panel.setCards(std::move(cards));
    m_stale = false;
}

// A card's paragraph, or the script's end for the place after the last card.
void StoryCards::move(std::size_t card, std::size_t before)
{
    if (card >= m_paragraphs.size())
        return;
    // A `before` past the last card means the script's end, given as the document's size.
    const auto to = before < m_paragraphs.size() ? m_paragraphs[before] : static_cast<std::uint32_t>(m_document.size());
    if (m_document.moveScene(m_paragraphs[card], to))
        m_pickCaret = true; // the caret stands on the moved heading
}

void StoryCards::movePicked(int direction)
{
    const std::size_t picked = panel.selected();
    if (direction < 0 && picked > 0)
        move(picked, picked - 1);
    else if (direction > 0 && picked + 1 < m_paragraphs.size())
        move(picked, picked + 2);
}

void StoryCards::openPicked()
{
    if (panel.selected() >= m_paragraphs.size())
        return;
    const std::uint32_t paragraph = m_paragraphs[panel.selected()];
    // The panel closes before onOpen runs, so the sheet is what shows the paragraph.
    panel.setOpen(false);
    if (onOpen)
        onOpen(paragraph);
}
