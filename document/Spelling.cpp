/*
 * Finds a text's checked words through an ICU word-break iterator kept per thread, after first
 * marking whitespace-free stretches that hold an address so that their words are left out. Its
 * other functions build on those spans: case-free keys for comparing words (`cueWords` keys a
 * cue's words), tests and changes of capitals, and `respelled`, which swaps a word for a
 * suggestion letter by letter so each keeps a style.
 */
#include "document/Spelling.hpp"

#include "document/DivType.hpp"

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <memory>

namespace {
// One word-break iterator for each thread (making one costs more than a paragraph's
// check), with the text it reads: ICU keeps a reference to that text, so it lives beside
// the iterator rather than in a caller's frame.
struct WordBreaks {
    std::unique_ptr<icu::BreakIterator> iterator;
    icu::UnicodeString text;
};

WordBreaks& wordBreaks()
{
    // Built once per thread on first use; if ICU fails, the iterator stays null and `checkedWords`
    // returns no words.
    thread_local WordBreaks breaks = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(icu::BreakIterator::createWordInstance(icu::Locale::getRoot(), status));
        return WordBreaks{U_SUCCESS(status) ? std::move(made) : nullptr, {}};
    }();
    return breaks;
}

bool isSpace(sf::Uint32 c)
{
    return u_isUWhiteSpace(static_cast<UChar32>(c));
}

// Whether the run of letters without spaces from `begin` to `end` is a web or mail address.
bool isAddress(const sf::String& text, std::size_t begin, std::size_t end)
{
    const std::u32string token = codePoints(text, {static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(end)});
    if (token.find(U'@') != std::u32string::npos || token.find(U"://") != std::u32string::npos)
        return true;
    return token.size() > 4 && (token[0] | 32) == 'w' && (token[1] | 32) == 'w' && (token[2] | 32) == 'w' && token[3] == '.';
}
} // namespace

std::u32string codePoints(const sf::String& text, WordSpan span)
{
    return std::u32string(text.begin() + span.begin, text.begin() + span.end);
}

bool spellingChecked(std::int32_t kind)
{
    return kind != Scene && kind != Name && kind != PageBreak;
}

std::vector<WordSpan> checkedWords(const sf::String& text)
{
    std::vector<WordSpan> words;
    WordBreaks& held = wordBreaks();
    icu::BreakIterator* breaks = held.iterator.get();
    if (!breaks || text.isEmpty())
        return words;
    // UChar32 is the signed form of sf::Uint32, which may read it.
    held.text = icu::UnicodeString::fromUTF32(reinterpret_cast<const UChar32*>(text.getData()), static_cast<std::int32_t>(text.getSize()));
    const icu::UnicodeString& units = held.text;
    breaks->setText(units);
    // Addresses are found first, as the stretches without spaces that hold one.
    std::vector<WordSpan> addresses;
    for (std::size_t at = 0; at < text.getSize();) {
        std::size_t end = at;
        while (end < text.getSize() && !isSpace(text[end]))
            ++end;
        if (end > at && isAddress(text, at, end))
            addresses.push_back({static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)});
        at = end + 1;
    }
    // ICU's boundaries are UTF-16 unit offsets while spans are code points, so `point` advances by
    // the code points between two boundaries: a letter outside the basic plane spans two units but
    // moves `point` by one.
    std::int32_t unit = breaks->first();
    std::uint32_t point = 0; // the code point at `unit`
    for (std::int32_t next = breaks->next(); next != icu::BreakIterator::DONE; unit = next, next = breaks->next()) {
        const std::uint32_t begin = point;
        point += static_cast<std::uint32_t>(units.countChar32(unit, next - unit));
        const std::int32_t status = breaks->getRuleStatus();
        // Only segments whose rule status marks a number or letter word are kept; spaces and
        // punctuation fall below that range, and a one-letter word such as "I" fails the length
        // test.
        if (status < UBRK_WORD_NUMBER || status >= UBRK_WORD_LETTER_LIMIT || point - begin < 2)
            continue;
        bool plain = true;
        // A digit or a full stop anywhere in the segment drops it, so "V.O." or "2nd" is not
        // checked.
        for (std::uint32_t i = begin; i < point && plain; ++i)
            plain = text[i] != '.' && !u_isdigit(static_cast<UChar32>(text[i]));
        for (const WordSpan& address : addresses)
            plain = plain && (point <= address.begin || begin >= address.end);
        if (plain)
            words.push_back({begin, point});
    }
    return words;
}

std::u32string wordKey(std::u32string_view word)
{
    std::u32string key;
    key.reserve(word.size());
    for (const char32_t c : word)
        key.push_back(c == U'\u2019' ? U'\'' : static_cast<char32_t>(u_toupper(static_cast<UChar32>(c))));
    // The 's goes only when something precedes it: "MARY'S" (or "Mary’s", its ’ already turned to
    // ') becomes MARY, while a lone "'S" stays.
    if (key.size() > 2 && key.compare(key.size() - 2, 2, U"'S") == 0)
        key.resize(key.size() - 2);
    return key;
}

std::vector<std::u32string> cueWords(const sf::String& cue)
{
    std::vector<std::u32string> keys;
    for (const WordSpan& word : checkedWords(cue))
        keys.push_back(wordKey(codePoints(cue, word)));
    return keys;
}

bool inCapitals(const sf::String& word)
{
    std::size_t letters = 0, capitals = 0;
    for (const sf::Uint32 c : word) {
        letters += u_isalpha(static_cast<UChar32>(c)) ? 1 : 0;
        capitals += u_isupper(static_cast<UChar32>(c)) ? 1 : 0;
    }
    // Non-letters are ignored in both counts, so "OK!" is in capitals and "I" is not, having one
    // letter.
    return letters >= 2 && capitals == letters;
}

sf::String inSmallLetters(const sf::String& word)
{
    sf::String out = word;
    for (sf::Uint32& c : out)
        c = static_cast<sf::Uint32>(u_tolower(static_cast<UChar32>(c)));
    return out;
}

sf::String inPatternOf(const sf::String& word, const sf::String& suggestion)
{
    sf::String out = suggestion;
    const bool allCapitals = inCapitals(word);
    const bool firstCapital = !word.isEmpty() && u_isupper(static_cast<UChar32>(word[0]));
    // Typed "Teh" with suggestion "the" gives "The"; typed "TEH" gives "THE"; typed "teh" leaves
    // "the".
    for (std::size_t i = 0; i < out.getSize(); ++i)
        if (allCapitals || (firstCapital && i == 0))
            out[i] = static_cast<sf::Uint32>(u_toupper(static_cast<UChar32>(out[i])));
    return out;
}

Paragraph respelled(const Paragraph& paragraph, WordSpan word, const sf::String& suggestion)
{
    const sf::String typed = paragraph.text.substring(word.begin, word.end - word.begin);
    const sf::String replacement = inPatternOf(typed, suggestion);
    Paragraph out = paragraph;
    eraseText(out, word.begin, word.end);
    // Letters go in from the last to the first, each at the word's start, so each lands before
    // those already placed; letter i takes the style of the typed letter at i, and the last typed
    // letter's style carries past the word's end: five new letters for three typed give letters 3
    // and 4 the style of typed letter 2.
    for (std::size_t i = replacement.getSize(); i-- > 0;) {
        const std::size_t from = word.begin + std::min<std::size_t>(i, word.end - word.begin - 1);
        insertText(out, word.begin, replacement.substring(i, 1), paragraph.styleAt(from));
    }
    return out;
}
