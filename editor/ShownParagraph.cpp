/*
 * Builds a paragraph's on-screen form and maps between its text indexes and pixel positions. The
 * constructor wraps the text, builds `m_shown` with a line feed at each break, and shifts the
 * origin for the kind's alignment. `caretPoint`, `indexAt`, `bands` and `lineTop` find places by
 * counting cells, since every face has the same advance. A paragraph with no styles and no
 * revisions draws one lazily built `sf::Text`. Any other paragraph is coloured by `colourLetters`,
 * then split into one `sf::Text` per face and colour, with underlines drawn on top. These caches
 * are mutable and built on the first draw.
 */
#include "editor/ShownParagraph.hpp"

#include "ui/Font.hpp"

#include <SFML/Graphics/RectangleShape.hpp>
#include <SFML/Graphics/RenderTarget.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace {
const sf::Color textColour(0, 0, 0, 255);
const sf::Color ruleColour(150, 150, 150, 255);
const sf::Color noteColour(0, 120, 80);       // the writer's notes, in the paragraph or of their own
const sf::Color sectionColour(40, 70, 150);   // the outline's headings
const sf::Color synopsisColour(105, 105, 105);
const sf::Color bonedColour(160, 160, 160);   // text set aside
constexpr unsigned ruleLabelSize = 14;

// The colour of a paragraph's letters by its kind.
sf::Color kindColour(DivType kind)
{
    // Any kind not listed here takes the plain text colour.
    switch (kind) {
    case Note: return noteColour;
    case Section: return sectionColour;
    case Synopsis: return synopsisColour;
    case Boneyard: return bonedColour;
    default: return textColour;
    }
}


const sf::Color revisedColour(31, 95, 191); // a revision set of no colour of its own

// The colour of a revision set (by id) among the paragraph's colours, added the first time
// a letter of it is met.
std::uint8_t toneOfSet(std::uint8_t id, const std::vector<RevisionSet>* sets, std::vector<sf::Color>& colours,
                       std::array<std::uint8_t, 256>& tones)
{
    // Id 0 marks an unrevised letter, and tone 0 is the kind's colour.
    if (id == 0)
        return 0;
    // A zero entry means the set has not been met yet. No set can land at index 0, because
    // `colourLetters` seeds three colours first, so the first set met gets index 3.
    if (tones[id] == 0) {
        sf::Color colour = revisedColour;
        // With no `sets`, the loop walks an empty vector and the default colour stays. If several
        // sets share the id, the last one whose colour is nonzero wins.
        for (const RevisionSet& set : sets ? *sets : std::vector<RevisionSet>{})
            if (set.id == id && set.colour != 0)
                colour = sf::Color(set.colour >> 16 & 0xFF, set.colour >> 8 & 0xFF, set.colour & 0xFF);
        tones[id] = static_cast<std::uint8_t>(colours.size());
        colours.push_back(colour);
    }
    return tones[id];
}
} // namespace

ShownParagraph::ShownParagraph(const Paragraph& paragraph, Column where, const SheetLayout& sheet, const Faces& faces,
                               const std::vector<RevisionSet>* sets)
    : kind(paragraph.kind), column(where), length(paragraph.text.getSize()),
      wrap(wrapText(paragraph.text, sheet.lineChars(paragraph.kind, where), sheet.hangOf(paragraph, where))), m_sheet(sheet),
      m_typeface(&faces)
{
    const sf::String& text = paragraph.text;
    const bool styled = paragraph.styled();
    // The display holds every letter plus one line feed per inserted break.
    if (styled)
        m_styles.reserve(text.getSize() + wrap.insertedBreaks.size());
    // Revisions are kept only when present, so `draw` can still take its fast path when both
    // styles and revisions are empty.
    if (!paragraph.revisions.empty()) { // their colours are found when first drawn
        m_revisions = paragraph.revisions;
        m_sets = sets;
    }
    std::basic_string<sf::Uint32> shown;
    shown.reserve(text.getSize() + wrap.insertedBreaks.size());
    std::size_t at = 0;
    std::uint32_t longest = 0;
    for (std::size_t row = 0; row < wrap.lines(); ++row) {
        const std::uint32_t count = wrap.lineLengths[row];
        for (std::uint32_t k = 0; k < count; ++k) {
            shown.push_back(shownLetter(kind, text[at + k]));
            if (styled)
                m_styles.push_back(paragraph.styleAt(at + k));
        }
        at += count;
        if (row + 1 < wrap.lines()) {
            // A cut or hyphen break has no space to replace, so a line feed is inserted. It gets a
            // Plain style so that `m_styles` stays aligned with `m_shown` index for index.
            if (wrap.endsInCut(row)) {
                shown.push_back('\n');
                if (styled)
                    m_styles.push_back(Plain);
            } else if (count > 0) {
                shown.back() = '\n';
            }
        }
        // The widest line is measured by the cells it shows, leaving out its break space and any
        // hanging spaces.
        longest = std::max(longest, wrap.shownCells(row));
    }
    m_shown = sf::String(shown);
    const KindLayout& layout = m_sheet.of(kind, column);
    const std::size_t widest = wrap.lineChars > 1 ? wrap.lineChars - 1 : 1;
    // Right alignment shifts by all the free room. Centre alignment shifts by half of it, rounded
    // down to a whole cell. With lineChars 36, widest is 35; a longest line of 20 leaves 15 cells,
    // so centring shifts by 7 cells.
    const float room = (static_cast<float>(widest) - static_cast<float>(longest)) * Sheet::cellWidth;
    const float shift = layout.align == Align::Right    ? room
                        : layout.align == Align::Centre ? std::floor(room / Sheet::cellWidth / 2) * Sheet::cellWidth
                                                        : 0;
    // The origin is floored to whole pixels so that the cells land on pixel boundaries.
    m_origin = {std::floor(Sheet::left + layout.marginLeft + shift), std::floor(layout.marginTop)};
}

sf::Text ShownParagraph::faceText(bool bold, bool italic, const sf::String& letters, sf::Color colour) const
{
    sf::Text text;
    text.setFillColor(colour);
    text.setCharacterSize(Sheet::characterSize);
    // If the face lookup yields null, the text is left without a font.
    if (const sf::Font* face = m_typeface->face(bold, italic))
        text.setFont(*face);
    text.setString(letters);
    text.setPosition(m_origin);
    return text;
}

const sf::Text& ShownParagraph::display() const
{
    // It is built once. Bold comes from the kind's layout, and only a Synopsis is italic.
    if (!m_text)
        m_text = std::make_unique<sf::Text>(faceText(m_sheet.of(kind, column).bold, kind == Synopsis, m_shown, kindColour(kind)));
    return *m_text;
}

std::vector<sf::FloatRect> ShownParagraph::underlines() const
{
    std::vector<sf::FloatRect> lines;
    float x = m_origin.x, y = m_origin.y;
    std::size_t runStart = 0, runEnd = 0; // cells of the underlined run on this line, its spaces at the ends left out
    bool inRun = false;
    auto endRun = [&] {
        if (inRun && runEnd > runStart)
            lines.push_back({x + runStart * Sheet::cellWidth, y + Sheet::characterSize + 2,
                             (runEnd - runStart) * Sheet::cellWidth, 1});
        inRun = false;
    };
    std::size_t cell = 0;
    // Only styled text is walked, so an all-plain paragraph yields no underlines.
    for (std::size_t i = 0; i < m_styles.size(); ++i, ++cell) {
        const sf::Uint32 c = m_shown[i];
        if (c == '\n') {
            endRun();
            y += Sheet::lineHeight;
            // The cell counter wraps to the maximum here, so the loop's increment brings it to 0
            // for the next line.
            cell = static_cast<std::size_t>(-1);
            continue;
        }
        if (!(m_styles[i] & Underline)) {
            endRun();
            continue;
        }
        // Spaces inside an underlined run neither start it nor move its end. Leading and trailing
        // spaces therefore get no rule, while spaces between words are covered.
        if (c != ' ') {
            if (!inRun)
                runStart = cell;
            inRun = true;
            runEnd = cell + 1;
        }
    }
    endRun();
    return lines;
}

sf::Vector2f ShownParagraph::caretPoint(std::size_t index) const
{
    index = std::min(index, length);
    // When the last line ends in hanging spaces, the end of the text is placed at the start of a
    // line below it.
    if (index == length && !wrap.hanging.empty() && wrap.hanging.back() > 0) // after the spaces of a break: where the next letter goes
        return {m_origin.x, m_origin.y + static_cast<float>(wrap.lines()) * Sheet::lineHeight};
    const std::size_t row = wrap.rowOf(index);
    const std::size_t column = index - wrap.lineStart(row);
    return {m_origin.x + static_cast<float>(column) * Sheet::cellWidth, m_origin.y + static_cast<float>(row) * Sheet::lineHeight};
}

std::uint32_t ShownParagraph::indexAt(float x, float y) const
{
    const sf::Vector2f origin = m_origin;
    const float lines = static_cast<float>(wrap.lines());
    // The line is found from y, less 2 pixels, and clamped to the existing lines.
    const float line = std::max(0.f, std::min(std::floor((std::floor(y) - std::floor(origin.y) - 2) / Sheet::lineHeight), lines - 1));
    const std::size_t row = static_cast<std::size_t>(line);
    const float dx = std::floor(x) - std::floor(origin.x);
    // On a line that ends at a break space, the index stops before that space. A click past the
    // line's end thus lands before the break, not after it.
    const std::uint32_t widest =
        row + 1 < wrap.lines() && !wrap.endsInCut(row) ? wrap.lineLengths[row] - 1 : wrap.lineLengths[row];
    // The column rounds to the nearest cell boundary, so a point 2.6 cells in gives column 3.
    const std::uint32_t column = dx < 0 ? 0 : std::min(widest, static_cast<std::uint32_t>(std::floor(dx / Sheet::cellWidth + 0.5f)));
    return static_cast<std::uint32_t>(std::min<std::size_t>(length, wrap.lineStart(row) + column));
}

std::vector<sf::FloatRect> ShownParagraph::bands(std::size_t a, std::size_t b) const
{
    std::vector<sf::FloatRect> out;
    if (a == b)
        return out;
    const sf::Vector2f p = caretPoint(std::min(a, b));
    const sf::Vector2f q = caretPoint(std::max(a, b));
    const float top = p.y + 3;
    // This counts the lines between the two caret points, both ends included.
    const int count = static_cast<int>(std::floor((q.y + 3 - top) / Sheet::lineHeight)) + 1;
    const int first = static_cast<int>(std::floor((top - m_origin.y) / Sheet::lineHeight));
    if (count < 1 || first < 0)
        return out;
    for (int i = 0; i < count; ++i) {
        const std::size_t line = static_cast<std::size_t>(first + i);
        const int cells = line < wrap.lines() ? static_cast<int>(wrap.shownCells(line)) : 0;
        // Each band first spans the cells its line shows and is 20 pixels high.
        out.push_back({m_origin.x, top + Sheet::lineHeight * i, Sheet::cellWidth * std::max(cells, 0), 20});
    }
    // The first band is trimmed to start at the first caret, keeping its right end, and the last
    // band is cut to end at the second caret. On a single line, both adjustments apply to the same
    // band.
    const float right = out.front().left + out.front().width;
    out.front().left = p.x;
    out.front().width = right - p.x;
    out.back().width = q.x - out.back().left;
    return out;
}

float ShownParagraph::lineTop(std::size_t index) const
{
    return caretPoint(index).y + 3;
}

// A page break has no text: it shows as a dashed rule across the sheet with its name.
void ShownParagraph::drawPageBreak(sf::RenderTarget& target, sf::RenderStates states) const
{
    const KindLayout& layout = m_sheet.of(kind, column);
    // The rule runs through the vertical middle of the paragraph's first line.
    const float y = std::floor(layout.marginTop + Sheet::lineHeight / 2);
    sf::Text label("Page break", *m_typeface->regular(), ruleLabelSize);
    label.setFillColor(ruleColour);
    // The label's gap leaves 8 pixels clear on each side of its text.
    const float labelWidth = std::floor(label.getLocalBounds().width) + 16;
    const float middle = std::floor(Sheet::left + Sheet::width / 2);
    label.setPosition(std::floor(middle - labelWidth / 2 + 8), y - 9);
    sf::RectangleShape dash({8, 1});
    dash.setFillColor(ruleColour);
    // Dashes are 8 pixels long every 14 pixels, running between the margins. Any dash that would
    // touch the label's gap is skipped.
    for (float x = Sheet::left + layout.marginLeft; x + 8 <= Sheet::left + Sheet::width - layout.marginRight; x += 14) {
        if (x + 8 > middle - labelWidth / 2 && x < middle + labelWidth / 2)
            continue;
        dash.setPosition(x, y);
        target.draw(dash, states);
    }
    target.draw(label, states);
}

// Each shown letter's colour among the paragraph's: the kind's, a note's, a boned
// letter's, or that of the revision set it was changed in.
void ShownParagraph::colourLetters() const
{
    // Tones 0, 1 and 2 are fixed here, and revision sets follow from index 3.
    m_colours = {kindColour(kind), noteColour, bonedColour};
    std::array<std::uint8_t, 256> setTones{}; // each set's colour among them, 0 until met
    // A paragraph with revisions but no styles gets all-plain styles, so that it can be indexed
    // like a styled one.
    if (m_styles.empty())
        m_styles.assign(m_shown.getSize(), Plain);
    m_tones.assign(m_shown.getSize(), 0);
    std::size_t at = 0, d = 0; // the text's index, the display's
    for (std::size_t row = 0; row < wrap.lines(); ++row) {
        // `d` walks the display and `at + k` walks the text. A break space that became a line feed
        // still has a text index and takes a tone.
        for (std::uint32_t k = 0; k < wrap.lineLengths[row] && d < m_tones.size(); ++k, ++d) {
            const std::uint8_t style = m_styles[d], set = at + k < m_revisions.size() ? m_revisions[at + k] : 0;
            // A note's colour comes before a boned letter's, and either comes before a revision
            // set's.
            m_tones[d] = style & Noted ? 1 : style & Boned ? 2 : toneOfSet(set, m_sets, m_colours, setTones);
        }
        at += wrap.lineLengths[row];
        if (row + 1 < wrap.lines() && wrap.endsInCut(row))
            ++d; // the break inserted in a cut word
    }
}

// A styled paragraph is drawn a face at a time; every face has the same advance, so the
// letters stand where the plain text would put them.
void ShownParagraph::draw(sf::RenderTarget& target, sf::RenderStates states) const
{
    // After the rule, drawing goes on to the paragraph's text as for any other kind.
    if (kind == PageBreak && m_typeface->regular())
        drawPageBreak(target, states);
    if (m_styles.empty() && m_revisions.empty()) {
        target.draw(display(), states);
        return;
    }
    if (m_faces.empty()) {
        colourLetters();
        const bool boldKind = m_sheet.of(kind, column).bold, italicKind = kind == Synopsis;
        // For example, a bold italic letter with tone 3 falls in face 1 | 2 | 12 = 15.
        for (std::size_t face = 0; face < 4 * m_colours.size(); ++face) { // bold and italic as bits, then the colour
            sf::String letters = m_shown;
            bool any = false;
            for (std::size_t i = 0; i < letters.getSize(); ++i) {
                const std::uint8_t style = m_styles[i];
                const std::size_t of = ((style & Bold) || boldKind ? 1u : 0u) | ((style & Italic) || italicKind ? 2u : 0u) |
                                       std::size_t(m_tones[i]) * 4;
                // Line feeds are kept in every face so that all faces break at the same lines.
                if (letters[i] == '\n')
                    continue;
                // Letters of other faces become spaces. With equal advances, each drawn letter
                // keeps the place it has in the full text.
                if (of != face)
                    letters[i] = ' ';
                else
                    any = any || letters[i] != ' ';
            }
            // A face made only of spaces is skipped.
            if (any)
                m_faces.push_back(faceText(face & 1, face & 2, letters, m_colours[face / 4]));
        }
    }
    for (const sf::Text& face : m_faces)
        target.draw(face, states);
    sf::RectangleShape rule;
    rule.setFillColor(textColour);
    // Underlines are drawn in the text colour, over the letters.
    for (const sf::FloatRect& line : underlines()) {
        rule.setPosition(line.left, line.top);
        rule.setSize({line.width, line.height});
        target.draw(rule, states);
    }
}
