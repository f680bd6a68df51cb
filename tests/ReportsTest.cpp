// The reports: a cue's character, a heading's place and time, each scene's eighths, and
// the figures of a small script, stated as counted by hand.
#include "TestSupport.hpp"

#include "files/Reports.hpp"

TEST(ReportsTest, ACueNamesItsCharacterAndAHeadingItsPlaceAndTime)
{
    // Each cue is expected to lose its extension, trailing space and caret, be upper-cased and
    // have its inner spaces collapsed; a cue that is only an extension names no one.
    const std::pair<const char*, const char*> cues[] = {
        {"bob (V.O.)", "BOB"}, {"WILL\u00A0", "WILL"}, {"ANN (CONT'D) ^", "ANN"}, {"  Dr.  Smith ", "DR. SMITH"}, {"(O.S.)", ""}};
    for (const auto& [cue, name] : cues)
        EXPECT_EQ(cueName({Name, cue}), name) << cue;
    struct Row {
        const char* heading;
        HeadingParts parts;
    };
    // The place is expected to be whatever precedes the last dash and the time what follows it.
    // EXT/INT. and I/E set both flags and EST. sets exterior only, while INTERIOR OF sets neither,
    // so it stays part of the place.
    const Row rows[] = {
        {"INT. HOUSE - KITCHEN - NIGHT", {"HOUSE - KITCHEN", "NIGHT", true, false}},
        {"EXT/INT. CAR \xE2\x80\x93 MOVING", {"CAR", "MOVING", true, true}},
        {"I/E DINER - DAY", {"DINER", "DAY", true, true}},
        {"EST. CITY", {"CITY", "", false, true}},
        {"INTERIOR OF SHIP - DAY", {"INTERIOR OF SHIP", "DAY", false, false}},
        {"FLASHBACK", {"FLASHBACK", "", false, false}},
    };
    for (const Row& row : rows) {
        const HeadingParts parts = headingParts(row.heading);
        // std::tie compares all four fields at once, and the heading is streamed so that a failure
        // names its row.
        EXPECT_EQ(std::tie(parts.place, parts.time, parts.interior, parts.exterior),
                  std::tie(row.parts.place, row.parts.time, row.parts.interior, row.parts.exterior))
            << row.heading;
    }
}

// Two pages, 54 lines and 27: each page's eight eighths shared by the lines above each
// heading, an eighth at least to a scene, and all of them adding up to the pages.
TEST(ReportsTest, EachPageIsEightEighthsSharedByTheScenesOnIt)
{
    // Five one-line headings come first and an action line after them; pageOf and rowOf give each
    // paragraph's page and starting row.
    std::vector<Paragraph> paragraphs(5, Paragraph(Scene, "H"));
    paragraphs.push_back({Directorial, "a"});
    Pagination pagination;
    pagination.pages.resize(2);
    pagination.linesOn = {54, 27};
    pagination.pageOf = {0, 0, 1, 1, 1, 1};
    pagination.rowOf = {0, 40, 12, 20, 21, 26};
    // On page one, 40 and 14 of 54 lines give 6 and 2. On page two, 12, 8, 1 and 6 of 27 lines
    // give 4, 2, 1 and 1: the one-line scene is raised to an eighth and the page still sums to 8.
    // Scene two thus totals 2 + 4 = 6.
    EXPECT_EQ(sceneEighths(paragraphs, pagination), (std::vector<int>{6, 6, 2, 1, 1}));
    // Whole pages are written first and the rest in eighths, so 11 is "1 3/8".
    const std::pair<int, const char*> texts[] = {{0, "0"}, {3, "3/8"}, {8, "1"}, {11, "1 3/8"}, {24, "3"}};
    for (const auto& [eighths, text] : texts)
        EXPECT_EQ(eighthsText(eighths), text);
}

TEST(ReportsTest, ScenesCharactersAndPlacesOfASmallScript)
{
    Script script("Rain", "By Me",
                  {{Scene, "INT. HOUSE - KITCHEN - NIGHT"},
                   {Directorial, "Rain."},
                   {Name, "BOB (V.O.)"},
                   {Speech, "Hello there, friend."},
                   {Name, "ANN"},
                   {Speech, "Hi."},
                   {Name, "BOB", {}, true},
                   {Speech, "Yes -- go."},
                   {Scene, "ext. house - day"},
                   {Directorial, "Sun."},
                   {Name, "ann (cont'd)"},
                   {Parenthetical, "(quietly)"},
                   {Speech, "Bye now."}});
    // Paragraph 8 is the second heading; its set number is kept, while the first scene is numbered
    // "1".
    script.paragraphs[8].number = "1A";
    const Reports reports = reportsOf(script, paginate(script));
    // The whole script fits on one page, so the two scenes' eighths, 5 and 3, add up to 8.
    EXPECT_EQ(std::make_pair(reports.pages, reports.opening), std::make_pair(std::size_t(1), 0));
    ASSERT_EQ(reports.scenes.size(), 2u);
    EXPECT_EQ(std::tie(reports.scenes[0].number, reports.scenes[0].heading, reports.scenes[0].page, reports.scenes[0].eighths),
              std::make_tuple(std::string("1"), std::string("INT. HOUSE - KITCHEN - NIGHT"), std::string("1"), 5));
    // The lower-case heading is expected upper-cased.
    EXPECT_EQ(std::tie(reports.scenes[1].number, reports.scenes[1].heading, reports.scenes[1].eighths),
              std::make_tuple(std::string("1A"), std::string("EXT. HOUSE - DAY"), 3));
    // Speakers are listed once each, in order of first cue, with extensions dropped.
    EXPECT_EQ(reports.scenes[0].speakers, (std::vector<std::string>{"BOB", "ANN"}));
    EXPECT_EQ(reports.scenes[1].speakers, (std::vector<std::string>{"ANN"}));
    const auto row = [](const CharacterReport& c) {
        return c.name + " " + std::to_string(c.speeches) + " " + std::to_string(c.words) + " " + std::to_string(c.scenes) + " " +
               c.firstPage + "-" + c.lastPage;
    };
    // Characters come sorted by name. ANN speaks "Hi." and "Bye now." (3 words), BOB "Hello there,
    // friend." and "Yes -- go." (5 words).
    ASSERT_EQ(reports.characters.size(), 2u);
    EXPECT_EQ(row(reports.characters[0]), "ANN 2 3 2 1-1"); // the parenthetical is no word spoken
    EXPECT_EQ(row(reports.characters[1]), "BOB 2 5 1 1-1"); // "--" is no word; each of a pair a speech
    // HOUSE sorts before HOUSE - KITCHEN, and only the exterior heading names it.
    ASSERT_EQ(reports.locations.size(), 2u);
    EXPECT_EQ(reports.locations[0].place, "HOUSE");
    EXPECT_EQ(reports.locations[0].times, std::vector<std::string>{"DAY"});
    EXPECT_TRUE(reports.locations[0].exterior && !reports.locations[0].interior);
    EXPECT_EQ(reports.locations[1].place, "HOUSE - KITCHEN");
    // The rendered page should hold the speaker list, a scene's eighths, the interior marker and
    // the script's title.
    const std::string page = reportsPage(script, reports);
    for (const char* cell : {"<td>BOB, ANN</td>", "<td class=\"n\">5/8</td>", "<td>INT.</td>", "<title>Rain \xE2\x80\x94 reports</title>"})
        EXPECT_NE(page.find(cell), std::string::npos) << cell;
}
