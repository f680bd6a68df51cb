// The reports of a script.
//
//   parts      a cue's character, a heading's place and time
//   eighths    each scene's share of the pages
//   figures    the scenes, the characters and the places
//   page       the stand-alone HTML page, and writing it
#include "files/Reports.hpp"

#include "document/Outline.hpp"
#include "files/ScriptLayout.hpp"
#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

#include <unicode/uchar.h>

#include <algorithm>
#include <map>

namespace {
std::string trimmed(const std::string& text)
{
    // Only ASCII spaces are trimmed; an empty or all-space text gives "".
    const std::size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

std::string printedText(const Paragraph& paragraph)
{
    return toUtf8(shownText(paragraph.kind, printedPart(paragraph).text));
}

int wordsIn(const sf::String& text)
{
    int words = 0;
    // Only ' ' ends a word, and a word is counted at its first letter or digit, so "don't" and
    // "A-B" are one word each and a lone "--" is none.
    bool counted = false; // the word the letters stand in
    for (const sf::Uint32 c : text) {
        if (c == ' ') {
            counted = false;
        } else if (!counted && u_isalnum(static_cast<UChar32>(c))) {
            ++words;
            counted = true;
        }
    }
    return words;
}
} // namespace

// ---- parts ----

std::string cueName(const Paragraph& cue)
{
    std::string text = printedText(cue);
    // U+00A0 is the UTF-8 pair C2 A0; it becomes a plain space before the scan below so that runs
    // of either kind collapse together.
    for (std::size_t at; (at = text.find("\xC2\xA0")) != std::string::npos;) // a no-break space is a space
        text.replace(at, 2, " ");
    std::string name;
    int depth = 0;
    // Parenthesized text is dropped, nesting included, and a stray ')' is ignored. A space is kept
    // only after a kept non-space, so "JOHN (V.O.) ^" keeps "JOHN " and trims to "JOHN".
    for (const char c : text) {
        if (c == '(')
            ++depth;
        else if (c == ')' && depth > 0)
            --depth;
        else if (depth == 0 && c != '^' && !(c == ' ' && (name.empty() || name.back() == ' ')))
            name += c;
    }
    return trimmed(name);
}

HeadingParts headingParts(const std::string& heading)
{
    // Each with a period after it or not: 1 interior, 2 exterior, 3 both.
    static const std::pair<const char*, int> prefixes[] = {{"INT./EXT", 3}, {"INT/EXT", 3}, {"EXT./INT", 3}, {"EXT/INT", 3},
                                                           {"I/E", 3},      {"INT", 1},     {"EXT", 2},      {"EST", 2}};
    HeadingParts parts;
    std::string rest = trimmed(heading);
    for (const auto& [prefix, which] : prefixes) {
        std::size_t length = std::char_traits<char>::length(prefix);
        if (rest.compare(0, length, prefix) != 0)
            continue;
        // A period right after the prefix is taken into it. The prefix must then end the heading
        // or be followed by a space, so "EXT. PARK - DAY" matches "EXT" with rest "PARK - DAY",
        // while "INTERIOR" matches nothing.
        length += rest.size() > length && rest[length] == '.';
        if (rest.size() == length || rest[length] == ' ') {
            parts.interior = which & 1;
            parts.exterior = which & 2;
            rest = trimmed(rest.substr(length));
            break;
        }
    }
    std::size_t cut = std::string::npos, width = 0;
    // The rightmost spaced dash of any of the three kinds splits place from time, and earlier
    // dashes stay in the place. With no dash, the whole rest is the place and the time is empty.
    for (const char* dash : {" - ", " \xE2\x80\x93 ", " \xE2\x80\x94 "}) // hyphen, en and em dash
        if (const std::size_t at = rest.rfind(dash); at != std::string::npos && (cut == std::string::npos || at > cut)) {
            cut = at;
            width = std::char_traits<char>::length(dash);
        }
    parts.place = cut == std::string::npos ? rest : trimmed(rest.substr(0, cut));
    parts.time = cut == std::string::npos ? std::string() : trimmed(rest.substr(cut + width));
    return parts;
}

// ---- eighths ----

// A heading's place in eighths from the script's start: eight a page, and on its page
// the share of the page's lines above its text, to the nearest eighth.
std::vector<int> sceneEighths(const std::vector<Paragraph>& paragraphs, const Pagination& pagination)
{
    // The end of the script in eighths, and the cap for every start.
    const int total = 8 * static_cast<int>(pagination.pages.size());
    std::vector<int> starts;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        if (paragraphs[i].kind != Scene)
            continue;
        // A heading the pagination does not cover starts where the previous one did, before the
        // bump below; the first one starts at 0.
        int at = starts.empty() ? 0 : starts.back();
        if (i < pagination.pageOf.size() && i < pagination.rowOf.size()) {
            const std::uint32_t page = pagination.pageOf[i];
            const int lines = std::max(1, page < pagination.linesOn.size() ? static_cast<int>(pagination.linesOn[page]) : 1);
            // (16r + L) / (2L) rounds 8r/L to the nearest eighth. Row 27 of 54 on page index 2
            // gives (432 + 54) / 108 = 4, so the heading starts at 16 + 4 = 20.
            at = 8 * static_cast<int>(page) + (16 * pagination.rowOf[i] + lines) / (2 * lines);
        }
        if (!starts.empty())
            at = std::max(at, starts.back() + 1); // an eighth at least
        // The cap can give late headings the same start, so a scene may still get 0 eighths when
        // the pages run out.
        starts.push_back(std::min(at, total));
    }
    std::vector<int> eighths(starts.size());
    for (std::size_t s = 0; s < starts.size(); ++s)
        eighths[s] = (s + 1 < starts.size() ? starts[s + 1] : total) - starts[s];
    return eighths;
}

std::string eighthsText(int eighths)
{
    // 11 gives "1" and "3/8", joined as "1 3/8"; 16 gives "2"; 0 gives "0".
    const std::string whole = eighths >= 8 ? std::to_string(eighths / 8) : std::string();
    const std::string part = eighths % 8 ? std::to_string(eighths % 8) + "/8" : std::string();
    return whole.empty() ? (part.empty() ? "0" : part) : part.empty() ? whole : whole + " " + part;
}

// ---- figures ----

namespace {
void addLocation(std::vector<LocationReport>& places, std::map<std::string, std::size_t>& index, const std::string& heading)
{
    const HeadingParts parts = headingParts(heading);
    // index maps each place to its slot in places, so a place appears once, in the order first
    // met, until reportsOf sorts them.
    const auto [at, added] = index.emplace(parts.place, places.size());
    if (added)
        places.push_back({parts.place, 0, false, false, {}});
    LocationReport& place = places[at->second];
    ++place.scenes;
    place.interior = place.interior || parts.interior;
    place.exterior = place.exterior || parts.exterior;
    if (!parts.time.empty() && std::find(place.times.begin(), place.times.end(), parts.time) == place.times.end())
        place.times.push_back(parts.time);
}

struct Speaker {
    CharacterReport report;
    // The scene index where this speaker was last counted (-1 for none), so several speeches in
    // one scene add one scene only.
    long lastScene = -1;
};
} // namespace

Reports reportsOf(const Script& script, const Pagination& pagination)
{
    const std::vector<Paragraph>& paragraphs = script.paragraphs;
    Reports reports;
    reports.pages = pagination.pages.size();
    const std::vector<sf::String> numbers = sceneNumbers(paragraphs);
    const std::vector<int> eighths = sceneEighths(paragraphs, pagination);
    // A paragraph outside the pagination is given page 0's label.
    const auto pageOf = [&](std::size_t i) { return pagination.label(i < pagination.pageOf.size() ? pagination.pageOf[i] : 0); };
    std::vector<Speaker> speakers;
    std::map<std::string, std::size_t> speakerIndex, placeIndex;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const Paragraph& p = paragraphs[i];
        if (p.kind == Scene) {
            const std::size_t s = reports.scenes.size();
            // sceneEighths yields one value per Scene paragraph in this same order, so the s-th
            // heading takes eighths[s].
            reports.scenes.push_back({static_cast<std::uint32_t>(i), toUtf8(numbers[i]), printedText(p), pageOf(i), eighths[s], {}});
            addLocation(reports.locations, placeIndex, reports.scenes.back().heading);
            continue;
        }
        if (p.kind != Name || p.continues)
            continue;
        const std::string name = cueName(p);
        if (name.empty())
            continue;
        const auto [at, added] = speakerIndex.emplace(name, speakers.size());
        if (added)
            speakers.push_back({{name, 0, 0, 0, pageOf(i), {}}, -1});
        CharacterReport& character = speakers[at->second].report;
        ++character.speeches;
        character.lastPage = pageOf(i);
        // Counts words from the paragraph after the cue up to speechBlockEnd, in spoken kinds
        // other than parentheticals.
        for (std::size_t line = i + 1, end = speechBlockEnd(paragraphs, i); line < end; ++line)
            if (paragraphs[line].kind != Parenthetical && spokenKind(paragraphs[line].kind))
                character.words += wordsIn(printedPart(paragraphs[line]).text);
        // A speech before the first heading adds to speeches and words but to no scene.
        const long scene = static_cast<long>(reports.scenes.size()) - 1;
        if (scene >= 0 && speakers[at->second].lastScene != scene) {
            speakers[at->second].lastScene = scene;
            ++character.scenes;
            reports.scenes.back().speakers.push_back(name);
        }
    }
    // The first start is at least 0 and every start is capped at the total, so the opening is the
    // first heading's start. A script with no headings gives all of its pages' eighths.
    reports.opening = 8 * static_cast<int>(reports.pages);
    for (const int length : eighths)
        reports.opening -= length;
    for (Speaker& speaker : speakers)
        reports.characters.push_back(std::move(speaker.report));
    // Names are unique through speakerIndex, so the name tie-break settles every tie.
    std::stable_sort(reports.characters.begin(), reports.characters.end(), [](const auto& a, const auto& b) {
        return a.speeches != b.speeches ? a.speeches > b.speeches : a.name < b.name;
    });
    std::stable_sort(reports.locations.begin(), reports.locations.end(), [](const auto& a, const auto& b) {
        return a.scenes != b.scenes ? a.scenes > b.scenes : a.place < b.place;
    });
    return reports;
}

// ---- page ----

namespace {
// Kept in the page so that the file shows the same with nothing beside it.
const char* const style = "body{font-family:'Courier Prime','Courier New',monospace;margin:2em auto;max-width:60em;color:#111}"
                          "h1{font-size:1.4em}h2{font-size:1.15em;margin-top:2em}"
                          "table{border-collapse:collapse;width:100%}th,td{text-align:left;vertical-align:top;padding:.25em .6em;"
                          "border-bottom:1px solid #ccc}th{background:#eee}td.n{text-align:right;white-space:nowrap}";

std::string cell(const std::string& text, bool number = false)
{
    // Every cell's text is escaped; class "n" right-aligns numbers and keeps them on one line.
    return (number ? "<td class=\"n\">" : "<td>") + escapeMarkup(text) + "</td>";
}

std::string joined(const std::vector<std::string>& items)
{
    std::string all;
    for (const std::string& item : items)
        all += (all.empty() ? "" : ", ") + item;
    return all;
}
} // namespace

std::string reportsPage(const Script& script, const Reports& reports)
{
    const std::string title = escapeMarkup(toUtf8(singleLine(script.title)));
    std::string page = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + " \xE2\x80\x94 reports</title><style>" +
                       style + "</style></head>\n<body>\n<h1>" + title + "</h1>\n<p>" + std::to_string(reports.scenes.size()) +
                       " scenes, " + std::to_string(reports.pages) + " pages</p>\n";
    page += "<h2>Scenes</h2>\n<table><tr><th>Scene</th><th>Heading</th><th>Page</th><th>Length</th><th>Characters</th></tr>\n";
    // The opening row appears only when there are eighths before the first heading, and it is
    // always shown on page "1".
    if (reports.opening > 0)
        page += "<tr>" + cell("") + cell("Before the first scene") + cell("1", true) + cell(eighthsText(reports.opening), true) +
                cell("") + "</tr>\n";
    for (const SceneReport& scene : reports.scenes)
        page += "<tr>" + cell(scene.number, true) + cell(scene.heading) + cell(scene.page, true) +
                cell(eighthsText(scene.eighths), true) + cell(joined(scene.speakers)) + "</tr>\n";
    // Equal to the opening row plus all the scene rows, since the eighths are shared out of
    // exactly these pages.
    page += "<tr><th></th><th>All</th><th></th><th>" + eighthsText(8 * static_cast<int>(reports.pages)) + "</th><th></th></tr>\n";
    page += "</table>\n<h2>Characters</h2>\n<table><tr><th>Character</th><th>Speeches</th><th>Words</th><th>Scenes</th>"
            "<th>First page</th><th>Last page</th></tr>\n";
    for (const CharacterReport& character : reports.characters)
        page += "<tr>" + cell(character.name) + cell(std::to_string(character.speeches), true) +
                cell(std::to_string(character.words), true) + cell(std::to_string(character.scenes), true) +
                cell(character.firstPage, true) + cell(character.lastPage, true) + "</tr>\n";
    page += "</table>\n<h2>Locations</h2>\n<table><tr><th>Location</th><th>Scenes</th><th>Int./Ext.</th><th>Times</th></tr>\n";
    for (const LocationReport& place : reports.locations)
        page += "<tr>" + cell(place.place) + cell(std::to_string(place.scenes), true) +
                cell(place.interior && place.exterior ? "INT./EXT." : place.interior ? "INT." : place.exterior ? "EXT." : "") +
                cell(joined(place.times)) + "</tr>\n";
    return page + "</table>\n</body></html>\n";
}

bool exportReports(const Script& script, const std::string& file, const OverwriteQuestion& ask, std::error_code* error)
{
    // Asks before any work is done, so a refusal leaves nothing written.
    if (!mayReplace({file}, ask, error))
        return false;
    // Paginates with layoutFor(script), so pages and eighths follow that layout and not whatever
    // pagination the screen shows.
    const Reports reports = reportsOf(script, paginate(script, layoutFor(script)));
    return writeFileAtomically(file, reportsPage(script, reports), error);
}
