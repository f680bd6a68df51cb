#pragma once
// The printed sheets with every line in its place on the paper: the one description the
// converter's print file, Quillmere's own PDF and the print dialog all draw, so that they
// print the same lines at the same places.
//
// A sheet of script has its 54 lines from an inch below the paper's top, twelve points
// apart; the page number half an inch down, ending 7.25 in from the left edge, from the
// second page on; a speech's cue again with " (CONT'D)" on the line just above the first
// (taking none of the 54), "(MORE)" on the line below the last. The title page comes first,
// unnumbered, when the script has one.

#include "document/Script.hpp"
#include "files/Pagination.hpp"

#include <cstdint>
#include <string>
#include <vector>

struct Paper {
    const char* name; // the converter's name for it
    float width;      // inches
    float height;     // inches
};
constexpr Paper usLetter{"Letter", 8.5f, 11.0f};
constexpr Paper a4{"A4", 8.27f, 11.69f};

// Where a scene heading's number prints: beside it at the left (starting 0.75 in from the
// paper's left edge), at the right (ending 7.375 in), at both or nowhere. A heading's own
// number ("12A") prints in place of its count.
enum class SceneNumbers { None, Left, Right, Both };

// Whether the writer's notes print: not at all, or at the foot of the page they stand on,
// in a smaller type below the page's lines.
enum class PrintedNotes { None, AtFoot };

struct PrintOptions {
    PrintOptions(SceneNumbers sceneNumbers = SceneNumbers::None, PrintedNotes printedNotes = PrintedNotes::None)
        : numbers(sceneNumbers), notes(printedNotes)
    {
    }
    SceneNumbers numbers;
    PrintedNotes notes;
};

namespace PrintSheetLayout {
constexpr float textTop = 72;     // points from the paper's top to the first line's top
constexpr float lineHeight = 12;  // points
constexpr float typeSize = 12;    // points
constexpr float noteSize = 8;     // points: the notes at a page's foot
constexpr float advance = 7.2f;   // points a letter: ten to the inch
constexpr int numberRow = -3;     // the page number's line, half an inch down
constexpr int cueAgainRow = -1;   // the cue again, on the line above the first
} // namespace PrintSheetLayout

struct PlacedLine {
    sf::String text;
    float x = 0;     // points from the paper's left edge to the line's first letter
    float y = 0;     // points from the paper's top to the line's top
    float size = PrintSheetLayout::typeSize; // points
    bool bold = false;
    std::vector<std::uint8_t> styles; // a style for each letter, empty when all are plain
};

// A scene heading that begins on a sheet: what a bookmark says ("12 INT. HALL - DAY").
struct SheetScene {
    sf::String label;
    float y = 0; // points from the paper's top
};

struct PrintSheet {
    std::vector<PlacedLine> lines;
    std::vector<SheetScene> scenes;
};

std::vector<PrintSheet> printSheets(const Script& script, const Pagination& pagination, const Paper& paper,
                                    const PrintLayout::Layout& layout = PrintLayout::finalDraft, PrintOptions options = {});
