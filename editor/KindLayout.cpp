#include "editor/KindLayout.hpp"

#include "files/Pagination.hpp"

namespace {
// The editor's own layout; a cell is a tenth of an inch of the printed page: action from
// 1.5 in, a transition ending at 7.1 in.
const KindLayout layouts[] = {
    {0, 0, 0, 0, false, Align::Left, false},        // None
    {180, 0, 120, 24, true, Align::Left, false},    // Scene
    {180, 0, 120, 24, false, Align::Left, false},   // Directorial
    {444, 0, 300, 0, false, Align::Left, false},    // Name
    {372, 0, 300, 0, false, Align::Left, false},    // Parenthetical
    {300, 0, 300, 24, false, Align::Left, false},   // Speech
    {660, 0, 126, 24, false, Align::Right, false},  // Transition
    {180, 0, 120, 24, false, Align::Centre, false}, // Centered
    {180, 0, 120, 24, false, Align::Left, false},   // PageBreak
    {180, 0, 120, 24, false, Align::Left, false},   // Note
    {180, 0, 120, 24, true, Align::Left, false},    // Section
    {180, 0, 120, 24, false, Align::Left, false},   // Synopsis
    {180, 0, 120, 24, false, Align::Left, false},   // Boneyard
    {180, 0, 120, 24, false, Align::Centre, false}, // NewAct
    {180, 0, 120, 24, false, Align::Centre, false}, // EndOfAct
    {180, 0, 120, 24, false, Align::Centre, false}, // ColdOpening
    {180, 0, 120, 24, false, Align::Left, false},   // Shot
    {180, 0, 120, 24, false, Align::Left, false},   // General
    {300, 0, 300, 24, false, Align::Left, false},   // Lyric
    {180, 0, 120, 24, false, Align::Left, false},   // CastList
    {180, 0, 120, 24, false, Align::Centre, false}, // ShowTitle
};
static_assert(sizeof(layouts) / sizeof(layouts[0]) == kindCount, "a layout for every kind");

// A column of the print on the sheet, whose left edge is the paper's: its characters from
// `indent`, a cell more for the caret after a full line; a hanging "(" a cell further left.
KindLayout printed(const PrintLayout::Column& column, float top, float bottom, bool bold, Align align, bool hangs = false)
{
    constexpr float pixelsPerInch = PrintLayout::charsPerInch * Sheet::cellWidth;
    const float left = column.indent * pixelsPerInch - (hangs ? Sheet::cellWidth : 0);
    const float right = Sheet::width - column.indent * pixelsPerInch - (column.width + 1) * Sheet::cellWidth;
    return {left, top, right, bottom, bold, align, hangs};
}

// The print's layout on the sheet: a blank line (a line's height) after a heading, action,
// speech and a transition, and those more before a heading that the print sets there.
PrintedLayouts fromPrint(const PrintLayout::Layout& print)
{
    constexpr float line = Sheet::lineHeight;
    const float beforeHeading = (print.linesBeforeHeading - 1) * line;
    const bool hangs = print.hangingParenthesis;
    return {{printed(print.action, 0, line, false, Align::Left),                       // None, as action
             printed(print.action, beforeHeading, line, true, Align::Left),             // Scene
             printed(print.action, 0, line, false, Align::Left),                        // Directorial
             printed(print.name, 0, 0, false, Align::Left),                             // Name
             printed(print.parenthetical, 0, 0, false, Align::Left, hangs),             // Parenthetical
             printed(print.dialogue, 0, line, false, Align::Left),                      // Speech
             printed(print.transition, 0, line, false, Align::Right),                   // Transition
             printed(print.action, 0, line, false, Align::Centre),                      // Centered
             printed(print.action, 0, line, false, Align::Left),                        // PageBreak
             printed(print.action, 0, line, false, Align::Left),                        // Note
             printed(print.action, 0, line, true, Align::Left),                         // Section
             printed(print.action, 0, line, false, Align::Left),                        // Synopsis
             printed(print.action, 0, line, false, Align::Left),                        // Boneyard
             printed(print.action, 0, line, false, Align::Centre),                      // NewAct
             printed(print.action, 0, line, false, Align::Centre),                      // EndOfAct
             printed(print.action, 0, line, false, Align::Centre),                      // ColdOpening
             printed(print.action, 0, line, false, Align::Left),                        // Shot
             printed(print.action, 0, line, false, Align::Left),                        // General
             printed(print.dialogue, 0, line, false, Align::Left),                      // Lyric
             printed(print.action, 0, line, false, Align::Left),                        // CastList
             printed(print.action, 0, line, false, Align::Centre)},                     // ShowTitle
            {printed(print.leftName, 0, 0, false, Align::Centre), printed(print.leftParenthetical, 0, 0, false, Align::Left, hangs),
             printed(print.leftDialogue, 0, line, false, Align::Left)},
            {printed(print.rightName, 0, 0, false, Align::Centre), printed(print.rightParenthetical, 0, 0, false, Align::Left, hangs),
             printed(print.rightDialogue, 0, line, false, Align::Left)}};
}

} // namespace

SheetLayout::SheetLayout(bool asPrinted, const PrintLayout::Layout& print) : m_asPrinted(asPrinted), m_printed(fromPrint(print))
{
}

const KindLayout& SheetLayout::of(std::int32_t kind, Column column) const
{
    const PrintedLayouts& print = m_printed;
    const std::int32_t half = kind == Lyric ? Speech : kind; // a sung line stands as a speech
    if (column != Column::Whole && half >= Name && half <= Speech)
        return (column == Column::Left ? print.left : print.right)[half - Name];
    const KindLayout* table = m_asPrinted ? print.whole : layouts;
    return kind >= Scene && static_cast<std::size_t>(kind) < kindCount ? table[kind] : table[None];
}

std::uint32_t SheetLayout::lineChars(std::int32_t kind, Column column) const
{
    const KindLayout& layout = of(kind, column);
    const float cells = (Sheet::width - layout.marginLeft - layout.marginRight) / Sheet::cellWidth - (layout.hangs ? 1 : 0);
    return cells < 1 ? 1 : static_cast<std::uint32_t>(cells);
}

std::uint32_t SheetLayout::hangOf(const Paragraph& paragraph, Column column) const
{
    return of(paragraph.kind, column).hangs && !paragraph.text.isEmpty() && paragraph.text[0] == '(' ? 1 : 0;
}

float SheetLayout::height(std::int32_t kind, std::size_t lines) const
{
    const KindLayout& layout = of(kind);
    return static_cast<float>(lines) * Sheet::lineHeight + layout.marginTop + layout.marginBottom;
}
