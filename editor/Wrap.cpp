#include "editor/Wrap.hpp"

#include <algorithm>

namespace {
// The wrap, told each line's end and each inserted break as it finds them; returns the
// line count. A line breaks at a space, or after a hyphen that a letter follows; a hyphen
// at a line's end may take the cell kept for the caret, as the print lets it stand in the
// margin.
// Spaces after a full line hang at its end, as the print drops them at a break: none
// begins the next line or makes a line of its own. A line is told with its cells without them.
template <typename OnLine, typename OnCut>
std::uint32_t breakLines(const sf::String& text, std::uint32_t cells, std::uint32_t hang, OnLine onLine, OnCut onCut)
{
    std::size_t lineChars = cells + hang; // of the line being read
    std::size_t widest = lineChars > 1 ? lineChars - 1 : 1;
    std::size_t line = 0, word = 0; // cells of the line so far (its words and spaces) and of the word being read
    std::size_t start = 0;          // the text index the line begins at
    bool hyphen = false;            // the line ends after a hyphen, with no space to turn into its break
    std::size_t hanging = 0;        // spaces after the line's break, hanging at its end
    std::uint32_t lines = 1;
    auto endLine = [&] {
        if (hyphen)
            onCut(start + line);
        onLine(line, hanging);
        start += line;
        line = 0;
        hanging = 0;
        hyphen = false;
        ++lines;
        lineChars = cells;
        widest = lineChars > 1 ? lineChars - 1 : 1;
    };
    const sf::Uint32* c = text.getData();
    const std::size_t n = text.getSize();
    auto hung = [&](std::size_t end) { return word > 0 && c[end - 1] == '-' ? word - 1 : word; }; // the word's cells that count
    for (std::size_t i = 0; i < n; ++i) {
        if (c[i] != ' ' && hanging > 0)
            endLine(); // the first letter after a break's spaces begins the next line
        if (c[i] != ' ') {
            ++word;
            // A word after others goes to a line of its own, which holds no hang.
            if (hung(i + 1) > (line > 0 && cells > 1 ? cells - 1 : widest)) { // fits no line: cut it
                if (line > 0)
                    endLine();
                onCut(i);
                const std::size_t cut = widest; // the line's; the next may hold fewer
                line = cut;
                endLine();
                word -= cut;
            } else if (c[i] == '-' && i + 1 < n && c[i + 1] != ' ') { // the line may break after it
                if (line > 0 && line + hung(i + 1) >= lineChars)
                    endLine();
                line += word;
                word = 0;
                hyphen = true;
                if (line >= lineChars)
                    endLine();
            }
            continue;
        }
        if (hanging > 0 || (word == 0 && line >= lineChars)) { // more spaces at a break hang with it
            ++line;
            ++hanging;
            continue;
        }
        if (line + hung(i) >= lineChars)
            endLine();
        line += word + 1;
        word = 0;
        hyphen = false;
        if (line >= lineChars) // a space in the last cell is the break: what follows starts below
            hanging = 1;
    }
    if (word > 0) {
        if (line > 0 && line + hung(n) >= lineChars)
            endLine();
        line += word;
    }
    onLine(line, hanging);
    return lines;
}
} // namespace

Wrap wrapText(const sf::String& text, std::uint32_t lineChars, std::uint32_t hang)
{
    Wrap wrap;
    wrap.lineChars = std::max<std::uint32_t>(lineChars, 1);
    wrap.hang = hang;
    breakLines(
        text, wrap.lineChars, hang,
        [&](std::size_t length, std::size_t hanging) {
            wrap.lineStarts.push_back(wrap.lineStarts.empty() ? 0 : wrap.lineStarts.back() + wrap.lineLengths.back());
            wrap.lineLengths.push_back(static_cast<std::uint32_t>(length));
            wrap.hanging.push_back(static_cast<std::uint32_t>(hanging));
        },
        [&](std::size_t at) { wrap.insertedBreaks.push_back(static_cast<std::uint32_t>(at)); });
    return wrap;
}

std::uint32_t countLines(const sf::String& text, std::uint32_t lineChars, std::uint32_t hang)
{
    return breakLines(text, std::max<std::uint32_t>(lineChars, 1), hang, [](std::size_t, std::size_t) {}, [](std::size_t) {});
}

std::uint32_t Wrap::lineStart(std::size_t row) const
{
    if (row < lineStarts.size())
        return lineStarts[row];
    return lineStarts.empty() ? 0 : lineStarts.back() + lineLengths.back(); // past the last line: the text's end
}

bool Wrap::endsInCut(std::size_t row) const
{
    return std::binary_search(insertedBreaks.begin(), insertedBreaks.end(), lineStart(row) + lineLengths[row]);
}

std::uint32_t Wrap::shownCells(std::size_t row) const
{
    const bool last = row + 1 >= lineLengths.size();
    if (row < hanging.size() && hanging[row] > 0)
        return lineLengths[row] - hanging[row];
    return last || endsInCut(row) ? lineLengths[row] : lineLengths[row] - 1;
}

std::size_t Wrap::rowOf(std::size_t index) const
{
    const auto after = std::upper_bound(lineStarts.begin(), lineStarts.end(), index); // the first line starting beyond it
    return after == lineStarts.begin() ? 0 : static_cast<std::size_t>(after - lineStarts.begin()) - 1;
}

std::size_t Wrap::shownIndex(std::size_t index) const
{
    const auto cuts = std::upper_bound(insertedBreaks.begin(), insertedBreaks.end(), index) - insertedBreaks.begin();
    return index + static_cast<std::size_t>(cuts);
}
