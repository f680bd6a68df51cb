/*
 * Keeps the outline list and the pagination in step with the script: edits are only noted, and
 * follow does the work once per frame. edited widens one changed paragraph range and patches the
 * rows in place when it can, or else marks them stale; replaced marks everything stale. follow
 * repaginates either from scratch or from the changed range, then rebuilds or re-pages the rows
 * and marks the caret's scene.
 */
#include "app/ScenesAndPages.hpp"

#include "files/ScriptLayout.hpp"

#include <algorithm>

namespace {
// The kinds the outline has a row for.
bool outlined(DivType kind)
{
    return kind == Scene || kind == Section || kind == Synopsis;
}

std::size_t headingsIn(const std::vector<Paragraph>& paragraphs)
{
    return static_cast<std::size_t>(std::count_if(paragraphs.begin(), paragraphs.end(), [](const Paragraph& p) { return outlined(p.kind); }));
}
} // namespace

ScenesAndPages::ScenesAndPages(const sf::RenderTarget& window, const Faces& faces, Document& document)
    : list(window, faces)
{
    document.subscribe(*this);
}

void ScenesAndPages::edited(const Document&, const Change& change)
{
    const ScriptEdit& edit = change.edit;
    if (!edit.changesParagraphs())
        return;
    // An undo runs the edit backwards, so its after list is what goes away and its before list is
    // what comes back.
    const std::vector<Paragraph>& before = change.undo ? edit.after : edit.before;
    const std::vector<Paragraph>& after = change.undo ? edit.before : edit.after;
    // The changed range, in the paragraphs' places after this edit.
    const auto removed = static_cast<std::uint32_t>(before.size()), added = static_cast<std::uint32_t>(after.size());
    if (!m_changed)
        m_changedFrom = m_changedTo = edit.at;
    // A range end past the replaced paragraphs moves with the size change. For example, with
    // [3,10) and an edit at 5 that replaces 2 paragraphs with 4, the end becomes 12, the start
    // stays 3, and max(12, 9) keeps 12.
    if (m_changedTo >= edit.at + removed)
        m_changedTo = m_changedTo - removed + added;
    m_changedFrom = std::min(m_changedFrom, edit.at);
    m_changedTo = std::max(m_changedTo, edit.at + added);
    m_changed = true;
    noteRows(edit.at, before, after);
}

void ScenesAndPages::noteRows(std::uint32_t at, const std::vector<Paragraph>& before, const std::vector<Paragraph>& after)
{
    if (m_rowsStale)
        return;
    const std::size_t headingsBefore = headingsIn(before), headingsAfter = headingsIn(after);
    // The first heading at or after the edit, in places before the edit; for one heading edited in
    // place this is its row.
    const auto from = std::lower_bound(m_headings.begin(), m_headings.end(), at);
    if (headingsBefore == 0 && headingsAfter == 0 && before.size() == after.size())
        return; // no heading changed or moved
    // Paragraphs came or went with no heading among them, so each heading at or after the edit
    // moves by the size difference.
    if (headingsBefore == 0 && headingsAfter == 0) { // the headings after it move along
        const auto by = static_cast<std::int64_t>(after.size()) - static_cast<std::int64_t>(before.size());
        for (auto it = from; it != m_headings.end(); ++it)
            *it = static_cast<std::uint32_t>(*it + by);
    } else if (before.size() == 1 && after.size() == 1 && headingsBefore == 1 && headingsAfter == 1 &&
               before[0].kind == after[0].kind && before[0].level == after[0].level && before[0].number == after[0].number) {
        // One heading replaced by one of the same kind, level and number keeps its row, and only
        // its text is updated.
        list.setHeading(static_cast<std::size_t>(from - m_headings.begin()), shownText(after[0].kind, after[0].text));
    } else {
        // Any other heading change rebuilds every row at the next follow, and later edits skip the
        // row bookkeeping until then.
        m_rowsStale = true;
    }
}

void ScenesAndPages::replaced(const Document& document)
{
    m_pagesStale = m_rowsStale = true;
    m_layout = layoutFor(document.script());
    list.restart();
}

std::uint32_t ScenesAndPages::pageOf(std::uint32_t paragraph) const
{
    // Pages count from 1, and a paragraph beyond the pagination counts as on page 1.
    return paragraph < m_pages.pageOf.size() ? m_pages.pageOf[paragraph] + 1 : 1;
}

bool ScenesAndPages::follow(const Script& script, std::uint32_t caretParagraph, float top, float bottom)
{
    const bool paginated = m_pagesStale || m_changed;
    if (m_pagesStale) {
        m_pages = paginate(script.paragraphs, false, m_layout);
    } else if (m_changed) {
        // A script keeps one paragraph when all are taken away, so the shift is counted
        // from the sizes, and the range holds at least the first paragraph.
        const std::vector<Paragraph>& paragraphs = script.paragraphs;
        const auto size = static_cast<std::uint32_t>(paragraphs.size());
        const std::int64_t shift = static_cast<std::int64_t>(size) - static_cast<std::int64_t>(m_pages.pageOf.size());
        // Clamped to the script, the range holds at least one paragraph: from 7 and to 7 on a
        // 5-paragraph script give [4,5).
        const std::uint32_t from = std::min(m_changedFrom, size - 1);
        m_pages = repaginate(paragraphs, std::move(m_pages), from, std::min(std::max(m_changedTo, from + 1), size), shift, m_layout);
    }
    m_pagesStale = m_changed = false;
    if (m_rowsStale) {
        m_headings.clear();
        std::vector<SceneList::Scene> scenes;
        for (std::uint32_t i = 0; i < script.paragraphs.size(); ++i)
            if (const Paragraph& p = script.paragraphs[i]; outlined(p.kind)) {
                m_headings.push_back(i);
                scenes.push_back({shownText(p.kind, p.text), pageOf(i), p.kind, p.level, p.number});
            }
        list.setScenes(std::move(scenes));
        m_rowsStale = false;
    } else if (paginated) {
        std::vector<std::uint32_t> pages;
        pages.reserve(m_headings.size());
        for (const std::uint32_t i : m_headings)
            pages.push_back(pageOf(i));
        list.setPages(pages);
    }
    // The last heading at or before the caret. With headings at 2 and 9 and the caret at 5, the
    // index is 1 and the scene is 0; before the first heading it is -1.
    const auto after = std::upper_bound(m_headings.begin(), m_headings.end(), caretParagraph);
    const int scene = static_cast<int>(after - m_headings.begin()) - 1;
    if (scene != list.current())
        list.setCurrent(scene);
    list.place(top, bottom);
    return paginated;
}

std::string ScenesAndPages::pageCount(std::uint32_t paragraph) const
{
    // N is at least 1 even when the pagination has no pages.
    const std::size_t count = std::max<std::size_t>(m_pages.pages.size(), 1);
    return "Page " + m_pages.label(pageOf(paragraph) - 1) + " of " + std::to_string(count); // a locked page by its number ("10A")
}

std::optional<std::uint32_t> ScenesAndPages::headingOf(std::size_t scene) const
{
    if (scene >= m_headings.size())
        return std::nullopt;
    return m_headings[scene];
}
