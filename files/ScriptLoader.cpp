/*
 * Reads a script back from the HTML that scriptHtml writes. parseScript refuses what xmlRefusal
 * rejects, terminates the bytes for rapidxml's in-place parse and hands the tree to readTree.
 * readTree takes the first page's first two divs as title and author and its other classed divs as
 * title fields or kept entries. It then reads every later page's divs as paragraphs, sending the
 * Kept container to readForeign. Stray text, an unknown kind or an element a paragraph cannot hold
 * fails the whole parse instead of yielding part of a script.
 */
#include "files/ScriptLoader.hpp"

#include "files/ScriptWriter.hpp"
#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

#include "files/XmlGuard.hpp"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cstdlib>

namespace {
using Node = rapidxml::xml_node<>;

// The letters of an element and of the elements in it, in one style or as the b, i and u
// elements in it give; false when another element stands in it and styles are read.
bool readLetters(const Node* node, std::uint8_t style, bool styled, Paragraph& into)
{
    // Children come in document order and each text is appended at the end, so the letters keep
    // their reading order. Nodes other than text and elements add nothing.
    for (const Node* piece = node->first_node(); piece; piece = piece->next_sibling()) {
        if (piece->type() == rapidxml::node_data || piece->type() == rapidxml::node_cdata) {
            insertText(into, into.text.getSize(), fromUtf8(piece->value(), piece->value_size()), style);
        } else if (piece->type() == rapidxml::node_element) {
            const std::string name(piece->name(), piece->name_size());
            // Names are case-sensitive and anything unknown maps to Plain. For example,
            // <b><i>x</i></b> gives x the style Bold|Italic.
            const std::uint8_t bit = name == "b" ? Bold : name == "i" ? Italic : name == "u" ? Underline : name == "mark" ? Noted
                                     : name == "del" ? Boned : Plain;
            // When styled is false (title fields), an unknown element is descended into, and its
            // letters are kept in the enclosing style.
            if (styled && bit == Plain)
                return false;
            if (!readLetters(piece, static_cast<std::uint8_t>(style | bit), styled, into))
                return false;
        }
    }
    return true;
}

// A title-page field is plain text: the letters of any elements in it are kept, their styles not.
sf::String valueOf(const Node* node)
{
    // A scratch paragraph, used only to collect the letters.
    Paragraph letters{None, sf::String()};
    readLetters(node, Plain, false, letters);
    return singleLine(letters.text);
}

// An absent attribute and an empty one both give an empty string.
std::string attributeOf(const Node* node, const char* name)
{
    const auto* attribute = node->first_attribute(name);
    return attribute ? std::string(attribute->value(), attribute->value_size()) : std::string();
}

// Keeps only the digits, so "12-a3" gives 123 and text without digits gives 0. Callers cut the
// text to 3, 9 or 20 characters first.
std::uint64_t numberIn(const std::string& text)
{
    std::uint64_t value = 0;
    for (const char c : text)
        if (c >= '0' && c <= '9')
            value = value * 10 + static_cast<std::uint64_t>(c - '0');
    return value;
}

// What a paragraph's div holds besides its letters.
void readData(const Node* div, Paragraph& paragraph)
{
    // Only the exact value "1" counts as continuing.
    paragraph.continues = attributeOf(div, "data-continues") == "1";
    // Takes only the first three characters, clamped to 255: "300" gives 255, and "1000" is read
    // as "100".
    paragraph.level = static_cast<std::uint8_t>(std::min<std::uint64_t>(numberIn(attributeOf(div, "data-level").substr(0, 3)), 255));
    paragraph.number = singleLine(fromUtf8(attributeOf(div, "data-number")));
    // The appended space makes the last run end in a space like the others, so the loop finds it
    // too.
    const std::string runs = attributeOf(div, "data-revisions") + " ";
    for (std::size_t at = 0, end; (end = runs.find(' ', at)) != std::string::npos; at = end + 1) { // "from-to:set"
        const std::string run = runs.substr(at, end - at);
        const std::size_t dash = run.find('-'), colon = run.find(':');
        // A dash must come before a colon. With "3-7:2" this marks letters 3 to 7 with set 2, each
        // number read from at most nine characters.
        if (dash < colon && colon != std::string::npos)
            setRevision(paragraph, numberIn(run.substr(0, std::min<std::size_t>(dash, 9))),
                        numberIn(run.substr(dash + 1, std::min<std::size_t>(colon - dash - 1, 9))),
                        static_cast<std::uint8_t>(std::min<std::uint64_t>(numberIn(run.substr(colon + 1, 3)), 255)));
    }
    // The trailing space plays the same role as for the revisions.
    const std::string pages = attributeOf(div, "data-pages") + " ";
    for (std::size_t at = 0, end; (end = pages.find(' ', at)) != std::string::npos; at = end + 1) { // "index:label"
        const std::string start = pages.substr(at, end - at);
        const std::size_t colon = start.find(':');
        // A start needs a label after its colon. Its index is clamped to the paragraph's length,
        // so "40:2A" on a 30-letter paragraph gives index 30 with label "2A".
        if (colon != std::string::npos && colon + 1 < start.size())
            paragraph.pageStarts.push_back({static_cast<std::uint32_t>(std::min<std::uint64_t>(numberIn(start.substr(0, std::min<std::size_t>(colon, 9))),
                                                                                           paragraph.text.getSize())),
                                            start.substr(colon + 1)});
    }
    paragraph.foreign = {attributeOf(div, "data-source"), numberIn(attributeOf(div, "data-fingerprint").substr(0, 20)),
                         attributeOf(div, "data-attributes"), attributeOf(div, "data-elements")};
}

// The entries of another program's title page that no field holds, and its keys' order.
void readKept(const Node* div, const std::string& name, Script& script)
{
    // Only these four class names do anything; other names pass through untouched.
    if (name == "Extra") {
        const std::uint64_t place = numberIn(attributeOf(div, "data-place").substr(0, 9));
        script.titleExtras.push_back({attributeOf(div, "data-key"), fromUtf8(attributeOf(div, "data-value")), place});
    } else if (name == "Production") {
        Production& production = script.production;
        production.current = static_cast<std::uint8_t>(std::min<std::uint64_t>(numberIn(attributeOf(div, "data-current").substr(0, 3)), 255));
        // Any value other than "locked" or "revised" reads as false.
        production.numbersLocked = attributeOf(div, "data-numbers") == "locked";
        production.revisedPagesOnly = attributeOf(div, "data-print") == "revised";
    } else if (name == "RevisionSet") {
        RevisionSet set;
        set.id = static_cast<std::uint8_t>(std::min<std::uint64_t>(numberIn(attributeOf(div, "data-id").substr(0, 3)), 255));
        set.name = singleLine(fromUtf8(attributeOf(div, "data-name")));
        // The first six characters are read as hex; text with no hex digits gives colour 0.
        set.colour = static_cast<std::uint32_t>(std::strtoul(attributeOf(div, "data-colour").substr(0, 6).c_str(), nullptr, 16));
        set.mark = singleLine(fromUtf8(attributeOf(div, "data-mark")));
        set.date = attributeOf(div, "data-date");
        // Set id 0 is dropped, and so is an id already present, so the first set with a given id
        // wins.
        if (set.id != 0 && !script.production.set(set.id))
            script.production.sets.push_back(std::move(set));
    } else if (name == "TitleKeys") {
        const std::string keys = attributeOf(div, "data-keys");
        // The keys are separated by newlines, and empty lines are skipped. "A\n\nB" gives two
        // keys, and an empty string gives none.
        for (std::size_t from = 0; from <= keys.size();) {
            const std::size_t end = std::min(keys.find('\n', from), keys.size());
            if (end > from) // a key has a name
                script.titleOrder.push_back(keys.substr(from, end - from));
            from = end + 1;
        }
    }
}

// Another program's blocks, kept whole.
void readForeign(const Node* kept, Script& script)
{
    script.foreignFormat = attributeOf(kept, "data-format");
    for (const Node* div = kept->first_node(); div; div = div->next_sibling()) {
        if (div->type() != rapidxml::node_element)
            continue;
        // Each data-block value is one block of another program, kept verbatim; layoutFor later
        // reads these for fdx files.
        if (div->first_attribute("data-block"))
            script.foreignBlocks.push_back(attributeOf(div, "data-block"));
        // A title page is taken only when non-empty, with each title field's lines read from data-
        // plus its class name.
        if (div->first_attribute("data-title-page") && !attributeOf(div, "data-title-page").empty()) {
            script.foreignTitlePage = attributeOf(div, "data-title-page");
            for (const TitleField& field : titleFields)
                script.foreignTitleLines.*field.member = fromUtf8(attributeOf(div, ("data-" + std::string(field.className)).c_str()));
        }
    }
}

// Walks the parsed tree by position; false when the file is not a script.
bool readTree(rapidxml::xml_document<>& document, Script& script)
{
    const auto* html = document.first_node("html");
    const auto* body = html ? html->first_node("body") : nullptr;
    const auto* firstPage = body ? body->first_node("div") : nullptr;
    const auto* titleDiv = firstPage ? firstPage->first_node() : nullptr;
    const auto* subtitleDiv = titleDiv ? titleDiv->next_sibling() : nullptr;
    // The title and author divs are found by position, so a page lacking either means the file is
    // not a script.
    if (!subtitleDiv)
        return false;
    script.title = valueOf(titleDiv);
    script.author = valueOf(subtitleDiv);
    // The other fields of the title page, by class; a field of several lines has a div each.
    for (const auto* div = subtitleDiv->next_sibling(); div; div = div->next_sibling()) {
        const auto* attribute = div->first_attribute("class");
        // Text nodes carry no class and are skipped.
        if (div->type() != rapidxml::node_element || !attribute)
            continue;
        const std::string name(attribute->value(), attribute->value_size());
        for (const TitleField& field : titleFields) {
            sf::String& value = script.*field.member;
            // Fields marked always were already read by position. Other fields gather one line per
            // div, joined with newlines.
            if (name == field.className && !field.always)
                value += (value.isEmpty() ? sf::String() : sf::String("\n")) + valueOf(div);
        }
        readKept(div, name, script);
    }

    std::size_t divs = 0; // room for them all at once: a paragraph moved is a paragraph copied
    for (const auto* container = firstPage->next_sibling(); container; container = container->next_sibling())
        for (const auto* child = container->first_node(); child; child = child->next_sibling())
            ++divs;
    script.paragraphs.reserve(divs);
    for (const auto* container = firstPage->next_sibling(); container; container = container->next_sibling()) {
        // Kept blocks go to readForeign rather than becoming paragraphs.
        if (container->type() == rapidxml::node_element && attributeOf(container, "class") == "Kept") {
            readForeign(container, script);
            continue;
        }
        for (const auto* child = container->first_node(); child; child = child->next_sibling()) {
            if (child->type() != rapidxml::node_element)
                return false; // stray text between paragraphs
            // The kind is the class; files of old named it by their first attribute, whatever it was.
            const auto* attribute = child->first_attribute("class") ? child->first_attribute("class") : child->first_attribute();
            if (!attribute)
                return false;
            const std::string name(attribute->value(), attribute->value_size());
            // The writer puts a SceneNum div before each Scene, while the scene's own number
            // travels in data-number, so these divs are skipped.
            if (name == "SceneNum")
                continue;
            // "Name Dual" reads as a Name with its dual flag set.
            const bool dual = name == "Name Dual";
            const std::optional<DivType> kind = kindNamed(dual ? "Name" : name);
            if (!kind)
                return false;
            Paragraph paragraph{*kind, sf::String(), {}, dual};
            // A page break carries no letters, so none are read for it.
            if (*kind != PageBreak && !readLetters(child, Plain, true, paragraph))
                return false; // an element a paragraph cannot hold
            makeSingleLine(paragraph);
            // readData runs after the letters are read and made single-line, so the page-start
            // clamp sees the final length.
            if (attribute->next_attribute() || child->first_attribute() != attribute) // most hold their class alone
                readData(child, paragraph);
            script.paragraphs.push_back(std::move(paragraph));
        }
    }
    return true;
}

} // namespace

std::optional<Script> parseScript(std::string bytes)
{
    if (xmlRefusal(bytes, true))
        return std::nullopt;
    // rapidxml needs a terminating zero and writes into the buffer. The buffer must outlive the
    // document, which it does because both are locals here.
    bytes.push_back('\0');
    rapidxml::xml_document<> document;
    Script script;
    try {
        document.parse<0>(bytes.data());
        if (!readTree(document, script))
            return std::nullopt;
    } catch (const rapidxml::parse_error&) {
        return std::nullopt;
    }
    // An empty script gets one empty Scene, so the loaded script always has at least one
    // paragraph.
    if (script.paragraphs.empty())
        script.paragraphs.push_back({Scene, sf::String()});
    return script;
}

std::optional<Script> loadScript(const std::filesystem::path& file, std::string* why)
{
    std::string bytes;
    if (!readWholeFile(file, bytes, why))
        return std::nullopt;
    std::optional<Script> script = parseScript(std::move(bytes));
    // A readable file that fails to parse gets this reason; read failures keep the reason
    // readWholeFile gave.
    if (!script && why)
        *why = "not a script";
    return script;
}
