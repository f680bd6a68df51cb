#pragma once
// How each paragraph kind is laid out on the sheet: the editor's own roomier layout, or
// the printed page's lines, derived from the print's layout so that the two agree.

#include "document/Script.hpp"
#include "files/Pagination.hpp"

#include <cstdint>

// How a paragraph's lines stand between its margins.
enum class Align { Left, Right, Centre };

// Where a paragraph stands across the sheet: its whole width, or the left or the right
// half of a pair of speeches spoken at once.
enum class Column : std::uint8_t { Whole, Left, Right };

// Layout of one kind; margins are pixels from the paragraph's rectangle, which spans the
// sheet's width and stacks below the paragraph above.
struct KindLayout {
    float marginLeft;
    float marginTop;
    float marginRight;
    float marginBottom;
    bool bold;   // in the bold face
    Align align;
    bool hangs;  // a "(" opening the text stands a cell more on the first line, as the print hangs it
};

namespace Sheet {
constexpr float left = 465;        // the sheet's left edge, pixels of the page's view
constexpr float width = 990;
constexpr unsigned characterSize = 20;
constexpr float cellWidth = 12;  // pixels, 0.6 of the character size; a tenth of an inch of the paper
constexpr float lineHeight = 23; // pixels
} // namespace Sheet

// The sheet's layout of the kinds. As printed, each kind is as wide in characters as it
// prints (a cell more for the caret after a full line) and stands where it prints, and
// blank lines are whole lines as the paper has them (two before a heading), so that the
// printed page ends fall between lines. Otherwise the editor's own roomier layout. The
// halves of a pair stand as they print in both.
struct PrintedLayouts {
    KindLayout whole[kindCount];
    KindLayout left[3], right[3]; // a pair's halves: the cue, the parenthetical, the speech
};

class SheetLayout {
public:
    // As printed, from the printed layout the script asks for.
    explicit SheetLayout(bool asPrinted = false, const PrintLayout::Layout& print = PrintLayout::finalDraft);
    bool asPrinted() const { return m_asPrinted; }

    // The layout of a kind; values beyond the kinds have None's. In a pair a cue is
    // centred over its half, the speech and the parenthetical within it, as they print.
    const KindLayout& of(std::int32_t kind, Column column = Column::Whole) const;
    // The line capacity in cells between the kind's margins.
    std::uint32_t lineChars(std::int32_t kind, Column column = Column::Whole) const;
    // The cells the first line of the paragraph holds beyond the others.
    std::uint32_t hangOf(const Paragraph& paragraph, Column column = Column::Whole) const;
    // The height of a paragraph of the kind with that many lines, margins included.
    float height(std::int32_t kind, std::size_t lines) const;

private:
    bool m_asPrinted;
    PrintedLayouts m_printed;
};
