#pragma once
// Our printed sheets beside a reference PDF's lines (Final Draft's own print of the same
// script): the reference's words read with poppler's pdftotext, a line the words of a
// sheet at one height, parted where more than two letters' gap lies between them, ours cut
// the same way, and the two lists matched in order.

#include "files/PrintSheet.hpp"

#include <optional>
#include <string>
#include <vector>

struct LineShares {
    std::size_t reference = 0, ours = 0;             // lines
    std::size_t referenceSheets = 0, ourSheets = 0;
    std::size_t inOrder = 0;  // of the reference's lines, those we print in the same order
    std::size_t sameSpot = 0; // and on the same sheet at the same height (within a third of a line)
    std::size_t sameEdge = 0; // and at the same left edge (within half a letter)
    std::vector<std::string> differences; // the reference's lines we print elsewhere, or not in order
};

// Empty shares (no reference lines) when the PDF cannot be read.
LineShares compareWithPdf(const std::vector<PrintSheet>& sheets, const std::string& pdf);

// A Fountain or Final Draft file (by its extension) as a script; none, with what went
// wrong said on the error stream, when it cannot be read.
std::optional<Script> readScriptFile(const std::string& path);
