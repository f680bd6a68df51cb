#pragma once
// The index cards as a feature: the cards made from the script (its sections, scenes,
// synopses, the printed pages and each scene's eighths, from the screen's pagination),
// made again once a frame at most after the script changed; moving a scene by card, and typing a card's synopsis, as steps
// of the document.

#include "document/Document.hpp"
#include "files/Pagination.hpp"
#include "ui/IndexCards.hpp"

#include <functional>
#include <vector>

class StoryCards : public DocumentListener {
public:
    StoryCards(const sf::RenderTarget& window, const Faces& faces, Document& document);

    void edited(const Document&, const Change&) override { m_stale = true; }
    void replaced(const Document&) override;
    // Shows the cards, the caret's scene picked, or goes back to the sheet.
    void toggle();
    bool isOpen() const { return panel.isOpen(); }
    // The cards up to date with the script and its pages, in the area given (window pixels).
    void follow(const sf::FloatRect& area, const Pagination& pages);
    // The picked scene before the card before it (-1), or after the card after it (+1).
    void movePicked(int direction);
    // The picked card's heading or section, as the writer opens it on the sheet.
    void openPicked();
    // The heading or section of each card, in order.
    const std::vector<std::uint32_t>& paragraphs() const { return m_paragraphs; }

    IndexCards panel;
    std::function<void(std::uint32_t paragraph)> onOpen; // back to the sheet, there

private:
    void make(const Pagination& pagination);
    void move(std::size_t card, std::size_t before);

    Document& m_document;
    std::vector<std::uint32_t> m_paragraphs;
    bool m_stale = true;
    bool m_pickCaret = false; // pick the caret's card once the cards are made again
};
