/*
 * Searches texts as they show and rewrites what it finds. Each text is turned into a buffer with
 * one code point per letter, shown and, without matching case, folded, so a match's indices are
 * also indices into the unchanged text. replaceMatches then uses those indices, either on a plain
 * string or in a paragraph, where each replacement keeps the style of the first letter it
 * replaces.
 */
#include "document/Find.hpp"

#include <string>
#include <string_view>

#include <unicode/uchar.h>

namespace {
sf::Uint32 folded(sf::Uint32 c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z' ? c + 32 : c;
    return static_cast<sf::Uint32>(u_foldCase(static_cast<UChar32>(c), U_FOLD_CASE_DEFAULT));
}

bool isWordCharacter(sf::Uint32 c)
{
    if (c < 0x80)
        return (c >= '0' && c <= '9') || ((c | 32) >= 'a' && (c | 32) <= 'z');
    return u_isalnum(static_cast<UChar32>(c));
}

// The text as searched: as shown, and folded when case does not matter.
void prepare(std::u32string& out, const sf::String& text, DivType kind, bool matchCase)
{
    // The buffer is reused from text to text; resizing it keeps its storage.
    out.resize(text.getSize());
    for (std::size_t i = 0; i < out.size(); ++i) {
        const sf::Uint32 shown = shownLetter(kind, text[i]);
        out[i] = matchCase ? shown : folded(shown);
    }
}
} // namespace

std::vector<Match> findMatches(const std::vector<SearchedText>& texts, const sf::String& needle, FindOptions options)
{
    std::vector<Match> matches;
    if (needle.isEmpty())
        return matches;
    std::u32string sought(needle.begin(), needle.end());
    if (!options.matchCase)
        for (char32_t& c : sought)
            c = folded(c);
    std::u32string haystack;
    for (std::uint32_t t = 0; t < texts.size(); ++t) {
        // A text shorter than the needle cannot hold it and is not prepared.
        if (texts[t].text->getSize() < sought.size())
            continue;
        prepare(haystack, *texts[t].text, texts[t].kind, options.matchCase);
        const std::u32string_view in(haystack);
        for (std::size_t at = in.find(sought); at != std::u32string_view::npos; at = in.find(sought, at)) {
            const std::size_t end = at + sought.size();
            // A rejected match moves the search on by one letter only, so a later overlapping
            // match can still be found. For "cat" in "concat cat", the match at 3 follows an 'n'
            // and is rejected; the one at 7 follows a space and ends the text, so it is kept.
            if (options.wholeWords && ((at > 0 && isWordCharacter(in[at - 1])) || (end < in.size() && isWordCharacter(in[end])))) {
                ++at;
                continue;
            }
            matches.push_back({t, static_cast<std::uint32_t>(at), static_cast<std::uint32_t>(end)});
            // Searching again from the end keeps the matches from overlapping.
            at = end;
        }
    }
    return matches;
}

sf::String inCaseOf(const sf::String& found, const sf::String& replacement)
{
    std::size_t upper = 0, lower = 0;
    bool firstUpper = false; // the first letter with a case is a capital
    for (const sf::Uint32 c : found) {
        const bool isUpper = u_isupper(static_cast<UChar32>(c)), isLower = u_islower(static_cast<UChar32>(c));
        // Only letters with a case count, so "2nd" is not capitalised even though it starts with a
        // digit.
        firstUpper = firstUpper || (isUpper && upper + lower == 0);
        upper += isUpper;
        lower += isLower;
    }
    // A single capital such as "I" counts as capitalised, not as a word in capitals, so only the
    // replacement's first letter is raised.
    const bool capitals = upper >= 2 && lower == 0;
    sf::String out = replacement;
    // Without capitals the loop stops after the first character, whether or not that character is
    // a letter.
    for (std::size_t i = 0; i < out.getSize() && (capitals || (firstUpper && i == 0)); ++i)
        out[i] = static_cast<sf::Uint32>(u_toupper(static_cast<UChar32>(out[i])));
    return out;
}

sf::String replaceMatches(const sf::String& text, const std::vector<Match>& matches, const sf::String& replacement, bool keepCase)
{
    std::basic_string<sf::Uint32> out;
    std::uint32_t from = 0;
    for (const Match& match : matches) {
        // The matches must be in order and not overlap, since the text between them is copied from
        // the last match's end to the next match's start; their `text` field is not read.
        out.append(text.getData() + from, text.getData() + match.begin);
        const sf::String with = keepCase ? inCaseOf(text.substring(match.begin, match.end - match.begin), replacement) : replacement;
        out.append(with.getData(), with.getData() + with.getSize());
        from = match.end;
    }
    out.append(text.getData() + from, text.getData() + text.getSize());
    return sf::String(out);
}

void replaceMatches(Paragraph& paragraph, const std::vector<Match>& matches, const sf::String& replacement, bool keepCase)
{
    // Working from the last match back keeps the earlier matches' indices valid while the lengths
    // change.
    for (auto match = matches.rbegin(); match != matches.rend(); ++match) {
        // The style is read before the erase, which takes the letter away.
        const std::uint8_t style = paragraph.styleAt(match->begin);
        const sf::String with = keepCase ? inCaseOf(paragraph.text.substring(match->begin, match->end - match->begin), replacement) : replacement;
        eraseText(paragraph, match->begin, match->end);
        insertText(paragraph, match->begin, with, style);
    }
}
