// Production drafts over a script.
//
//   sets       the standard order, a new set, the page header's slug
//   marks      what an edit changed, marked with the current set
//   numbers    a new scene's number between two locked ones
//   produced   an edit of the text as production makes it
#include "document/Production.hpp"

#include <algorithm>

// ---- sets ----

const StandardSet standardSets[standardSetCount] = {
    {"White", 0x6E6E6E, 0xFFFFFF},         {"Blue", 0x1F5FBF, 0xC6EDFE},         {"Pink", 0xC2407A, 0xFDCCD4},
    {"Yellow", 0x9A8200, 0xFDFFAB},        {"Green", 0x2E8B3A, 0xD1FED0},        {"Goldenrod", 0xB8860B, 0xFACD39},
    {"Buff", 0x9C7A3C, 0xFCED9D},          {"Salmon", 0xD0603A, 0xF8AE8E},       {"Cherry", 0xB0203A, 0xFBA4B4},
    {"Double White", 0x6E6E6E, 0xFFFFFF},  {"Double Blue", 0x1F5FBF, 0xC6EDFE},  {"Double Pink", 0xC2407A, 0xFDCCD4},
    {"Double Yellow", 0x9A8200, 0xFDFFAB}, {"Double Green", 0x2E8B3A, 0xD1FED0}, {"Double Goldenrod", 0xB8860B, 0xFACD39},
    {"Double Buff", 0x9C7A3C, 0xFCED9D},   {"Double Salmon", 0xD0603A, 0xF8AE8E}, {"Double Cherry", 0xB0203A, 0xFBA4B4},
};

RevisionSet beginSet(const Production& production, std::size_t standard, std::string date)
{
    std::uint8_t id = 1;
    for (const RevisionSet& set : production.sets)
        id = std::max<std::uint8_t>(id, static_cast<std::uint8_t>(set.id + 1));
    const StandardSet& kind = standardSets[std::min(standard, standardSetCount - 1)];
    return {id, kind.name, kind.ink, "*", std::move(date)};
}

sf::String revisionSlug(const RevisionSet& set, const std::string& shortDate)
{
    sf::String slug = set.name;
    if (slug.find("Rev") == sf::String::InvalidPos) // a name of its own may say it already ("Blue Rev.")
        slug += " Revision";
    if (!shortDate.empty())
        slug += sf::String(L" \u2013 ") + sf::String(shortDate);
    return slug;
}

// ---- marks ----

namespace {
bool sameText(const Paragraph& a, const Paragraph& b)
{
    return a.kind == b.kind && a.text == b.text;
}

std::size_t commonPrefix(const sf::String& a, const sf::String& b)
{
    const std::size_t n = std::min(a.getSize(), b.getSize());
    const sf::Uint32 *x = a.getData(), *y = b.getData();
    std::size_t i = 0;
    while (i < n && x[i] == y[i])
        ++i;
    return i;
}

std::size_t commonSuffix(const sf::String& a, const sf::String& b, std::size_t most)
{
    const sf::Uint32 *x = a.getData() + a.getSize(), *y = b.getData() + b.getSize();
    std::size_t i = 0;
    while (i < most && x[-1 - static_cast<std::ptrdiff_t>(i)] == y[-1 - static_cast<std::ptrdiff_t>(i)])
        ++i;
    return i;
}

// Marks the place where letters went: the letter before `at`, or at a paragraph's start
// the one after; an empty paragraph has no letter to mark.
void markPlace(Paragraph& paragraph, std::size_t at, std::uint8_t set)
{
    const std::size_t size = paragraph.text.getSize();
    if (size == 0)
        return;
    const std::size_t letter = at > 0 ? std::min(at, size) - 1 : 0;
    setRevision(paragraph, letter, letter + 1, set);
}
} // namespace

void markRevisions(const std::vector<Paragraph>& before, std::vector<Paragraph>& after, std::uint8_t set)
{
    const std::size_t nb = before.size(), na = after.size(), both = std::min(nb, na);
    std::size_t lead = 0, trail = 0;
    while (lead < both && sameText(before[lead], after[lead]))
        ++lead;
    while (trail < both - lead && sameText(before[nb - 1 - trail], after[na - 1 - trail]))
        ++trail;
    if (lead == na - trail) { // no paragraph of `after` changed: some were taken out whole, or none
        if (lead == nb - trail || na == 0)
            return;
        if (lead > 0)
            markPlace(after[lead - 1], after[lead - 1].text.getSize(), set);
        else
            markPlace(after[lead], 0, set);
        return;
    }
    const std::size_t first = lead, last = na - 1 - trail;
    const bool changedBefore = lead < nb - trail; // a paragraph of `before` stands against them
    std::size_t from = 0, to = after[last].text.getSize();
    if (changedBefore && before[lead].kind == after[first].kind)
        from = commonPrefix(before[lead].text, after[first].text);
    if (changedBefore && before[nb - 1 - trail].kind == after[last].kind) {
        const Paragraph& lastBefore = before[nb - 1 - trail];
        std::size_t most = std::min(lastBefore.text.getSize(), after[last].text.getSize());
        if (first == last) // the prefix's letters are not the suffix's too
            most -= std::min(most, from);
        to -= commonSuffix(lastBefore.text, after[last].text, most);
    }
    if (first == last && from >= to) { // letters went, none came
        markPlace(after[first], from, set);
        return;
    }
    for (std::size_t i = first; i <= last; ++i)
        setRevision(after[i], i == first ? from : 0, i == last ? to : after[i].text.getSize(), set);
}

// ---- numbers ----

const char* const omittedText = "OMITTED";

namespace {
bool isLetter(sf::Uint32 c)
{
    return c >= 'A' && c <= 'Z';
}

bool isTaken(const std::vector<sf::String>& taken, const sf::String& number)
{
    return std::find(taken.begin(), taken.end(), number) != taken.end();
}
} // namespace

sf::String numberBetween(const sf::String& previous, const sf::String& next, const std::vector<sf::String>& taken)
{
    sf::String number;
    if (previous.isEmpty()) { // before the first: "A1", "AA1" …
        number = next.isEmpty() ? sf::String("1") : "A" + next;
        while (isTaken(taken, number))
            number = "A" + number;
        return number;
    }
    const sf::Uint32 end = previous[previous.getSize() - 1];
    if (isLetter(end) && end != 'Z') { // "12A" to "12B"
        number = previous.substring(0, previous.getSize() - 1) + sf::String(end + 1);
        if (number != next && !isTaken(taken, number))
            return number;
    }
    number = previous + "A";
    while (number == next || isTaken(taken, number))
        number += "A";
    return number;
}

// ---- produced ----

namespace {
// The edit takes in the paragraph before it (or, at the script's start, after it), so
// that what it leaves has a paragraph. False when the script has no other.
bool takeInNeighbour(const Script& script, ScriptEdit& edit, bool& before)
{
    const std::vector<Paragraph>& paragraphs = script.paragraphs;
    before = edit.at > 0;
    if (before) {
        --edit.at;
        edit.before.insert(edit.before.begin(), paragraphs[edit.at]);
        edit.after.insert(edit.after.begin(), paragraphs[edit.at]);
        return true;
    }
    const std::size_t following = edit.at + edit.before.size();
    if (following >= paragraphs.size())
        return false;
    edit.before.push_back(paragraphs[following]);
    edit.after.push_back(paragraphs[following]);
    return true;
}

std::vector<sf::String> numbersIn(const std::vector<Paragraph>& paragraphs)
{
    std::vector<sf::String> numbers;
    for (const Paragraph& paragraph : paragraphs)
        if (paragraph.kind == Scene && !paragraph.number.isEmpty())
            numbers.push_back(paragraph.number);
    return numbers;
}

std::vector<std::string> labelsIn(const std::vector<Paragraph>& paragraphs)
{
    std::vector<std::string> labels;
    for (const Paragraph& paragraph : paragraphs)
        for (const PageStart& start : paragraph.pageStarts)
            labels.push_back(start.label);
    return labels;
}

template <typename T>
bool contains(const std::vector<T>& values, const T& value)
{
    return std::find(values.begin(), values.end(), value) != values.end();
}

// Each heading of `after` without a number of its own, or with one used elsewhere in
// the script, numbered between its neighbours.
void numberNewHeadings(const Script& script, ScriptEdit& edit, const std::vector<sf::String>& had)
{
    const std::vector<Paragraph>& all = script.paragraphs;
    std::vector<sf::String> taken; // the script's numbers outside the edit, read once when needed
    bool read = false;
    for (std::size_t i = 0; i < edit.after.size(); ++i) {
        Paragraph& heading = edit.after[i];
        if (heading.kind != Scene || (!heading.number.isEmpty() && contains(had, heading.number)))
            continue;
        if (!read) {
            for (std::size_t p = 0; p < all.size(); ++p)
                if ((p < edit.at || p >= edit.at + edit.before.size()) && all[p].kind == Scene && !all[p].number.isEmpty())
                    taken.push_back(all[p].number);
            read = true;
        }
        if (!heading.number.isEmpty() && !contains(taken, heading.number))
            continue;
        sf::String previous, next;
        for (std::size_t k = i; k-- > 0 && previous.isEmpty();)
            if (edit.after[k].kind == Scene)
                previous = edit.after[k].number;
        for (std::size_t p = edit.at; p-- > 0 && previous.isEmpty();)
            if (all[p].kind == Scene)
                previous = all[p].number;
        for (std::size_t k = i + 1; k < edit.after.size() && next.isEmpty(); ++k)
            if (edit.after[k].kind == Scene)
                next = edit.after[k].number;
        for (std::size_t p = edit.at + edit.before.size(); p < all.size() && next.isEmpty(); ++p)
            if (all[p].kind == Scene)
                next = all[p].number;
        std::vector<sf::String> used = taken;
        for (const Paragraph& other : edit.after)
            if (&other != &heading && other.kind == Scene && !other.number.isEmpty())
                used.push_back(other.number);
        heading.number = numberBetween(previous, next, used);
    }
}
} // namespace

ScriptEdit produced(const Script& script, ScriptEdit edit, bool moving)
{
    if (!edit.changesParagraphs())
        return edit;
    const Production& production = script.production;
    const std::vector<sf::String> had =
        !production.numbersLocked ? std::vector<sf::String>{} : numbersIn(moving && edit.before.empty() ? edit.after : edit.before);
    const std::vector<std::string> pages = labelsIn(edit.before);
    std::vector<sf::String> lost;
    for (const sf::String& number : had)
        if (!moving && std::none_of(edit.after.begin(), edit.after.end(), [&](const Paragraph& p) { return p.number == number; }))
            lost.push_back(number);
    const std::vector<std::string> now = labelsIn(edit.after);
    std::vector<std::string> gone;
    for (const std::string& label : pages)
        if (!contains(now, label))
            gone.push_back(label);
    for (Paragraph& paragraph : edit.after) // a copy of a locked page's start is no start
        paragraph.pageStarts.erase(std::remove_if(paragraph.pageStarts.begin(), paragraph.pageStarts.end(),
                                                  [&](const PageStart& start) { return !contains(pages, start.label); }),
                                   paragraph.pageStarts.end());
    bool neighbourBefore = true;
    if (edit.after.empty() && ((lost.empty() && gone.empty() && production.current == 0) || !takeInNeighbour(script, edit, neighbourBefore)))
        return edit; // nothing left to mark, or no paragraph to do it in
    // Where the letters went: the caret's place in what the edit leaves, else its end.
    std::size_t placeParagraph = neighbourBefore ? edit.after.size() - 1 : 0;
    std::size_t placeIndex = neighbourBefore ? edit.after.back().text.getSize() : 0;
    if (edit.caretAfter.paragraph >= edit.at && edit.caretAfter.paragraph < edit.at + edit.after.size()) {
        placeParagraph = edit.caretAfter.paragraph - edit.at;
        placeIndex = std::min<std::size_t>(edit.caretAfter.index, edit.after[placeParagraph].text.getSize());
    }
    for (const std::string& label : gone) {
        std::vector<PageStart>& starts = edit.after[placeParagraph].pageStarts;
        const auto at = std::find_if(starts.begin(), starts.end(), [&](const PageStart& s) { return s.index > placeIndex; });
        starts.insert(at, {static_cast<std::uint32_t>(placeIndex), label});
    }
    for (Paragraph& heading : edit.after) // a scene taken out with what was around it keeps its heading
        if (edit.before.size() > 1 && heading.kind == Scene && heading.text.isEmpty() && contains(had, heading.number))
            heading.text = omittedText;
    const std::size_t omitAt = neighbourBefore ? edit.after.size() : 0;
    for (auto number = lost.rbegin(); number != lost.rend(); ++number) {
        Paragraph omitted{Scene, omittedText};
        omitted.number = *number;
        edit.after.insert(edit.after.begin() + static_cast<std::ptrdiff_t>(omitAt), omitted);
    }
    if (production.numbersLocked)
        numberNewHeadings(script, edit, had);
    if (production.current != 0)
        markRevisions(edit.before, edit.after, production.current);
    return edit;
}
