// The printed sheets.
//
//   title page   the title a third down, the contact and the notes at the foot; or a
//                Final Draft file's own
//   notes        the writer's notes at the foot of their page, when asked for
//   sheets       the page's lines, its number, the cue again and the scene numbers
#include "files/PrintSheet.hpp"

#include "document/Outline.hpp"

#include "document/Production.hpp"
#include "files/Fdx.hpp"
#include "files/TextCodec.hpp"

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <optional>

namespace {
using namespace PrintSheetLayout;

constexpr float numberEnds = 7.25f * 72;       // points from the paper's left edge, where the page number ends
constexpr float sceneNumberStarts = 0.75f * 72; // the left scene number
constexpr float sceneNumberEnds = 7.375f * 72;  // the right one
constexpr float markAt = 7.75f * 72;            // points from the left edge: a revision's mark in the right margin
constexpr float slugAt = 1.5f * 72;             // the revision's header, at the text's left edge
constexpr float noteLineHeight = 9;             // points
constexpr std::size_t noteLines = 2;            // the foot's room below the page's lines
constexpr std::size_t noteChars = 95;           // letters of the smaller type across the action's width

float rowTop(int row, float top = textTop)
{
    return top + static_cast<float>(row) * lineHeight;
}

float widthOf(const sf::String& text, float size = typeSize)
{
    return static_cast<float>(text.getSize()) * advance * size / typeSize;
}

void place(PrintSheet& sheet, const sf::String& text, float x, int row, bool bold = false, std::vector<std::uint8_t> styles = {},
           float top = textTop)
{
    if (!text.isEmpty())
        sheet.lines.push_back({text, x, rowTop(row, top), typeSize, bold, std::move(styles)});
}

// ---- title page ----

// The lines of a title-page field: each of its lines wrapped to the action's width.
std::vector<sf::String> linesOf(const sf::String& field, const PrintLayout::Layout& layout)
{
    std::vector<sf::String> lines;
    for (const sf::String& line : splitLines(field))
        for (const sf::String& piece : wrapForPrint(line, layout.action.width))
            lines.push_back(piece);
    return lines;
}

// The title page as Final Draft prints it: the title a third down, the credit, the author
// and the source below it; the contact at the foot on the left, the notes and the draft
// date at the foot on the right.
PrintSheet titlePage(const Script& script, const Paper& paper, const PrintLayout::Layout& layout)
{
    PrintSheet sheet;
    const int lastRow = layout.linesPerPage - 1;
    int row = 16; // three and two thirds inches down, a third of the paper
    for (const TitleField* field : titleFieldsAt(TitlePlace::Centre)) {
        const std::vector<sf::String> lines = linesOf(script.*field->member, layout);
        for (const sf::String& piece : lines)
            place(sheet, piece, (paper.width * 72 - widthOf(piece)) / 2, row++);
        row += lines.empty() ? 0 : 1;
    }
    const std::vector<sf::String> contact = linesOf(script.contact, layout);
    for (std::size_t i = 0; i < contact.size(); ++i)
        place(sheet, contact[i], layout.action.indent * 72, lastRow - static_cast<int>(contact.size() - 1 - i));
    const float rightEdge = (layout.action.indent + static_cast<float>(layout.action.width) / PrintLayout::charsPerInch) * 72;
    std::vector<sf::String> right = linesOf(script.notes, layout);
    if (!script.draftDate.isEmpty()) {
        if (!right.empty())
            right.emplace_back();
        right.push_back(script.draftDate);
    }
    for (std::size_t i = 0; i < right.size(); ++i)
        place(sheet, right[i], rightEdge - widthOf(right[i]), lastRow - static_cast<int>(right.size() - 1 - i));
    return sheet;
}

// A Final Draft file's own title pages as the file sets them: a paragraph a line (or
// more, wrapped into its indents) from the text's top, as Final Draft prints them.
std::vector<PrintSheet> keptTitlePages(const std::vector<TitlePageLine>& kept)
{
    constexpr float top = textTop;
    std::vector<PrintSheet> sheets(1);
    int row = 0;
    for (const TitlePageLine& line : kept) {
        if (line.newPage && (row > 0 || !sheets.back().lines.empty())) {
            sheets.emplace_back();
            row = 0;
        }
        const sf::String& text = line.text.text;
        std::size_t at = 0;
        std::vector<sf::String> pieces = wrapForPrint(text, PrintLayout::lettersIn(line.right - line.left));
        if (pieces.empty())
            pieces.emplace_back();
        for (const sf::String& piece : pieces) {
            at = piece.isEmpty() ? at : text.find(piece, at);
            std::vector<std::uint8_t> styles;
            for (std::size_t k = 0; line.text.styled() && k < piece.getSize(); ++k)
                styles.push_back(line.text.styleAt(at + k));
            const float width = widthOf(piece), x = line.align == TitlePageLine::Align::Centre ? (line.left + line.right) * 36 - width / 2
                                                   : line.align == TitlePageLine::Align::Right ? line.right * 72 - width
                                                                                               : line.left * 72;
            if (!piece.isEmpty())
                sheets.back().lines.push_back({piece, x, top + static_cast<float>(row) * lineHeight, typeSize, false, std::move(styles)});
            at += piece.getSize();
            ++row;
        }
    }
    return sheets;
}

// ---- notes ----

// The notes of each page, in the order they stand: those in a paragraph on the page the
// paragraph begins on, a note of its own on the page of what it follows.
std::vector<std::vector<sf::String>> notesByPage(const Script& script, const Pagination& pagination)
{
    std::vector<std::vector<sf::String>> pages(pagination.pages.size());
    std::optional<std::size_t> printedPage; // of the last paragraph that prints
    for (std::size_t i = 0; !pages.empty() && i < script.paragraphs.size() && i < pagination.pageOf.size(); ++i) {
        const Paragraph& p = script.paragraphs[i];
        std::size_t page = std::min<std::size_t>(pagination.pageOf[i], pages.size() - 1);
        if (printedKind(p.kind))
            printedPage = page;
        else
            page = printedPage.value_or(page);
        if (p.kind == Note && !p.text.isEmpty())
            pages[page].push_back(p.text);
        for (std::size_t from = 0; from < p.text.getSize();) {
            std::size_t to = from;
            while (to < p.text.getSize() && (p.styleAt(to) & Noted))
                ++to;
            if (to > from)
                pages[page].push_back(p.text.substring(from, to - from));
            from = to + 1;
        }
    }
    return pages;
}

// A page's notes below its lines, in the smaller type, as many as the foot holds: each
// cut to the line with "…", the last line saying how many more there are.
void footNotes(PrintSheet& sheet, const std::vector<sf::String>& notes, const PrintLayout::Layout& layout)
{
    const float top = rowTop(layout.linesPerPage + 1, layout.topMargin); // below "(MORE)"
    const std::size_t shown = notes.size() > noteLines ? noteLines - 1 : notes.size();
    for (std::size_t k = 0; k <= shown && k < notes.size(); ++k) {
        sf::String text = k < shown ? "Note: " + notes[k] : sf::String(std::to_string(notes.size() - shown) + " more notes");
        if (text.getSize() > noteChars)
            text = text.substring(0, noteChars - 1) + sf::String(static_cast<sf::Uint32>(0x2026));
        sheet.lines.push_back({text, layout.action.indent * 72, top + static_cast<float>(k) * noteLineHeight, noteSize, false, {}});
    }
}
} // namespace

// ---- revisions ----

// A set's date ("2026-12-13") as the writer's locale writes a short date ("12/13/26").
std::string shortDate(const std::string& iso)
{
    std::tm day{};
    if (iso.size() != 10 || std::sscanf(iso.c_str(), "%4d-%2d-%2d", &day.tm_year, &day.tm_mon, &day.tm_mday) != 3)
        return {};
    day.tm_year -= 1900;
    day.tm_mon -= 1;
    char text[64];
    const std::size_t size = std::strftime(text, sizeof text, "%x", &day);
    return std::string(text, size);
}

// Whether a page holds a line changed in the set.
bool holdsMarks(const PrintPage& page, std::uint8_t set)
{
    return set != 0 && std::any_of(page.lines.begin(), page.lines.end(), [set](const PrintLine& line) { return line.revision == set; });
}

// The page's marks in the right margin beside each changed line, and the current set's
// name in its header when it holds marks of that set.
void revisionMarks(PrintSheet& sheet, const PrintPage& page, const Production& production, float top)
{
    for (const PrintLine& line : page.lines)
        if (const RevisionSet* set = line.revision ? production.set(line.revision) : nullptr)
            place(sheet, set->mark, markAt, line.row == PrintLine::header ? cueAgainRow : line.row, false, {}, top);
    if (const RevisionSet* current = production.set(production.current); current && holdsMarks(page, current->id))
        place(sheet, revisionSlug(*current, shortDate(current->date)), slugAt, numberRow, false, {}, top);
}

// ---- sheets ----

std::vector<PrintSheet> printSheets(const Script& script, const Pagination& pagination, const Paper& paper,
                                    const PrintLayout::Layout& layout, PrintOptions options)
{
    std::vector<PrintSheet> sheets;
    if (const std::vector<TitlePageLine> kept = keptTitlePage(script); !kept.empty())
        sheets = keptTitlePages(kept);
    else if (!script.titlePage().empty())
        sheets.push_back(titlePage(script, paper, layout));
    // Each heading's number: its own, or its count as the scene list counts them.
    const std::vector<sf::String> sceneNumber = sceneNumbers(script.paragraphs);
    const std::vector<std::vector<sf::String>> notes =
        options.notes == PrintedNotes::AtFoot ? notesByPage(script, pagination) : std::vector<std::vector<sf::String>>();
    const Production& production = script.production;
    if (production.numbersLocked) // locked numbers print at both sides
        options.numbers = SceneNumbers::Both;
    const bool revisedOnly = production.revisedPagesOnly && production.current != 0;
    if (revisedOnly)
        sheets.clear(); // nor the title page

    for (std::size_t p = 0; p < pagination.pages.size(); ++p) {
        const PrintPage& page = pagination.pages[p];
        if (revisedOnly && !holdsMarks(page, production.current))
            continue;
        PrintSheet& sheet = sheets.emplace_back();
        if (const std::string label = pagination.label(p); p > 0 || label != "1") {
            const sf::String number = label + ".";
            place(sheet, number, numberEnds - widthOf(number), numberRow, false, {}, layout.topMargin);
        }
        if (page.omitted)
            place(sheet, omittedText, (paper.width * 72 - widthOf(omittedText)) / 2, 0, false, {}, layout.topMargin); // centred
        revisionMarks(sheet, page, production, layout.topMargin);
        std::int64_t numbered = -1; // the heading whose number stands on the page already
        for (const PrintLine& printed : pagination.pages[p].lines) {
            const int row = printed.row == PrintLine::header ? cueAgainRow : printed.row;
            place(sheet, printed.text, printed.indent * 72, row, printed.bold, printed.styles, layout.topMargin);
            const sf::String number = printed.paragraph < sceneNumber.size() ? sceneNumber[printed.paragraph] : sf::String();
            if (number.isEmpty() || printed.text.isEmpty() || numbered == printed.paragraph)
                continue;
            numbered = printed.paragraph;
            sheet.scenes.push_back({number + "  " + printed.text, rowTop(row, layout.topMargin)});
            if (options.numbers == SceneNumbers::Left || options.numbers == SceneNumbers::Both)
                place(sheet, number, sceneNumberStarts, row, printed.bold, {}, layout.topMargin);
            if (options.numbers == SceneNumbers::Right || options.numbers == SceneNumbers::Both)
                place(sheet, number, sceneNumberEnds - widthOf(number), row, printed.bold, {}, layout.topMargin);
        }
        if (p < notes.size())
            footNotes(sheet, notes[p], layout);
    }
    return sheets;
}
