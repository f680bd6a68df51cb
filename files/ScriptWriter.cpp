#include "files/ScriptWriter.hpp"

#include "files/WholeFile.hpp"
#include "files/TextCodec.hpp"

#include <algorithm>
#include <cstdio>
#include <cctype>
#include <sstream>

namespace fs = std::filesystem;

namespace {
// A stretch of text between tags. The reader drops a stretch of white space alone, so
// such a stretch keeps its first space as a reference.
std::string markup(const sf::String& text)
{
    std::string out = escapeMarkup(toUtf8(text));
    if (!out.empty() && out.find_first_not_of(' ') == std::string::npos)
        out.replace(0, 1, "&#32;");
    return out;
}

// A value between the quotes of an attribute, its line breaks and tabs as references so
// that they come back as they were.
std::string attributeValue(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\n': out += "&#10;"; break;
        case '\r': out += "&#13;"; break;
        case '\t': out += "&#9;"; break;
        case '\0': break;
        default: out += c;
        }
    }
    return out;
}

// A paragraph's letters as shown, each styled run in <mark> (a note), <del> (set aside),
// <b>, <i> and <u>, always nested in that order, a run of one style in one element.
std::string markup(const Paragraph& paragraph)
{
    const sf::String text = shownText(paragraph.kind, paragraph.text);
    if (!paragraph.styled())
        return markup(text);
    static const std::pair<std::uint8_t, const char*> tags[] = {
        {Noted, "mark"}, {Boned, "del"}, {Bold, "b"}, {Italic, "i"}, {Underline, "u"}};
    constexpr std::size_t levels = sizeof(tags) / sizeof(tags[0]);
    std::string out;
    std::uint8_t now = Plain;
    auto become = [&](std::uint8_t style) {
        std::size_t keep = 0; // the outer tags that stay as they are
        while (keep < levels && (now & tags[keep].first) == (style & tags[keep].first))
            ++keep;
        for (std::size_t level = levels; level-- > keep;)
            if (now & tags[level].first)
                out += std::string("</") + tags[level].second + ">";
        for (std::size_t level = keep; level < levels; ++level)
            if (style & tags[level].first)
                out += std::string("<") + tags[level].second + ">";
        now = style;
    };
    for (std::size_t from = 0; from < text.getSize();) {
        std::size_t to = from + 1;
        while (to < text.getSize() && paragraph.styleAt(to) == paragraph.styleAt(from))
            ++to;
        become(paragraph.styleAt(from));
        out += markup(text.substring(from, to - from));
        from = to;
    }
    become(Plain);
    return out;
}

// What a paragraph holds besides its kind and letters, as data- attributes.
std::string paragraphData(const Paragraph& paragraph)
{
    std::string out;
    if (paragraph.continues)
        out += " data-continues=\"1\"";
    if (paragraph.level > 0)
        out += " data-level=\"" + std::to_string(paragraph.level) + "\"";
    if (!paragraph.number.isEmpty())
        out += " data-number=\"" + attributeValue(toUtf8(paragraph.number)) + "\"";
    if (!paragraph.revisions.empty()) { // each run of one set: "from-to:set", letters [from, to)
        std::string runs;
        for (std::size_t from = 0; from < paragraph.revisions.size();) {
            std::size_t to = from + 1;
            while (to < paragraph.revisions.size() && paragraph.revisions[to] == paragraph.revisions[from])
                ++to;
            if (paragraph.revisions[from] != 0)
                runs += (runs.empty() ? "" : " ") + std::to_string(from) + "-" + std::to_string(to) + ":" +
                        std::to_string(paragraph.revisions[from]);
            from = to;
        }
        out += " data-revisions=\"" + runs + "\"";
    }
    if (!paragraph.pageStarts.empty()) { // "index:label" each
        std::string starts;
        for (const PageStart& start : paragraph.pageStarts)
            starts += (starts.empty() ? "" : " ") + std::to_string(start.index) + ":" + attributeValue(start.label);
        out += " data-pages=\"" + starts + "\"";
    }
    const Foreign& foreign = paragraph.foreign;
    if (!foreign.source.empty())
        out += " data-source=\"" + attributeValue(foreign.source) + "\" data-fingerprint=\"" + std::to_string(foreign.fingerprint) + "\"";
    if (!foreign.attributes.empty())
        out += " data-attributes=\"" + attributeValue(foreign.attributes) + "\"";
    if (!foreign.elements.empty())
        out += " data-elements=\"" + attributeValue(foreign.elements) + "\"";
    return out;
}

// The title page's entries of another program's file that no field holds, the order of
// its keys, and that program's blocks this one does not model: kept to be written back.
void writeKept(std::ostream& out, const Script& script)
{
    for (const TitleExtra& extra : script.titleExtras)
        out << "\t\t<div class=\"Extra\" data-key=\"" << attributeValue(extra.key) << "\" data-place=\"" << extra.place
            << "\" data-value=\"" << attributeValue(toUtf8(extra.value)) << "\"></div>\n";
    if (std::any_of(script.titleOrder.begin(), script.titleOrder.end(), [](const std::string& key) { return !key.empty(); })) {
        std::string keys;
        for (const std::string& key : script.titleOrder)
            if (!key.empty())
                keys += (keys.empty() ? "" : "\n") + key;
        out << "\t\t<div class=\"TitleKeys\" data-keys=\"" << attributeValue(keys) << "\"></div>\n";
    }
}

// How the script is kept in production, when it is: its revision sets and locks.
void writeProduction(std::ostream& out, const Production& production)
{
    if (production == Production{})
        return;
    out << "\t\t<div class=\"Production\" data-current=\"" << int(production.current) << "\" data-numbers=\""
        << (production.numbersLocked ? "locked" : "free") << "\" data-print=\"" << (production.revisedPagesOnly ? "revised" : "all")
        << "\"></div>\n";
    for (const RevisionSet& set : production.sets) {
        char colour[8];
        std::snprintf(colour, sizeof colour, "%06X", set.colour & 0xFFFFFF);
        out << "\t\t<div class=\"RevisionSet\" data-id=\"" << int(set.id) << "\" data-name=\"" << attributeValue(toUtf8(set.name))
            << "\" data-colour=\"" << colour << "\" data-mark=\"" << attributeValue(toUtf8(set.mark)) << "\" data-date=\""
            << attributeValue(set.date) << "\"></div>\n";
    }
}

void writeForeign(std::ostream& out, const Script& script)
{
    if (script.foreignFormat.empty() && script.foreignBlocks.empty() && script.foreignTitlePage.empty())
        return;
    out << "\t<div class=\"Kept\" data-format=\"" << attributeValue(script.foreignFormat) << "\">\n";
    for (const std::string& block : script.foreignBlocks)
        out << "\t\t<div data-block=\"" << attributeValue(block) << "\"></div>\n";
    if (!script.foreignTitlePage.empty()) {
        out << "\t\t<div data-title-page=\"" << attributeValue(script.foreignTitlePage) << "\"";
        for (const TitleField& field : titleFields)
            out << " data-" << field.className << "=\"" << attributeValue(toUtf8(script.foreignTitleLines.*field.member)) << "\"";
        out << "></div>\n";
    }
    out << "\t</div>\n";
}

// "&nbsp;" fillers right-align a scene number in a field of three characters.
void writeSceneNumber(std::ostream& out, std::uint32_t number)
{
    const std::string digits = std::to_string(number);
    for (std::size_t d = digits.size(); d < 3; ++d)
        out << "&nbsp;";
    out << digits;
}

// A file name as a link may hold it: every byte but letters, digits and "-._~" as %XX, so
// that no name ends the attribute or writes markup into the page.
std::string percentEncoded(const std::string& name)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string encoded;
    for (const char c : name) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || c == '-' || c == '.' || c == '_' || c == '~')
            encoded += c;
        else
            encoded += {'%', hex[byte >> 4], hex[byte & 15]};
    }
    return encoded;
}

} // namespace

std::string scriptHtml(const Script& script, bool standalone, const fs::path& basePath)
{
    std::ostringstream out;
    out << "<html>\n<head>\n\t<link rel=\"stylesheet\" href=\"";
    out << (standalone ? percentEncoded(basePath.filename().string()) : std::string("../res/standalone"));
    out << ".css\"/>\n</head>\n";
    out << "<body>\n\t<div class=\"Page\">\n";
    // The title and the author line always stand first; the other fields only when they
    // hold something, a div for each of their lines.
    for (const TitleField& field : titleFields) {
        const sf::String& value = script.*field.member;
        if (field.always)
            out << "\t\t<div class=\"" << field.className << "\">" << markup(value) << "</div>\n";
        else
            for (const sf::String& line : splitLines(value))
                out << "\t\t<div class=\"" << field.className << "\">" << markup(line) << "</div>\n";
    }
    writeKept(out, script);
    writeProduction(out, script.production);
    out << "\t</div>\n\t<div class=\"Page\">\n";
    std::uint32_t scene = 1;
    for (const Paragraph& paragraph : script.paragraphs) {
        if (paragraph.kind == Scene) {
            out << "\t\t<div class=\"SceneNum\">";
            if (paragraph.number.isEmpty())
                writeSceneNumber(out, scene);
            else
                out << markup(paragraph.number);
            ++scene;
            out << " </div><div class=\"Scene\"" << paragraphData(paragraph) << ">" << markup(paragraph) << "</div>\n";
        } else {
            const std::string kind = kindName(paragraph.kind) + (paragraph.kind == Name && paragraph.dual ? " Dual" : "");
            out << "\t\t<div class=\"" << kind << "\"" << paragraphData(paragraph) << ">" << markup(paragraph) << "</div>\n";
        }
    }
    out << "\t</div>\n";
    writeForeign(out, script);
    out << "</body>\n</html>";
    return out.str();
}

bool mayReplace(const std::vector<fs::path>& files, const OverwriteQuestion& ask, std::error_code* error)
{
    std::vector<std::string> existing;
    std::error_code ignored;
    for (const fs::path& file : files)
        if (fs::exists(file, ignored) || fs::is_symlink(file, ignored))
            existing.push_back(file.filename().string());
    if (existing.empty())
        return true;
    std::string named = existing[0];
    for (std::size_t i = 1; i < existing.size(); ++i)
        named += (i + 1 == existing.size() ? " and " : ", ") + existing[i];
    if (ask && ask(named + (existing.size() > 1 ? " exist." : " exists.")))
        return true;
    if (error)
        *error = std::make_error_code(std::errc::file_exists);
    return false;
}

bool writeScript(const Script& script, const fs::path& basePath, bool standalone, const OverwriteQuestion& ask,
                 std::error_code* error)
{
    const fs::path file = basePath.string() + ".html";
    if (standalone && !mayReplace({file, basePath.string() + ".css"}, ask, error))
        return false;
    if (standalone) {
        std::string style;
        if (!readWholeFile("res/standalone.css", style)) {
            if (error)
                *error = std::error_code(errno, std::generic_category()); // missing, unreadable, ...
            return false;
        }
        if (!writeFileAtomically(basePath.string() + ".css", style, error))
            return false;
    }
    return writeFileAtomically(file, scriptHtml(script, standalone, basePath), error);
}
