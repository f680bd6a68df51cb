// The sheet: the document's paragraphs laid out and drawn, and the keys, typing and the
// mouse turned into commands on the document.
//
//   layout     line counts, tops and shown lines that follow the document's edits
//   commands   the sheet's commands: moving the caret, editing, the clipboard
//   events     the mouse, typing and the keys
//   view       scrolling and following the caret
//   drawing    what is in view: bands, text, marks, caret, page ends
#include "editor/Page.hpp"

#include "files/Pagination.hpp"
#include "ui/Font.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>
#include <SFML/Graphics/VertexArray.hpp>

#include <algorithm>
#include <cmath>

namespace {
const sf::Color sheetColour(255, 255, 255, 255);
const sf::Color caretColour(0, 0, 0, 255);
const sf::Color ghostColour(150, 150, 150, 255);
const sf::Color continuedColour(150, 150, 150, 255); // " (CONT'D)", shown where it prints
const sf::Color bandColour(255, 200, 255, 255);
const sf::Color matchColour(255, 220, 0, 110); // translucent: the letters show through
const sf::Color pageEndColour(170, 170, 170, 255);
const sf::Color waveColour(220, 30, 30, 255);
constexpr float waveStep = 3, waveHeight = 2; // pixels: half a wave across, and its height
constexpr float pageEndDash = 6, pageEndGap = 5; // pixels
constexpr unsigned pageNumberSize = 14;
constexpr std::size_t keptAround = 64;  // paragraphs beyond the view whose shown lines stay
constexpr std::size_t mostLaidOut = 512; // shown lines held before the far ones are dropped
} // namespace

Page::Page(const sf::RenderTarget& window, const Faces& faces, Document& document, const Modifiers& modifiers)
    : Group(window, faces), m_document(document), m_modifiers(modifiers), m_scrollBar(window, faces)
{
    background.setFillColor(sheetColour);
    background.setSize({sheetWidth, 980});
    background.setPosition(sheetLeft, 0);
    document.subscribe(*this);
    document.subscribe(m_completion);
    m_completion.replaced(document);
    layOutAgain();
}

// ---- layout ----

void Page::edited(const Document&, const Change& change)
{
    const ScriptEdit& edit = change.edit;
    if (edit.changesParagraphs())
        relayout(edit.at, change.undo ? edit.after.size() : edit.before.size(),
                 change.undo ? edit.before.size() : edit.after.size());
}

// A script opened or started anew: laid out afresh, the sheet taking the keys; the view
// stays where it was.
void Page::replaced(const Document&)
{
    layOutAgain();
    m_focused = true;
}

void Page::setLayout(SheetLayout layout)
{
    m_layout = layout;
    layOutAgain();
}

void Page::layOutAgain()
{
    m_slots.clear();
    m_laidOut = 0;
    m_tops.clear();
    m_bottoms.clear();
    m_reach.clear();
    relayout(0, 0, size());
}

namespace {
bool isDialogue(DivType kind)
{
    return kind == Name || spokenKind(kind);
}
} // namespace

void Page::relayout(std::size_t at, std::size_t removed, std::size_t inserted)
{
    at = std::min(at, m_slots.size());
    removed = std::min(removed, m_slots.size() - at);
    auto forget = [this](Slot& slot) {
        if (slot.shown) {
            slot.shown.reset();
            --m_laidOut;
        }
    };
    if (removed == inserted && m_slots.size() == size()) { // changed in place: restacked only when a place changed
        bool moved = false;
        for (std::size_t i = at; i < at + inserted; ++i) {
            Slot& slot = m_slots[i];
            forget(slot);
            slot.lines = countLines(paragraph(i).text, m_layout.lineChars(paragraph(i).kind, slot.column), m_layout.hangOf(paragraph(i), slot.column));
            moved = moved || m_tops[i] + m_layout.height(paragraph(i).kind, slot.lines) != m_bottoms[i] ||
                    slot.column != Column::Whole || slot.dual != paragraph(i).dual;
        }
        if (moved)
            restack(at);
        return;
    }
    for (std::size_t i = at; i < at + removed; ++i)
        forget(m_slots[i]);
    m_slots.erase(m_slots.begin() + static_cast<std::ptrdiff_t>(at), m_slots.begin() + static_cast<std::ptrdiff_t>(at + removed));
    std::vector<Slot> fresh(inserted);
    m_slots.insert(m_slots.begin() + static_cast<std::ptrdiff_t>(at), std::make_move_iterator(fresh.begin()),
                   std::make_move_iterator(fresh.end()));
    if (m_slots.size() != size()) { // the script gained its one empty paragraph back
        m_slots.resize(size());
        inserted = size() - at;
    }
    for (std::size_t i = at; i < at + inserted; ++i)
        m_slots[i].lines = countLines(paragraph(i).text, m_layout.lineChars(paragraph(i).kind), m_layout.hangOf(paragraph(i)));
    for (std::vector<double>* positions : {&m_tops, &m_bottoms, &m_reach}) {
        const std::size_t from = std::min(at, positions->size());
        positions->erase(positions->begin() + static_cast<std::ptrdiff_t>(from),
                         positions->begin() + static_cast<std::ptrdiff_t>(std::min(at + removed, positions->size())));
        positions->insert(positions->begin() + static_cast<std::ptrdiff_t>(from), inserted, 0.0);
        positions->resize(size());
    }
    restack(at);
}

double Page::place(std::size_t i, Column column, double top)
{
    Slot& slot = m_slots[i];
    if (slot.column != column) { // a half of a pair wraps in its own width
        slot.column = column;
        slot.lines = countLines(paragraph(i).text, m_layout.lineChars(paragraph(i).kind, column), m_layout.hangOf(paragraph(i), column));
        if (slot.shown) {
            slot.shown.reset();
            --m_laidOut;
        }
    }
    slot.dual = paragraph(i).dual;
    if (paragraph(i).continues && i > 0 && m_slots[i - 1].column == column) // a line of the one above
        top -= m_layout.of(paragraph(i - 1).kind, column).marginBottom;
    m_tops[i] = top;
    m_bottoms[i] = top + m_layout.height(paragraph(i).kind, slot.lines);
    m_reach[i] = std::max(i > 0 ? m_reach[i - 1] : static_cast<double>(firstTop), m_bottoms[i]);
    return m_bottoms[i];
}

// A speech block (a cue, or a part without one, and the parentheticals and speeches
// after it) pairs with the block after it when that one's cue is dual: the first stands
// on the left, the second on the right, both from the same top; what follows goes on
// below the longer.
void Page::restack(std::size_t from)
{
    const std::size_t n = size();
    from = std::min(from, n - 1);
    while (from > 0 && isDialogue(paragraph(from - 1).kind))
        --from;
    double y = from == 0 ? firstTop : m_reach[from - 1];
    const std::vector<Paragraph>& all = m_document.script().paragraphs;
    for (std::size_t i = from; i < n;) {
        if (!isDialogue(paragraph(i).kind)) {
            y = place(i++, Column::Whole, y);
            continue;
        }
        const std::size_t end = speechBlockEnd(all, i);
        if (pairsWithNext(all, end)) {
            const std::size_t second = speechBlockEnd(all, end);
            double left = y, right = y;
            for (; i < end; ++i)
                left = place(i, Column::Left, left);
            for (; i < second; ++i)
                right = place(i, Column::Right, right);
            y = std::max(left, right);
        } else {
            for (; i < end; ++i)
                y = place(i, Column::Whole, y);
        }
    }
}

const ShownParagraph& Page::shown(std::size_t i) const
{
    const Slot& slot = m_slots[i];
    if (!slot.shown) {
        slot.shown = std::make_unique<ShownParagraph>(paragraph(i), slot.column, m_layout, faces, &m_document.script().production.sets);
        ++m_laidOut;
    }
    return *slot.shown;
}

void Page::dropFarLayouts(std::size_t first, std::size_t last) const
{
    if (m_laidOut <= mostLaidOut)
        return;
    const std::size_t from = first > keptAround ? first - keptAround : 0, to = last + keptAround;
    for (std::size_t i = 0; i < m_slots.size(); ++i)
        if (m_slots[i].shown && (i < from || i >= to) && i != caret().paragraph && i != anchor().paragraph) {
            m_slots[i].shown.reset();
            --m_laidOut;
        }
}

// ---- commands ----

void Page::run(Command command, bool shift)
{
    if (command <= Command::PageDown || command == Command::ScriptStart || command == Command::ScriptEnd)
        runMoving(command, shift);
    else
        runEditing(command);
}

void Page::runEditing(Command command)
{
    switch (command) {
    case Command::NewParagraph: m_document.newParagraph(m_chain); break;
    case Command::ControlEnter: // Final Draft's page break
        if (m_chain == KeyChain::FinalDraft)
            m_document.insertParagraph(PageBreak);
        else
            m_document.newParagraph(m_chain);
        break;
    case Command::DeleteBackward: m_document.deleteBackward(); break;
    case Command::DeleteForward: m_document.deleteForward(); break;
    case Command::NextKind: setKind(kindOnTab(currentParagraph().kind, currentParagraph().text.isEmpty())); break;
    case Command::PreviousKind: setKind(kindOnShiftTab(currentParagraph().kind)); break;
    case Command::Bold: m_document.toggleStyle(Bold); break;
    case Command::Italic: m_document.toggleStyle(Italic); break;
    case Command::Underline: m_document.toggleStyle(Underline); break;
    case Command::NoteStyle: m_document.toggleStyle(Noted); break;
    case Command::Dual: m_document.toggleDual(); break;
    case Command::Copy: // with nothing selected the clipboard keeps what the writer put there
        if (hasSelection())
            m_clipboard.put(selectedPieces());
        break;
    case Command::Cut:
        if (hasSelection()) {
            m_clipboard.put(selectedPieces());
            m_document.replaceSelection({}, Action::Cut);
        }
        break;
    case Command::Paste: paste(); break;
    case Command::SelectAll: m_document.selectAll(); break;
    case Command::KindScene:
    case Command::KindDirectorial:
    case Command::KindName:
    case Command::KindParenthetical: // puts a text in parentheses
    case Command::KindSpeech:
    case Command::KindTransition:
        setKind(static_cast<DivType>(Scene + (static_cast<int>(command) - static_cast<int>(Command::KindScene))),
                command == Command::KindParenthetical);
        break;
    case Command::KindNote: setKind(Note); break;
    case Command::KindSection: setKind(Section); break;
    case Command::KindSynopsis: setKind(Synopsis); break;
    case Command::PageBreak: m_document.insertParagraph(PageBreak); break;
    case Command::Undo:
    case Command::Redo:
        if (const Step* step = command == Command::Undo ? m_document.undo() : m_document.redo(); step && step->changesParagraphs())
            m_focused = true;
        break;
    default: break;
    }
}

void Page::paste()
{
    std::string refusal;
    const std::vector<Paragraph> pieces = m_clipboard.take(&refusal);
    if (!pieces.empty())
        m_document.replaceSelection(pieces, Action::Paste);
    if (!refusal.empty() && onNotice)
        onNotice(refusal);
}

// Page Up and Page Down turn the view by its height less two lines, the caret with it.
void Page::runMoving(Command command, bool shift)
{
    if (command == Command::PageUp || command == Command::PageDown) {
        const double step = viewHeight() - 2 * Sheet::lineHeight;
        const double by = command == Command::PageDown ? step : -step;
        const Point at = caretPoint();
        scrollTo(m_viewTop + by);
        placeCaret(caretNear(static_cast<float>(at.x), at.y + by + Sheet::lineHeight / 2), shift);
    } else if (command == Command::ScriptStart) {
        placeCaret({0, 0}, shift);
        scrollTo(0);
    } else if (command == Command::ScriptEnd) {
        const auto last = static_cast<std::uint32_t>(size() - 1);
        placeCaret({last, static_cast<std::uint32_t>(paragraph(last).text.getSize())}, shift);
    } else {
        placeCaret(moved(command), shift);
    }
}

void Page::placeCaret(Caret at, bool extend)
{
    m_document.placeCaret(at, extend);
    m_focused = true;
}

void Page::setKind(DivType kind, bool around)
{
    m_focused = true;
    m_document.setKind(kind, around);
}

void Page::unfocus()
{
    m_focused = false;
    if (hasSelection())
        m_document.placeCaret(caret());
}

Page::Point Page::caretPoint() const
{
    const sf::Vector2f at = shown(current()).caretPoint(caret().index);
    return {at.x, paragraphTop(current()) + at.y};
}

// Up and Down go to the line above or below, into the paragraph before or after at its
// last or first line, keeping the caret's column (cells from its line's start) while they
// repeat; Home and End go to the ends of the caret's line.
Caret Page::moved(Command command) const
{
    const std::uint32_t length = static_cast<std::uint32_t>(currentParagraph().text.getSize());
    const std::uint32_t last = static_cast<std::uint32_t>(size() - 1);
    Caret at = caret();
    auto previousEnd = [&] {
        if (at.paragraph > 0)
            at = {at.paragraph - 1, static_cast<std::uint32_t>(paragraph(at.paragraph - 1).text.getSize())};
    };
    auto nextStart = [&] {
        if (at.paragraph < last)
            at = {at.paragraph + 1, 0};
    };
    // The line `row` of paragraph p (the last for -1) at the goal column.
    auto toLine = [&](std::uint32_t p, std::ptrdiff_t row, std::uint32_t goal) {
        const Wrap& wrap = shown(p).wrap;
        const std::size_t line = row < 0 ? wrap.lines() - 1 : static_cast<std::size_t>(row);
        const std::uint32_t start = wrap.lineStart(line), cells = wrap.shownCells(line);
        at = {p, start + std::min(goal, cells)};
    };
    switch (command) {
    case Command::Left:
        if (at.index == 0)
            previousEnd();
        else
            --at.index;
        break;
    case Command::Right:
        if (at.index == length)
            nextStart();
        else
            ++at.index;
        break;
    case Command::Up:
    case Command::Down: {
        const Wrap& wrap = shown(at.paragraph).wrap;
        const std::size_t row = wrap.rowOf(at.index);
        const std::uint32_t goal = m_goal && m_goal->first == at ? m_goal->second : at.index - wrap.lineStart(row);
        if (command == Command::Up && row > 0)
            toLine(at.paragraph, static_cast<std::ptrdiff_t>(row - 1), goal);
        else if (command == Command::Up && at.paragraph > 0)
            toLine(at.paragraph - 1, -1, goal);
        else if (command == Command::Down && row + 1 < wrap.lines())
            toLine(at.paragraph, static_cast<std::ptrdiff_t>(row + 1), goal);
        else if (command == Command::Down && at.paragraph < last)
            toLine(at.paragraph + 1, 0, goal);
        m_goal = std::pair(at, goal);
        break;
    }
    case Command::LineStart:
    case Command::LineEnd: {
        const Wrap& wrap = shown(at.paragraph).wrap;
        const std::size_t row = wrap.rowOf(at.index);
        at.index = wrap.lineStart(row) + (command == Command::LineEnd ? wrap.shownCells(row) : 0);
        break;
    }
    default:
        break;
    }
    return at;
}

std::uint32_t Page::paragraphNear(float x, double y) const
{
    // The first paragraph reaching below y, or the last.
    const auto below = std::upper_bound(m_reach.begin(), m_reach.end(), y);
    const std::size_t i = std::min(static_cast<std::size_t>(below - m_reach.begin()), size() - 1);
    if (columnOf(i) == Column::Whole)
        return static_cast<std::uint32_t>(i);
    // In a pair: on the point's side, the paragraph at y or the nearest of that side.
    std::size_t first = i, end = i;
    while (first > 0 && columnOf(first - 1) != Column::Whole)
        --first;
    while (end < size() && columnOf(end) != Column::Whole)
        ++end;
    const Column side = x < Sheet::left + Sheet::width / 2 ? Column::Left : Column::Right;
    std::size_t found = size();
    for (std::size_t k = first; k < end; ++k)
        if (columnOf(k) == side && (found == size() || m_tops[k] <= y))
            found = k;
    return static_cast<std::uint32_t>(found == size() ? i : found);
}

Caret Page::caretNear(float x, double y) const
{
    const std::uint32_t near = paragraphNear(x, y);
    const double top = paragraphTop(near);
    return {near, shown(near).indexAt(x, static_cast<float>(std::max(y, top) - top))};
}

Page::Point Page::toScript(int x, int y) const
{
    const sf::Vector2f p = toView(x, y);
    return {p.x, p.y + m_viewTop};
}

std::optional<Caret> Page::textAt(int windowX, int windowY) const
{
    const sf::Vector2f p = toView(windowX, windowY);
    const double at = p.y + m_viewTop;
    const std::uint32_t near = paragraphNear(p.x, at);
    if (!background.getGlobalBounds().contains(p) || at < paragraphTop(near) || at >= paragraphBottom(near))
        return std::nullopt;
    return Caret{near, shown(near).indexAt(p.x, static_cast<float>(at - paragraphTop(near)))};
}

sf::Vector2f Page::pointInView(Caret at) const
{
    const sf::Vector2f point = shown(at.paragraph).caretPoint(at.index);
    return {point.x, static_cast<float>(paragraphTop(at.paragraph) - m_viewTop) + point.y};
}

// ---- events ----

// A press of the left button in a paragraph puts the caret there; one on the sheet that
// misses every paragraph goes to the nearest end of the script. With Shift held the
// selection stretches to the press. A press off the sheet takes the keys from it.
void Page::onMousePressed(const sf::Event::MouseButtonEvent& press)
{
    if (press.button != sf::Mouse::Left)
        return;
    const sf::Vector2f p = toView(press.x, press.y);
    const sf::FloatRect sheet = background.getGlobalBounds();
    const int x = static_cast<int>(p.x), y = static_cast<int>(p.y);
    if (x < sheet.left || x >= sheet.left + sheet.width || y < sheet.top || y >= sheet.top + sheet.height) {
        unfocus();
        return;
    }
    const bool extend = m_modifiers.shift() && m_focused;
    const double at = y + m_viewTop;
    const std::uint32_t near = paragraphNear(p.x, at);
    Caret to{near, static_cast<std::uint32_t>(paragraph(near).text.getSize())};
    if (at >= paragraphTop(near) && at < paragraphBottom(near))
        to = {near, shown(near).indexAt(static_cast<float>(x), static_cast<float>(at - paragraphTop(near)))};
    else if (at < paragraphTop(0))
        to = {0, 0};
    placeCaret(to, extend);
    m_dragging = true;
}

// A drag carries the caret to the place under the pointer, in whichever paragraph.
void Page::onMouseMoved(const sf::Event::MouseMoveEvent& move)
{
    if (!m_dragging)
        return;
    const Point p = toScript(move.x, move.y);
    placeCaret(caretNear(static_cast<float>(p.x), p.y), true);
}

bool Page::onScrollBar(const sf::Event& event)
{
    m_scrollBar.handleEvent(event);
    if (m_scrollBar.wantedTop)
        scrollTo(*m_scrollBar.wantedTop);
    return event.type == sf::Event::MouseButtonPressed && m_scrollBar.dragging;
}

void Page::handleEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Resized)
        m_scrollBar.handleEvent(event);
    if (ignores(event))
        return;
    switch (event.type) {
    case sf::Event::Resized:
        recentre(event.size.width, event.size.height);
        background.setSize({sheetWidth, static_cast<float>(event.size.height)});
        m_viewTop = 0;
        break;
    case sf::Event::MouseWheelScrolled:
        scrollTo(m_viewTop + std::floor(-wheelStep * event.mouseWheelScroll.delta));
        break;
    case sf::Event::MouseButtonPressed:
        onMousePressed(event.mouseButton);
        break;
    case sf::Event::MouseMoved:
        onMouseMoved(event.mouseMove);
        break;
    case sf::Event::MouseButtonReleased: // the drag ends where the last move left it
        if (event.mouseButton.button == sf::Mouse::Left)
            m_dragging = false;
        break;
    case sf::Event::KeyPressed:
        onKeyPressed(event.key);
        break;
    case sf::Event::TextEntered:
        onTextEntered(event.text.unicode);
        break;
    default:
        break;
    }
}

void Page::onTextEntered(sf::Uint32 code)
{
    if (m_focused && !m_dragging)
        m_document.type(code);
}

// Keys act only while the sheet has them and no drag is under way: the offer's first,
// then the sheet's commands of the keymap. The App reports the left Control key in
// `key.control`.
void Page::onKeyPressed(const sf::Event::KeyEvent& key)
{
    if (!m_focused || m_dragging)
        return;
    if (!key.control && offerTakes(key.code))
        return;
    const Binding* binding = bindingFor(key.code, key.control, key.shift);
    if (binding && binding->scope == Scope::Sheet)
        run(binding->command, key.shift);
}

bool Page::offerTakes(sf::Keyboard::Key key)
{
    const CompletionOffer::KeyUse use = m_completion.onKey(key);
    if (use == CompletionOffer::KeyUse::Take || use == CompletionOffer::KeyUse::TakeOn) {
        const sf::String taken = m_completion.take();
        if (!taken.isEmpty())
            m_document.replaceSelection({{None, taken}}, Action::Complete, taken[taken.getSize() - 1]);
    }
    return use == CompletionOffer::KeyUse::Take || use == CompletionOffer::KeyUse::Done;
}


// ---- view ----


void Page::scrollTo(double top)
{
    m_viewTop = std::max<double>(-m_topRoom, std::floor(top));
}

void Page::setTopRoom(float room)
{
    m_topRoom = room;
    scrollTo(m_viewTop); // back within the script when the room goes
}

void Page::showCaret(float insetTop)
{
    const double lineTop = std::floor(caretPoint().y);
    const double top = scrollToShow(m_viewTop, viewHeight(), lineTop, lineTop + Sheet::lineHeight, insetTop,
                                    2 * Sheet::lineHeight, -m_topRoom);
    if (top != m_viewTop)
        scrollTo(top);
}

double scrollToShow(double viewTop, double viewHeight, double lineTop, double lineBottom, double insetTop, double margin,
                    double highest)
{
    double top = viewTop;
    if (lineBottom + margin > viewTop + viewHeight)
        top = lineBottom + margin - viewHeight;
    if (lineTop - margin < top + insetTop) // a window too short for both shows the line's top
        top = lineTop - margin - insetTop;
    return std::max(highest, top);
}

// ---- drawing ----


// Draws only the paragraphs that reach into the view; they are stacked in order.
void Page::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!visible)
        return;
    target.setView(view);
    target.draw(background);
    const double bottom = m_viewTop + viewHeight();
    // The first paragraph reaching the view's top, then on until one of the whole width
    // begins below it: a half of a pair may stand in view beside one that does not.
    const std::size_t first = static_cast<std::size_t>(std::lower_bound(m_reach.begin(), m_reach.end(), m_viewTop) - m_reach.begin());
    std::size_t last = first;
    for (; last < size() && (m_tops[last] <= bottom || columnOf(last) != Column::Whole); ++last)
        if (m_tops[last] <= bottom && m_bottoms[last] >= m_viewTop)
            drawParagraph(target, last, static_cast<float>(m_tops[last] - m_viewTop));
    drawMatches(target, first, last);
    drawPageEnds(target, first, last);
    dropFarLayouts(first, last);
    m_scrollBar.show(static_cast<float>(m_viewTop), static_cast<float>(viewHeight()), static_cast<float>(scriptHeight() + firstTop));
    target.draw(m_scrollBar);
}

void Page::drawMatches(sf::RenderTarget& target, std::size_t first, std::size_t last) const
{
    if (!m_marks.matches)
        return;
    const std::vector<Match>& matches = m_marks.matches();
    sf::RectangleShape mark;
    mark.setFillColor(matchColour);
    auto match = std::lower_bound(matches.begin(), matches.end(), first,
                                  [](const Match& m, std::size_t paragraph) { return m.text < paragraph; });
    for (; match != matches.end() && match->text < last; ++match)
        for (const sf::FloatRect& band : shown(match->text).bands(match->begin, match->end)) {
            mark.setPosition(band.left, band.top + static_cast<float>(m_tops[match->text] - m_viewTop));
            mark.setSize({band.width, band.height});
            target.draw(mark);
        }
}

void Page::drawParagraph(sf::RenderTarget& target, std::size_t i, float y) const
{
    const ShownParagraph& lines = shown(i);
    sf::RenderStates at;
    at.transform.translate(0, y);
    const auto [from, to] = selection();
    if (hasSelection() && i >= from.paragraph && i <= to.paragraph) {
        sf::RectangleShape band;
        band.setFillColor(bandColour);
        const std::size_t a = i == from.paragraph ? from.index : 0, b = i == to.paragraph ? to.index : lines.length;
        for (const sf::FloatRect& rect : lines.bands(a, b)) {
            band.setPosition(rect.left, rect.top);
            band.setSize({rect.width, rect.height});
            target.draw(band, at);
        }
    }
    target.draw(lines, at);
    if (m_marks.misspelled)
        drawWaves(target, lines, m_marks.misspelled(i), at);
    if (lines.kind == Name && faces.face(m_layout.of(Name).bold, false) && printsContinued(m_document.script().paragraphs, i)) {
        sf::Text continued(" (CONT'D)", *faces.face(m_layout.of(Name).bold, false), Sheet::characterSize);
        continued.setFillColor(continuedColour);
        continued.setPosition(lines.caretPoint(lines.length));
        target.draw(continued, at);
    }
    if (i != current() || !m_focused)
        return;
    const sf::Vector2f caret = lines.caretPoint(m_document.caret().index);
    const sf::String offered = m_completion.shown();
    if (!offered.isEmpty() && faces.face(m_layout.of(lines.kind).bold, false)) {
        sf::Text ghost(offered, *faces.face(m_layout.of(lines.kind).bold, false), Sheet::characterSize);
        ghost.setFillColor(ghostColour);
        ghost.setPosition(caret);
        target.draw(ghost, at);
    }
    sf::RectangleShape bar({1, 20});
    bar.setFillColor(caretColour);
    bar.setPosition(caret);
    target.draw(bar, at);
}

// A red wave under each word, a line of it for each line the word shows on.
void Page::drawWaves(sf::RenderTarget& target, const ShownParagraph& lines, const std::vector<WordSpan>& words,
                     const sf::RenderStates& at) const
{
    if (words.empty())
        return;
    sf::VertexArray wave(sf::Lines);
    for (const WordSpan& word : words)
        for (const sf::FloatRect& band : lines.bands(word.begin, word.end)) {
            const float y = band.top + band.height - 1;
            for (float x = band.left; x + waveStep <= band.left + band.width; x += waveStep) {
                const bool up = static_cast<int>((x - band.left) / waveStep) % 2 == 0;
                wave.append(sf::Vertex({x, up ? y : y - waveHeight}, waveColour));
                wave.append(sf::Vertex({x + waveStep, up ? y - waveHeight : y}, waveColour));
            }
        }
    target.draw(wave, at);
}

std::vector<Page::PageEnd> Page::pageEnds(std::size_t first, std::size_t last) const
{
    std::vector<PageEnd> ends;
    if (!m_marks.pageStarts)
        return ends;
    const PageStarts& printedStarts = m_marks.pageStarts();
    const auto start = std::lower_bound(printedStarts.begin(), printedStarts.end(), std::pair<std::uint32_t, std::uint32_t>(first, 0));
    for (auto it = start; it != printedStarts.end() && it->first < last && it->first < size(); ++it) {
        const auto [at, index] = *it;
        double y = paragraphTop(at) + std::floor(shown(at).lineTop(index) + 1);
        if (index == 0) {
            const double gapTop = at > 0 ? paragraphBottom(at - 1) - m_layout.of(paragraph(at - 1).kind).marginBottom : paragraphTop(at);
            y = std::floor((gapTop + paragraphTop(at) + m_layout.of(paragraph(at).kind).marginTop) / 2);
        }
        ends.push_back({y, static_cast<std::uint32_t>(it - printedStarts.begin() + 2)});
    }
    return ends;
}

void Page::drawPageEnds(sf::RenderTarget& target, std::size_t first, std::size_t last) const
{
    const std::vector<PageEnd> ends = pageEnds(first, last);
    if (!faces.regular() || ends.empty())
        return;
    sf::VertexArray dashes(sf::Quads); // every dash of every line in one draw
    sf::Text number("", *faces.regular(), pageNumberSize);
    number.setFillColor(pageEndColour);
    const float left = sheetLeft + 10, right = sheetLeft + sheetWidth - 10;
    for (const PageEnd& end : ends) {
        const float y = static_cast<float>(end.y - m_viewTop);
        for (float x = left; x + pageEndDash <= right; x += pageEndDash + pageEndGap)
            for (const sf::Vector2f corner : {sf::Vector2f(x, y), sf::Vector2f(x + pageEndDash, y),
                                              sf::Vector2f(x + pageEndDash, y + 1), sf::Vector2f(x, y + 1)})
                dashes.append(sf::Vertex(corner, pageEndColour));
        number.setString((m_marks.pageLabel ? m_marks.pageLabel(end.page - 1) : std::to_string(end.page)) + ".");
        number.setPosition(std::floor(right - 4 - number.getLocalBounds().width), y - pageNumberSize - 3);
        target.draw(number);
    }
    target.draw(dashes);
}
