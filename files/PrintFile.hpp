#pragma once
// The file the converter renders a PDF from: the printed sheets as HTML boxes of a fixed
// size, one per sheet, every line at its place on the sheet.
//
// Debian's wkhtmltopdf (0.12.6 on unpatched Qt) draws a CSS pixel as 34/59 of a point
// and sets type at whole pixels only: 21 pixels, 12.1 points, is the size nearest to 12;
// a letter spacing of -0.1 pixel brings its advance to ten characters to the inch. The
// converter is given a top margin of half an inch, where the page numbers stand, so the
// text block begins one inch from the paper's top and ends nine inches lower.

#include "files/PrintSheet.hpp"

#include <string>

namespace PrintFile {
constexpr float pointsPerPixel = 34.0f / 59.0f; // measured on the converter
constexpr float pixelsPerInch = 72 / pointsPerPixel;
constexpr int fontPixels = 21;
constexpr float letterSpacing = -0.1f; // pixels
constexpr float topMargin = 0.5f;      // inches, the converter's, above the page number
constexpr float bottomMargin = 0.5f;   // inches, the converter's; the text ends well above it
constexpr float numberToText = 0.5f;   // inches from the page number's line to the first line
} // namespace PrintFile

std::string printHtml(const Script& script, const Pagination& pagination, const Paper& paper,
                      const PrintLayout::Layout& layout = PrintLayout::finalDraft,
                      PrintOptions options = {});
