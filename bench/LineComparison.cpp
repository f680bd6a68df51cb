/*
 * Measures how closely printed sheets match a reference PDF, line by line. Reference word boxes
 * come from pdftotext's XML and the sheets' own words from their placed lines split at spaces.
 * Both word sets are grouped into lines by the same routine. The two line lists are then matched
 * by longest common subsequence of their texts. Each matched pair is scored for sheet, height and
 * left edge, and every mismatch or unmatched reference line is written out as a difference.
 */
#include "LineComparison.hpp"

#include "files/Fdx.hpp"
#include "files/Fountain.hpp"
#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <cstdlib>

namespace {
struct Word {
    std::string text;
    double left, top, right; // points
};

// A row of words on one sheet; sheet is a zero-based index, and left and top come from the row's
// first word.
struct Line {
    std::size_t sheet;
    double left, top; // points
    std::string text; // its words parted by one space
};

// Two matched lines are at the same spot only when they are on the same sheet and their tops
// differ by less than this.
constexpr double sameHeight = 4;    // points: a third of a line
constexpr double edgeTolerance = 3.6; // points: half a letter
// A gap wider than this between one word's right edge and the next word's left edge starts a new
// Line on the same row.
constexpr double lineGap = 15.5;    // points between words that part two lines at one height

// One sheet's words as lines, top to bottom, left to right: words within two points of
// height make one row.
void linesOf(std::vector<Word> words, std::size_t sheet, std::vector<Line>& out)
{
    // After sorting by top, a row is a run in which each word's top is within 2 points of the
    // previous word's top. Because the test chains from word to word, one row can span more than 2
    // points in all.
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) { return a.top < b.top; });
    for (std::size_t from = 0; from < words.size();) {
        std::size_t to = from + 1;
        while (to < words.size() && words[to].top - words[to - 1].top <= 2)
            ++to;
        // Each row is sorted by left edge so that the gap test always compares a word with its
        // left neighbour.
        std::sort(words.begin() + static_cast<std::ptrdiff_t>(from), words.begin() + static_cast<std::ptrdiff_t>(to),
                  [](const Word& a, const Word& b) { return a.left < b.left; });
        for (std::size_t i = from; i < to; ++i) {
            // Take words ending at 100 pt: a next word starting at 110 pt (gap 10) joins the line,
            // but one starting at 120 pt (gap 20) opens a new Line. A row's first word always
            // opens one.
            if (i > from && words[i].left - words[i - 1].right <= lineGap)
                out.back().text += " " + words[i].text;
            else
                out.push_back({sheet, words[i].left, words[i].top, words[i].text});
        }
        from = to;
    }
}

std::string unescaped(std::string text)
{
    // &amp; comes last, so a text such as &amp;lt; becomes &lt; and is not read as <.
    static const std::pair<const char*, const char*> entities[] = {{"&apos;", "'"}, {"&quot;", "\""}, {"&lt;", "<"}, {"&gt;", ">"}, {"&amp;", "&"}};
    for (const auto& [entity, letter] : entities)
        for (std::size_t at; (at = text.find(entity)) != std::string::npos;)
            text.replace(at, std::strlen(entity), letter);
    return text;
}

// The reference's lines, through pdftotext's word boxes.
std::vector<Line> referenceLines(const std::string& pdf, std::size_t& sheets)
{
    const std::string command = "pdftotext -bbox-layout '" + pdf + "' - 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    std::string xml;
    // The output is read in 64 KiB chunks. If popen fails, xml stays empty, so there are no sheets
    // and no lines.
    for (char buffer[65536]; pipe && std::fgets(buffer, sizeof buffer, pipe);)
        xml += buffer;
    if (pipe)
        pclose(pipe);
    // A missing attribute reads as 0.
    auto number = [&](std::size_t at, const char* name) { // the value of name="…" after `at`
        const std::size_t value = xml.find(name, at);
        return value == std::string::npos ? 0.0 : std::strtod(xml.c_str() + value + std::strlen(name), nullptr);
    };
    std::vector<Line> lines;
    sheets = 0;
    std::size_t from = 0;
    // Each page spans up to the next "<page " or the end of the XML. The running sheet count also
    // serves as the page's index.
    for (std::size_t page; (page = xml.find("<page ", from)) != std::string::npos; from = page + 1, ++sheets) {
        const std::size_t end = std::min(xml.find("<page ", page + 1), xml.size());
        std::vector<Word> words;
        for (std::size_t at = xml.find("<word ", page); at < end; at = xml.find("<word ", at + 1)) {
            // When no '>' follows, find returns npos, and npos + 1 wraps to 0; the text == 0 test
            // catches that case.
            const std::size_t text = xml.find('>', at) + 1, close = xml.find("</word>", text);
            if (text == 0 || close == std::string::npos)
                break;
            words.push_back({unescaped(xml.substr(text, close - text)), number(at, "xMin=\""), number(at, "yMin=\""), number(at, "xMax=\"")});
        }
        linesOf(std::move(words), sheets, lines);
    }
    return lines;
}

std::vector<Line> ourLines(const std::vector<PrintSheet>& sheets)
{
    std::vector<Line> lines;
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        std::vector<Word> words;
        for (const PlacedLine& placed : sheets[s].lines) {
            // The width of one letter is the fixed advance scaled by the line's size against the
            // type size. A word starting at character 4 therefore has its left edge at x + 4 ×
            // letter.
            const double letter = PrintSheetLayout::advance * placed.size / PrintSheetLayout::typeSize;
            // Working in 32-bit characters makes the indexes count letters, not UTF-8 bytes.
            const std::u32string text(placed.text.begin(), placed.text.end());
            for (std::size_t i = 0; i < text.size();) {
                const std::size_t start = text.find_first_not_of(U' ', i);
                if (start == std::u32string::npos)
                    break;
                const std::size_t stop = std::min(text.find(U' ', start), text.size());
                const sf::String piece(std::basic_string<sf::Uint32>(text.begin() + static_cast<std::ptrdiff_t>(start),
                                                                     text.begin() + static_cast<std::ptrdiff_t>(stop)));
                words.push_back({toUtf8(piece), placed.x + letter * static_cast<double>(start), placed.y,
                                 placed.x + letter * static_cast<double>(stop)});
                i = stop;
            }
        }
        linesOf(std::move(words), s, lines);
    }
    return lines;
}

// The longest common sequence of the two lists of texts, as pairs of indexes.
std::vector<std::pair<std::size_t, std::size_t>> matched(const std::vector<Line>& a, const std::vector<Line>& b)
{
    const std::size_t n = a.size(), m = b.size();
    // The entry at (i, j) holds the common subsequence length of a[i..] and b[j..]. The table is
    // filled from the ends backwards, with the extra row and column left at zero.
    std::vector<std::uint16_t> length((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return length[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = a[i].text == b[j].text ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
    // The walk pairs equal texts. Otherwise it steps the side that keeps the longer remaining
    // subsequence, and a tie advances i.
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (a[i].text == b[j].text)
            pairs.emplace_back(i++, j++);
        else if (at(i + 1, j) >= at(i, j + 1))
            ++i;
        else
            ++j;
    }
    return pairs;
}

} // namespace

LineShares compareWithPdf(const std::vector<PrintSheet>& sheets, const std::string& pdf)
{
    LineShares shares;
    // The reference goes first, so each matched pair reads (theirs, ours).
    const std::vector<Line> theirs = referenceLines(pdf, shares.referenceSheets), ours = ourLines(sheets);
    shares.reference = theirs.size();
    shares.ours = ours.size();
    shares.ourSheets = sheets.size();
    std::vector<bool> theirsMatched(theirs.size(), false);
    for (const auto& [t, o] : matched(theirs, ours)) {
        theirsMatched[t] = true;
        ++shares.inOrder;
        const Line &a = theirs[t], &b = ours[o];
        // sameEdge counts only lines that are also at the same spot. A matched line that is off in
        // either respect is listed, with sheets numbered from 1.
        const bool spot = a.sheet == b.sheet && std::abs(a.top - b.top) < sameHeight;
        const bool edge = std::abs(a.left - b.left) < edgeTolerance;
        shares.sameSpot += spot;
        shares.sameEdge += spot && edge;
        if (!spot || !edge)
            shares.differences.push_back("sheet " + std::to_string(a.sheet + 1) + " at " + std::to_string(std::lround(a.top)) + " pt, " +
                                         std::to_string(std::lround(a.left)) + " pt: \"" + a.text + "\"; ours on sheet " +
                                         std::to_string(b.sheet + 1) + " at " + std::to_string(std::lround(b.top)) + " pt, " +
                                         std::to_string(std::lround(b.left)) + " pt");
    }
    // Only reference lines left unmatched are reported; our lines without a match are not.
    for (std::size_t t = 0; t < theirs.size(); ++t)
        if (!theirsMatched[t])
            shares.differences.push_back("sheet " + std::to_string(theirs[t].sheet + 1) + " at " +
                                         std::to_string(std::lround(theirs[t].top)) + " pt: \"" + theirs[t].text +
                                         "\" is not among ours in its order");
    return shares;
}

std::optional<Script> readScriptFile(const std::string& path)
{
    std::string bytes, why;
    if (!readWholeFile(path, bytes, &why)) {
        std::cerr << path << ": " << why << "\n";
        return std::nullopt;
    }
    // The ".fdx" suffix test is case-sensitive. Any other path is parsed as Fountain, whose
    // failure is reported as "not text".
    const bool fdx = path.size() > 4 && path.compare(path.size() - 4, 4, ".fdx") == 0;
    std::optional<Script> script = fdx ? parseFdx(bytes, &why) : parseFountain(bytes);
    if (!script)
        std::cerr << path << ": " << (fdx ? why : "not text") << "\n";
    return script;
}
