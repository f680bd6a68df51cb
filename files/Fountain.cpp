// Reading and writing Fountain.
//
//   decoding     bytes to lines of characters, each marked when a backslash escaped it
//   cleaning     notes and boneyard marked and their brackets out, markers and emphasis off
//   elements     the tests for headings, characters, transitions and the like
//   reading      the title page, then the body block by block
//   writing      each paragraph in the form that reads back as itself
#include "files/Fountain.hpp"

#include "files/TextCodec.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstring>
#include <map>

namespace {
// ---- decoding ----

struct Ch {
    char32_t c;
    bool escaped;          // written with a backslash before it: never markup
    std::uint8_t mark = 0; // Noted inside [[ ]], Boned inside /* */
};
using Chars = std::vector<Ch>;

struct Line {
    Chars chars;
    std::optional<DivType> kind; // a leading "[[Quillmere: KIND]]" note
    std::uint8_t only = 0;       // Noted or Boned: it holds nothing but a note, or lies in the boneyard
    std::size_t firstNoteEnd = std::string::npos; // where its first note ends in chars
};

// UTF-8 to code points, a stray byte read as Latin-1; nothing when the bytes look like
// no text at all (a NUL, or many stray or control bytes).
std::optional<std::u32string> decode(const std::string& bytes)
{
    if (bytes.find('\0') != std::string::npos)
        return std::nullopt;
    const sf::String text = fromUtf8(bytes);
    // A stray byte decodes to one Latin-1 character, which takes two bytes in UTF-8: the
    // text written out again is longer by one byte per stray byte.
    std::size_t controls = 0, rewritten = 0;
    for (const sf::Uint32 c : text) {
        if (c < 32 && c != '\t' && c != '\n' && c != '\r' && c != '\f' && c != '\v')
            ++controls;
        rewritten += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
    }
    const std::size_t stray = rewritten - bytes.size();
    const std::size_t tolerated = 8 + bytes.size() / 50;
    if (stray > tolerated || controls > tolerated)
        return std::nullopt;
    std::u32string out(text.begin(), text.end());
    if (!out.empty() && out[0] == 0xFEFF)
        out.erase(0, 1);
    return out;
}

std::vector<Chars> splitLines(const std::u32string& text)
{
    std::vector<Chars> lines(1);
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char32_t c = text[i];
        if (c == '\r' || c == '\n') {
            if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
                ++i;
            lines.emplace_back();
        } else if (c == '\\' && i + 1 < text.size() && text[i + 1] != '\n' && text[i + 1] != '\r') {
            lines.back().push_back({text[++i], true});
        } else {
            lines.back().push_back({c, false});
        }
    }
    return lines;
}

bool is(const Chars& chars, std::size_t i, char32_t c)
{
    return i < chars.size() && !chars[i].escaped && chars[i].c == c;
}

bool startsWith(const Chars& chars, std::size_t at, const char* text)
{
    for (std::size_t k = 0; text[k]; ++k)
        if (!is(chars, at + k, static_cast<unsigned char>(text[k])))
            return false;
    return true;
}

std::string lowered(const char* text)
{
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// ---- cleaning ----

std::optional<DivType> kindMark(const Chars& note)
{
    const std::string prefix = "Quillmere: ";
    std::string text;
    for (const Ch& ch : note)
        text += ch.c < 0x80 ? static_cast<char>(ch.c) : '?';
    if (text.rfind(prefix, 0) != 0)
        return std::nullopt;
    return kindNamed(std::string_view(text).substr(prefix.size()));
}

bool space(const Ch& ch)
{
    return !ch.escaped && (ch.c == ' ' || ch.c == '\t' || ch.c == '\f' || ch.c == '\v');
}

bool emptyLine(const Chars& chars)
{
    return std::all_of(chars.begin(), chars.end(), [](const Ch& ch) { return !ch.escaped && (ch.c == ' ' || ch.c == '\t'); });
}

// Where the "]]" closing a note opened at (row, i) stands; none when a blank line (two
// spaces are no blank line) or the text's end comes first: then "[[" is text. A search
// that found none leaves `none` at the row where it stopped: no "[[" before it closes
// either, so that many open brackets in one block cost one search.
std::optional<std::pair<std::size_t, std::size_t>> noteEnd(const std::vector<Chars>& raw, std::size_t row, std::size_t i,
                                                           std::size_t& none)
{
    if (none != static_cast<std::size_t>(-1) && row < none)
        return std::nullopt;
    for (std::size_t r = row; r < raw.size(); ++r, i = 0) {
        if (r > row && emptyLine(raw[r]) && raw[r].size() < 2) {
            none = r;
            return std::nullopt;
        }
        for (; i < raw[r].size(); ++i)
            if (startsWith(raw[r], i, "]]"))
                return std::pair{r, i};
    }
    none = raw.size();
    return std::nullopt;
}

// Marks the letters of notes ([[ ]]) and of the boneyard (/* */), across lines, and takes
// their brackets out. A line that holds nothing else is marked as such; a note's kind
// mark from this program's own writer gives the line's kind instead.
std::vector<Line> marked(const std::vector<Chars>& raw, FountainReport* report)
{
    std::vector<Line> lines(raw.size());
    std::uint8_t in = 0; // Noted or Boned while inside one
    std::size_t unclosed = static_cast<std::size_t>(-1); // where the last search for a "]]" in vain stopped
    std::pair<std::size_t, std::size_t> closing{0, 0};
    std::size_t boneyardLine = 0;
    for (std::size_t row = 0; row < raw.size(); ++row) {
        const Chars& chars = raw[row];
        Line& line = lines[row];
        bool text = false;                      // a letter outside the brackets
        std::uint8_t marks = 0, brackets = in;  // the letters' marks; the kinds of bracket on the line
        for (std::size_t i = 0; i < chars.size(); ++i) {
            if (in == Boned && startsWith(chars, i, "*/")) {
                in = 0, ++i;
            } else if (in == Noted && row == closing.first && i == closing.second) {
                in = 0, ++i;
                line.firstNoteEnd = std::min(line.firstNoteEnd, line.chars.size());
            } else if (in) { // the boneyard keeps its backslashes as they stand; a note's escape
                if (in == Boned && chars[i].escaped)
                    line.chars.push_back({'\\', true, in});
                line.chars.push_back({chars[i].c, true, in});
                marks |= in;
            } else if (startsWith(chars, i, "/*")) {
                in = Boned, brackets |= Boned, ++i;
                boneyardLine = row;
            } else if (const auto end = startsWith(chars, i, "[[") ? noteEnd(raw, row, i + 2, unclosed) : std::nullopt) {
                closing = *end;
                in = Noted, brackets |= Noted, ++i;
            } else {
                if (startsWith(chars, i, "[[") && report && report->problems.size() < 100)
                    report->problems.push_back({row + 1, "a [[ without ]] before a blank line is kept as text"});
                line.chars.push_back(chars[i]);
                text = text || !space(chars[i]);
            }
        }
        brackets |= in;
        // Nothing but one note, or the boneyard: a line of its own kind. An empty note or
        // boneyard ("[[]]", "/**/") is one too.
        if (!text && (brackets == Noted || brackets == Boned) && (marks == 0 || marks == brackets))
            line.only = brackets;
        // This program's own kind mark, "[[Quillmere: Speech]]" before the text.
        Chars note;
        std::size_t k = 0;
        for (; k < line.chars.size() && k < line.firstNoteEnd && line.chars[k].mark == Noted; ++k)
            note.push_back(line.chars[k]);
        if (const auto kind = kindMark(note); kind && k > 0) {
            line.kind = kind;
            line.chars.erase(line.chars.begin(), line.chars.begin() + static_cast<std::ptrdiff_t>(k));
            line.only = 0;
        }
    }
    if (report && in == Boned) {
        std::size_t last = raw.size(); // a final line break ends the last line, it adds none
        if (last > boneyardLine + 1 && raw.back().empty())
            --last;
        report->problems.push_back({boneyardLine + 1, "a /* never closed sets aside the " + std::to_string(last - boneyardLine) +
                                                          " lines from it to the end"});
    }
    return lines;
}

Chars trimmed(Chars chars)
{
    while (!chars.empty() && space(chars.back()))
        chars.pop_back();
    const auto first = std::find_if_not(chars.begin(), chars.end(), space);
    chars.erase(chars.begin(), first);
    return chars;
}

// The text of a trimmed piece of a line: emphasis markers gone, escapes resolved.
sf::String plain(const Chars& chars)
{
    std::basic_string<sf::Uint32> out;
    for (const Ch& ch : trimmed(chars))
        if (ch.escaped || (ch.c != '*' && ch.c != '_'))
            out.push_back(ch.c);
    return singleLine(sf::String(out));
}

// ---- emphasis ----

constexpr char32_t lineBreak = 0x2028; // between the lines of a speech while they are read

// A paragraph's characters as its text and styles: *italic*, **bold**, ***bold
// italic*** and _underline_, in any nesting. A run of stars closes what the stars opened
// last, as many as it holds, and opens with what is left; a marker opens only before a
// character that is not a space and closes only after one. A marker left open at the
// paragraph's end is a literal character, as an escaped one is.
Paragraph emphasised(DivType kind, const Chars& chars)
{
    struct Open {
        std::size_t at;    // index of its first character in chars
        std::size_t count; // stars (or the one underscore)
        std::uint8_t bits;
    };
    const std::size_t n = chars.size();
    std::vector<bool> marker(n, false);         // consumed as markup
    std::vector<std::array<int, 3>> change(n + 1, {0, 0, 0}); // +1 where a style opens, -1 where it closes
    auto spaceAt = [&](std::size_t i) {
        return i >= n || (!chars[i].escaped && (chars[i].c == ' ' || chars[i].c == '\t' || chars[i].c == lineBreak));
    };
    auto bitIndex = [](std::uint8_t bit) { return bit == Bold ? 0 : bit == Italic ? 1 : 2; };
    std::vector<Open> stars, underscores;
    for (std::size_t i = 0; i < n;) {
        const char32_t c = chars[i].escaped ? 0 : chars[i].c;
        if (c != '*' && c != '_') {
            ++i;
            continue;
        }
        std::size_t end = i;
        while (end < n && !chars[end].escaped && chars[end].c == c)
            ++end;
        const bool mayClose = i > 0 && !spaceAt(i - 1), mayOpen = !spaceAt(end);
        std::vector<Open>& stack = c == '*' ? stars : underscores;
        std::size_t at = i;
        // Closes from the innermost open marker while the run holds enough.
        while (mayClose && !stack.empty() && end - at >= stack.back().count) {
            const Open open = stack.back();
            stack.pop_back();
            for (std::size_t k = 0; k < open.count; ++k)
                marker[open.at + k] = marker[at + k] = true;
            for (const std::uint8_t bit : {Bold, Italic, Underline})
                if (open.bits & bit) {
                    ++change[open.at + open.count][bitIndex(bit)];
                    --change[at][bitIndex(bit)];
                }
            at += open.count;
        }
        // What is left opens: three stars bold and italic, two bold, one italic; an underscore underline.
        while (mayOpen && at < end) {
            const std::size_t count = c == '_' ? 1 : std::min<std::size_t>(end - at, 3);
            const std::uint8_t bits = c == '_' ? Underline : count == 3 ? Bold | Italic : count == 2 ? Bold : Italic;
            if (count == 3) { // opened as bold outside italic, so that one star closes the italic
                stack.push_back({at, 2, Bold});
                stack.push_back({at + 2, 1, Italic});
            } else {
                stack.push_back({at, count, bits});
            }
            at += count;
        }
        i = end;
    }
    Paragraph out{kind, sf::String()};
    std::array<int, 3> open = {0, 0, 0};
    std::basic_string<sf::Uint32> text;
    std::vector<std::uint8_t> styles;
    for (std::size_t i = 0; i < n; ++i) {
        for (int b = 0; b < 3; ++b)
            open[b] += change[i][b];
        if (marker[i])
            continue;
        // A note's letters, and the boneyard's, carry no emphasis: it runs over them.
        const auto style = chars[i].mark ? chars[i].mark
                                         : static_cast<std::uint8_t>((open[0] > 0 ? Bold : 0) | (open[1] > 0 ? Italic : 0) |
                                                                     (open[2] > 0 ? Underline : 0));
        const bool tab = chars[i].c == '\t'; // four spaces, as the syntax has it
        text.append(tab ? 4 : 1, tab ? U' ' : static_cast<sf::Uint32>(chars[i].c));
        styles.insert(styles.end(), tab ? 4 : 1, style);
    }
    out.text = sf::String(text);
    out.styles = std::move(styles);
    makeSingleLine(out); // which drops styles that are all plain
    return out;
}

Chars from(const Chars& chars, std::size_t at)
{
    return Chars(chars.begin() + static_cast<std::ptrdiff_t>(std::min(at, chars.size())), chars.end());
}

// ---- elements ----

bool blank(const Line& line)
{
    return trimmed(line.chars).empty() && !line.kind && !line.only;
}

// Two or more spaces alone: an empty line that keeps a dialogue going.
bool spacer(const Line& line)
{
    return line.chars.size() >= 2 && blank(line);
}

bool upperLetter(char32_t c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7) || (c >= 0x391 && c <= 0x3A9) ||
           (c >= 0x410 && c <= 0x42F);
}

bool lowerLetter(char32_t c)
{
    return (c >= 'a' && c <= 'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7) || (c >= 0x3B1 && c <= 0x3C9) ||
           (c >= 0x430 && c <= 0x44F);
}

// Capitals and no small letters, counting only what stands before the first "(".
bool allCapitals(const Chars& chars, bool beforeParenthesis)
{
    bool letter = false;
    for (const Ch& ch : chars) {
        if (beforeParenthesis && !ch.escaped && ch.c == '(')
            break;
        if (lowerLetter(ch.c))
            return false;
        letter = letter || upperLetter(ch.c);
    }
    return letter;
}

bool heading(const Chars& chars)
{
    static const char* const starts[] = {"INT./EXT", "INT/EXT", "EXT./INT", "EXT/INT", "INT", "EXT", "EST", "I/E"};
    for (const char* start : starts) {
        std::size_t k = 0;
        while (start[k] && k < chars.size() && !chars[k].escaped &&
               (chars[k].c == static_cast<unsigned char>(start[k]) ||
                chars[k].c == static_cast<char32_t>(std::tolower(static_cast<unsigned char>(start[k])))))
            ++k;
        if (!start[k])
            return is(chars, k, '.') || is(chars, k, ' ');
    }
    return false;
}

// Capitals ending in "TO:", or one of the fades that end a script.
bool transition(const Chars& chars)
{
    const std::size_t n = chars.size();
    if (n >= 3 && is(chars, n - 3, 'T') && is(chars, n - 2, 'O') && is(chars, n - 1, ':') && allCapitals(chars, false))
        return true;
    for (const char* fade : {"FADE OUT.", "FADE TO BLACK.", "CUT TO BLACK."})
        if (n == std::strlen(fade) && startsWith(chars, 0, fade))
            return true;
    return false;
}

bool dualMark(const Chars& chars)
{
    const Chars trimmedChars = trimmed(chars);
    return !trimmedChars.empty() && is(trimmedChars, trimmedChars.size() - 1, '^');
}

Chars withoutDualMark(Chars chars)
{
    if (!chars.empty() && is(chars, chars.size() - 1, '^'))
        chars.pop_back();
    return trimmed(chars);
}

bool character(const Chars& chars)
{
    return allCapitals(withoutDualMark(chars), true);
}

bool parenthetical(const Chars& chars)
{
    return is(chars, 0, '(') && is(chars, chars.size() - 1, ')');
}

bool centred(const Chars& chars)
{
    return is(chars, 0, '>') && chars.size() > 1 && is(chars, chars.size() - 1, '<');
}

bool pageBreak(const Chars& chars)
{
    return chars.size() >= 3 && std::all_of(chars.begin(), chars.end(), [](const Ch& ch) { return !ch.escaped && ch.c == '='; });
}

// A scene number's characters: letters, digits, periods and hyphens.
bool numberCharacter(char32_t c)
{
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '.' || c == '-';
}

// The scene number "#12A#" at a heading's end, taken off it; none when the last "#…#"
// holds what no scene number holds (then it is the heading's text).
sf::String takeSceneNumber(Chars& chars)
{
    chars = trimmed(chars);
    const std::size_t n = chars.size();
    if (n < 3 || !is(chars, n - 1, '#'))
        return {};
    std::size_t k = n - 1;
    while (k-- > 0 && !is(chars, k, '#'))
        if (!numberCharacter(chars[k].c) || chars[k].mark)
            return {};
    if (k == static_cast<std::size_t>(-1) || k + 2 == n)
        return {};
    std::basic_string<sf::Uint32> number;
    for (std::size_t i = k + 1; i + 1 < n; ++i)
        number.push_back(chars[i].c);
    chars.resize(k);
    chars = trimmed(chars);
    return sf::String(number);
}

// The letters that are not notes or set aside, trimmed: what tells the element.
Chars visible(const Chars& chars)
{
    Chars out;
    for (const Ch& ch : chars)
        if (!ch.mark)
            out.push_back(ch);
    return trimmed(out);
}

// Spaces at a line's end go; those at its start stay (they indent an action).
Chars trimmedEnd(Chars chars)
{
    while (!chars.empty() && space(chars.back()))
        chars.pop_back();
    return chars;
}

// The keys a Fountain title page is known by, in small letters; a block of "Key: value"
// lines at the top is a title page only when it has one of them, so that a script
// beginning "FADE IN:" or "SUPER: LONDON, 1888" keeps that line.
bool knownTitleKey(const std::string& key)
{
    static const char* const known[] = {"title",     "credit", "author", "authors", "source",   "draft date",
                                        "date",      "contact", "notes", "copyright", "revision", "episode"};
    return std::find_if(std::begin(known), std::end(known), [&](const char* k) { return key == k; }) != std::end(known);
}

// ---- reading ----

// A title page key as written, and in small letters: words before a colon at the line's start.
std::string keyOf(const Chars& chars, std::size_t& colon, std::string* written = nullptr)
{
    std::string name, asWritten;
    for (colon = 0; colon < chars.size(); ++colon) {
        const Ch& ch = chars[colon];
        if (!ch.escaped && ch.c == ':') {
            if (written)
                *written = asWritten;
            return name;
        }
        const bool wordy = ch.c == ' ' || ch.c == '-' || ch.c == '_' || ch.c >= 0x80 || std::isalnum(static_cast<int>(ch.c));
        if (ch.escaped || !wordy || (name.empty() && ch.c == ' '))
            return std::string();
        name += ch.c < 0x80 ? static_cast<char>(std::tolower(static_cast<int>(ch.c))) : '?';
        asWritten += toUtf8(sf::String(static_cast<sf::Uint32>(ch.c)));
    }
    return std::string();
}


class Reader {
public:
    Reader(std::vector<Line> lines, std::vector<Chars> raw) : lines(std::move(lines)), raw(std::move(raw)) {}

    Script read(bool withTitlePage)
    {
        if (withTitlePage)
            readTitlePage();
        while (at < lines.size())
            readElement();
        return std::move(script);
    }

private:
    Chars text(std::size_t i) const { return trimmed(lines[i].chars); }
    // A blank line, or one of the boneyard's, which parts elements as a blank one does.
    bool blankAt(std::size_t i) const { return i >= lines.size() || blank(lines[i]) || lines[i].only == Boned; }
    // What may follow a heading or a transition in place of a blank line: a synopsis of it
    // or a note on it; neither is a character's dialogue.
    bool partsAt(std::size_t i) const
    {
        return blankAt(i) || lines[i].only == Noted || (is(text(i), 0, '=') && !pageBreak(visible(lines[i].chars)));
    }
    Paragraph& add(DivType kind, const Chars& content, bool dual = false)
    {
        script.paragraphs.push_back(emphasised(kind, trimmed(content)));
        script.paragraphs.back().dual = dual && kind == Name;
        return script.paragraphs.back();
    }
    // Lines of one element, a paragraph each, the ones after the first going on it;
    // emphasis may run from one line to the next.
    void addLines(DivType kind, const std::vector<Chars>& pieces, bool continues)
    {
        Chars joined;
        for (const Chars& piece : pieces) {
            if (&piece != &pieces.front())
                joined.push_back({lineBreak, false});
            joined.insert(joined.end(), piece.begin(), piece.end());
        }
        const Paragraph all = emphasised(kind, joined);
        for (std::size_t from = 0; from <= all.text.getSize();) {
            std::size_t to = all.text.find(sf::String(lineBreak), from);
            if (to == sf::String::InvalidPos)
                to = all.text.getSize();
            Paragraph line = slice(all, from, to);
            line.continues = continues || from > 0;
            script.paragraphs.push_back(std::move(line));
            from = to + 1;
        }
    }
    // A line of nothing but a note, or of the boneyard, as a paragraph of its own.
    void addAside(std::size_t i, bool continues)
    {
        Chars chars = lines[i].chars;
        for (Ch& ch : chars)
            ch.mark = 0;
        Paragraph paragraph{lines[i].only == Noted ? Note : Boneyard, sf::String()};
        for (const Ch& ch : chars)
            paragraph.text += ch.c == '\t' ? sf::String("    ") : sf::String(static_cast<sf::Uint32>(ch.c));
        if (lines[i].only == Noted) // the spaces around a note's brackets are the line's
            paragraph.text = plain(chars);
        paragraph.continues = continues;
        script.paragraphs.push_back(std::move(paragraph));
    }

    // "Key: value" lines at the very top, a value going on in indented lines, up to the
    // first blank line, with one known key at least. An author without a credit gives the
    // author line "By " and the author, a credit alone the author line, as scripts
    // without the other fields have it. Keys no field holds are kept in their place.
    void readTitlePage()
    {
        struct Entry {
            std::string key, written;
            std::vector<sf::String> lines;
        };
        std::vector<Entry> entries;
        bool known = false;
        while (at < lines.size() && !blank(lines[at])) {
            const Chars& chars = lines[at].chars;
            std::size_t colon = 0;
            std::string written;
            if (chars.empty() || lines[at].only || lines[at].kind) {
                break; // a note or the boneyard: no key
            } else if (space(chars[0]) && !entries.empty()) { // an indented line goes on with the value
                entries.back().lines.push_back(plain(chars));
            } else if (const std::string name = keyOf(chars, colon, &written); !name.empty()) {
                entries.push_back({name, written, {}});
                if (const sf::String value = plain(from(chars, colon + 1)); !value.isEmpty())
                    entries.back().lines.push_back(value);
                known = known || knownTitleKey(name);
            } else {
                break; // not (or no longer) a title page
            }
            ++at;
        }
        if (entries.empty() || !known || (at < lines.size() && !blank(lines[at]))) { // no title page: the body starts at the top
            at = 0;
            script.title.clear();
            script.author.clear();
            return;
        }
        std::string source;
        for (std::size_t row = 0; row < at; ++row)
        {
            const std::u32string line = rawText(row);
            source += toUtf8(sf::String(std::basic_string<sf::Uint32>(line.begin(), line.end()))) + "\n";
        }
        auto field = [&](std::initializer_list<const char*> keys, const char* between) -> std::optional<sf::String> {
            std::optional<sf::String> joined;
            for (const Entry& entry : entries)
                for (const char* name : keys)
                    if (entry.key == name) {
                        if (!joined)
                            joined = sf::String();
                        for (const sf::String& line : entry.lines)
                            if (!line.isEmpty())
                                *joined += (joined->isEmpty() ? sf::String() : sf::String(between)) + line;
                    }
            return joined;
        };
        const std::optional<sf::String> author = field({"author", "authors"}, " ");
        const std::optional<sf::String> credit = field({"credit"}, " ");
        script.title = field({"title"}, " ").value_or(sf::String());
        if (author && credit) {
            script.credit = *credit;
            script.author = *author;
        } else {
            script.author = author ? "By " + *author : credit.value_or(sf::String());
        }
        script.source = field({"source"}, " ").value_or(sf::String());
        script.draftDate = field({"draft date", "date"}, " ").value_or(sf::String());
        script.contact = field({"contact"}, "\n").value_or(sf::String());
        script.notes = field({"notes"}, "\n").value_or(sf::String());
        static const char* const fieldKeys[] = {"title", "credit", "author", "authors", "source", "draft date", "date", "contact", "notes"};
        for (std::size_t e = 0; e < entries.size(); ++e) {
            const Entry& entry = entries[e];
            script.titleOrder.push_back(entry.written);
            if (std::none_of(std::begin(fieldKeys), std::end(fieldKeys), [&](const char* k) { return entry.key == k; })) {
                sf::String value;
                for (const sf::String& line : entry.lines)
                    value += (value.isEmpty() ? sf::String() : sf::String("\n")) + line;
                script.titleExtras.push_back({entry.written, value, e});
            }
        }
        // The title page as written, given back whole while its fields stay as read.
        script.foreignFormat = "fountain";
        script.foreignTitlePage = source;
        script.foreignTitleLines = script.titlePage();
    }

    std::u32string rawText(std::size_t row) const
    {
        std::u32string out;
        for (const Ch& ch : raw[row]) {
            if (ch.escaped)
                out.push_back('\\');
            out.push_back(ch.c);
        }
        return out;
    }

    void readElement()
    {
        const Line& line = lines[at];
        if (blank(line)) {
            readBlanks();
            return;
        }
        const bool fresh = afterBlank, goesOn = !sawBlank && !script.paragraphs.empty();
        afterBlank = sawBlank = false;
        const Chars chars = text(at), seen = visible(line.chars);
        if (line.only) {
            addAside(at++, goesOn);
            afterBlank = line.only == Boned ? true : fresh; // the boneyard parts what stands around it
            return;
        }
        if (line.kind) {
            add(*line.kind, line.chars).continues = goesOn;
            ++at;
        } else if (pageBreak(seen)) {
            add(PageBreak, {}).continues = goesOn;
            ++at;
            afterBlank = true;
        } else if (is(chars, 0, '#')) {
            std::size_t level = 0;
            while (is(chars, level, '#'))
                ++level;
            Paragraph& section = add(Section, from(chars, level));
            section.level = static_cast<std::uint8_t>(std::min<std::size_t>(level, 255));
            section.continues = goesOn;
            ++at;
        } else if (is(chars, 0, '=')) {
            add(Synopsis, from(chars, 1)).continues = goesOn;
            ++at;
        } else if (is(chars, 0, '.') && !is(chars, 1, '.')) {
            heading(from(chars, 1), goesOn);
        } else if (is(chars, 0, '!')) {
            readAction(1, goesOn);
        } else if (is(chars, 0, '@')) {
            add(Name, withoutDualMark(from(chars, 1)), dualMark(chars)).continues = goesOn;
            ++at;
            readDialogue();
        } else if (is(chars, 0, '~')) {
            readLyrics(goesOn);
        } else if (centred(chars)) {
            readCentred(goesOn);
        } else if (is(chars, 0, '>')) {
            add(Transition, from(chars, 1)).continues = goesOn;
            ++at;
        } else if (fresh && ::heading(seen) && partsAt(at + 1)) {
            heading(chars, goesOn);
        } else if (fresh && transition(visible(trimmedEnd(lines[at].chars))) && lines[at].chars.size() == trimmedEnd(lines[at].chars).size() &&
                   partsAt(at + 1)) {
            add(Transition, chars).continues = goesOn;
            ++at;
        } else if (fresh && character(seen) && !partsAt(at + 1)) {
            add(Name, withoutDualMark(chars), dualMark(chars)).continues = goesOn;
            ++at;
            readDialogue();
        } else {
            readAction(0, goesOn);
        }
    }

    void heading(Chars chars, bool goesOn)
    {
        const sf::String number = takeSceneNumber(chars);
        Paragraph& scene = add(Scene, chars);
        scene.number = number;
        scene.continues = goesOn;
        ++at;
    }

    // Blank lines: one parts two elements, each more is an empty action, as Final Draft
    // reads them; those at the text's start and end are nothing.
    void readBlanks()
    {
        std::size_t run = 0;
        while (at < lines.size() && blank(lines[at]))
            ++at, ++run;
        if (at < lines.size() && !script.paragraphs.empty())
            for (std::size_t k = 1; k < run; ++k)
                script.paragraphs.push_back({Directorial, sf::String()});
        afterBlank = sawBlank = true;
    }

    // Lines up to a blank one, each a paragraph, their leading spaces kept; the first
    // without `skip` leading characters. A line of two spaces is an empty line of it.
    void readAction(std::size_t skip, bool goesOn)
    {
        std::vector<Chars> pieces;
        auto flush = [&](bool continues) {
            if (!pieces.empty())
                addLines(Directorial, pieces, continues);
            pieces.clear();
        };
        bool continues = goesOn;
        for (bool first = true; at < lines.size() && (spacer(lines[at]) || !blank(lines[at])); ++at, first = false) {
            if (lines[at].only || lines[at].kind) { // a note or the boneyard in the action, or a marked line
                flush(continues);
                if (lines[at].only)
                    addAside(at, true);
                else
                    add(*lines[at].kind, lines[at].chars).continues = true;
                continues = true;
                continue;
            }
            const Chars chars = first ? fromIndent(lines[at].chars, skip) : trimmedEnd(lines[at].chars);
            if (pieces.empty() && !first)
                continues = true;
            pieces.push_back(spacer(lines[at]) ? Chars() : chars);
        }
        flush(continues);
    }

    // A line from its first letter on, or after a forced marker, its indent kept.
    static Chars fromIndent(const Chars& chars, std::size_t skip)
    {
        Chars out = trimmedEnd(chars);
        if (skip == 0)
            return out;
        const auto first = std::find_if_not(out.begin(), out.end(), space);
        return Chars(first + static_cast<std::ptrdiff_t>(std::min<std::size_t>(skip, static_cast<std::size_t>(out.end() - first))), out.end());
    }

    void readCentred(bool goesOn)
    {
        for (bool first = true; at < lines.size() && centred(visible(lines[at].chars)); ++at, first = false) {
            const Chars chars = text(at);
            add(Centered, Chars(chars.begin() + 1, chars.end() - 1)).continues = !first || goesOn;
        }
    }

    void readLyrics(bool goesOn)
    {
        for (bool first = true; at < lines.size() && is(visible(lines[at].chars), 0, '~'); ++at, first = false)
            add(Lyric, from(text(at), 1)).continues = !first || goesOn;
    }

    // Parentheticals, speech and lyrics up to a blank line; a line of spaces parts two
    // speeches (or two lyrics). Each line of a speech is a paragraph that goes on the one
    // before, as does a lyric's after a lyric.
    void readDialogue()
    {
        std::vector<Chars> speech;
        bool spaced = false, speechGoesOn = false; // a spacer since the last line; the speech's first line goes on
        auto last = [&] { // notes and the boneyard stand aside: the kind before them
            for (std::size_t i = script.paragraphs.size(); i-- > 0;)
                if (script.paragraphs[i].kind != Note && script.paragraphs[i].kind != Boneyard)
                    return script.paragraphs[i].kind;
            return None;
        };
        auto flush = [&] {
            if (!speech.empty())
                addLines(Speech, speech, speechGoesOn);
            speech.clear();
        };
        for (; at < lines.size() && (spacer(lines[at]) || !blank(lines[at])); ++at) {
            const Chars chars = text(at), seen = visible(lines[at].chars);
            if (spacer(lines[at])) {
                flush();
                spaced = true;
                continue;
            }
            if (!speech.empty() && (lines[at].only || lines[at].kind || parenthetical(seen) || is(chars, 0, '~')))
                flush();
            if (lines[at].only) {
                addAside(at, true);
            } else if (const std::optional<DivType> kind = lines[at].kind) { // a line this program marked
                const bool goesOn = *kind == Note || *kind == Boneyard || (!spaced && last() == *kind && (*kind == Speech || *kind == Lyric));
                add(*kind, lines[at].chars).continues = goesOn;
            } else if (parenthetical(seen)) {
                add(Parenthetical, chars);
            } else if (is(chars, 0, '~')) {
                const bool goesOn = !spaced && last() == Lyric;
                add(Lyric, from(chars, 1)).continues = goesOn;
            } else {
                if (speech.empty())
                    speechGoesOn = !spaced && last() == Speech;
                speech.push_back(trimmed(chars));
            }
            spaced = false;
        }
        flush();
    }

    std::vector<Line> lines;
    std::vector<Chars> raw;
    std::size_t at = 0;
    bool afterBlank = true; // the next line follows a blank line, or the boneyard
    bool sawBlank = true;   // it follows a blank line: it does not go on the paragraph before
    Script script;
};

// ---- writing ----

using Text = std::u32string;

Text toText(const sf::String& string)
{
    return Text(string.begin(), string.end());
}

constexpr const char* elementStarts = "!@.~>=#([\\^"; // first characters that begin another element

// The characters as a line holds them, markup escaped: backslashes, emphasis markers,
// the first "[" of "[[", spaces at either end, the first character when it is one of
// `specialFirst` and the last when it is one of `specialLast`.
std::string escaped(const Text& text, const char* specialFirst = elementStarts, const char* specialLast = "",
                    const Paragraph* styled = nullptr, bool indented = false)
{
    auto among = [](char32_t c, const char* set) { return c > 0 && c < 0x80 && std::strchr(set, static_cast<int>(c)); };
    Text out;
    const std::size_t lead = text.find_first_not_of(U' ');
    const std::size_t tail = text.find_last_not_of(U' ');
    // Emphasis markers at each change of style: the underline outside, the stars inside,
    // all of the stars closed and opened again as one group ("*", "**" or "***") whenever
    // bold or italic changes, so that a run of stars always closes what is open before it
    // opens anything. A space just inside a marker is escaped, so that the marker counts.
    std::uint8_t now = Plain;
    std::size_t lastLetter = Text::npos; // where the last character of the text stands in out
    bool lastEscaped = false;            // and whether a backslash stands before it
    auto stars = [](std::uint8_t style) {
        const bool bold = style & Bold, italic = style & Italic;
        return Text(bold && italic ? U"***" : bold ? U"**" : italic ? U"*" : U"");
    };
    // A "/" just before a star would begin a boneyard: it is escaped.
    auto put = [&](const Text& markers) {
        if (!markers.empty() && markers[0] == '*' && lastLetter != Text::npos && lastLetter + 1 == out.size() &&
            out[lastLetter] == '/' && !lastEscaped) {
            out.insert(lastLetter++, 1, U'\\');
            lastEscaped = true;
        }
        out += markers;
    };
    auto close = [&](const Text& markers) {
        if (markers.empty())
            return;
        if (lastLetter != Text::npos && lastLetter + 1 == out.size() && out[lastLetter] == ' ' && !lastEscaped) {
            out.insert(lastLetter++, 1, U'\\');
            lastEscaped = true;
        }
        put(markers);
    };
    auto become = [&](std::uint8_t style) {
        const bool starsChange = (now & (Bold | Italic)) != (style & (Bold | Italic));
        const bool underlineChanges = (now & Underline) != (style & Underline);
        if (starsChange || underlineChanges)
            close(stars(now));
        if (underlineChanges && (now & Underline))
            close(U"_");
        if (underlineChanges && (style & Underline))
            out += U"_";
        if (starsChange || underlineChanges)
            put(stars(style));
        now = style;
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::uint8_t style = styled ? styled->styleAt(i) : std::uint8_t(Plain);
        if (style & unprinted) { // a note or a piece of the boneyard, its letters as they are
            become(Plain);
            const bool note = style & Noted;
            out += note ? U"[[" : U"/*";
            for (; i < text.size() && (styled->styleAt(i) & unprinted) == (style & unprinted); ++i) {
                if (note && (text[i] == '\\' || text[i] == ']')) // "]]" would close the note
                    out.push_back('\\');
                out.push_back(text[i]);
            }
            out += note ? U"]]" : U"*/";
            lastLetter = Text::npos;
            --i;
            continue;
        }
        if (style != now)
            become(style);
        const bool opened = !out.empty() && (out.back() == '*' || out.back() == '_') && style != Plain &&
                            (i == 0 || (styled && styled->styleAt(i - 1) != style));
        const char32_t c = text[i];
        const bool edgeSpace = c == ' ' && (lead == Text::npos || (i < lead && !indented) || i > tail || opened);
        const bool noteNext = styled && i + 1 < text.size() && (styled->styleAt(i + 1) & Noted); // which opens with "[["
        const bool markup = c == '\\' || c == '*' || c == '_' || (c == '[' && i + 1 < text.size() && (text[i + 1] == '[' || noteNext));
        const bool edge = (i == 0 && among(c, specialFirst)) || (i + 1 == text.size() && among(c, specialLast));
        lastEscaped = edgeSpace || markup || edge;
        if (lastEscaped)
            out.push_back('\\');
        lastLetter = out.size();
        out.push_back(c);
    }
    become(Plain);
    return toUtf8(sf::String(std::basic_string<sf::Uint32>(out.begin(), out.end())));
}

bool beginsElement(const Text& text)
{
    return !text.empty() && text[0] < 0x80 && std::strchr(elementStarts, static_cast<int>(text[0]));
}

Chars asChars(const Text& text)
{
    Chars chars;
    for (const char32_t c : text)
        chars.push_back({c, false});
    return chars;
}

bool plainScene(const Text& text)
{
    const Chars chars = asChars(text);
    Chars rest = chars;
    return heading(chars) && trimmed(chars).size() == chars.size() && takeSceneNumber(rest).isEmpty();
}

bool plainCharacter(const Text& text)
{
    const Chars chars = asChars(text);
    return !text.empty() && character(chars) && trimmed(chars).size() == chars.size() && text.back() != '^' &&
           !beginsElement(text) && !heading(chars) && !transition(chars);
}

bool plainParenthetical(const Text& text)
{
    return text.size() >= 2 && text.front() == '(' && text.back() == ')';
}

// Whether a paragraph can stand inside a dialogue as a line of its own kind.
bool inDialogue(const Paragraph& paragraph)
{
    const Text text = toText(paragraph.text);
    if (paragraph.kind == Parenthetical) // its parentheses first and last, no marker around them
        return plainParenthetical(text) && paragraph.styleAt(0) == Plain && paragraph.styleAt(text.size() - 1) == Plain;
    if (paragraph.kind == Lyric || paragraph.kind == Note || paragraph.kind == Boneyard)
        return true;
    return paragraph.kind == Speech; // a "(" that opens it is escaped; an empty one is marked
}
// The kind of the paragraph before, notes and the boneyard passed over.
DivType spokenBefore(const std::vector<Paragraph>& paragraphs, std::size_t i)
{
    while (i-- > 0)
        if (paragraphs[i].kind != Note && paragraphs[i].kind != Boneyard)
            return paragraphs[i].kind;
    return None;
}

// Whether every letter is a note or set aside: the line would read as a note of its own.
bool allAside(const Paragraph& paragraph)
{
    const sf::String printed = printedPart(paragraph).text;
    return paragraph.hasUnprinted() && std::all_of(printed.begin(), printed.end(), [](sf::Uint32 c) { return c == ' '; });
}

// The writer's own kinds and the lyric, in the form that reads back as themselves.
// Whether a note or a line of the boneyard can stand between its brackets; one that
// cannot is written with this program's kind mark instead. (In the boneyard a backslash
// is a letter, so "\\*/" would close nothing.)
bool fitsBrackets(const Paragraph& paragraph)
{
    const std::string letters = toUtf8(paragraph.text);
    if (paragraph.styled())
        return false;
    if (paragraph.kind == Boneyard)
        return letters.find("*/") == std::string::npos && (letters.empty() || letters.back() != '\\');
    return paragraph.kind != Note || letters.empty() ||
           (letters.front() != ' ' && letters.back() != ' ' && letters.rfind("Quillmere:", 0) != 0); // not a kind mark
}

bool inBoneyard(const std::vector<Paragraph>& paragraphs, std::size_t i)
{
    return i < paragraphs.size() && paragraphs[i].kind == Boneyard && fitsBrackets(paragraphs[i]);
}

std::string asideLine(const std::vector<Paragraph>& paragraphs, std::size_t i, const Text& text)
{
    const Paragraph& paragraph = paragraphs[i];
    const std::string letters = toUtf8(paragraph.text);
    switch (fitsBrackets(paragraph) || (paragraph.kind != Note && paragraph.kind != Boneyard) ? paragraph.kind : None) {
    case Note: {
        std::string escapedNote;
        for (const char c : letters)
            escapedNote += c == '\\' || c == ']' ? std::string("\\") + c : std::string(1, c);
        return "[[" + escapedNote + "]]";
    }
    case Boneyard: { // a run of them is one boneyard
        const bool opens = i == 0 || !inBoneyard(paragraphs, i - 1) || !paragraph.continues;
        const bool closes = !inBoneyard(paragraphs, i + 1) || !paragraphs[i + 1].continues;
        return (opens ? "/*" : "") + letters + (closes ? "*/" : "");
    }
    case Section: return std::string(std::max<std::size_t>(paragraph.level, 1), '#') + " " + escaped(text, "", "", &paragraph);
    case Synopsis: return "= " + escaped(text, "", "", &paragraph);
    case Lyric: return "~" + escaped(text, "", "", &paragraph);
    default: return "[[Quillmere: " + kindName(paragraph.kind) + "]]" + escaped(text, "", "", &paragraph);
    }
}

// Whether the line after paragraph i parts it from what follows as a blank line would (a
// heading and a transition need one): none, a blank line, a synopsis, or a note or the
// boneyard on a line of its own.
bool partedAfter(const std::vector<Paragraph>& paragraphs, std::size_t i)
{
    if (i + 1 >= paragraphs.size() || !paragraphs[i + 1].continues)
        return true;
    const Paragraph& next = paragraphs[i + 1];
    return next.kind == Synopsis || ((next.kind == Note || next.kind == Boneyard) && fitsBrackets(next));
}

// A line of a dialogue: a parenthetical, a speech, a lyric, or a note or boneyard in it.
std::string dialogueLine(const std::vector<Paragraph>& paragraphs, std::size_t i, const Text& text)
{
    const Paragraph& paragraph = paragraphs[i];
    if (paragraph.kind != Speech && paragraph.kind != Parenthetical)
        return asideLine(paragraphs, i, text);
    if (paragraph.kind == Speech && (text.empty() || allAside(paragraph) || (paragraph.styleAt(0) & Noted))) // a blank line, a note, a mark
        return "[[Quillmere: Speech]]" + escaped(text, "", "", &paragraph);
    return escaped(text, paragraph.kind == Speech ? elementStarts : "!@.~>=#[\\^", "", &paragraph);
}

// A paragraph that begins an element, or goes on the one before (an action's line).
std::string elementLine(const std::vector<Paragraph>& paragraphs, std::size_t i, const Text& text, bool goesOn, bool inAction,
                        bool& dialogue, bool forced = false)
{
    const Paragraph& paragraph = paragraphs[i];
    const Chars chars = asChars(text);
    switch (paragraph.kind) {
    case Scene: {
        const bool numbered = !paragraph.number.isEmpty() && std::all_of(paragraph.number.begin(), paragraph.number.end(),
                                                                        [](sf::Uint32 c) { return numberCharacter(c); });
        const std::string number = numbered ? " #" + toUtf8(paragraph.number) + "#" : ""; // one Fountain cannot hold is left out
        const bool plain = plainScene(text) && !paragraph.styled() && !goesOn && !forced && (number.empty() || !text.empty()) &&
                           partedAfter(paragraphs, i);
        return (plain ? escaped(text) : "." + escaped(text, elementStarts, "#", &paragraph)) + number;
    }
    case Name: {
        const bool spoken = i + 1 < paragraphs.size() && inDialogue(paragraphs[i + 1]) &&
                            paragraphs[i + 1].kind != Note && paragraphs[i + 1].kind != Boneyard;
        const Chars line = asChars(paragraph.dual ? text + U" ^" : text); // as it is written: "INT ^" reads as a heading
        const bool plain = plainCharacter(text) && !heading(line) && !transition(line) && !goesOn && !forced;
        dialogue = spoken || (i + 1 < paragraphs.size() && paragraphs[i + 1].continues);
        return (plain && spoken && !paragraph.styled() ? escaped(text) : "@" + escaped(text, elementStarts, "^", &paragraph)) +
               (paragraph.dual ? " ^" : "");
    }
    case Directorial: {
        // Within an action's lines every line is a letter-for-letter line of it; a line
        // that begins an action is read as any element is, and forced where it would not be
        // read as action.
        const bool noteFirst = paragraph.styleAt(0) & Noted; // it would read as a kind mark, or a note of its own
        if (inAction)
            return text.empty()                         ? "  "
                   : allAside(paragraph) || noteFirst ? "[[Quillmere: Directorial]]" + escaped(text, "", "", &paragraph)
                                                        : escaped(text, "", "", &paragraph, true);
        const Text body = text.substr(std::min(text.find_first_not_of(U' '), text.size()));
        const Chars seen = trimmed(asChars(toText(shownText(Directorial, printedPart(paragraph).text)))); // as the reader tells it
        const bool spoken = character(seen) && i + 1 < paragraphs.size() && paragraphs[i + 1].continues;
        const bool misread = text.empty() || goesOn || forced || beginsElement(body) || heading(seen) || centred(seen) ||
                             transition(seen) || pageBreak(seen) || spoken || allAside(paragraph) || noteFirst;
        const bool indented = body.size() != text.size();
        return misread ? "!" + escaped(text, "", "", &paragraph, true) : escaped(text, indented ? "" : elementStarts, "", &paragraph, true);
    }
    case Transition: {
        const bool plain = transition(chars) && trimmed(chars).size() == chars.size() && !beginsElement(text) &&
                           !heading(chars) && !centred(chars) && !pageBreak(chars) && !goesOn && !forced && partedAfter(paragraphs, i);
        return plain && !paragraph.styled() ? escaped(text) : "> " + escaped(text, "", "<", &paragraph);
    }
    case Centered: return "> " + escaped(text, "", "", &paragraph) + " <";
    case PageBreak: return "===";
    default: return asideLine(paragraphs, i, text);
    }
}

} // namespace

std::optional<Script> parseFountain(const std::string& bytes, FountainReport* report)
{
    const std::optional<std::u32string> text = decode(bytes);
    if (!text)
        return std::nullopt;
    std::vector<Chars> raw = splitLines(*text);
    if (raw.size() > 1 && raw.back().empty()) // the line break that ends the last line begins none
        raw.pop_back();
    Script script = Reader(marked(raw, report), raw).read(true);
    unpairLoneCues(script.paragraphs);
    return script;
}

std::optional<std::vector<Paragraph>> parseFountainBody(const std::string& bytes)
{
    const std::optional<std::u32string> text = decode(bytes);
    if (!text)
        return std::nullopt;
    std::vector<Chars> raw = splitLines(*text);
    if (raw.size() > 1 && raw.back().empty())
        raw.pop_back();
    return Reader(marked(raw, nullptr), raw).read(false).paragraphs; // a pasted cue may pair with what is there
}

namespace {
std::string bodyText(const std::vector<Paragraph>& paragraphs, bool forceFirst);

// The title page: as it was read while its fields are as they were; otherwise its
// entries in the order they were read, the fields' own and the kept ones, new ones after.
// A script with nothing on its title page has none, and its first paragraph is written
// so that it is not taken for one.
std::string titlePageText(const Script& script)
{
    if (script.foreignFormat == "fountain" && !script.foreignTitlePage.empty() && script.titlePage() == script.foreignTitleLines)
        return script.foreignTitlePage;
    struct Entry {
        std::string key;
        sf::String value;
        bool lines;
        std::size_t rank;
    };
    std::vector<Entry> entries;
    // A field's place among the keys as read, and its key as it was written there.
    auto add = [&](const std::string& key, const sf::String& value, bool lines, std::initializer_list<const char*> also = {},
                   bool evenEmpty = false) {
        if (value.isEmpty() && !evenEmpty)
            return;
        for (std::size_t k = 0; k < script.titleOrder.size(); ++k) {
            const std::string written = lowered(script.titleOrder[k].c_str());
            if (written == lowered(key.c_str()) || std::any_of(also.begin(), also.end(), [&](const char* a) { return written == a; })) {
                entries.push_back({script.titleOrder[k], value, lines, k});
                return;
            }
        }
        entries.push_back({key, value, lines, script.titleOrder.size() + entries.size()});
    };
    add("Title", script.title, false);
    const Text author = toText(script.author);
    if (!script.credit.isEmpty()) {
        add("Credit", script.credit, false);
        add("Author", script.author, false, {"authors"}, true); // even empty: with a credit it is the author
    } else if (author.rfind(U"By ", 0) == 0 && author.size() > 3) {
        add("Author", sf::String(std::basic_string<sf::Uint32>(author.begin() + 3, author.end())), false, {"authors"});
    } else {
        add("Credit", script.author, false);
    }
    for (const TitleField& field : titleFields)
        if (!field.always && field.member != &TitleLines::credit)
            add(field.fountainKey, script.*field.member, field.lines, field.member == &TitleLines::draftDate ? std::initializer_list<const char*>{"date"} : std::initializer_list<const char*>{});
    for (const TitleExtra& extra : script.titleExtras)
        entries.push_back({extra.key, extra.value, extra.value.find("\n") != sf::String::InvalidPos, extra.place});
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.rank < b.rank; });
    std::string out;
    for (const Entry& entry : entries) {
        if (!entry.lines) {
            out += entry.key + ": " + escaped(toText(entry.value), "") + "\n";
            continue;
        }
        out += entry.key + ":\n";
        for (const sf::String& line : ::splitLines(entry.value))
            if (!line.isEmpty()) // an empty line would end the title page
                out += "    " + escaped(toText(line), "") + "\n";
    }
    return out;
}
} // namespace

std::string fountainText(const Script& script)
{
    const std::string titlePage = titlePageText(script);
    std::string body = fountainBody(script.paragraphs);
    if (!titlePage.empty() || body.empty())
        return titlePage + body;
    // With no title page the body's first line must not read as a key of one: it is forced.
    std::size_t colon = 0;
    const std::size_t end = body.find('\n', 1);
    const std::optional<std::u32string> first = decode(body.substr(1, end == std::string::npos ? std::string::npos : end - 1));
    if (first && !first->empty() && !keyOf(splitLines(*first)[0], colon).empty())
        body = bodyText(script.paragraphs, true);
    return body.substr(1); // the blank line the body begins with parts nothing
}

// Every element stands apart after a blank line, but for the parentheticals and speeches
// of a dialogue, which follow their character's line directly (a line of two spaces
// parts two speeches), and the paragraphs that go on the one before. An empty action
// between two others is a blank line more, as it was read.
std::string fountainBody(const std::vector<Paragraph>& paragraphs)
{
    return bodyText(paragraphs, false);
}

namespace {
std::string bodyText(const std::vector<Paragraph>& paragraphs, bool forceFirst)
{
    std::string out;
    bool dialogue = false; // the lines go on a character's dialogue
    bool inAction = false; // or an action's
    std::size_t lastSolid = paragraphs.size(); // the last paragraph that is not an empty action
    for (std::size_t i = paragraphs.size(); i-- > 0;)
        if (paragraphs[i].kind != Directorial || !paragraphs[i].text.isEmpty()) {
            lastSolid = i;
            break;
        }
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& paragraph = paragraphs[i];
        const Text text = toText(shownText(paragraph.kind, paragraph.text));
        const bool goesOn = paragraph.continues && i > 0;
        // A lyric after a blank line, with a line of action going on its lines, stands apart
        // from the dialogue before it: within it, the action's line would read as a speech.
        bool leavesDialogue = false;
        for (std::size_t j = i + 1; j < paragraphs.size() && paragraphs[j].continues && !leavesDialogue; ++j)
            leavesDialogue = !inDialogue(paragraphs[j]) && paragraphs[j].kind != Parenthetical;
        const bool apart = paragraph.kind == Lyric && !goesOn && leavesDialogue;
        if (dialogue && inDialogue(paragraph) && (goesOn || (paragraph.kind != Note && paragraph.kind != Boneyard)) && !apart) {
            if ((paragraph.kind == Speech || paragraph.kind == Lyric) && spokenBefore(paragraphs, i) == paragraph.kind &&
                !paragraph.continues)
                out += "  \n"; // parts two speeches, or two lyrics
            out += dialogueLine(paragraphs, i, text) + "\n";
            inAction = false;
            continue;
        }
        // What goes on a dialogue's last line but cannot stand in it begins after a blank
        // line: it keeps its kind, not its place on the line after.
        const bool expressible = !dialogue;
        dialogue = false;
        const bool emptyAction = paragraph.kind == Directorial && text.empty();
        const bool nextGoesOn = i + 1 < paragraphs.size() && paragraphs[i + 1].continues;
        if (emptyAction && !goesOn && !nextGoesOn && i > 0 && i < lastSolid && lastSolid < paragraphs.size()) {
            out += "\n"; // a blank line more
            inAction = false;
            continue;
        }
        const bool joined = goesOn && expressible;
        if (!joined)
            out += "\n";
        const std::string line = elementLine(paragraphs, i, text, joined, joined && inAction, dialogue, forceFirst && i == 0);
        out += line + "\n";
        // An action's lines go on through the notes, boneyard and marked lines among them.
        const bool passes = paragraph.kind == Note || paragraph.kind == Boneyard || line.rfind("[[Quillmere: ", 0) == 0;
        inAction = paragraph.kind == Directorial || (joined && inAction && passes);
    }
    return out;
}
} // namespace
