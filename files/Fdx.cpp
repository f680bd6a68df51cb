#include "files/Fdx.hpp"

#include "files/TextCodec.hpp"

#include <SFML/System/Utf.hpp>
#include "files/XmlGuard.hpp"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <map>

namespace {
using Node = rapidxml::xml_node<>;

// Where the script's content and title page stood among a file's blocks.
const std::string contentMark = "\x01Content", titlePageMark = "\x01TitlePage";
// A synopsis read from a heading's summary.
const std::string summaryMark = "\x01Summary";

// The kind of a paragraph Type, by the one table of kinds; Final Draft writes "End Of
// Act" in some templates.
std::optional<DivType> kindOfType(const std::string& type)
{
    if (type == "End Of Act")
        return EndOfAct;
    if (type == "Action")
        return Directorial;
    if (type == "General")
        return General;
    for (const KindNames& names : kinds)
        if (*names.finalDraft && names.kind != None && names.kind != PageBreak && names.kind != Centered && type == names.finalDraft)
            return names.kind;
    return std::nullopt;
}

const char* typeOfKind(DivType kind)
{
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount && *kinds[kind].finalDraft ? kinds[kind].finalDraft : "Action";
}

// The end of the element that begins at `start` in the bytes as read: past its closing
// tag, or its own "/>"; the bytes' end when it has none.
std::size_t elementEnd(const std::string& bytes, std::size_t start)
{
    std::size_t depth = 0;
    for (std::size_t at = start; at < bytes.size();) {
        if (bytes[at] != '<') {
            ++at;
            continue;
        }
        for (const auto& [open, close] : {std::pair{"<!--", "-->"}, std::pair{"<![CDATA[", "]]>"}, std::pair{"<?", "?>"}})
            if (bytes.compare(at, std::strlen(open), open) == 0) {
                const std::size_t end = bytes.find(close, at);
                at = end == std::string::npos ? bytes.size() : end + std::strlen(close);
                break;
            }
        if (at >= bytes.size() || bytes[at] != '<')
            continue;
        const bool closing = at + 1 < bytes.size() && bytes[at + 1] == '/';
        // A quote opens a value only after "=", as the parser reads it; elsewhere (in a
        // name the parser took leniently) it is a letter.
        char quote = 0;
        bool equals = false;
        std::size_t end = at + 1;
        for (; end < bytes.size() && (quote || bytes[end] != '>'); ++end) {
            const char c = bytes[end];
            if (quote)
                quote = c == quote ? 0 : quote;
            else if (c == '=')
                equals = true;
            else if ((c == '"' || c == '\'') && equals)
                quote = c, equals = false;
            else if (c != ' ' && c != '\t' && c != '\n' && c != '\r')
                equals = false;
        }
        const bool alone = end > at && bytes[end - 1] == '/';
        at = end + 1;
        if (closing)
            --depth;
        else if (!alone)
            ++depth;
        if (depth == 0)
            return std::min(at, bytes.size());
    }
    return bytes.size();
}

// The end of the start tag that begins at `start`: past its ">", which a quoted value may hold.
std::size_t startTagEnd(const std::string& bytes, std::size_t start)
{
    char quote = 0;
    for (std::size_t at = start + 1; at < bytes.size(); ++at) {
        const char c = bytes[at];
        if (quote)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return at + 1;
    }
    return bytes.size();
}

bool wellFormed(std::string bytes)
{
    rapidxml::xml_document<> document;
    try {
        document.parse<rapidxml::parse_validate_closing_tags>(bytes.data());
    } catch (const rapidxml::parse_error&) {
        return false;
    }
    return true;
}

// An element's text as it stood in the file: `source` is a copy of the bytes before
// parsing, which parsing in place leaves where they were.
struct Source {
    const std::string& bytes;
    const char* base; // where the parsed buffer begins

    // In a file the reader took leniently it may not be that element alone: the writer
    // checks what it copied (fdxText).
    std::string of(const Node* node) const
    {
        const std::size_t start = static_cast<std::size_t>(node->name() - base) - 1;
        return bytes.substr(start, elementEnd(bytes, start) - start);
    }
};

std::string escapeAttribute(const std::string& value)
{
    std::string out;
    for (const char c : value)
        out += c == '&' ? "&amp;" : c == '<' ? "&lt;" : c == '>' ? "&gt;" : c == '"' ? "&quot;" : std::string(1, c);
    return out;
}

// The attributes and elements of a paragraph that no part of the script holds.
void keepForeign(const Node* p, const Source& source, Foreign& foreign)
{
    static const char* const modelled[] = {"Type", "Number", "StartsNewPage", "Alignment"};
    for (const rapidxml::xml_attribute<>* a = p->first_attribute(); a; a = a->next_attribute()) {
        const std::string name(a->name(), a->name_size());
        if (std::none_of(std::begin(modelled), std::end(modelled), [&](const char* m) { return name == m; }) ||
            (name == "Alignment" && std::string(a->value(), a->value_size()) != "Center"))
            foreign.attributes += " " + name + "=\"" + escapeAttribute(std::string(a->value(), a->value_size())) + "\"";
    }
    for (const Node* child = p->first_node(); child; child = child->next_sibling())
        if (child->type() == rapidxml::node_element && std::strcmp(child->name(), "Text") != 0 &&
            std::strcmp(child->name(), "ScriptNote") != 0 && std::strcmp(child->name(), "DualDialogue") != 0)
            foreign.elements += source.of(child);
}

std::string attribute(const Node* node, const char* name)
{
    const rapidxml::xml_attribute<>* found = node->first_attribute(name);
    return found ? std::string(found->value(), found->value_size()) : std::string();
}

// Whether XML 1.0 can hold the character.
bool xmlCharacter(sf::Uint32 c)
{
    return c == '\t' || c == '\n' || c == '\r' || (c >= 32 && c < 0xD800) || (c > 0xDFFF && c < 0xFFFE) ||
           (c > 0xFFFF && c <= 0x10FFFF);
}

// The styles a <Text> run's Style attribute names ("Bold+Italic+Underline"); others drop.
std::uint8_t styleOf(const Node* run)
{
    const std::string tokens = "+" + attribute(run, "Style") + "+";
    std::uint8_t style = Plain;
    for (const auto& [token, bit] : {std::pair{"+Bold+", Bold}, std::pair{"+Italic+", Italic}, std::pair{"+Underline+", Underline}})
        if (tokens.find(token) != std::string::npos)
            style = static_cast<std::uint8_t>(style | bit);
    return style;
}

// A paragraph of the kind with its <Text> runs' letters in their styles, every control
// character a space and what XML cannot hold left out.
constexpr sf::Uint32 softReturn = 0x2028; // a line break within a paragraph, while it is read

// The spaces a <Text> run holds and nothing else ("<Text> </Text>" between two styled
// words), which the parser does not keep as data: read from the file's own bytes.
std::string spacesOf(const Node* run, const Source& source)
{
    const std::string element = source.of(run);
    const std::size_t open = element.find('>'), close = element.rfind('<');
    if (open == std::string::npos || close == std::string::npos || close <= open || element[open - 1] == '/')
        return {};
    const std::string inside = element.substr(open + 1, close - open - 1);
    return inside.find_first_not_of(' ') == std::string::npos ? inside : std::string();
}

Paragraph paragraphOf(const Node* node, DivType kind, const Source* source = nullptr)
{
    Paragraph paragraph{kind, sf::String()};
    for (const Node* run = node->first_node("Text"); run; run = run->next_sibling("Text")) {
        const std::uint8_t style = styleOf(run);
        const std::size_t from = paragraph.text.getSize();
        if (!run->first_node() && source)
            insertText(paragraph, paragraph.text.getSize(), fromUtf8(spacesOf(run, *source)), style);
        for (const Node* piece = run->first_node(); piece; piece = piece->next_sibling())
            if (piece->type() == rapidxml::node_data || piece->type() == rapidxml::node_cdata)
                insertText(paragraph, paragraph.text.getSize(), fromUtf8(piece->value(), piece->value_size()), style);
            else if (piece->type() == rapidxml::node_element && std::strcmp(piece->name(), "Tab") == 0)
                insertText(paragraph, paragraph.text.getSize(), " ", style);
        const int revision = std::atoi(attribute(run, "Revision").substr(0, 4).c_str()); // the set it was changed in
        if (revision > 0 && revision < 256)
            setRevision(paragraph, from, paragraph.text.getSize(), static_cast<std::uint8_t>(revision));
    }
    for (std::size_t i = paragraph.text.getSize(); i-- > 0;) {
        const sf::Uint32 c = paragraph.text[i];
        if (!xmlCharacter(c))
            eraseText(paragraph, i, i + 1); // a character XML cannot hold, written raw
        else if (c == '\n' || c == '\r')
            paragraph.text[i] = softReturn;
        else if (c < 32)
            paragraph.text[i] = ' ';
    }
    return paragraph;
}

// The paragraphs a Final Draft paragraph gives: one for each line its soft returns part,
// the ones after the first going on it.
std::vector<Paragraph> linesOf(const Paragraph& whole)
{
    std::vector<Paragraph> lines;
    for (std::size_t from = 0; from <= whole.text.getSize();) {
        std::size_t to = whole.text.find(sf::String(softReturn), from);
        if (to == sf::String::InvalidPos)
            to = whole.text.getSize();
        lines.push_back(slice(whole, from, to));
        lines.back().continues = from > 0;
        from = to + 1;
    }
    return lines;
}

// What the paragraphs from `first` to `end` hold, as one value.
std::uint64_t groupFingerprint(const std::vector<Paragraph>& paragraphs, std::size_t first, std::size_t end)
{
    std::uint64_t hash = 0;
    for (std::size_t i = first; i < end; ++i)
        hash = hash * 1099511628211ull + fingerprintOf(paragraphs[i]);
    return hash;
}

// The end of the paragraphs written as one Final Draft paragraph: those after the first
// of the same kind that go on it.
std::size_t groupEnd(const std::vector<Paragraph>& paragraphs, std::size_t first)
{
    std::size_t end = first + 1;
    while (end < paragraphs.size() && paragraphs[end].continues && paragraphs[end].kind == paragraphs[first].kind)
        ++end;
    return end;
}

sf::String textOf(const Node* node)
{
    return paragraphOf(node, None).text;
}

// The notes Final Draft anchors to a paragraph, their letters at its end as a note.
// The notes Final Draft anchors to a paragraph, each after the letters its Range
// ("start,length") covers, or at the paragraph's end; a space before it, the note's own,
// parts it from the text.
void addNotes(const Node* p, Paragraph& paragraph)
{
    std::vector<std::pair<std::size_t, sf::String>> notes; // where, in the text as read, and what
    for (const Node* note = p->first_node("ScriptNote"); note; note = note->next_sibling("ScriptNote")) {
        sf::String letters;
        for (const Node* inner = note->first_node("Paragraph"); inner; inner = inner->next_sibling("Paragraph"))
            for (const sf::Uint32 c : textOf(inner))
                letters += c == softReturn ? ' ' : c;
        const std::string range = attribute(note, "Range");
        char* end = nullptr;
        const unsigned long start = std::strtoul(range.c_str(), &end, 10);
        const unsigned long length = end && *end == ',' ? std::strtoul(end + 1, nullptr, 10) : 0;
        const std::size_t size = paragraph.text.getSize();
        const std::size_t at = end != range.c_str() && start <= size ? std::min<std::size_t>(start + length, size) : size;
        if (!letters.isEmpty())
            notes.emplace_back(at, letters);
    }
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    for (std::size_t n = notes.size(); n-- > 0;) { // from the last place, so that each place holds
        const std::size_t at = notes[n].first;
        const bool parted = at == 0 || paragraph.text[at - 1] == ' ';
        insertText(paragraph, at, (parted ? "" : " ") + notes[n].second, Noted);
    }
}

// A heading's summary (SceneProperties' Summary) as the synopsis that goes on it, marked
// as read so that it is written back in its place while it stays as it was.
void addSummary(const Node* heading, Script& script)
{
    const Node* properties = heading->first_node("SceneProperties");
    const Node* summary = properties ? properties->first_node("Summary") : nullptr;
    if (!summary)
        return;
    Paragraph synopsis{Synopsis, sf::String()};
    for (const Node* p = summary->first_node("Paragraph"); p; p = p->next_sibling("Paragraph")) {
        sf::String letters = textOf(p);
        for (sf::Uint32& c : letters)
            c = c == softReturn ? ' ' : c;
        if (!letters.isEmpty())
            synopsis.text += (synopsis.text.isEmpty() ? "" : " ") + letters;
    }
    if (synopsis.text.isEmpty())
        return;
    synopsis.continues = true;
    synopsis.foreign.attributes = summaryMark;
    synopsis.foreign.fingerprint = fingerprintOf(synopsis);
    script.paragraphs.push_back(std::move(synopsis));
}

void readParagraphs(const Node* content, Script& script, const Source& source)
{
    for (const Node* p = content->first_node("Paragraph"); p; p = p->next_sibling("Paragraph")) {
        if (const Node* dual = p->first_node("DualDialogue")) {
            // The cue that begins the second of the two dialogues (the first cue after
            // dialogue) speaks at once with the first.
            const std::size_t from = script.paragraphs.size();
            readParagraphs(dual, script, source);
            std::vector<Paragraph>& read = script.paragraphs;
            for (std::size_t i = from + 1; i < read.size(); ++i) {
                if (read[i].kind == Name && !read[i].continues && (read[i - 1].kind == Name || spokenKind(read[i - 1].kind))) {
                    read[i].dual = true;
                    break;
                }
            }
            continue;
        }
        const std::string type = attribute(p, "Type");
        const bool newPage = attribute(p, "StartsNewPage") == "Yes";
        DivType kind = kindOfType(type).value_or(Directorial);
        if (kind == Directorial && attribute(p, "Alignment") == "Center")
            kind = Centered;
        Paragraph whole = paragraphOf(p, kind, &source);
        addNotes(p, whole);
        for (const sf::Uint32 c : fromUtf8(attribute(p, "Number"))) // what a number can hold: no control or non-XML character
            if (c >= 32 && xmlCharacter(c))
                whole.number += c;
        if (newPage && !kinds[kind].newPage)
            script.paragraphs.push_back({PageBreak, sf::String()});
        if (newPage && type == "General" && whole.text.isEmpty())
            continue; // a page break alone
        std::vector<Paragraph> lines = linesOf(whole);
        const std::size_t first = script.paragraphs.size();
        script.paragraphs.insert(script.paragraphs.end(), lines.begin(), lines.end());
        Foreign& foreign = script.paragraphs[first].foreign;
        foreign.source = source.of(p);
        foreign.fingerprint = groupFingerprint(script.paragraphs, first, script.paragraphs.size());
        keepForeign(p, source, foreign);
        if (kind == Scene)
            addSummary(p, script);
    }
}

// Final Draft's colours: "#RRRRGGGGBBBB", 16 bits a channel; 0xRRGGBB.
std::uint32_t colourOf(const std::string& value)
{
    if (value.size() != 13 || value[0] != '#')
        return 0;
    std::uint32_t colour = 0;
    for (int channel = 0; channel < 3; ++channel)
        colour = colour << 8 | static_cast<std::uint32_t>(std::strtoul(value.substr(1 + 4 * channel, 2).c_str(), nullptr, 16));
    return colour;
}

// The revision sets of a <Revisions> block, and the one that marks while revision mode is on.
Production productionOf(const Node* revisions)
{
    Production production;
    for (const Node* set = revisions->first_node("Revision"); set; set = set->next_sibling("Revision")) {
        const int id = std::atoi(attribute(set, "ID").substr(0, 4).c_str());
        if (id <= 0 || id > 255 || production.set(static_cast<std::uint8_t>(id)))
            continue;
        production.sets.push_back({static_cast<std::uint8_t>(id), singleLine(fromUtf8(attribute(set, "Name"))),
                                   colourOf(attribute(set, "Color")), singleLine(fromUtf8(attribute(set, "Mark"))), ""});
    }
    const int active = std::atoi(attribute(revisions, "ActiveSet").substr(0, 4).c_str());
    if (attribute(revisions, "RevisionMode") == "Yes" && active > 0 && active < 256 && production.set(static_cast<std::uint8_t>(active)))
        production.current = static_cast<std::uint8_t>(active);
    return production;
}

// The production a kept <Revisions> block gives, read again where it is written.
Production productionOf(const std::string& block)
{
    std::string bytes = block;
    rapidxml::xml_document<> document;
    try {
        document.parse<0>(bytes.data());
    } catch (const rapidxml::parse_error&) {
        return {};
    }
    const Node* revisions = document.first_node("Revisions");
    return revisions ? productionOf(revisions) : Production{};
}

bool isRevisions(const std::string& block)
{
    return block.compare(0, 10, "<Revisions") == 0 && (block.size() == 10 || block[10] == ' ' || block[10] == '>' || block[10] == '/');
}

bool isCredit(const sf::String& line)
{
    std::string lower = toUtf8(line);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower == "by" || (lower.size() > 3 && lower.compare(lower.size() - 3, 3, " by") == 0);
}

void addLine(sf::String& field, const sf::String& line)
{
    field += (field.isEmpty() ? sf::String() : sf::String("\n")) + line;
}

// A title page paragraph's text, a <Tab/> as a tab.
sf::String titleText(const Node* p)
{
    sf::String text;
    for (const Node* piece = p->first_node(); piece; piece = piece->next_sibling())
        if (piece->type() == rapidxml::node_element && std::strcmp(piece->name(), "Tab") == 0)
            text += '\t';
        else if (piece->type() == rapidxml::node_element && std::strcmp(piece->name(), "Text") == 0)
            for (const Node* data = piece->first_node(); data; data = data->next_sibling())
                if (data->type() == rapidxml::node_data || data->type() == rapidxml::node_cdata)
                    for (const sf::Uint32 c : fromUtf8(data->value(), data->value_size()))
                        text += c == '\t' ? c : c == '\n' || c == '\r' ? ' ' : c < 32 ? sf::Uint32(0) : c;
    text.replace(sf::String(sf::Uint32(0)), ""); // what no field can hold
    return text;
}

// "Based on the novel by …", "Story by …", "Adapted from …": where the source begins.
bool namesSource(const sf::String& line)
{
    std::string lower = toUtf8(line);
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower.rfind("based on", 0) == 0 || lower.rfind("story by", 0) == 0 || lower.rfind("adapted from", 0) == 0 ||
           lower.rfind("inspired by", 0) == 0;
}

bool hasDigit(const sf::String& text)
{
    return std::any_of(text.begin(), text.end(), [](sf::Uint32 c) { return c >= '0' && c <= '9'; });
}

sf::String trimmedText(const sf::String& text)
{
    std::size_t from = 0, to = text.getSize();
    while (from < to && (text[from] == ' ' || text[from] == '\t'))
        ++from;
    while (to > from && (text[to - 1] == ' ' || text[to - 1] == '\t'))
        --to;
    return text.substring(from, to - from);
}

// The fields from the first title page, as Final Draft sets them: centred, the title, the
// credit ("written by"), the authors under it and what else stands centred (the source);
// on the right the draft's notes and, with a digit in it, its date; on the left the
// contact, a tab parting it from draft notes set at the right on the same line. What a
// later title page holds (a cast list, a note to the reader) has no field: the title page
// is kept whole for Final Draft.
void readTitlePage(const Node* titlePage, Script& script)
{
    script.setTitlePage({"", "", "", "", "", "", ""});
    const Node* content = titlePage->first_node("Content");
    if (!content)
        return;
    struct Line {
        sf::String text;
        bool afterGap; // an empty paragraph stands between it and the centred line before
    };
    std::vector<Line> centred;
    std::vector<sf::String> right;
    double rows = 0; // lines of the page used, to tell where the first page ends
    bool gap = false;
    for (const Node* p = content->first_node("Paragraph"); p && rows < 54; p = p->next_sibling("Paragraph")) {
        const sf::String text = titleText(p);
        rows += std::atof(attribute(p, "SpaceBefore").c_str()) / 12 + std::max<std::size_t>(1, (text.getSize() + 59) / 60);
        const std::string alignment = attribute(p, "Alignment");
        const sf::String shown = trimmedText(text);
        if (shown.isEmpty()) {
            gap = gap || alignment == "Center";
            continue;
        }
        if (alignment == "Center") {
            centred.push_back({shown, gap});
            gap = false;
        } else if (alignment == "Right") {
            right.push_back(shown);
        } else if (const std::size_t tab = shown.find("\t"); tab != sf::String::InvalidPos) {
            addLine(script.contact, trimmedText(shown.substring(0, tab)));
            right.push_back(trimmedText(shown.substring(tab + 1)));
        } else {
            addLine(script.contact, shown);
        }
    }
    std::size_t credit = 0;
    while (credit < centred.size() && !isCredit(centred[credit].text))
        ++credit;
    auto join = [](sf::String& field, const sf::String& line) { field += (field.isEmpty() ? "" : " ") + line; };
    if (credit == centred.size()) { // no credit: the title, the author line, the rest
        for (std::size_t i = 0; i < centred.size(); ++i)
            join(i == 0 ? script.title : i == 1 ? script.author : script.source, centred[i].text);
    } else {
        for (std::size_t i = 0; i < credit; ++i)
            join(script.title, centred[i].text);
        script.credit = centred[credit].text;
        std::size_t i = credit + 1;
        for (; i < centred.size() && (i == credit + 1 || !centred[i].afterGap) && !namesSource(centred[i].text); ++i)
            join(script.author, centred[i].text);
        for (; i < centred.size(); ++i)
            join(script.source, centred[i].text);
    }
    std::size_t date = right.size();
    for (std::size_t r = right.size(); r-- > 0 && date == right.size();)
        if (hasDigit(right[r]))
            date = r;
    for (std::size_t r = 0; r < right.size(); ++r)
        if (r == date)
            script.draftDate = right[r];
        else
            addLine(script.notes, right[r]);
}

// Escapes & < > " and leaves out what XML 1.0 cannot hold.
std::string markup(const sf::String& text)
{
    std::string out;
    bool blank = true;
    for (const sf::Uint32 c : text) {
        if (!xmlCharacter(c) || c == '\r')
            continue;
        blank = blank && (c == ' ' || c == '\t' || c == '\n');
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        default: sf::Utf8::encode(c, std::back_inserter(out)); break;
        }
    }
    if (blank && !out.empty()) // a reader drops a text of white space alone; a reference keeps it
        out.replace(0, 1, out[0] == ' ' ? "&#32;" : out[0] == '\t' ? "&#9;" : "&#10;");
    return out;
}

void paragraph(std::string& out, const char* type, const sf::String& text, const char* extra = "")
{
    out += std::string("    <Paragraph") + extra + " Type=\"" + type + "\">\n      <Text>" + markup(text) + "</Text>\n    </Paragraph>\n";
}

// A paragraph of the script, its letters as shown, a <Text> run for each run of one style;
// its notes (and what it sets aside, which Final Draft has no place for) as notes on it.
void paragraph(std::string& out, const char* type, const Paragraph& whole, const std::string& extra)
{
    std::string notes;
    std::size_t printed = 0; // letters that print before the note: where it is anchored
    for (std::size_t from = 0; from < whole.text.getSize();) {
        if (!(whole.styleAt(from) & unprinted)) {
            ++from, ++printed;
            continue;
        }
        std::size_t to = from;
        while (to < whole.text.getSize() && (whole.styleAt(to) & unprinted))
            ++to;
        sf::String letters = whole.text.substring(from, to - from);
        if (!letters.isEmpty() && letters[0] == ' ' && from > 0 && whole.text[from - 1] != ' ') // the space that parted it
            letters.erase(0);
        notes += "      <ScriptNote Range=\"" + std::to_string(printed) + ",0\"><Paragraph><Text>" + markup(letters) +
                 "</Text></Paragraph></ScriptNote>\n";
        from = to;
    }
    Paragraph p = whole; // its letters without the notes, every space kept: a note's place counts them
    for (std::size_t i = p.text.getSize(); i-- > 0;)
        if (p.styleAt(i) & unprinted)
            eraseText(p, i, i + 1);
    const sf::String text = shownText(p.kind, p.text);
    out += "    <Paragraph" + whole.foreign.attributes + extra + " Type=\"" + type + "\">\n" + whole.foreign.elements + notes;
    std::size_t from = 0;
    do {
        std::size_t to = from + 1;
        while (to < text.getSize() && p.styleAt(to) == p.styleAt(from) && p.revisionAt(to) == p.revisionAt(from))
            ++to;
        to = std::min<std::size_t>(to, text.getSize());
        std::string style;
        for (const auto& [bit, name] : {std::pair{Bold, "Bold"}, std::pair{Italic, "Italic"}, std::pair{Underline, "Underline"}})
            if (p.styleAt(from) & bit)
                style += (style.empty() ? "" : "+") + std::string(name);
        const std::string revision = p.revisionAt(from) ? " Revision=\"" + std::to_string(p.revisionAt(from)) + "\"" : "";
        out += "      <Text" + revision + (style.empty() ? std::string() : " Style=\"" + style + "\"") + ">" +
               markup(text.substring(from, to - from)) + "</Text>\n";
        from = to;
    } while (from < text.getSize());
    out += "    </Paragraph>\n";
}
} // namespace

std::optional<Script> parseFdx(std::string bytes, std::string* why)
{
    auto fail = [why](const char* reason) -> std::optional<Script> {
        if (why)
            *why = reason;
        return std::nullopt;
    };
    if (bytes.size() > largestFdx)
        return fail("larger than 50 MB");
    if (const std::optional<std::string> refused = xmlRefusal(bytes))
        return fail(refused->c_str());
    const std::string original = bytes; // parsing in place changes the bytes it reads
    rapidxml::xml_document<> document;
    try {
        document.parse<rapidxml::parse_validate_closing_tags>(bytes.data());
    } catch (const rapidxml::parse_error&) {
        return fail("not well-formed XML");
    }
    const Node* root = document.first_node();
    if (!root || std::strcmp(root->name(), "FinalDraft") != 0)
        return fail("not a Final Draft file");
    const Source source{original, bytes.data()};
    Script script;
    script.foreignFormat = "fdx";
    const std::size_t rootStart = static_cast<std::size_t>(root->name() - bytes.data()) - 1;
    const std::size_t prolog = std::min(original.find("<?xml"), rootStart); // the declaration as written, with the root's tag
    const std::string start = original.substr(prolog, startTagEnd(original, rootStart) - prolog);
    if (std::string check = start + "</FinalDraft>"; !xmlRefusal(check) && wellFormed(check))
        script.foreignBlocks.push_back(start);
    if (const Node* titlePage = root->first_node("TitlePage")) {
        readTitlePage(titlePage, script);
        script.foreignTitlePage = source.of(titlePage);
        script.foreignTitleLines = script.titlePage();
    } else {
        script.setTitlePage({"", "", "", "", "", "", ""});
    }
    if (const Node* content = root->first_node("Content"))
        readParagraphs(content, script, source);
    if (const Node* revisions = root->first_node("Revisions")) {
        const Production read = productionOf(revisions);
        script.production.sets = read.sets;
        script.production.current = read.current;
    }
    // The blocks in their order, the script's own two in theirs as marks.
    for (const Node* block = root->first_node(); block; block = block->next_sibling()) {
        if (block->type() != rapidxml::node_element)
            continue;
        const std::string kept = std::strcmp(block->name(), "Content") == 0     ? contentMark
                                 : std::strcmp(block->name(), "TitlePage") == 0 ? titlePageMark
                                                                                 : source.of(block);
        if (!kept.empty())
            script.foreignBlocks.push_back(kept);
    }
    unpairLoneCues(script.paragraphs);
    return script;
}

namespace {
// The paragraphs from `i` written as one Final Draft paragraph: as they were read while
// they are as they were and begin a page as they did, else made anew with what was kept.
// The synopsis that goes on the heading whose paragraphs end at `end`: Final Draft's
// summary of the scene.
const Paragraph* summaryOf(const std::vector<Paragraph>& all, std::size_t end)
{
    return end < all.size() && all[end].kind == Synopsis && all[end].continues ? &all[end] : nullptr;
}

// A heading's kept elements with its summary as the synopsis has it now: put in its
// SceneProperties (made when there is none), or taken out.
std::string withSummary(std::string elements, const Paragraph* summary)
{
    const std::size_t properties = elements.find("<SceneProperties");
    if (properties != std::string::npos) { // the old summary out
        const std::size_t open = elements.find("<Summary", properties);
        const std::size_t selfClosed = open == std::string::npos ? open : elements.find("/>", open);
        const std::size_t closed = open == std::string::npos ? open : elements.find("</Summary>", open);
        if (closed != std::string::npos)
            elements.erase(open, closed + 10 - open);
        else if (selfClosed != std::string::npos && elements.find('>', open) == selfClosed + 1)
            elements.erase(open, selfClosed + 2 - open);
    }
    if (!summary)
        return elements;
    const std::string written = "<Summary><Paragraph><Text>" + markup(summary->text) + "</Text></Paragraph></Summary>";
    if (properties == std::string::npos)
        return elements + "<SceneProperties>" + written + "</SceneProperties>";
    const std::size_t tagEnd = elements.find('>', properties);
    if (tagEnd != std::string::npos && elements[tagEnd - 1] == '/') // <SceneProperties …/> opened up
        return elements.replace(tagEnd - 1, 2, ">" + written + "</SceneProperties>");
    const std::size_t close = elements.find("</SceneProperties>", properties);
    return close == std::string::npos ? elements : elements.insert(close, written);
}

void group(std::string& out, const std::vector<Paragraph>& all, std::size_t i, std::size_t end, bool newPage, bool kept)
{
    const Paragraph& p = all[i];
    const std::string& source = p.foreign.source;
    const bool sourceNewPage = source.substr(0, source.find('>')).find("StartsNewPage=\"Yes\"") != std::string::npos;
    const Paragraph* summary = p.kind == Scene ? summaryOf(all, end) : nullptr;
    const bool summaryAsRead = summary ? summary->foreign.attributes == summaryMark && fingerprintOf(*summary) == summary->foreign.fingerprint
                                       : source.find("<Summary") == std::string::npos;
    if (kept && !source.empty() && groupFingerprint(all, i, end) == p.foreign.fingerprint &&
        sourceNewPage == (newPage || (kinds[p.kind].newPage && sourceNewPage)) && (p.kind != Scene || summaryAsRead)) {
        out += "    " + source + "\n";
        return;
    }
    Paragraph whole = p;
    if (!kept)
        whole.foreign = {};
    if (p.kind == Scene)
        whole.foreign.elements = withSummary(kept ? p.foreign.elements : std::string(), summary);
    for (std::size_t k = i + 1; k < end; ++k) { // a soft return, in the run of the letter before it, never in a note
        const std::uint8_t before = whole.text.isEmpty() ? all[k].styleAt(0) : whole.styleAt(whole.text.getSize() - 1);
        insertText(whole, whole.text.getSize(), "\n", static_cast<std::uint8_t>(before & ~unprinted));
        append(whole, all[k]);
    }
    std::string extra = kinds[p.kind].centred && p.kind == Centered ? " Alignment=\"Center\"" : "";
    if (!p.number.isEmpty())
        extra += " Number=\"" + markup(p.number) + "\"";
    if (newPage || (kinds[p.kind].newPage && sourceNewPage))
        extra += " StartsNewPage=\"Yes\"";
    paragraph(out, typeOfKind(p.kind), whole, extra);
}

// The kept start of a file: its declaration and the root's start tag.
bool isRoot(const std::string& block)
{
    return block.rfind("<FinalDraft", 0) == 0 || block.rfind("<?xml", 0) == 0;
}

std::string rootTag(const Script& script, bool kept)
{
    if (kept && !script.foreignBlocks.empty() && isRoot(script.foreignBlocks[0]))
        return script.foreignBlocks[0];
    return "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"5\">";
}
} // namespace

namespace {
// The script's paragraphs as <Content>.
void content(std::string& out, const std::vector<Paragraph>& all, bool kept)
{
    out += "  <Content>\n";
    bool newPage = false; // a page break before the next paragraph
    std::size_t pairEnd = 0; // while inside a pair of dialogues, where it ends
    for (std::size_t i = 0; i < all.size();) {
        const Paragraph& p = all[i];
        if (p.kind == PageBreak) {
            if (newPage)
                paragraph(out, "General", "", " StartsNewPage=\"Yes\"");
            newPage = true;
            ++i;
            continue;
        }
        if (!printedKind(p.kind) && p.kind != Note) { // Final Draft has no sections, synopses or boneyard of its own
            Paragraph asNote = p;
            setStyle(asNote, 0, asNote.text.getSize(), Noted, true);
            asNote.kind = General;
            paragraph(out, "General", asNote, "");
            ++i;
            continue;
        }
        if (i >= pairEnd && (p.kind == Name || spokenKind(p.kind)) && pairsWithNext(all, speechBlockEnd(all, i))) {
            pairEnd = speechBlockEnd(all, speechBlockEnd(all, i));
            out += "    <Paragraph>\n      <DualDialogue>\n";
        }
        const std::size_t end = std::min(groupEnd(all, i), pairEnd > i ? pairEnd : all.size());
        if (newPage && p.kind == General && p.text.isEmpty() && !p.continues) { // else it would read as the break alone
            paragraph(out, "General", "", " StartsNewPage=\"Yes\"");
            newPage = false;
        }
        if (p.kind == Note) { // a note of its own, on an empty general paragraph
            Paragraph asNote = p;
            setStyle(asNote, 0, asNote.text.getSize(), Noted, true);
            paragraph(out, "General", asNote, "");
        } else {
            group(out, all, i, end, newPage, kept);
        }
        newPage = false;
        if (end == pairEnd)
            out += "      </DualDialogue>\n    </Paragraph>\n";
        i = p.kind == Scene && summaryOf(all, end) ? end + 1 : end; // the summary went with its heading
    }
    if (newPage)
        paragraph(out, "General", "", " StartsNewPage=\"Yes\"");
    out += "  </Content>\n";
}

// The title page as it was read while its fields are as read, else made from its fields.
void titlePage(std::string& out, const Script& script, bool kept)
{
    if (kept && !script.foreignTitlePage.empty() && script.titlePage() == script.foreignTitleLines) {
        out += "  " + script.foreignTitlePage + "\n";
    } else {
        out += "  <TitlePage>\n  <Content>\n";
        for (const auto& [place, alignment] : {std::pair{TitlePlace::Centre, " Alignment=\"Center\""},
                                               std::pair{TitlePlace::Left, " Alignment=\"Left\""},
                                               std::pair{TitlePlace::Right, " Alignment=\"Right\""}})
            for (const TitleField* field : titleFieldsAt(place))
                for (const sf::String& line : splitLines(script.*field->member))
                    paragraph(out, "Text", line, alignment);
        out += "  </Content>\n  </TitlePage>\n";
    }
}
} // namespace

namespace {
// Final Draft's form of a colour, 16 bits a channel.
std::string fdxColour(std::uint32_t colour)
{
    char text[14];
    std::snprintf(text, sizeof text, "#%02X%02X%02X%02X%02X%02X", colour >> 16 & 0xFF, colour >> 16 & 0xFF, colour >> 8 & 0xFF,
                  colour >> 8 & 0xFF, colour & 0xFF, colour & 0xFF);
    return text;
}

// The script's revision sets as a <Revisions> block: the one kept from its file while
// they are as it gave them, else made anew.
std::string revisionsBlock(const Production& production, const std::string& kept)
{
    if (!kept.empty()) {
        const Production read = productionOf(kept);
        if (read.sets == production.sets && read.current == production.current)
            return kept;
    }
    const std::uint8_t active = production.current ? production.current : production.sets.empty() ? 1 : production.sets.back().id;
    std::string out = "<Revisions ActiveSet=\"" + std::to_string(active) + "\" Location=\"7.75\" RevisionMode=\"" +
                      (production.current ? "Yes" : "No") +
                      "\" RevisionsShown=\"Active\" ShowAllMarks=\"No\" ShowAllSets=\"No\" ShowPageColor=\"No\">\n";
    for (const RevisionSet& set : production.sets)
        out += "    <Revision Color=\"" + fdxColour(set.colour) + "\" FullRevision=\"No\" ID=\"" + std::to_string(set.id) +
               "\" Mark=\"" + markup(set.mark) + "\" Name=\"" + markup(set.name) + "\" PageColor=\"#FFFFFFFFFFFF\" Style=\"\"/>\n";
    return out + "  </Revisions>";
}

// The script as FDX, with what was kept of the file it came from or without.
std::string written(const Script& script, bool kept)
{
    std::string out = rootTag(script, kept) + "\n";
    std::vector<std::string> blocks = kept ? script.foreignBlocks : std::vector<std::string>{};
    if (std::find(blocks.begin(), blocks.end(), contentMark) == blocks.end())
        blocks.insert(blocks.begin() + (blocks.empty() || !isRoot(blocks[0]) ? 0 : 1), contentMark);
    if (std::find(blocks.begin(), blocks.end(), titlePageMark) == blocks.end() && !script.titlePage().empty())
        blocks.insert(std::find(blocks.begin(), blocks.end(), contentMark) + 1, titlePageMark);
    const bool hasRevisions = std::any_of(blocks.begin(), blocks.end(), isRevisions);
    if (!hasRevisions && !script.production.sets.empty())
        blocks.insert(std::find(blocks.begin(), blocks.end(), contentMark) + 1, "<Revisions>");
    for (const std::string& block : blocks) {
        if (block == contentMark)
            content(out, script.paragraphs, kept);
        else if (block == titlePageMark)
            titlePage(out, script, kept);
        else if (isRevisions(block))
            out += "  " + revisionsBlock(script.production, hasRevisions ? block : std::string()) + "\n";
        else if (!isRoot(block))
            out += "  " + block + "\n";
    }
    return out + "</FinalDraft>\n";
}
} // namespace


std::string fdxText(const Script& script)
{
    // What was kept of a file the reader took leniently may not be well-formed where it
    // stands: then the script is written without it.
    const bool kept = script.foreignFormat == "fdx";
    std::string out = written(script, kept);
    return kept && (!wellFormed(out) || xmlRefusal(out)) ? written(script, false) : out;
}

std::vector<TitlePageLine> keptTitlePage(const Script& script)
{
    std::vector<TitlePageLine> lines;
    if (script.foreignFormat != "fdx" || script.foreignTitlePage.empty() || script.titlePage() != script.foreignTitleLines)
        return lines;
    std::string bytes = script.foreignTitlePage; // parsed in place
    rapidxml::xml_document<> document;
    try {
        document.parse<rapidxml::parse_validate_closing_tags>(bytes.data());
    } catch (const rapidxml::parse_error&) {
        return lines;
    }
    const Node* page = document.first_node("TitlePage");
    const Node* content = page ? page->first_node("Content") : nullptr;
    for (const Node* p = content ? content->first_node("Paragraph") : nullptr; p; p = p->next_sibling("Paragraph")) {
        TitlePageLine line;
        for (const Node* run = p->first_node("Text"); run; run = run->next_sibling("Text")) {
            const bool capitals = ("+" + attribute(run, "Style") + "+").find("+AllCaps+") != std::string::npos;
            sf::String letters;
            for (const Node* data = run->first_node(); data; data = data->next_sibling())
                if (data->type() == rapidxml::node_element && std::strcmp(data->name(), "Tab") == 0)
                    letters += "    ";
                else if (data->type() == rapidxml::node_data || data->type() == rapidxml::node_cdata)
                    for (const sf::Uint32 c : fromUtf8(data->value(), data->value_size()))
                        letters += capitals ? shownLetter(Scene, c) : c < 32 ? sf::Uint32(' ') : c;
            insertText(line.text, line.text.text.getSize(), letters, styleOf(run));
        }
        const std::string align = attribute(p, "Alignment");
        line.align = align == "Center" ? TitlePageLine::Align::Centre : align == "Right" ? TitlePageLine::Align::Right
                                                                                        : TitlePageLine::Align::Left;
        auto inches = [&](const char* name, float otherwise) { // a negative one counts from the paper's right edge
            const std::string value = attribute(p, name);
            char* end = nullptr;
            const float read = std::strtof(value.c_str(), &end);
            return end == value.c_str() || !std::isfinite(read) || read > 8.5f || read < -8.5f ? otherwise
                   : read < 0                                                                ? 8.5f + read
                                                                                              : read;
        };
        line.left = inches("LeftIndent", 1);
        line.right = std::max(inches("RightIndent", 7.5f), line.left + 1);
        line.newPage = attribute(p, "StartsNewPage") == "Yes";
        lines.push_back(std::move(line));
    }
    return lines;
}
