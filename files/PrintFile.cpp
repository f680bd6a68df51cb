/*
 * Writes the printed sheets as a single HTML document for the converter. A style block sizes each
 * sheet's box and defines the two type classes. Then each sheet becomes a div holding absolutely
 * placed line divs. Positions come from printSheets in points and are turned into the converter's
 * pixels by pixels(). Each line's style bits become b, i and u tags, one run at a time.
 */
#include "files/PrintFile.hpp"

#include "files/TextCodec.hpp"

#include <cstdio>
#include <cstdint>
#include <sstream>
#include <vector>

namespace {
using namespace PrintFile;

// At 34/59 of a point a pixel, 14 pixels come to about 8.07 points.
constexpr int notePixels = 14; // the notes' type, 8 points

std::string pixels(float points)
{
    // Two decimals keep a point's fraction of a pixel: 72 points, an inch, writes "124.94px".
    char text[32];
    std::snprintf(text, sizeof text, "%.2fpx", points / pointsPerPixel);
    return text;
}

// A placed line in its box (which begins at the converter's top margin), its styled
// letters in <b>, <i> and <u>.
void line(std::ostream& out, const PlacedLine& placed)
{
    // Anything set smaller than the body type is a note and takes class "n"; all else takes "l".
    const bool note = placed.size < PrintSheetLayout::typeSize;
    out << "<div class=\"" << (note ? "n" : "l") << (placed.bold ? " b" : "") << "\" style=\"left:" << pixels(placed.x)
        << ";top:" << pixels(placed.y - topMargin * 72) << "\">";
    const sf::String& text = placed.text;
    const std::vector<std::uint8_t>& styles = placed.styles;
    for (std::size_t from = 0; from < text.getSize();) {
        std::size_t to = from + 1;
        const std::uint8_t style = from < styles.size() ? styles[from] : std::uint8_t(Plain);
        // A letter past the end of styles counts as plain, so an empty styles vector gives one
        // plain run for the whole line.
        while (to < text.getSize() && (to < styles.size() ? styles[to] : std::uint8_t(Plain)) == style)
            ++to;
        // Escaped so that "<" or "&" in the script print as letters rather than markup.
        const std::string letters = escapeMarkup(toUtf8(text.substring(from, to - from)));
        // Tags open bold, italic, underline and close in reverse order, so each run's tags nest
        // properly.
        out << (style & Bold ? "<b>" : "") << (style & Italic ? "<i>" : "") << (style & Underline ? "<u>" : "") << letters
            << (style & Underline ? "</u>" : "") << (style & Italic ? "</i>" : "") << (style & Bold ? "</b>" : "");
        from = to;
    }
    out << "</div>\n";
}
} // namespace

std::string printHtml(const Script& script, const Pagination& pagination, const Paper& paper,
                      const PrintLayout::Layout& layout, PrintOptions options)
{
    // The page's lines, "(MORE)" below them and, when notes print, the notes' room.
    const float boxHeight = numberToText * 72 + (layout.linesPerPage + 1) * PrintSheetLayout::lineHeight +
                            (options.notes == PrintedNotes::AtFoot ? 18.f : 0.f);
    std::ostringstream out;
    // Each box has a fixed size and hides overflow, so no line spills onto the next sheet; the
    // break goes before every box but the first, so no blank page leads.
    out << "<html>\n<head>\n<meta charset=\"utf-8\">\n<style>\n"
        << "body { margin: 0; padding: 0; }\n"
        << ".p { position: relative; overflow: hidden; width: " << pixels(paper.width * 72) << "; height: " << pixels(boxHeight)
        << "; }\n"
        << ".p + .p { page-break-before: always; }\n"
        << ".l { position: absolute; white-space: pre; font-family: \"Liberation Mono\", \"Courier New\", monospace; "
        << "font-size: " << fontPixels << "px; letter-spacing: " << letterSpacing << "px; line-height: normal; color: #000; }\n"
        << ".b { font-weight: bold; }\n"
        << ".n { position: absolute; white-space: pre; font-family: \"Liberation Mono\", monospace; font-size: " << notePixels
        << "px; color: #000; }\n"
        << "</style>\n</head>\n<body>\n";
    // Sheets come from the same printSheets as the own PDF, title page included when there is one.
    for (const PrintSheet& sheet : printSheets(script, pagination, paper, layout, options)) {
        out << "<div class=\"p\">\n";
        for (const PlacedLine& placed : sheet.lines)
            line(out, placed);
        out << "</div>\n";
    }
    out << "</body>\n</html>\n";
    return out.str();
}
