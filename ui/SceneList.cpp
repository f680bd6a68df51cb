/*
 * Keeps the outline's rows and draws the part of them in view. setScenes, setPages and setHeading
 * change m_scenes and bump m_version; showRows turns the fold flags into m_shown, the ascending
 * scene indices in view, and m_first scrolls over that list. Screen positions are counted in
 * m_shown, while every callback and public index is a scene index, converted through m_shown and
 * shownIndex. draw rebuilds its cached texts only when the first row, the last, the caret or
 * m_version changed. Presses pick or fold rows, and ItemDrag carries a scene's row to dropBefore's
 * place, which is reported through onMove.
 */
#include "ui/SceneList.hpp"

#include "files/TextCodec.hpp"
#include "ui/Font.hpp"

#include <algorithm>
#include <cmath>

namespace {
const sf::Color rowColour(210, 210, 225, 255);
const sf::Color currentFill(255, 200, 255, 255);
const sf::Color currentText(0, 0, 0, 255);
const sf::Color headerColour(170, 170, 200, 255);
const sf::Color sectionRowColour(150, 185, 255, 255);
const sf::Color synopsisRowColour(150, 150, 170, 255);
const sf::Color dropColour(255, 120, 255, 255);
constexpr float foldMarkWidth = 24; // pixels at a section row's start where a press folds
constexpr float headerHeight = 26; // "Scenes" above the rows
} // namespace

SceneList::SceneList(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    place(600, 980);
}

void SceneList::place(float top, float bottom)
{
    // Repeated calls with the same bounds change nothing.
    if (top == m_top && bottom == m_bottom)
        return;
    m_top = top;
    m_bottom = bottom;
    background.setPosition(left - 5, top);
    background.setSize({width + 10, std::max(0.f, bottom - top)});
    // The height may have changed, so the caret's row is brought back into view.
    setCurrent(m_current);
}

void SceneList::setScenes(std::vector<Scene> scenes)
{
    // Fold flags survive only while the row count stays the same, so editing a heading keeps the
    // folds, while a different count unfolds everything.
    if (scenes.size() != m_scenes.size())
        m_folded.assign(scenes.size(), false);
    m_scenes = std::move(scenes);
    m_ordinals.assign(m_scenes.size(), 0);
    std::uint32_t count = 0;
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        m_ordinals[i] = m_scenes[i].kind == ::Scene ? ++count : count;
    showRows();
    // New scenes force draw to rebuild its texts.
    ++m_version;
    // A caret past the new end is dropped to none.
    if (m_current >= static_cast<int>(m_scenes.size()))
        m_current = -1;
}

void SceneList::setPages(const std::vector<std::uint32_t>& pages)
{
    // Only indices present in both vectors are copied, and the version moves only on a real
    // change, so an unchanged page list leaves the cached texts alone.
    for (std::size_t i = 0; i < m_scenes.size() && i < pages.size(); ++i)
        if (m_scenes[i].page != pages[i]) {
            m_scenes[i].page = pages[i];
            ++m_version;
        }
}

void SceneList::setHeading(std::size_t scene, const sf::String& heading)
{
    if (scene < m_scenes.size() && m_scenes[scene].heading != heading) {
        m_scenes[scene].heading = heading;
        ++m_version;
    }
}

// One pass, as `hidden` rules: a folded section hides the rows after it up to a section
// of its level or a lower one.
void SceneList::showRows()
{
    m_shown.clear();
    int foldedAt = -1; // the level of the folded section the rows stand under; -1 for none
    for (std::size_t i = 0; i < m_scenes.size(); ++i) {
        const bool section = m_scenes[i].kind == Section;
        // A section at the folded one's level or higher ends the fold and is itself shown. For
        // levels 1 (folded), 2, scene, 1, only rows 0 and 3 are shown. A deeper section inside the
        // fold stays hidden, and its own flag is not read.
        if (section && foldedAt >= 0 && m_scenes[i].level <= foldedAt)
            foldedAt = -1;
        if (foldedAt >= 0)
            continue;
        m_shown.push_back(i);
        // The folded section itself stays in view; only what follows it is hidden.
        if (section && i < m_folded.size() && m_folded[i])
            foldedAt = m_scenes[i].level;
    }
    // Pulls m_first back so the rows fill the view to the bottom: 10 shown with 8 visible caps it
    // at 2, and fewer shown than visible makes it 0.
    m_first = std::min(m_first, m_shown.size() - std::min(m_shown.size(), visibleRows())); // no room left empty below the last
}

void SceneList::restart()
{
    m_first = 0;
    m_current = -1;
}

bool SceneList::hidden(std::size_t row) const
{
    // Under a folded section: one above it of a lower level (a scene and a synopsis are
    // under every section) with no section between of that level or lower.
    std::uint8_t reach = row < m_scenes.size() && m_scenes[row].kind == Section ? m_scenes[row].level : 255;
    // reach starts at the row's own level for a section, or at 255 otherwise so that any section
    // above counts. Walking upward, each unfolded section of a lower level narrows reach to its
    // own level. For rows [level 1 folded, level 2, scene], the scene passes the level 2 section,
    // reach becomes 2, and the folded level 1 section then hides it.
    for (std::size_t i = row; i-- > 0;) {
        if (m_scenes[i].kind != Section || m_scenes[i].level >= reach)
            continue;
        if (i < m_folded.size() && m_folded[i])
            return true;
        reach = m_scenes[i].level;
    }
    return false;
}

void SceneList::toggleFold(std::size_t row)
{
    if (row >= m_scenes.size() || m_scenes[row].kind != Section)
        return;
    // New flags start unfolded, and indexing by row stays within range.
    m_folded.resize(m_scenes.size(), false);
    m_folded[row] = !m_folded[row];
    showRows();
    ++m_version;
}

std::size_t SceneList::shownIndex(std::size_t row) const
{
    // m_shown is built in ascending order, which the binary search needs; a hidden row gets the
    // place of the next shown row.
    return static_cast<std::size_t>(std::lower_bound(m_shown.begin(), m_shown.end(), row) - m_shown.begin());
}

std::size_t SceneList::visibleRows() const
{
    const float room = m_bottom - m_top - headerHeight;
    // Counts whole rows only: place(600, 980) leaves 380 - 26 = 354 pixels, which is 14 rows of
    // 24.
    return room > 0 ? static_cast<std::size_t>(room / rowHeight) : 0;
}

void SceneList::setCurrent(int scene)
{
    m_current = scene;
    if (scene < 0)
        return;
    // At least one row counts, so with no room the caret's row still becomes m_first.
    const std::size_t row = shownIndex(static_cast<std::size_t>(scene)), rows = std::max<std::size_t>(visibleRows(), 1);
    // Scrolls as little as possible: a row above the view goes to the top, and a row below goes to
    // the bottom. With 14 rows, row 20 makes m_first 7.
    if (row < m_first)
        m_first = row;
    else if (row >= m_first + rows)
        m_first = row + 1 - rows;
}

void SceneList::scrollBy(long rows)
{
    // The furthest scroll leaves the last shown row at the bottom, and the clamp keeps m_first
    // between 0 and that.
    const long most = std::max(0L, static_cast<long>(m_shown.size()) - static_cast<long>(visibleRows()));
    m_first = static_cast<std::size_t>(std::clamp(static_cast<long>(m_first) + rows, 0L, most));
}

std::string SceneList::rowText(std::size_t scene) const
{
    const Scene& row = m_scenes[scene];
    if (row.kind != ::Scene) {
        // Sections indent two spaces per level, with levels clamped to 1..6, followed by "+ " when
        // folded or "- " when open; a level 2 section leads with "  - ".
        std::string lead = row.kind == Section ? std::string(2 * (std::clamp<std::uint8_t>(row.level, 1, 6) - 1), ' ') +
                                                     (scene < m_folded.size() && m_folded[scene] ? "+ " : "- ")
                                               : "    = ";
        const std::size_t leadCells = fromUtf8(lead).getSize();
        sf::String text = row.heading;
        // A heading that is too long is cut so that the lead, the text and the ellipsis (U+2026)
        // fill exactly rowChars: with a 4-cell lead, 37 characters plus the ellipsis make 42.
        if (text.getSize() + leadCells > rowChars) {
            text = text.substring(0, rowChars - leadCells - 1);
            text += sf::String(static_cast<sf::Uint32>(0x2026));
        }
        return lead + toUtf8(text);
    }
    const std::string own = toUtf8(row.number).substr(0, 8); // a file's own number, ASCII as a rule
    const std::string number = (row.number.isEmpty() ? std::to_string(m_ordinals[scene]) : own) + "  ";
    const std::uint32_t printed = m_scenes[scene].page;
    // A page label, when set, is asked for with the page counted from 0; a page of 0, or no label,
    // shows the plain number.
    const std::string page = "p. " + (pageLabel && printed > 0 ? pageLabel(printed - 1).substr(0, 8) : std::to_string(printed));
    // With "12  " and "p. 4", room is 42 - 4 - 4 - 2 = 32 characters of heading.
    const std::size_t room = rowChars - number.size() - page.size() - 2; // two spaces before the page at least
    sf::String heading = m_scenes[scene].heading;
    if (heading.getSize() > room) {
        heading = heading.substring(0, room - 1);
        // Trailing spaces are dropped before the ellipsis is added.
        while (!heading.isEmpty() && heading[heading.getSize() - 1] == ' ')
            heading.erase(heading.getSize() - 1);
        heading += sf::String(static_cast<sf::Uint32>(0x2026));
    }
    const std::string text = number + toUtf8(heading);
    // Spaces pad the row so the page ends at rowChars: a 20-character heading gets 42 - 4 - 20 - 4
    // = 14 spaces.
    return text + std::string(rowChars - number.size() - heading.getSize() - page.size(), ' ') + page;
}

void SceneList::handleEvent(const sf::Event& event)
{
    // A closed list takes no events.
    if (ignores(event) || !isOpen())
        return;
    if (event.type == sf::Event::MouseWheelScrolled) {
        const sf::Vector2f p = toView(event.mouseWheelScroll.x, event.mouseWheelScroll.y);
        // Only a wheel over the list scrolls it, three rows per notch; a positive delta scrolls
        // up.
        if (background.getGlobalBounds().contains(p))
            scrollBy(event.mouseWheelScroll.delta > 0 ? -3 : 3);
    } else if (event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left) {
        onPress(event.mouseButton);
    } else if (event.type == sf::Event::MouseMoved) {
        // Whenever move returns true, given a threshold of half a row, the drop place is
        // recomputed from the pointer.
        if (m_drag.move(toView(event.mouseMove.x, event.mouseMove.y), rowHeight / 2))
            m_drag.dropAt = dropBefore(event.mouseMove.x, event.mouseMove.y);
    } else if (event.type == sf::Event::MouseButtonReleased && event.mouseButton.button == sf::Mouse::Left) {
        onRelease(event.mouseButton);
    }
}

void SceneList::onPress(const sf::Event::MouseButtonEvent& press)
{
    const std::optional<std::size_t> row = rowAt(press.x, press.y);
    if (!row)
        return;
    const float x = toView(press.x, press.y).x;
    // The fold zone widens with the indent, 10 pixels per cell and two cells per level: a level 3
    // section folds on presses left of 15 + 24 + 40 = 79. Such a press only folds and picks
    // nothing.
    if (m_scenes[*row].kind == Section && x < left + foldMarkWidth + 2 * (std::clamp<int>(m_scenes[*row].level, 1, 6) - 1) * 10.f) {
        toggleFold(*row);
        return;
    }
    // Only scene rows can be dragged; every other press that reaches here still picks its row.
    if (m_scenes[*row].kind == ::Scene)
        m_drag.press(*row, toView(press.x, press.y));
    if (onPick)
        onPick(*row);
}

void SceneList::onRelease(const sf::Event::MouseButtonEvent& release)
{
    // onMove is called only when release reports a dragged row.
    if (const std::optional<std::size_t> dragged = m_drag.release(); dragged && onMove)
        onMove(*dragged, dropBefore(release.x, release.y));
}

// The boundary between shown rows nearest the point, moved past the synopses under a row,
// which belong to it.
std::size_t SceneList::dropBefore(int x, int y) const
{
    // rows is the pointer's fractional distance below the header, measured in rows. Rounding picks
    // the nearest boundary, clamped to those in view: 3.6 rows down with m_first 5 gives 9.
    const float rows = (toView(x, y).y - m_top - headerHeight) / rowHeight;
    const std::size_t end = std::min(m_shown.size(), m_first + visibleRows());
    std::size_t k = std::clamp<std::size_t>(m_first + static_cast<std::size_t>(std::max(0.f, std::round(rows))), m_first, end);
    // Synopses are skipped forward so a scene never lands between a row and its synopsis.
    while (k < m_shown.size() && m_scenes[m_shown[k]].kind == Synopsis)
        ++k;
    // Returns a scene index, or the row count for the end.
    return k < m_shown.size() ? m_shown[k] : m_scenes.size();
}

std::optional<std::size_t> SceneList::rowAt(int x, int y) const
{
    const sf::Vector2f p = toView(x, y);
    // Presses on the header or outside the list hit no row.
    if (!isOpen() || !background.getGlobalBounds().contains(p) || p.y < m_top + headerHeight)
        return std::nullopt;
    // The row is counted among the shown rows from m_first, then turned into a scene index;
    // positions past the last shown row or below the view hit nothing.
    const std::size_t row = m_first + static_cast<std::size_t>((p.y - m_top - headerHeight) / rowHeight);
    if (row < m_shown.size() && row < m_first + visibleRows())
        return m_shown[row];
    return std::nullopt;
}

bool SceneList::holds(const sf::Event& event) const
{
    if (ignores(event))
        return false;
    if (event.type == sf::Event::MouseWheelScrolled)
        return isOpen() && background.getGlobalBounds().contains(toView(event.mouseWheelScroll.x, event.mouseWheelScroll.y));
    // Once a row is pressed, the list keeps the moves and the release wherever the pointer is.
    if (m_drag.pressed && (event.type == sf::Event::MouseMoved || event.type == sf::Event::MouseButtonReleased))
        return true; // a drag of a row: not the sheet's
    return event.type == sf::Event::MouseButtonPressed && event.mouseButton.button == sf::Mouse::Left &&
           rowAt(event.mouseButton.x, event.mouseButton.y);
}

void SceneList::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    // No fill of its own: the list stands on the window's dark ground, which costs no drawing.
    if (!faces.regular() || !visible || m_bottom - m_top < headerHeight)
        return;
    target.setView(view);
    sf::Text header("Outline", *faces.regular(), 14);
    header.setFillColor(headerColour);
    header.setPosition(left, m_top + 4);
    target.draw(header);
    const std::size_t end = std::min(m_shown.size(), m_first + visibleRows());
    // The rows in view as one text a colour (the caret's row apart, on its mark), made
    // again only when what they show changed.
    if (m_madeFirst != m_first || m_madeEnd != end || m_madeCurrent != m_current || m_madeVersion != m_version) {
        sf::String rows, sections, synopses, current;
        // Each row adds a line break to all three texts, so line k of each stands at row k. A
        // row's words go into one text, leaving blank lines in the others; the caret's row goes
        // into none of them and is drawn separately on its mark.
        for (std::size_t k = m_first; k < end; ++k) {
            const std::size_t i = m_shown[k];
            const sf::String row = fromUtf8(rowText(i));
            const DivType kind = m_scenes[i].kind;
            if (static_cast<int>(i) == m_current)
                current = row;
            else
                (kind == Section ? sections : kind == Synopsis ? synopses : rows) += row;
            for (sf::String* text : {&rows, &sections, &synopses})
                *text += "\n";
        }
        m_sections.setString(sections);
        m_sections.setFillColor(sectionRowColour);
        m_synopses.setString(synopses);
        m_synopses.setFillColor(synopsisRowColour);
        for (sf::Text* text : {&m_rows, &m_currentRow, &m_sections, &m_synopses}) {
            text->setFont(*faces.regular());
            text->setCharacterSize(characterSize);
            // This factor makes each line advance exactly rowHeight pixels, whatever the font's
            // own line spacing.
            text->setLineSpacing(rowHeight / faces.regular()->getLineSpacing(characterSize));
        }
        m_rows.setString(rows);
        m_rows.setFillColor(rowColour);
        m_currentRow.setString(current);
        m_currentRow.setFillColor(currentText);
        m_madeFirst = m_first;
        m_madeEnd = end;
        m_madeCurrent = m_current;
        m_madeVersion = m_version;
    }
    const float top = m_top + headerHeight;
    // The caret's scene may be hidden, in which case shownIndex lands on another row; the check
    // against m_shown then draws no mark.
    const std::size_t currentAt = m_current >= 0 ? shownIndex(static_cast<std::size_t>(m_current)) : m_shown.size();
    if (currentAt >= m_first && currentAt < end && m_shown[currentAt] == static_cast<std::size_t>(m_current)) {
        const float y = top + rowHeight * static_cast<float>(currentAt - m_first);
        sf::RectangleShape mark({width, rowHeight});
        mark.setFillColor(currentFill);
        mark.setPosition(left, y);
        target.draw(mark);
        m_currentRow.setPosition(left + 4, y + 2);
        target.draw(m_currentRow);
    }
    for (sf::Text* text : {&m_rows, &m_sections, &m_synopses}) {
        text->setPosition(left + 4, top + 2);
        target.draw(*text);
    }
    if (m_drag.dragging) { // the line between the rows where the scene will land
        // The drop line goes at the boundary before dropAt's shown place, or after the last row; a
        // place above the view is pinned to the top edge.
        const std::size_t at = m_drag.dropAt < m_scenes.size() ? shownIndex(m_drag.dropAt) : m_shown.size();
        sf::RectangleShape line({width, 3});
        line.setFillColor(dropColour);
        line.setPosition(left, top + rowHeight * static_cast<float>(std::max(at, m_first) - m_first) - 1);
        target.draw(line);
    }
}
