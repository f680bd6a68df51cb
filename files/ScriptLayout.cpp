#include "files/ScriptLayout.hpp"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {
using Node = rapidxml::xml_node<>;

double number(const Node* node, const char* name, double otherwise)
{
    const rapidxml::xml_attribute<>* found = node->first_attribute(name);
    if (!found)
        return otherwise;
    char* end = nullptr;
    const std::string text(found->value(), found->value_size());
    const double value = std::strtod(text.c_str(), &end);
    return end != text.c_str() && std::isfinite(value) ? value : otherwise;
}

// One <ElementSettings> block into the layout: a column from its indents (inches from
// the paper's left edge), a heading's blank lines from its space before (points, twelve
// to a line) and its face from its font's style. What lies off the paper, or leaves less than ten letters, is left as it was.
void apply(const Node* settings, PrintLayout::Layout& layout)
{
    const rapidxml::xml_attribute<>* type = settings->first_attribute("Type");
    const Node* format = settings->first_node("ParagraphSpec"); // Final Draft's name for a kind's paragraph format
    if (!type || !format)
        return;
    const std::string kind(type->value(), type->value_size());
    PrintLayout::Column* column = kind == "Action" ? &layout.action : kind == "Character" ? &layout.name
                                : kind == "Parenthetical" ? &layout.parenthetical : kind == "Dialogue" ? &layout.dialogue
                                : kind == "Transition" ? &layout.transition : nullptr;
    if (column) {
        const double left = number(format, "LeftIndent", column->indent);
        const double right = number(format, "RightIndent", -1); // none: the column keeps its width
        const long width = right < 0 ? column->width : PrintLayout::lettersIn(static_cast<float>(right - left));
        if (left >= 0 && right <= 8.5 && width >= 10)
            *column = {static_cast<float>(left), static_cast<int>(width)};
    }
    if (int* before = kind == "Action" ? &layout.linesBeforeAction : kind == "Character" ? &layout.linesBeforeCue
                    : kind == "Transition" ? &layout.linesBeforeTransition : nullptr) {
        const long lines = std::lround(number(format, "SpaceBefore", *before * 12.0) / 12);
        if (lines >= 0 && lines <= 4)
            *before = static_cast<int>(lines);
    }
    if (kind == "Scene Heading") {
        const long lines = std::lround(number(format, "SpaceBefore", layout.linesBeforeHeading * 12.0) / 12);
        if (lines >= 1 && lines <= 4)
            layout.linesBeforeHeading = static_cast<int>(lines);
        if (const Node* font = settings->first_node("FontSpec"); font && font->first_attribute("Style")) {
            const rapidxml::xml_attribute<>* style = font->first_attribute("Style");
            layout.boldHeadings = std::string(style->value(), style->value_size()).find("Bold") != std::string::npos;
        }
    }
}
// A <PageLayout> block into the layout: the lines a page holds between its margins
// (points) on its paper (inches), and where the first stands.
void applyPage(const Node* page, PrintLayout::Layout& layout)
{
    const double top = number(page, "TopMargin", layout.topMargin), bottom = number(page, "BottomMargin", 72);
    const Node* size = page->first_node("PageSize");
    const double height = size ? number(size, "Height", 11) : 11;
    const long lines = static_cast<long>(std::floor((height * 72 - top - bottom) / 12 + 0.01));
    if (top >= 18 && top <= 216 && bottom >= 18 && lines >= 30 && lines <= 80) {
        layout.linesPerPage = static_cast<int>(lines);
        layout.topMargin = static_cast<float>(top);
    }
}
} // namespace

PrintLayout::Layout layoutFor(const Script& script, const Paper& paper)
{
    PrintLayout::Layout layout = paper.height > usLetter.height ? PrintLayout::finalDraftA4 : PrintLayout::finalDraft;
    if (script.foreignFormat != "fdx")
        return layout;
    for (const std::string& block : script.foreignBlocks) {
        const bool page = block.rfind("<PageLayout", 0) == 0;
        if (!page && block.rfind("<ElementSettings", 0) != 0)
            continue;
        std::string bytes = block; // parsed in place
        rapidxml::xml_document<> document;
        try {
            document.parse<0>(bytes.data());
        } catch (const rapidxml::parse_error&) {
            continue;
        }
        if (const Node* settings = document.first_node(page ? "PageLayout" : "ElementSettings"))
            page ? applyPage(settings, layout) : apply(settings, layout);
    }
    return layout;
}
