// Sets every line of our printed sheets beside the lines of a reference PDF (Final Draft's
// own print of the same script) and says how many of the reference's lines we print in the
// same order, on the same sheet at the same height, and also at the same left edge, then
// the first lines that differ:
//   build/quillmere-lines script.fdx final-draft.pdf [--scene-numbers] [--show N]
// The reference's words are read with poppler's pdftotext; a line is the words of a sheet
// at one height, parted where a gap of more than two letters lies between them (the two
// halves of a pair, a scene number beside its heading), ours cut the same way.
#include "files/Fdx.hpp"
#include "files/Fountain.hpp"
#include "files/PrintSheet.hpp"
#include "files/ScriptLayout.hpp"
#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <regex>
#include <string>
#include <vector>

namespace {
struct Word {
    std::string text;
    double left, top, right; // points
};

struct Line {
    std::size_t sheet;
    double left, top; // points
    std::string text; // its words parted by one space
};

constexpr double sameHeight = 4;    // points: a third of a line
constexpr double sameEdge = 3.6;    // points: half a letter
constexpr double lineGap = 15.5;    // points between words that part two lines at one height

// One sheet's words as lines, top to bottom, left to right.
void linesOf(std::vector<Word> words, std::size_t sheet, std::vector<Line>& out)
{
    std::sort(words.begin(), words.end(), [](const Word& a, const Word& b) {
        return std::abs(a.top - b.top) > 2 ? a.top < b.top : a.left < b.left;
    });
    for (std::size_t i = 0; i < words.size(); ++i) {
        const bool joins = i > 0 && std::abs(words[i].top - words[i - 1].top) <= 2 && words[i].left - words[i - 1].right <= lineGap;
        if (joins)
            out.back().text += " " + words[i].text;
        else
            out.push_back({sheet, words[i].left, words[i].top, words[i].text});
    }
}

std::string unescaped(std::string text)
{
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
    for (char buffer[65536]; pipe && std::fgets(buffer, sizeof buffer, pipe);)
        xml += buffer;
    if (pipe)
        pclose(pipe);
    static const std::regex word(R"re(<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="[\d.]+">([^<]*)</word>)re");
    std::vector<Line> lines;
    sheets = 0;
    std::size_t from = 0;
    for (std::size_t page; (page = xml.find("<page ", from)) != std::string::npos; from = page + 1, ++sheets) {
        const std::size_t end = std::min(xml.find("<page ", page + 1), xml.size());
        std::vector<Word> words;
        for (std::sregex_iterator it(xml.begin() + static_cast<std::ptrdiff_t>(page), xml.begin() + static_cast<std::ptrdiff_t>(end), word), last;
             it != last; ++it)
            words.push_back({unescaped((*it)[4]), std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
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
            const double letter = PrintSheetLayout::advance * placed.size / PrintSheetLayout::typeSize;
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
    std::vector<std::uint16_t> length((n + 1) * (m + 1), 0);
    auto at = [&](std::size_t i, std::size_t j) -> std::uint16_t& { return length[i * (m + 1) + j]; };
    for (std::size_t i = n; i-- > 0;)
        for (std::size_t j = m; j-- > 0;)
            at(i, j) = a[i].text == b[j].text ? static_cast<std::uint16_t>(at(i + 1, j + 1) + 1) : std::max(at(i + 1, j), at(i, j + 1));
    std::vector<std::pair<std::size_t, std::size_t>> pairs;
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

double share(std::size_t part, std::size_t whole)
{
    return whole ? 100.0 * static_cast<double>(part) / static_cast<double>(whole) : 100.0;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::cerr << "usage: quillmere-lines SCRIPT.fdx|SCRIPT.fountain REFERENCE.pdf [--scene-numbers] [--show N]\n";
        return 2;
    }
    std::string bytes, why;
    if (!readWholeFile(argv[1], bytes, &why)) {
        std::cerr << argv[1] << ": " << why << "\n";
        return 1;
    }
    const std::string name = argv[1];
    const bool fdx = name.size() > 4 && name.compare(name.size() - 4, 4, ".fdx") == 0;
    const std::optional<Script> script = fdx ? parseFdx(bytes, &why) : parseFountain(bytes);
    if (!script) {
        std::cerr << argv[1] << ": " << (fdx ? why : "not text") << "\n";
        return 1;
    }
    std::size_t shown = 20;
    PrintOptions options;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--scene-numbers")
            options.numbers = SceneNumbers::Both;
        else if (std::string(argv[i]) == "--show" && i + 1 < argc)
            shown = std::stoul(argv[++i]);
    }
    std::size_t theirSheets = 0;
    const std::vector<Line> theirs = referenceLines(argv[2], theirSheets);
    if (theirs.empty()) {
        std::cerr << argv[2] << ": no lines (is poppler-utils' pdftotext there?)\n";
        return 1;
    }
    const PrintLayout::Layout layout = layoutFor(*script);
    const std::vector<PrintSheet> sheets = printSheets(*script, paginate(*script, layout), usLetter, layout, options);
    const std::vector<Line> ours = ourLines(sheets);

    std::size_t inOrder = 0, sameSpot = 0, sameEdgeToo = 0;
    std::vector<std::string> differences;
    std::vector<bool> theirsMatched(theirs.size(), false);
    for (const auto& [t, o] : matched(theirs, ours)) {
        theirsMatched[t] = true;
        ++inOrder;
        const Line &a = theirs[t], &b = ours[o];
        const bool spot = a.sheet == b.sheet && std::abs(a.top - b.top) < sameHeight;
        sameSpot += spot;
        sameEdgeToo += spot && std::abs(a.left - b.left) < sameEdge;
        if (!spot || std::abs(a.left - b.left) >= sameEdge)
            differences.push_back("sheet " + std::to_string(a.sheet + 1) + " at " + std::to_string(std::lround(a.top)) + " pt, " +
                                  std::to_string(std::lround(a.left)) + " pt: \"" + a.text + "\"; ours on sheet " +
                                  std::to_string(b.sheet + 1) + " at " + std::to_string(std::lround(b.top)) + " pt, " +
                                  std::to_string(std::lround(b.left)) + " pt");
    }
    for (std::size_t t = 0; t < theirs.size(); ++t)
        if (!theirsMatched[t])
            differences.push_back("sheet " + std::to_string(theirs[t].sheet + 1) + " at " + std::to_string(std::lround(theirs[t].top)) +
                                  " pt: \"" + theirs[t].text + "\" is not among ours in its order");
    std::printf("%zu lines of the reference, %zu of ours; %zu sheets of the reference, %zu of ours\n", theirs.size(), ours.size(),
                theirSheets, sheets.size());
    std::printf("in the same order %.1f %%, on the same sheet at the same height %.1f %%, also at the same left edge %.1f %%\n",
                share(inOrder, theirs.size()), share(sameSpot, theirs.size()), share(sameEdgeToo, theirs.size()));
    for (std::size_t i = 0; i < differences.size() && i < shown; ++i)
        std::cout << differences[i] << "\n";
    return 0;
}
