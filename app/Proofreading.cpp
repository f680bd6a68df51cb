/*
 * Shows spelling marks for the sheet and offers corrections in a menu. The checker counts words
 * from each edit and recounts on a whole replacement. `m_typingAt` hides the mark of the word
 * being typed until the caret leaves it or the paragraphs change. `offerAt` opens a menu of
 * suggestions, then "Add to dictionary" and "Ignore"; `take` acts on the row chosen, provided the
 * word is still the one offered.
 */
#include "app/Proofreading.hpp"

#include <unicode/uchar.h>

#include <algorithm>

namespace {
const sf::String addRow = "Add to dictionary";
const sf::String ignoreRow = "Ignore";
constexpr float belowWord = Sheet::lineHeight + 2; // pixels from a word's top to its menu's

bool partOfWord(sf::Uint32 c)
{
    // Apostrophes belong to words, so typing "don't" keeps its mark hidden throughout.
    return u_isalnum(static_cast<UChar32>(c)) || c == '\'' || c == U'\u2019';
}
} // namespace

Proofreading::Proofreading(const sf::RenderTarget& window, const Faces& faces, Document& document, Page& page,
                           Status& status)
    : menu(window, faces), m_document(document), m_page(page), m_status(status)
{
    menu.onTake = [this](std::size_t row) { take(row); };
    document.subscribe(*this);
}

void Proofreading::start(const std::string& folder, const std::string& language, std::filesystem::path wordsFile)
{
    checker.start(folder, language, std::move(wordsFile));
    // The whole script is counted once the checker has started.
    checker.recount(m_document.script());
    sayProblem();
}

// A letter typed at the caret keeps its word unmarked; any other change lets the marks show.
void Proofreading::edited(const Document& document, const Change& change)
{
    // Every edit is counted, undo included.
    checker.count(change.edit, change.undo);
    if (!change.undo && change.action == Action::Typing && partOfWord(change.typed))
        m_typingAt = document.caret();
    else if (change.edit.changesParagraphs())
        m_typingAt.reset();
}

void Proofreading::replaced(const Document& document)
{
    checker.recount(document.script());
    m_typingAt.reset();
}

void Proofreading::caretPlaced(const Document& document)
{
    // Moving the caret anywhere else ends the hiding.
    if (m_typingAt && *m_typingAt != document.caret())
        m_typingAt.reset();
}

std::vector<WordSpan> Proofreading::marksIn(std::size_t paragraph)
{
    std::vector<WordSpan> marks = checker.misspelled(m_document.paragraph(paragraph));
    if (m_typingAt && *m_typingAt == m_document.caret() && m_typingAt->paragraph == paragraph) {
        const std::uint32_t typing = m_typingAt->index;
        marks.erase(std::remove_if(marks.begin(), marks.end(),
                                   [&](const WordSpan& word) { return word.begin < typing && typing <= word.end; }),
                    marks.end());
    }
    return marks;
}

void Proofreading::offerAt(Caret at)
{
    const Paragraph& paragraph = m_document.paragraph(at.paragraph);
    const std::optional<WordSpan> word = checker.misspelledAt(paragraph, at.index);
    if (!word)
        return;
    // The typed word is kept so `take` can see whether it changed.
    Offer offer{at.paragraph, *word, paragraph.text.substring(word->begin, word->end - word->begin), {}};
    offer.suggestions = checker.suggestions(offer.typed);
    // The rows are the suggestions, then add, then ignore, which is the order `take` reads the row
    // number in.
    std::vector<sf::String> rows = offer.suggestions;
    rows.push_back(addRow);
    rows.push_back(ignoreRow);
    const sf::Vector2f point = m_page.pointInView({at.paragraph, word->begin});
    menu.open(std::move(rows), {point.x, point.y + belowWord});
    m_offer = std::move(offer);
}

void Proofreading::offerAtPixel(int x, int y)
{
    const std::optional<Caret> at = m_page.textAt(x, y);
    // A click opens the menu only over a misspelled word, with the caret moved there.
    if (at && checker.misspelledAt(m_document.paragraph(at->paragraph), at->index)) {
        m_page.placeCaret(*at);
        offerAt(*at);
    }
}

void Proofreading::take(std::size_t row)
{
    // The offer is taken out, so each menu is acted on once.
    const std::optional<Offer> offer = std::exchange(m_offer, std::nullopt);
    if (!offer || offer->paragraph >= m_document.size())
        return;
    const Paragraph& paragraph = m_document.paragraph(offer->paragraph);
    const WordSpan word = offer->word;
    if (word.end > paragraph.text.getSize() || paragraph.text.substring(word.begin, word.end - word.begin) != offer->typed)
        return; // the word changed under the menu
    if (row < offer->suggestions.size()) {
        const Paragraph changed = respelled(paragraph, word, offer->suggestions[row]);
        // The caret goes just after the new spelling, which is one Replace step.
        const Caret end{offer->paragraph, static_cast<std::uint32_t>(word.begin + offer->suggestions[row].getSize())};
        m_document.commit(Action::Replace, {{offer->paragraph, {paragraph}, {changed}, m_document.caret(), end, {}}});
        m_page.placeCaret(end);
    } else if (row == offer->suggestions.size()) {
        checker.addWord(offer->typed);
    } else {
        checker.ignore(offer->typed);
    }
    sayProblem();
}

void Proofreading::next()
{
    m_typingAt.reset();
    // The search goes on from the caret; a found word is selected and offered.
    const auto found = checker.next(m_document.script(), m_document.caret());
    if (!found) {
        // Both notices say why nothing was found.
        m_status.notice = checker.checking() ? "No misspellings" : "Spelling is not checked";
        return;
    }
    m_page.placeCaret({found->first, found->second.begin});
    m_page.placeCaret({found->first, found->second.end}, true);
    m_page.showCaret(topInset ? topInset() : 0);
    offerAt(m_document.caret());
}

// What the spelling has to say goes once into the band.
void Proofreading::sayProblem()
{
    // The problem is cleared as it is said, so it is said once.
    if (!checker.problem.empty())
        m_status.notice = std::exchange(checker.problem, std::string());
}
