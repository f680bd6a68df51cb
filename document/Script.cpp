/*
 * Keeps each paragraph's per-letter styles, revision marks and page starts in step with its text
 * through slicing, joining, inserting, erasing and flattening to one line. It also derives the
 * printed form, a fingerprint, speech blocks and dual-cue pairing from paragraphs. Per-letter
 * vectors may be empty or shorter than the text; a change first sizes them to the text, padding
 * with Plain or 0, and tidy then clears any that hold only zeros, so an empty vector means nothing
 * set.
 */
#include "document/Script.hpp"

#include <algorithm>

// Equality and emptiness of TitleLines walk this table through its member pointers, so a member
// left out of it is ignored by both.
const TitleField titleFields[titleFieldCount] = {
    {&TitleLines::title, "Title", "Title", "Title", true, false, TitlePlace::Centre, 0},
    {&TitleLines::author, "Subtitle", "Author line", "Author", true, false, TitlePlace::Centre, 2},
    {&TitleLines::credit, "Credit", "Credit", "Credit", false, false, TitlePlace::Centre, 1},
    {&TitleLines::source, "Source", "Source", "Source", false, false, TitlePlace::Centre, 3},
    {&TitleLines::draftDate, "DraftDate", "Draft date", "Draft date", false, false, TitlePlace::Right, 1},
    {&TitleLines::contact, "Contact", "Contact", "Contact", false, true, TitlePlace::Left, 0},
    {&TitleLines::notes, "Notes", "Notes", "Notes", false, true, TitlePlace::Right, 0},
};

std::vector<const TitleField*> titleFieldsAt(TitlePlace place)
{
    std::vector<const TitleField*> fields;
    for (const TitleField& field : titleFields)
        if (field.place == place)
            fields.push_back(&field);
    // The pointers point into the static table, so they stay valid. std::sort is not stable, so
    // fields with equal printOrder come out in no fixed order.
    std::sort(fields.begin(), fields.end(), [](const TitleField* a, const TitleField* b) { return a->printOrder < b->printOrder; });
    return fields;
}

bool TitleLines::operator==(const TitleLines& other) const
{
    for (const TitleField& field : titleFields)
        if (this->*field.member != other.*field.member)
            return false;
    return true;
}

bool TitleLines::empty() const
{
    for (const TitleField& field : titleFields)
        if (!(this->*field.member).isEmpty())
            return false;
    return true;
}

// Linear search: null when no set has the id, and the first match when several share it.
const RevisionSet* Production::set(std::uint8_t id) const
{
    for (const RevisionSet& each : sets)
        if (each.id == id)
            return &each;
    return nullptr;
}

namespace {
// Styles and revisions with nothing set hold no memory: the plain paragraph equals itself.
void tidy(Paragraph& paragraph)
{
    auto zero = [](std::uint8_t value) { return value == 0; };
    if (std::all_of(paragraph.styles.begin(), paragraph.styles.end(), zero))
        paragraph.styles.clear();
    if (std::all_of(paragraph.revisions.begin(), paragraph.revisions.end(), zero))
        paragraph.revisions.clear();
}

// Styles (and revisions, when any) one to a letter, so that they change in step with the text.
void spell(Paragraph& paragraph)
{
    // resize also cuts a vector that is longer than the text. Revisions stay empty when the
    // paragraph has no marks, so spelling never adds them.
    paragraph.styles.resize(paragraph.text.getSize(), Plain);
    if (!paragraph.revisions.empty())
        paragraph.revisions.resize(paragraph.text.getSize(), 0);
}

// The per-letter values of [from, to) of `values`, which may be shorter than the text.
std::vector<std::uint8_t> stretch(const std::vector<std::uint8_t>& values, std::size_t from, std::size_t to)
{
    std::vector<std::uint8_t> out;
    // An empty source stays empty rather than becoming zeros, and letters past its end read as 0:
    // values of size 3 over [1, 5) give values[1], values[2], 0, 0.
    if (!values.empty())
        for (std::size_t i = from; i < to; ++i)
            out.push_back(i < values.size() ? values[i] : 0);
    return out;
}
} // namespace

bool Paragraph::operator==(const Paragraph& other) const
{
    if (kind != other.kind || dual != other.dual || continues != other.continues || level != other.level ||
        text != other.text || number != other.number) // what another program's file kept is not the writer's
        return false;
    // Walks the longer of the two vectors through styleAt, so vectors of different lengths are
    // compared letter by letter rather than whole.
    for (std::size_t i = 0, n = std::max(styles.size(), other.styles.size()); i < n; ++i)
        if (styleAt(i) != other.styleAt(i))
            return false;
    for (std::size_t i = 0, n = std::max(revisions.size(), other.revisions.size()); i < n; ++i)
        if (revisionAt(i) != other.revisionAt(i))
            return false;
    return pageStarts == other.pageStarts;
}

Paragraph slice(const Paragraph& paragraph, std::size_t from, std::size_t to)
{
    const std::size_t size = paragraph.text.getSize();
    to = std::min(to, size);
    // Bounds are clamped: slice(p, 4, 100) of a 10-letter text gives letters 4 to 9, and a from
    // past to gives an empty piece.
    from = std::min(from, to);
    Paragraph piece{paragraph.kind, paragraph.text.substring(from, to - from), {}, paragraph.dual};
    piece.level = paragraph.level;
    if (from == 0) { // the head of a paragraph stays the paragraph it was
        piece.continues = paragraph.continues;
        piece.number = paragraph.number;
        piece.foreign = paragraph.foreign;
    }
    piece.styles = stretch(paragraph.styles, from, to);
    piece.revisions = stretch(paragraph.revisions, from, to);
    // A start at 10 in a 10-letter text goes to index 4 with slice(6, 10), and is dropped by
    // slice(0, 6).
    for (const PageStart& start : paragraph.pageStarts) // one at the text's end stays at the piece's
        if (start.index >= from && (start.index < to || (to == size && start.index >= to)))
            piece.pageStarts.push_back({static_cast<std::uint32_t>(start.index - from), start.label});
    tidy(piece);
    return piece;
}

void append(Paragraph& paragraph, const Paragraph& piece)
{
    const std::size_t size = paragraph.text.getSize();
    // The resize pads the paragraph's own marks to its length, so the piece's marks pushed after
    // them fall on the piece's letters.
    const bool marked = !piece.revisions.empty() || !paragraph.revisions.empty(); // an empty paragraph's marks too
    if (marked)
        paragraph.revisions.resize(size, 0);
    // When neither paragraph is styled or marked, both vectors stay empty. Otherwise styles are
    // spelled and extended even for a plain piece, and tidy below clears whatever holds only
    // zeros.
    if (piece.styled() || paragraph.styled() || marked) {
        spell(paragraph);
        for (std::size_t i = 0; i < piece.text.getSize(); ++i) {
            paragraph.styles.push_back(piece.styleAt(i));
            if (marked)
                paragraph.revisions.push_back(piece.revisionAt(i));
        }
    }
    for (const PageStart& start : piece.pageStarts)
        paragraph.pageStarts.push_back({static_cast<std::uint32_t>(start.index + size), start.label});
    // The text grows last because the page starts and vectors above are placed by the old size.
    paragraph.text += piece.text;
    tidy(paragraph);
}

void insertText(Paragraph& paragraph, std::size_t at, const sf::String& text, std::uint8_t style)
{
    // Plain, unmarked letters into a paragraph without styles or marks leave it so: its
    // vectors are touched only when they hold something.
    const std::size_t size = paragraph.text.getSize();
    at = std::min(at, size);
    // New letters take `style`, and mark 0 when the paragraph is marked. An unstyled paragraph
    // gets a styles vector only for a style other than Plain.
    if (style != Plain || paragraph.styled()) {
        paragraph.styles.resize(size, Plain);
        paragraph.styles.insert(paragraph.styles.begin() + static_cast<std::ptrdiff_t>(at), text.getSize(), style);
    }
    if (!paragraph.revisions.empty()) {
        paragraph.revisions.resize(size, 0);
        paragraph.revisions.insert(paragraph.revisions.begin() + static_cast<std::ptrdiff_t>(at), text.getSize(), 0);
    }
    // A start exactly at `at` stays put, so the inserted letters begin its page: with a start at
    // 5, inserting 3 letters at 5 leaves it at 5, while inserting at 4 moves it to 8.
    for (PageStart& start : paragraph.pageStarts) // a page beginning after the place begins later in the text
        if (start.index > at)
            start.index += static_cast<std::uint32_t>(text.getSize());
    paragraph.text.insert(at, text);
}

void eraseText(Paragraph& paragraph, std::size_t from, std::size_t to)
{
    to = std::min<std::size_t>(to, paragraph.text.getSize());
    if (from >= to)
        return;
    auto cut = [&](std::vector<std::uint8_t>& values) {
        if (values.empty())
            return;
        values.resize(paragraph.text.getSize(), 0);
        values.erase(values.begin() + static_cast<std::ptrdiff_t>(from), values.begin() + static_cast<std::ptrdiff_t>(to));
    };
    cut(paragraph.styles);
    cut(paragraph.revisions);
    // A start inside the erased letters moves to `from`, and later ones shift back: erasing [2, 5)
    // takes a start at 4 to 2 and one at 7 to 4, and leaves one at 2.
    for (PageStart& start : paragraph.pageStarts)
        if (start.index > from)
            start.index = static_cast<std::uint32_t>(start.index >= to ? start.index - (to - from) : from);
    paragraph.text.erase(from, to - from);
    tidy(paragraph);
}

void setRevision(Paragraph& paragraph, std::size_t from, std::size_t to, std::uint8_t set)
{
    to = std::min<std::size_t>(to, paragraph.text.getSize());
    // Clearing marks on an unmarked paragraph does nothing, so no vector is made.
    if (from >= to || (set == 0 && paragraph.revisions.empty()))
        return;
    paragraph.revisions.resize(paragraph.text.getSize(), 0);
    std::fill(paragraph.revisions.begin() + static_cast<std::ptrdiff_t>(from), paragraph.revisions.begin() + static_cast<std::ptrdiff_t>(to), set);
    if (set == 0)
        tidy(paragraph);
}

void setStyle(Paragraph& paragraph, std::size_t from, std::size_t to, std::uint8_t bits, bool on)
{
    to = std::min<std::size_t>(to, paragraph.text.getSize());
    // Clearing bits of an unstyled paragraph changes nothing; spell then makes every index in
    // [from, to) valid.
    if (from >= to || (!on && !paragraph.styled()))
        return;
    spell(paragraph);
    for (std::size_t i = from; i < to; ++i)
        paragraph.styles[i] = static_cast<std::uint8_t>(on ? paragraph.styles[i] | bits : paragraph.styles[i] & ~bits);
    tidy(paragraph);
}

bool Paragraph::hasUnprinted() const
{
    return std::any_of(styles.begin(), styles.end(), [](std::uint8_t style) { return (style & unprinted) != 0; });
}

Paragraph printedPart(const Paragraph& paragraph)
{
    if (!paragraph.hasUnprinted())
        return paragraph;
    Paragraph printed = paragraph;
    printed.text.clear();
    printed.styles.clear();
    printed.revisions.clear();
    bool joint = false; // a note was left out just before: a space on both sides of it stands once
    for (std::size_t i = 0; i < paragraph.text.getSize(); ++i) {
        if (paragraph.styleAt(i) & unprinted) {
            joint = true;
            continue;
        }
        const std::size_t size = printed.text.getSize();
        // With the note in "a X b" left out, the space after it is dropped because "a " already
        // ends in one, giving "a b"; at the start, "X b" gives "b".
        if (joint && paragraph.text[i] == ' ' && (size == 0 || printed.text[size - 1] == ' '))
            continue;
        joint = false;
        printed.text += paragraph.text[i];
        printed.styles.push_back(paragraph.styleAt(i));
        printed.revisions.push_back(paragraph.revisionAt(i));
    }
    if (joint && !printed.text.isEmpty() && printed.text[printed.text.getSize() - 1] == ' ') { // a note at the end
        printed.text.erase(printed.text.getSize() - 1);
        printed.styles.pop_back();
        printed.revisions.pop_back();
    }
    tidy(printed);
    return printed;
}

std::uint64_t fingerprintOf(const Paragraph& paragraph)
{
    // Unlike hashOf it uses no std::hash, so its value depends only on the paragraph's fields.
    std::uint64_t hash = 14695981039346656037ull; // FNV-1a, a byte at a time
    auto mix = [&hash](std::uint64_t value, int bytes) {
        for (int b = 0; b < bytes; ++b, value >>= 8)
            hash = (hash ^ (value & 0xFF)) * 1099511628211ull;
    };
    mix(static_cast<std::uint64_t>(paragraph.kind), 4);
    mix(paragraph.dual | paragraph.continues << 1 | std::uint64_t(paragraph.level) << 2, 2);
    for (const sf::String* text : {&paragraph.text, &paragraph.number}) {
        // Each length goes in before its letters, so the text "ab" with no number differs from the
        // text "a" numbered "b".
        mix(text->getSize(), 4);
        for (const sf::Uint32 c : *text)
            mix(c, 4);
    }
    for (std::size_t i = 0; i < paragraph.text.getSize(); ++i)
        mix(paragraph.styleAt(i), 1);
    for (std::size_t i = 0; i < paragraph.revisions.size(); ++i)
        mix(paragraph.revisionAt(i), 1);
    return hash;
}

bool spokenKind(std::int32_t kind)
{
    return kind == Parenthetical || kind == Speech || kind == Lyric;
}

std::size_t speechBlockEnd(const std::vector<Paragraph>& paragraphs, std::size_t begin)
{
    // First come the cue's own continuing lines, then every spoken paragraph: Name, continuing
    // Name, Parenthetical, Speech, Action from 0 ends at 4.
    std::size_t end = begin + 1;
    while (end < paragraphs.size() && paragraphs[end].continues && paragraphs[end].kind == paragraphs[begin].kind)
        ++end; // the lines of a cue that go on it
    while (end < paragraphs.size() && spokenKind(paragraphs[end].kind))
        ++end;
    return end;
}

bool pairsWithNext(const std::vector<Paragraph>& paragraphs, std::size_t blockEnd)
{
    return blockEnd < paragraphs.size() && paragraphs[blockEnd].kind == Name && paragraphs[blockEnd].dual;
}

void unpairLoneCues(std::vector<Paragraph>& paragraphs)
{
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (paragraphs[i].kind != Name || !paragraphs[i].dual)
            continue;
        std::size_t begin = i; // of the block before
        while (begin > 0 && spokenKind(paragraphs[begin - 1].kind))
            --begin;
        const bool cued = begin > 0 && paragraphs[begin - 1].kind == Name;
        // Dual is cleared when the paragraph before is neither spoken nor a cue, or when the cue
        // opening the block before is dual itself: in A, speech, B dual, speech, C dual, C loses
        // it. Because the loop runs front to back, a cue cleared here lets the next one pair with
        // it.
        if ((begin == i && !cued) || (cued && paragraphs[begin - 1].dual))
            paragraphs[i].dual = false;
    }
}

bool hasStyle(const Paragraph& paragraph, std::size_t from, std::size_t to, std::uint8_t bits)
{
    to = std::min<std::size_t>(to, paragraph.text.getSize());
    if (from >= to)
        return false;
    for (std::size_t i = from; i < to; ++i)
        if ((paragraph.styleAt(i) & bits) != bits)
            return false;
    return true;
}

namespace {
// What singleLine makes of the character at i: itself, a space, or nothing (-1).
long singleLineCharacter(const sf::String& text, std::size_t i)
{
    // Returns long so that -1 can mean dropped while any code point still fits. CR LF gives one
    // space; a lone CR, LF or tab gives a space; other controls and DEL give nothing.
    const sf::Uint32 c = text[i];
    if (c == '\r' && i + 1 < text.getSize() && text[i + 1] == '\n')
        return -1; // the LF that follows stands for the pair
    if (c == '\r' || c == '\n' || c == '\t')
        return ' ';
    if (c < 32 || c == 127)
        return -1;
    return static_cast<long>(c);
}
} // namespace

sf::String singleLine(const sf::String& text)
{
    std::basic_string<sf::Uint32> out;
    out.reserve(text.getSize());
    for (std::size_t i = 0; i < text.getSize(); ++i)
        if (const long c = singleLineCharacter(text, i); c >= 0)
            out.push_back(static_cast<sf::Uint32>(c));
    return sf::String(out);
}

void makeSingleLine(Paragraph& paragraph)
{
    std::size_t first = 0; // the first letter it changes: most paragraphs have none
    // The scan stops at the first letter that would be dropped or replaced. With none, the text is
    // left as it is and only tidied.
    while (first < paragraph.text.getSize() && singleLineCharacter(paragraph.text, first) == static_cast<long>(paragraph.text[first]))
        ++first;
    if (first == paragraph.text.getSize()) {
        tidy(paragraph);
        return;
    }
    std::basic_string<sf::Uint32> out;
    std::vector<std::uint8_t> styles, revisions;
    for (std::size_t i = 0; i < paragraph.text.getSize(); ++i)
        if (const long c = singleLineCharacter(paragraph.text, i); c >= 0) {
            out.push_back(static_cast<sf::Uint32>(c));
            // Letters turned into spaces keep their style and mark, and each vector is rebuilt
            // only if the paragraph had it.
            if (paragraph.styled())
                styles.push_back(paragraph.styleAt(i));
            if (!paragraph.revisions.empty())
                revisions.push_back(paragraph.revisionAt(i));
        }
    paragraph.text = sf::String(out);
    paragraph.styles = std::move(styles);
    paragraph.revisions = std::move(revisions);
    tidy(paragraph);
}
