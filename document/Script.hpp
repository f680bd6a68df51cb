#pragma once
// The script as data: a title page and the paragraphs, each a kind and a text. It holds
// no layout and no drawing; the editor shows it, and files, history and export work on it.

#include "document/DivType.hpp"

#include <SFML/System/String.hpp>

#include <cstdint>
#include <string>
#include <vector>

// Character styles, bits of a byte, in any combination. Noted letters are a note of the
// writer's within the paragraph, boned ones text set aside in it: both are kept, shown
// and found, but neither prints (notes only when the writer asks).
enum Style : std::uint8_t { Plain = 0, Bold = 1, Italic = 2, Underline = 4, Noted = 8, Boned = 16 };
constexpr std::uint8_t unprinted = Noted | Boned;

// What another program's file held for a paragraph that this program does not model,
// kept to be written back to that format: the paragraph's own text as it was read
// (`source`, written back whole while `fingerprint` still matches the paragraph), and
// the attributes and elements that are kept when the paragraph has changed.
struct Foreign {
    std::string source;
    std::uint64_t fingerprint = 0;
    std::string attributes; // ` Name="value"` each, as read
    std::string elements;   // each element as read

    bool empty() const { return source.empty() && attributes.empty() && elements.empty(); }
    bool operator==(const Foreign& other) const
    {
        return source == other.source && fingerprint == other.fingerprint && attributes == other.attributes &&
               elements == other.elements;
    }
};

// Where a locked page begins: at a letter of a paragraph, the page's number as locked
// ("12", "12A"). At the text's end it begins with the paragraph after.
struct PageStart {
    std::uint32_t index = 0;
    std::string label;

    bool operator==(const PageStart& other) const { return index == other.index && label == other.label; }
};

struct Paragraph {
    Paragraph(DivType kindOf = Scene, sf::String letters = {}, std::vector<std::uint8_t> styling = {}, bool pairs = false)
        : kind(kindOf), text(std::move(letters)), styles(std::move(styling)), dual(pairs)
    {
    }

    DivType kind = Scene;
    sf::String text;
    // A style for each code point of the text; empty while every letter is plain.
    std::vector<std::uint8_t> styles;
    // A character's cue spoken at once with the speech before it: the two blocks stand
    // side by side, this one on the right.
    bool dual = false;
    // The paragraph goes on the one before it after a line break, with no space between:
    // a line of an action or a speech in Fountain, a soft return in Final Draft.
    bool continues = false;
    std::uint8_t level = 0; // a section's depth in the outline, from 1
    sf::String number;      // a heading's own scene number ("12A"); empty for the count
    // The revision set each letter was last changed in (its id, from 1); empty while none is.
    std::vector<std::uint8_t> revisions;
    std::vector<PageStart> pageStarts; // the locked pages that begin in it, in order
    Foreign foreign;

    std::uint8_t styleAt(std::size_t i) const { return i < styles.size() ? styles[i] : std::uint8_t(Plain); }
    std::uint8_t revisionAt(std::size_t i) const { return i < revisions.size() ? revisions[i] : std::uint8_t(0); }
    // Whether any letter is a note or set aside.
    bool hasUnprinted() const;
    // Equal as the writer has them: `foreign` is not compared.
    bool styled() const { return !styles.empty(); }
    bool operator==(const Paragraph& other) const;
    bool operator!=(const Paragraph& other) const { return !(*this == other); }
};

// The letters from `from` to `to` with their styles, a paragraph of the same kind.
Paragraph slice(const Paragraph& paragraph, std::size_t from, std::size_t to);
// The piece's letters and styles after the paragraph's.
void append(Paragraph& paragraph, const Paragraph& piece);
// Letters in one style inserted at an index.
void insertText(Paragraph& paragraph, std::size_t at, const sf::String& text, std::uint8_t style);
void eraseText(Paragraph& paragraph, std::size_t from, std::size_t to);
// Marks the letters from `from` to `to` as changed in a revision set (0: none).
void setRevision(Paragraph& paragraph, std::size_t from, std::size_t to, std::uint8_t set);
// Sets (or clears) style bits over the letters from `from` to `to`.
void setStyle(Paragraph& paragraph, std::size_t from, std::size_t to, std::uint8_t bits, bool on);
// The same for a paragraph's text, its letters' styles kept with them.
void makeSingleLine(Paragraph& paragraph);
// Parentheticals, speeches and lyrics: what a cue's block holds.
bool spokenKind(std::int32_t kind);
// A speech block begins at `begin` (a cue with the lines that go on it, or a
// parenthetical or speech without one) and holds the parentheticals and speeches after it: the index after its last paragraph. It
// stands side by side with the block after it when that block's cue is dual.
std::size_t speechBlockEnd(const std::vector<Paragraph>& paragraphs, std::size_t begin);
bool pairsWithNext(const std::vector<Paragraph>& paragraphs, std::size_t blockEnd);
// Clears the pairing of every cue that follows no dialogue, or follows one that is itself
// the second of a pair: it has none to stand beside.
// Readers of other programs' files call it, so that what they read is written back alike.
void unpairLoneCues(std::vector<Paragraph>& paragraphs);
// Whether every letter from `from` to `to` has the bits (and there is one at least).
bool hasStyle(const Paragraph& paragraph, std::size_t from, std::size_t to, std::uint8_t bits);

// The paragraph as it prints: its noted and boned letters left out.
Paragraph printedPart(const Paragraph& paragraph);
// A hash of what the writer can change in a paragraph (all but `foreign`), to tell
// whether it is still as another program's file gave it.
std::uint64_t fingerprintOf(const Paragraph& paragraph);

// Text as a paragraph or a title line can hold it: each CR LF pair, lone CR, LF and tab
// becomes one space; other control characters and DEL (127) are dropped.
sf::String singleLine(const sf::String& text);

// The title page: the title and the author line, then the fields a script may add, each
// left out of files when empty. Contact and notes may hold several lines, parted by line
// feeds; the others are one line each.
struct TitleLines {
    sf::String title = "[Title here]";
    sf::String author = "By [Author here]";
    sf::String credit;    // "Written by"
    sf::String source;    // "Based on the novel by ..."
    sf::String draftDate;
    sf::String contact;
    sf::String notes;     // notes and copyright

    bool operator==(const TitleLines& other) const;
    bool operator!=(const TitleLines& other) const { return !(*this == other); }
    // Nothing on it at all: no title page is printed.
    bool empty() const;
};

// Where Final Draft sets a title-page field: centred a third down the sheet, or at the
// sheet's foot on the left or the right.
enum class TitlePlace { Centre, Left, Right };

// One field of the title page, as every part of the program names and places it.
struct TitleField {
    sf::String TitleLines::*member;
    const char* className;   // of its div in a script file
    const char* label;       // over its box on the title page panel
    const char* fountainKey; // in a Fountain title page, which reads keys in any case
    bool always;             // in a script file even when empty, found by its place: the title and the author line
    bool lines;              // may hold several lines
    TitlePlace place;
    int printOrder;          // among the fields of its place, from the top
};

// The fields in the order of the panel and of the script file: title, author line,
// credit, source, draft date, contact, notes.
enum class Field : std::uint8_t { Title, Author, Credit, Source, DraftDate, Contact, Notes };
constexpr std::size_t titleFieldCount = 7;
extern const TitleField titleFields[titleFieldCount];
// The fields set at a place, from the top down.
std::vector<const TitleField*> titleFieldsAt(TitlePlace place);

// A title-page entry of another program's file that no field of the title page holds
// (Fountain's "Copyright:" or "Revision:", say), kept in its place to be written back.
struct TitleExtra {
    std::string key;   // as written
    sf::String value;  // its lines, parted by line feeds
    std::size_t place; // among the entries of the title page as read, from 0

    bool operator==(const TitleExtra& other) const { return key == other.key && value == other.value && place == other.place; }
};

// A revision set: the writer's changes of one draft, printed with its mark and shown in
// its colour.
struct RevisionSet {
    std::uint8_t id = 0;    // what each letter's mark refers to, from 1
    sf::String name;        // "Blue"
    std::uint32_t colour = 0; // 0xRRGGBB
    sf::String mark = "*";
    std::string date;       // begun, "2026-12-13"; empty when not known

    bool operator==(const RevisionSet& other) const
    {
        return id == other.id && name == other.name && colour == other.colour && mark == other.mark && date == other.date;
    }
};

// How a script is kept once production has begun: its revision sets and which marks
// changes now (`current`, 0 for none), whether scene numbers are locked, and what a print
// holds. Locked pages are the paragraphs' own `pageStarts`.
struct Production {
    std::vector<RevisionSet> sets; // in the order begun
    std::uint8_t current = 0;
    bool numbersLocked = false;
    bool revisedPagesOnly = false;

    const RevisionSet* set(std::uint8_t id) const;
    bool operator==(const Production& other) const
    {
        return sets == other.sets && current == other.current && numbersLocked == other.numbersLocked &&
               revisedPagesOnly == other.revisedPagesOnly;
    }
    bool operator!=(const Production& other) const { return !(*this == other); }
};

struct Script : TitleLines {
    Script(sf::String titleLine = "[Title here]", sf::String authorLine = "By [Author here]",
           std::vector<Paragraph> contents = {})
        : paragraphs(std::move(contents))
    {
        title = std::move(titleLine);
        author = std::move(authorLine);
    }

    std::vector<Paragraph> paragraphs;
    std::vector<TitleExtra> titleExtras;
    // The title-page keys of a Fountain file in their order as read, so that they are
    // written back in it; the fields' own keys among them.
    std::vector<std::string> titleOrder;
    // Another program's blocks this program does not model (Final Draft's settings,
    // lists, tags), each as read, and its title page as read with the fields it gave;
    // `foreignFormat` names the format they are in ("fdx", "fountain").
    std::string foreignFormat;
    std::vector<std::string> foreignBlocks;
    std::string foreignTitlePage;
    TitleLines foreignTitleLines;
    Production production;

    const TitleLines& titlePage() const { return *this; }
    void setTitlePage(const TitleLines& lines) { static_cast<TitleLines&>(*this) = lines; }
    sf::String& field(Field which) { return this->*titleFields[static_cast<std::size_t>(which)].member; }
    const sf::String& field(Field which) const { return this->*titleFields[static_cast<std::size_t>(which)].member; }
    bool operator==(const Script& other) const
    {
        return titlePage() == other.titlePage() && paragraphs == other.paragraphs && titleExtras == other.titleExtras &&
               titleOrder == other.titleOrder && foreignFormat == other.foreignFormat && foreignBlocks == other.foreignBlocks &&
               foreignTitlePage == other.foreignTitlePage && foreignTitleLines == other.foreignTitleLines &&
               production == other.production;
    }
    bool operator!=(const Script& other) const { return !(*this == other); }
};
