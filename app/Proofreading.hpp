#pragma once
// Spelling on the sheet: the red waves under misspelled words (but the one being typed,
// until the caret leaves it), the menu of suggestions at a word (a right-click or Left
// Control + .), and F7's walk to the next misspelling. The checking itself is the
// SpellCheck's; taking a suggestion is an edit of the document.

#include "app/SpellCheck.hpp"
#include "app/Status.hpp"
#include "document/Document.hpp"
#include "editor/Page.hpp"
#include "ui/SuggestionMenu.hpp"

#include <functional>
#include <optional>
#include <string>
#include <vector>

class Proofreading : public DocumentListener {
public:
    Proofreading(const sf::RenderTarget& window, const Faces& faces, Document& document, Page& page, Status& status);

    // Opens the dictionary and the writer's words (see SpellCheck::start).
    void start(const std::string& folder, const std::string& language, std::filesystem::path wordsFile);

    void edited(const Document& document, const Change& change) override;
    void replaced(const Document& document) override;
    void caretPlaced(const Document& document) override;

    // The misspelled words the sheet marks in a paragraph.
    std::vector<WordSpan> marksIn(std::size_t paragraph);
    // Opens the menu of suggestions at a misspelled word under a caret; nothing elsewhere.
    void offerAt(Caret at);
    // A right-click: the caret to a misspelled word under the pixel, with its menu.
    void offerAtPixel(int x, int y);
    // F7: the next misspelled word after the caret, selected, with its menu open.
    void next();

    // What covers the sheet's top, below which F7 shows the word.
    std::function<float()> topInset;

    SpellCheck checker;
    SuggestionMenu menu;

private:
    // A row of the menu taken: a suggestion replaces the word as one step of the history.
    void take(std::size_t row);
    void sayProblem();

    // The word the menu is open for: where it stands, what it says and what is offered.
    struct Offer {
        std::uint32_t paragraph = 0;
        WordSpan word;
        sf::String typed;
        std::vector<sf::String> suggestions;
    };

    Document& m_document;
    Page& m_page;
    Status& m_status;
    std::optional<Offer> m_offer;
    // Where a letter was just typed: the word ending there is not marked until the caret leaves it.
    std::optional<Caret> m_typingAt;
};
