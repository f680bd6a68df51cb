/*
 * Finds the bar's text in one list of texts, the title page's fields numbered from 0 and then the
 * paragraphs numbered from fieldCount. It keeps the matches, the index of the current one, and the
 * caret the search goes on from. Document edits only mark the matches stale; `follow` searches
 * again after the event. Replacements are built by `replacement` as edits and committed as one
 * Replace step, after which the search is run again and the current match shown.
 */
#include "app/FindAndReplace.hpp"

#include <algorithm>

namespace {
// Where a match stands in the order of the searched texts.
bool before(const Match& match, std::uint32_t text, std::uint32_t index)
{
    // Matches order by text, then by start: a match at text 5, index 3 is before (5, 7) and before
    // (6, 0).
    return match.text < text || (match.text == text && match.begin < index);
}
} // namespace

FindAndReplace::FindAndReplace(const sf::RenderTarget& window, const Faces& faces, Document& document, Page& page,
                               TitlePage& titlePage)
    : bar(window, faces), m_document(document), m_page(page), m_titlePage(titlePage)
{
    bar.onCommand = [this](FindBar::Command command) { onCommand(command); };
    document.subscribe(*this);
}

void FindAndReplace::open()
{
    sf::String sought;
    if (m_page.hasSelection()) {
        const std::vector<Paragraph> pieces = m_page.selectedPieces();
        if (pieces.size() == 1)
            sought = pieces.front().text;
    }
    // The search goes on from the selection's first caret, so a sought selection is itself the
    // first match found.
    m_from = m_page.selection().first;
    m_page.unfocus();
    m_titlePage.unfocus();
    // The sheet leaves room at its top for the bar while it is open.
    m_page.setTopRoom(FindBar::height);
    bar.start(sought);
    search(true);
    if (const std::optional<Match> match = current())
        show(*match);
}

void FindAndReplace::close()
{
    if (!isOpen())
        return;
    bar.setOpen(false);
    bar.unfocus();
    m_found.clear();
    m_sheetMatches.clear();
    m_page.setTopRoom(0);
    m_page.focus();
}

void FindAndReplace::follow()
{
    if (isOpen() && m_stale)
        search(false);
}

void FindAndReplace::go(bool forward)
{
    if (const std::optional<Match> match = step(forward))
        show(*match);
}

// Selects a match: on the sheet, scrolled to as the caret is, the keys staying in the
// find bar; or in its box on the title page.
void FindAndReplace::show(const Match& match)
{
    // With fieldCount N, text N is paragraph 0; smaller texts are title page fields.
    if (match.text >= fieldCount) {
        const std::uint32_t paragraph = match.text - fieldCount;
        m_page.placeCaret({paragraph, match.begin});
        // The second placing, with true, stretches the selection from the match's start to its
        // end.
        m_page.placeCaret({paragraph, match.end}, true);
        m_page.blur();
        m_page.showCaret(FindBar::top + FindBar::height);
        return;
    }
    m_titlePage.setOpen(true);
    m_titlePage.select(static_cast<Field>(match.text), match.begin, match.end);
}

void FindAndReplace::onCommand(FindBar::Command command)
{
    std::optional<Match> match;
    switch (command) {
    case FindBar::Command::Changed:
        search(true);
        match = current();
        break;
    case FindBar::Command::Next:
    case FindBar::Command::Previous:
        match = step(command == FindBar::Command::Next);
        break;
    case FindBar::Command::Replace:
    case FindBar::Command::ReplaceAll:
        replaceFound(command == FindBar::Command::ReplaceAll);
        break;
    case FindBar::Command::Close:
        close();
        break;
    }
    if (match)
        show(*match);
}

// Replaces the current match and goes to the next, or every match in one step.
void FindAndReplace::replaceFound(bool all)
{
    // Built from the caret, which every edit keeps before and after unless a paragraph is replaced
    // last.
    Replacement made = replacement(all, m_page.caret());
    // Nothing to replace makes no history step.
    if (made.count == 0)
        return;
    m_document.commit(Action::Replace, std::move(made.edits));
    // `after` exists only when the last replacement is in a paragraph; the search then goes on
    // from just past it.
    if (made.after) {
        m_page.placeCaret(*made.after);
        m_page.blur();
        m_page.showCaret(FindBar::top + FindBar::height); // the view goes where the page count and the scene list do
        goOnFrom(*made.after);
    }
    // After one replacement the current match becomes the first at or after `m_from`; after
    // replacing all, the index stays, reset to 0 when it runs past the end.
    search(!all);
    if (!all)
        if (const std::optional<Match> match = current())
            show(*match);
    if (all)
        bar.setStatus("Replaced " + std::to_string(made.count));
}

void FindAndReplace::search(bool move)
{
    m_stale = false;
    const Script& script = m_document.script();
    std::vector<SearchedText> texts;
    // The texts point into the script and are numbered in this order, which is the numbering of
    // each match's `text`.
    texts.reserve(fieldCount + script.paragraphs.size());
    for (const TitleField& field : titleFields)
        texts.push_back({Directorial, &(script.*field.member)});
    for (const Paragraph& paragraph : script.paragraphs)
        texts.push_back({paragraph.kind, &paragraph.text});
    m_found = findMatches(texts, bar.findBox.text, bar.options());
    m_sheetMatches.clear();
    for (const Match& match : m_found)
        if (match.text >= fieldCount)
            m_sheetMatches.push_back({match.text - fieldCount, match.begin, match.end});
    if (move) {
        // `m_from` is moved into text numbering, so every title field match counts as before it
        // and is only reached by wrapping.
        const auto at = std::find_if(m_found.begin(), m_found.end(), [this](const Match& match) {
            return !before(match, m_from.paragraph + fieldCount, m_from.index);
        });
        // With no match at or after the caret, the first of all is current.
        m_at = at == m_found.end() ? 0 : static_cast<std::size_t>(at - m_found.begin());
    } else if (m_at >= m_found.size()) {
        m_at = 0;
    }
    showStatus();
}

std::optional<Match> FindAndReplace::step(bool forward)
{
    if (m_found.empty())
        return std::nullopt;
    // With 3 matches, going back from 0 gives (0 + 3 - 1) % 3 = 2, the last.
    m_at = forward ? (m_at + 1) % m_found.size() : (m_at + m_found.size() - 1) % m_found.size();
    showStatus();
    return m_found[m_at];
}

std::optional<Match> FindAndReplace::current() const
{
    if (m_found.empty())
        return std::nullopt;
    return m_found[m_at];
}

void FindAndReplace::showStatus()
{
    if (bar.findBox.text.isEmpty())
        bar.setStatus("");
    else if (m_found.empty())
        bar.setStatus("No match");
    else
        bar.setStatus(std::to_string(m_at + 1) + " of " + std::to_string(m_found.size()));
}

FindAndReplace::Replacement FindAndReplace::replacement(bool all, Caret caret) const
{
    Replacement out;
    if (m_found.empty())
        return out;
    const sf::String& with = bar.replaceBox.text;
    // One replacement takes the current match only.
    const std::vector<Match> chosen = all ? m_found : std::vector<Match>{m_found[m_at]};
    const Script& script = m_document.script();
    ScriptEdit fields{0, {}, {}, caret, caret, {}};
    for (auto from = chosen.begin(); from != chosen.end();) {
        // Runs of matches of the same text form groups, so each text gets one edit with all its
        // matches replaced together.
        const auto to = std::find_if(from, chosen.end(), [&](const Match& match) { return match.text != from->text; });
        const std::vector<Match> ofText(from, to);
        if (from->text < fieldCount) {
            const Field field = static_cast<Field>(from->text);
            const sf::String replaced = replaceMatches(script.field(field), ofText, with, !bar.options().matchCase);
            // A field that comes out unchanged adds no edit.
            if (replaced != script.field(field))
                fields.fields.push_back({field, script.field(field), replaced});
        } else {
            const std::uint32_t at = from->text - fieldCount;
            Paragraph changed = script.paragraphs[at];
            replaceMatches(changed, ofText, with, !bar.options().matchCase);
            out.edits.push_back({at, {script.paragraphs[at]}, {std::move(changed)}, caret, caret, {}});
        }
        from = to;
    }
    // The field edits are gathered in one ScriptEdit with no paragraphs, put ahead of the
    // paragraph edits.
    if (!fields.fields.empty())
        out.edits.insert(out.edits.begin(), std::move(fields));
    // The count is of matches, not edits.
    out.count = chosen.size();
    const Match& last = chosen.back();
    if (last.text >= fieldCount) {
        // The end of the last replacement, after the earlier ones of its paragraph changed its length.
        std::int64_t lastEnd = last.end;
        // For matches [2,5) and [10,13) replaced by a text of 2 characters: 13 + (2 - 3) + (2 - 3)
        // = 11, the end of the second replacement; the last match's own change is counted too.
        for (const Match& match : chosen)
            if (match.text == last.text)
                lastEnd += static_cast<std::int64_t>(with.getSize()) - (match.end - match.begin);
        out.after = Caret{last.text - fieldCount, static_cast<std::uint32_t>(lastEnd)};
        // The last match's group was pushed last, and the fields were inserted at the front, so
        // `back()` is that paragraph's edit.
        out.edits.back().caretAfter = *out.after;
    }
    return out;
}
