#pragma once
// The reports a production reads, from the model and the pagination the print uses: each
// scene (its number, heading, page, length in eighths of a page, who speaks in it), each
// speaking character (speeches, words spoken, scenes, first and last page) and each place
// (its scenes, interior or exterior, times of day); and the stand-alone page that shows them.
//
// A scene's length: every printed page is eight eighths, shared among the scenes on it by
// the lines they take there, so that the scenes' eighths add up to the pages. A scene has
// an eighth at least while the pages leave room.

#include "files/Pagination.hpp"
#include "files/ScriptWriter.hpp"

#include <string>
#include <system_error>
#include <vector>

struct SceneReport {
    std::uint32_t paragraph = 0; // its heading's
    std::string number;          // "12A"
    std::string heading;         // as printed, UTF-8
    std::string page;            // where it begins, as numbered
    int eighths = 0;
    std::vector<std::string> speakers; // in the order they first speak
};

struct CharacterReport {
    std::string name;
    int speeches = 0; // cues: a cue and its speech are one, each of a pair one
    int words = 0;    // in what is spoken, not in parentheticals
    int scenes = 0;
    std::string firstPage, lastPage;
};

struct LocationReport {
    std::string place;
    int scenes = 0;
    bool interior = false, exterior = false;
    std::vector<std::string> times; // in the order first met
};

struct Reports {
    std::vector<SceneReport> scenes;
    std::vector<CharacterReport> characters; // by speeches, the most first; then by name
    std::vector<LocationReport> locations;   // by scenes, the most first; then by name
    std::size_t pages = 0;
    int opening = 0; // eighths before the first heading: with the scenes', the pages
};

// The character a cue names: its text in capitals without extensions ("(V.O.)", "(CONT'D)")
// or the caret of a pair.
std::string cueName(const Paragraph& cue);
// "INT. HOUSE - KITCHEN - NIGHT": the place "HOUSE - KITCHEN", the time "NIGHT", and which
// of interior and exterior ("INT./EXT." and "I/E" both).
struct HeadingParts {
    std::string place, time;
    bool interior = false, exterior = false;
};
HeadingParts headingParts(const std::string& heading);
// Each scene's length in eighths, by heading in order: the print's pagination, or the screen's.
std::vector<int> sceneEighths(const std::vector<Paragraph>& paragraphs, const Pagination& pagination);
// "1 3/8", "3/8", "2".
std::string eighthsText(int eighths);

Reports reportsOf(const Script& script, const Pagination& pagination);
// The reports as one stand-alone HTML page, its style inside it.
std::string reportsPage(const Script& script, const Reports& reports);
// The reports of the script, paginated as it prints, written to `file`, asking before it
// replaces one; false (with `error` saying why) when nothing was written.
bool exportReports(const Script& script, const std::string& file, const OverwriteQuestion& ask,
                   std::error_code* error = nullptr);
