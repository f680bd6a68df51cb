/*
 * Finds misspelled words with the speller, counting as fine the writer's own words, the words
 * ignored for the current script and the words of the script's character cues. start opens the
 * speller and loads the writer's words into it and into a key set. recount and count keep the cue
 * words counted as the script changes. misspelled caches each paragraph's marks by a hash of its
 * text, and anything that can change which words are fine (an added or ignored word, a cue word
 * appearing or vanishing, another script) clears the whole cache. misspelledAt, next and
 * suggestions all read through that cache and the speller.
 */
#include "app/SpellCheck.hpp"

#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"
#include "files/WriterWords.hpp"

#include <algorithm>
#include <functional>

namespace {
constexpr std::size_t maxSuggestions = 8;
constexpr std::size_t keptTexts = 200000; // texts whose marks are kept before the cache starts again
const char* const fallbackLanguage = "en_US";

// A hash of a whole text, over the bytes of its code points.
std::uint64_t textHash(const sf::String& text)
{
    // The UTF-32 buffer is hashed as raw bytes, four for each code point, so a 10-letter text
    // hashes 40 bytes; equal texts always share a hash and so share cached marks.
    return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(text.getData()), text.getSize() * sizeof(sf::Uint32)));
}

// The word as the dictionary reads it: a curly apostrophe as a straight one.
std::string forDictionary(const sf::String& word)
{
    // The caller's string is copied so that only the dictionary's form changes: "don’t" is looked
    // up as "don't".
    sf::String text = word;
    for (sf::Uint32& c : text)
        c = c == U'\u2019' ? U'\'' : c;
    return toUtf8(text);
}

// A word of the writer's in capitals is theirs in every case: Hunspell takes it so in small letters.
std::string asAdded(const std::string& word)
{
    const sf::String text = fromUtf8(word);
    // For example, "JONES" is added as "jones", while "McGuffin" is added as it stands.
    return inCapitals(text) ? forDictionary(inSmallLetters(text)) : forDictionary(text);
}
} // namespace

void SpellCheck::start(const std::string& folder, const std::string& language, std::filesystem::path wordsFile)
{
    m_speller = Speller::open(folder, language);
    // The fallback is tried only for another language, so a missing en_US is not opened twice.
    if (!m_speller && language != fallbackLanguage)
        m_speller = Speller::open(folder, fallbackLanguage);
    // Without a speller nothing else is loaded; misspelled, suggestions and addWord all test
    // m_speller and so give nothing.
    if (!m_speller) {
        problem = "Spelling is not checked: no dictionary for " + std::string(fallbackLanguage);
        return;
    }
    m_wordsFile = std::move(wordsFile);
    WriterWords read = readWriterWords(m_wordsFile);
    m_words = std::move(read.words);
    // A damaged file's readable words are still used; the flag only stops addWord from rewriting
    // the file over what could not be read.
    m_wordsDamaged = !read.damage.empty();
    if (m_wordsDamaged)
        problem = "Could not read " + m_wordsFile.generic_string() + " whole (" + read.damage +
                  "): words added now are kept until the program ends";
    for (const std::string& word : m_words)
        keep(word);
    // Marks made before this start would reflect no dictionary or an older one.
    forgetMarks();
}

void SpellCheck::recount(const Script& script)
{
    // Cues are counted, not just collected, so a word shared by two cues stays fine while either
    // one remains.
    m_cues.clear();
    for (const Paragraph& paragraph : script.paragraphs)
        if (paragraph.kind == Name)
            for (const std::u32string& key : cueWords(paragraph.text))
                ++m_cues[key];
    forgetMarks();
}

void SpellCheck::count(const ScriptEdit& edit, bool undo)
{
    bool changed = false;
    auto add = [&](const std::vector<Paragraph>& paragraphs, int by) {
        for (const Paragraph& paragraph : paragraphs) {
            if (paragraph.kind != Name)
                continue;
            for (const std::u32string& key : cueWords(paragraph.text)) {
                int& count = m_cues[key];
                count += by;
                // Only a key's arrival (0 to 1) or its departure (reaching 0) alters what is fine.
                // A second "SARAH" cue takes the count from 1 to 2 and keeps the marks. Keys at
                // zero or below are erased, because operator[] adds absent keys at 0.
                changed = changed || count == 0 || count == by;
                if (count <= 0)
                    m_cues.erase(key);
            }
        }
    };
    // The paragraphs that leave are subtracted before those that come are added; undoing swaps the
    // two sides.
    add(undo ? edit.after : edit.before, -1);
    add(undo ? edit.before : edit.after, 1);
    if (changed)
        forgetMarks(); // a word of a cue came or went: any paragraph may show it
}

void SpellCheck::setScript(const std::string& name)
{
    // Ignored words are kept per script, so marks made for another script may be wrong here.
    if (name != m_script)
        forgetMarks();
    m_script = name;
}

// The dictionary offers the writer's words too; they are fine in any case and with 's.
void SpellCheck::keep(const std::string& word)
{
    m_speller->add(asAdded(word));
    const sf::String text = fromUtf8(word);
    // The key set holds the whole word as wordKey forms it. That key is what fine compares first,
    // before the speller is asked.
    m_wordKeys.insert(wordKey(codePoints(text, {0, static_cast<std::uint32_t>(text.getSize())})));
}

bool SpellCheck::fine(const sf::String& text, WordSpan word)
{
    const std::u32string key = wordKey(codePoints(text, word));
    // Cue words and the writer's keys are checked first, then this script's ignored keys, and only
    // then the speller. The speller gets just the word's span, apostrophes straightened.
    if (m_cues.count(key) > 0 || m_wordKeys.count(key) > 0)
        return true;
    const auto ignored = m_ignored.find(m_script);
    if (ignored != m_ignored.end() && ignored->second.count(key) > 0)
        return true;
    return m_speller->correct(forDictionary(text.substring(word.begin, word.end - word.begin)));
}

const std::vector<WordSpan>& SpellCheck::misspelled(const Paragraph& paragraph)
{
    // The empty result is static, so the returned reference stays valid.
    static const std::vector<WordSpan> none;
    if (!m_speller || !spellingChecked(paragraph.kind) || paragraph.text.isEmpty())
        return none;
    const std::uint64_t hash = textHash(paragraph.text);
    // Marks are shared by every paragraph with the same text. The returned reference points into
    // m_marks and holds only until something clears it: addWord, ignore, count, recount, setScript
    // or the size limit below.
    const auto known = m_marks.find(hash);
    if (known != m_marks.end())
        return known->second;
    // At 200000 texts the cache is emptied whole before the new text's marks are added.
    if (m_marks.size() >= keptTexts)
        forgetMarks();
    std::vector<WordSpan> marks;
    for (const WordSpan& word : checkedWords(paragraph.text))
        if (!fine(paragraph.text, word))
            marks.push_back(word);
    return m_marks.emplace(hash, std::move(marks)).first->second;
}

std::optional<WordSpan> SpellCheck::misspelledAt(const Paragraph& paragraph, std::uint32_t index)
{
    for (const WordSpan& word : misspelled(paragraph))
        if (word.begin <= index && index <= word.end)
            return word;
    return std::nullopt;
}

std::optional<std::pair<std::uint32_t, WordSpan>> SpellCheck::next(const Script& script, Caret from)
{
    const std::size_t count = script.paragraphs.size();
    // There are count + 1 steps, so the caret's paragraph is visited twice. The first visit takes
    // words beginning at or after the caret; the last, after going round the script, takes those
    // beginning before it. With 3 paragraphs and the caret in paragraph 1, the order is 1, 2, 0,
    // 1.
    for (std::size_t step = 0; step <= count; ++step) {
        const std::uint32_t at = static_cast<std::uint32_t>((from.paragraph + step) % count);
        for (const WordSpan& word : misspelled(script.paragraphs[at])) {
            const bool after = step > 0 || word.begin >= from.index;
            const bool before = step < count || word.begin < from.index; // round again to the caret
            if (after && before)
                return std::make_pair(at, word);
        }
    }
    return std::nullopt;
}

std::vector<sf::String> SpellCheck::suggestions(const sf::String& word)
{
    std::vector<sf::String> offered;
    if (!m_speller)
        return offered;
    // Asked in small letters, Hunspell offers the likeliest words first ("teh": "the"); the
    // word's capitals go back on after.
    for (const std::string& suggestion : m_speller->suggestions(forDictionary(inSmallLetters(word)))) {
        const sf::String shown = inPatternOf(word, fromUtf8(suggestion));
        // Two suggestions differing only in case become equal once put in the word's pattern, so
        // repeats are dropped, as is the word itself.
        if (shown != word && std::find(offered.begin(), offered.end(), shown) == offered.end())
            offered.push_back(shown);
        if (offered.size() == maxSuggestions)
            break;
    }
    return offered;
}

bool SpellCheck::addWord(const sf::String& word)
{
    if (!m_speller || word.isEmpty())
        return false;
    const std::string utf8 = toUtf8(word);
    // The word is kept in the speller and the list, and the marks are cleared, before the file is
    // written, so it counts as fine even when the write fails.
    keep(utf8);
    m_words.push_back(utf8);
    forgetMarks();
    if (m_wordsDamaged) {
        problem = "Could not add \"" + utf8 + "\" to " + m_wordsFile.generic_string() +
                  ": it could not be read whole; the word is kept until the program ends";
        return false;
    }
    std::error_code error;
    // The whole list, with the new word, is written again each time.
    if (writeWriterWords(m_wordsFile, m_words, error))
        return true;
    problem = "Could not add \"" + utf8 + "\" to " + m_wordsFile.generic_string() + ": " + failureReason(error) +
              "; the word is kept until the program ends";
    return false;
}

void SpellCheck::ignore(const sf::String& word)
{
    // The key is stored under the current script's name, so setScript decides which script it
    // holds for.
    m_ignored[m_script].insert(wordKey(codePoints(word, {0, static_cast<std::uint32_t>(word.getSize())})));
    forgetMarks();
}
