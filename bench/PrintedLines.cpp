// Sets every line of our printed sheets beside the lines of a reference PDF (Final Draft's
// own print of the same script) and says how many of the reference's lines we print in the
// same order, on the same sheet at the same height, and also at the same left edge, then
// the first lines that differ:
//   build/quillmere-lines script.fdx final-draft.pdf [--scene-numbers] [--show N]
#include "LineComparison.hpp"

#include "files/ScriptLayout.hpp"

#include <cstdio>
#include <iostream>
#include <string>

namespace {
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
    const std::optional<Script> script = readScriptFile(argv[1]);
    if (!script)
        return 1;
    std::size_t shown = 20;
    PrintOptions options;
    for (int i = 3; i < argc; ++i) {
        if (std::string(argv[i]) == "--scene-numbers")
            options.numbers = SceneNumbers::Both;
        else if (std::string(argv[i]) == "--show" && i + 1 < argc)
            shown = std::stoul(argv[++i]);
    }
    const PrintLayout::Layout layout = layoutFor(*script);
    const LineShares shares = compareWithPdf(printSheets(*script, paginate(*script, layout), usLetter, layout, options), argv[2]);
    if (shares.reference == 0) {
        std::cerr << argv[2] << ": no lines (is poppler-utils' pdftotext there?)\n";
        return 1;
    }
    std::printf("%zu lines of the reference, %zu of ours; %zu sheets of the reference, %zu of ours\n", shares.reference, shares.ours,
                shares.referenceSheets, shares.ourSheets);
    std::printf("in the same order %.1f %%, on the same sheet at the same height %.1f %%, also at the same left edge %.1f %%\n",
                share(shares.inOrder, shares.reference), share(shares.sameSpot, shares.reference), share(shares.sameEdge, shares.reference));
    const std::vector<std::string>& differences = shares.differences;
    for (std::size_t i = 0; i < differences.size() && i < shown; ++i)
        std::cout << differences[i] << "\n";
    return 0;
}
