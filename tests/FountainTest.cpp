/*
 * Tests the Fountain reader and writer against sample screenplays, single elements, heading forms,
 * kept oddities with their reported problems, title page keys, emphasis markers, and randomly
 * built scripts that must survive a write and a re-read. Reading goes through parseFountain or
 * parseFountainBody, and writing through fountainText or fountainBody. Most checks compare whole
 * paragraph vectors built with marked. In marked's strings, a leading ↳ stands for a paragraph
 * that continues the one before, and tags such as <b> stand for styles. The editor tests drive
 * import, save, export, the foot line and the refusal of oversized files through the app fixture.
 */
#include "TestSupport.hpp"

#include "files/Fountain.hpp"

#include <map>
#include <random>

namespace {

// Builds a scene heading that carries a scene number, which the brace form of Paragraph used
// elsewhere does not set; rows expect it where a trailing #...# is read off into the number.
Paragraph numbered(const char* heading, const char* number)
{
    Paragraph scene{Scene, heading};
    scene.number = number;
    return scene;
}

// Tallies paragraphs by kind. A kind with no paragraphs gets no entry, so lookups on the result
// must check count first, as the sample test does.
std::map<DivType, int> countKinds(const Script& script)
{
    std::map<DivType, int> counts;
    for (const Paragraph& paragraph : script.paragraphs)
        ++counts[paragraph.kind];
    return counts;
}

// Turns (kind, marked-up text) pairs into paragraphs through marked, so expected lists can write
// styles and continuation inline instead of setting each Paragraph's fields by hand.
std::vector<Paragraph> ps(std::initializer_list<std::pair<DivType, const char32_t*>> list)
{
    std::vector<Paragraph> out;
    for (const auto& [kind, text] : list)
        out.push_back(marked(kind, text));
    return out;
}
} // namespace

// One sample screenplay: its file name, the expected paragraph count for each kind, and the exact
// paragraphs at its start and at its end.
struct Sample {
    const char* file;
    std::map<DivType, int> kinds; // from a careful reading of the file
    std::vector<Paragraph> first, last;
};

// Counts by kind within 1 % of a reading by hand (scene headings, parentheticals and
// characters also counted with grep), the first and last paragraphs exact, and the
// round trip through the writer exact.
TEST(FountainSamples, ReadAsAWriterReadsThemAndComeBackExactly)
{
    // Each sample lists ten paragraphs at each end; these must match exactly, while the counts by
    // kind only need to fall within the tolerance checked below.
    const std::vector<Sample> samples = {
        {"big-fish.fountain",
         {{Scene, 192}, {Directorial, 863}, {Name, 768}, {Parenthetical, 97}, {Speech, 811}, {Transition, 35}, {Centered, 2}, {PageBreak, 1}},
         ps({{Directorial, U"This is a Southern story, full of lies and fabrications, but truer for their inclusion."},
             {PageBreak, U""},
             {Directorial, U"<b>FADE IN:</b>"},
             {Directorial, U"A RIVER."},
             {Directorial, U"We're underwater, watching a fat catfish swim along."},
             {Directorial, U"This is The Beast."},
             {Name, U"EDWARD (V.O.)"},
             {Speech, U"There are some fish that cannot be caught.  It's not that they're faster or stronger than other fish.  They're just touched by something extra.  Call it luck.  Call it grace.  One such fish was The Beast."},
             {Directorial, U"The Beast's journey takes it past a dangling fish hook, baited with worms.  Past a tempting lure, sparkling in the sun.  Past a swiping bear claw.  The Beast isn't worried."},
             {Name, U"EDWARD (V.O.)"}}),
         ps({{Name, U"WILL (V.O.)"},
             {Speech, U"That was my father's final joke I guess.  A man tells his stories so many times that he becomes the stories.  They live on after him."},
             {Transition, U"CROSSFADE TO:"},
             {Scene, U"EXT.  RIVER / UNDERWATER - DAY"},
             {Directorial, U"A fat and happy catfish swims towards us."},
             {Name, U"WILL (V.O.)"},
             {Speech, U"And in that way, he becomes immortal."},
             {Directorial, U"The fish passes us with a SPLASH."},
             {Transition, U"CUT TO BLACK."},
             {Centered, U"<b><u>THE END</u></b>"}})},
        {"brick-n-steel.fountain",
         {{Scene, 8}, {Directorial, 23}, {Name, 20}, {Parenthetical, 6}, {Speech, 23}, {Transition, 7}, {Centered, 5}},
         ps({{Scene, U"EXT. BRICK'S PATIO - DAY"},
             {Directorial, U"A gorgeous day.  The sun is shining.  But BRICK BRADDOCK, retired police detective, is sitting quietly, contemplating -- something."},
             {Directorial, U"The SCREEN DOOR slides open and DICK STEEL, his former partner and fellow retiree, emerges with two cold beers."},
             {Directorial, U"The horse dances."},
             {Name, U"STEEL"},
             {Speech, U"Beer's ready!"},
             {Name, U"BRICK"},
             {Speech, U"Are they cold?"},
             {Name, U"STEEL"},
             {Speech, U"Does a bear crap in the woods?"}}),
         ps({{Scene, U"EXT. PALATIAL MANSION - DAY"},
             {Directorial, U"An EXTREMELY HANDSOME MAN drinks a beer.  Shirtless, unfortunately."},
             {Directorial, U"His minion approaches offscreen:"},
             {Name, U"MINION"},
             {Speech, U"We found Brick and Steel!"},
             {Name, U"HANDSOME MAN"},
             {Speech, U"I want them dead.  DEAD!"},
             {Directorial, U"Beer flies."},
             {Transition, U"BURN TO PINK."},
             {Centered, U"THE END"}})},
        {"little-women.fountain",
         {{Scene, 13}, {Directorial, 76}, {Name, 114}, {Parenthetical, 34}, {Speech, 118}, {Centered, 1}, {PageBreak, 5}},
         ps({{Directorial, U" I've had lots of troubles, so I write jolly tales."}, // its indent kept
             {Directorial, U"- Louisa May Alcott"},
             {PageBreak, U""},
             {Directorial, U"Note:"},
             {Directorial, U"Where there is simultaneous or quick dialogue in the script, there  is a SLASH in the middle of the speaker's dialogue, representing  where the next actor should begin. The following actor's line will  be started with a SLASH to indicate that it is interrupting  another line."},
             {Directorial, U"When the text is in RED, it indicates that it is the past  timeline, which begins in Winter of 1861."},
             {Directorial, U"When the text is in BLACK, it indicates that it is the present  timeline, which begins in Fall of 1868."},
             {Directorial, U"Both timelines move forward from their origin point."},
             {PageBreak, U""},
             {Scene, U"INT. NEW YORK. PUBLISHING OFFICE. 1868."}}),
         ps({{Directorial, U"Meg is immediately pulled away."},
             {Name, U"SALLIE"},
             {Speech, U"Meg March! You look so pretty!"},
             {Directorial, U"Sallie Moffat, at that moment Sallie Gardiner, pulls Meg away  from Jo, who is left standing awkwardly."},
             {Name, U"JO"},
             {Speech, U"Meg..."},
             {Directorial, U"Meg seems to put on another face and attitude, more grown up  and elegant. Jo fades away into the back of the party."},
             {Scene, U"INT. GARDINER’S NEW YEAR’S PARTY. CONCORD. NIGHT. 1861."},
             {Directorial, U"Jo, 16, miserable, glumly watches the dancers. She pulls at a  string on her dress. She catches Meg’s eyes, 17, laughing  with her dance partner, and pleads with her to leave. Meg  aggressively shakes her head, and Jo sighs, resigned."},
             {Directorial, U"A very large red-headed boy makes a beeline for Jo - in her  terror, she looks for an escape."}})},
        {"vikings.fountain",
         {{Scene, 115}, {Directorial, 755}, {Name, 849}, {Parenthetical, 69}, {Speech, 863}, {Transition, 4}, {Centered, 1}},
         ps({{Scene, U"EQOQ RUQUR:"},
             {Name, U"QUZEQ (H.R.)"},
             {Speech, U"Ypyha ov z heke yqoj hur. Ypyha ov rus hur zy wekyxyk kax ha z Ovowyq."},
             {Directorial, U"Zasuwyge z GYRA UK HORAB epewu howo eb rus upaqybew, kud z ogoqapypahyb rajopaj AQUVAS OVOWYQ HUZEHUJ odovu guraqas. Ha ojo wojujys agebeko zuguzohox eq wobebas qovov, kud oz ha roxajo z uvu kux kud zegus okyb qa, aw qykuryw qe..."},
             {Scene, U"INT. QUZEQ KUD YXOW’U UJAZOPODA - HUR"},
             {Directorial, U"UKODA ZO QUZEQ’U WUSEVAS ERUD. Quzeq Ovyzy ov 65, uda gyjyg wawebux. Hoz uqu’e yqoj ys zovado eky rydehasa, ro uqup hoz ahygaw qowy hoz’u akyxu exu, qa’u geky, ryxoqeq, kud wakudyja."},
             {Name, U"QUZEQ (H.R.)"},
             {Speech, U"Uk quhoku ha’u yha z awur Ovowyq."},
             {Directorial, U"HUSAPA rus aquvas Ovowyq ov kuxaqabe GUHY, z oges hyro avyvuqyx gypogur z opoqe-odoveq Ovowyq erowuro kud ogoqapypahyb ujuqosaw z axysyqy exu kux."},
             {Name, U"QUZEQ (H.R.)"}}),
         ps({{Speech, U"Qa’u huxy kew owy qe ojor goja yva heka. Okyb goja yva gupoq."},
             {Directorial, U"Hoz uqyde Yxow rus reg. Ha akeveh ys rus gabaj uzaj. Qa’u wabygesudeve."},
             {Name, U"QUZEQ"},
             {Speech, U"Y ywyk, Y ezu egok owy z edy kadeb qe uxo awezado."},
             {Name, U"YXOW"},
             {Speech, U"Y odoqo Y ubyw aqa."},
             {Directorial, U"Okyb wuk wokojehyx ukyw, Yxow resogek: “Ebaq z Yvex Aqe”. Kuhaz z qudewa, ha gyjyg ys Quzeq kud zory z hejusyzeg."},
             {Directorial, U"Hoz ahygaw raxa, ruxypypyxoxub, kud oz oxup zapuj hako zo rus udyv uk rus heka, aw ADEX YVY hese zuzo kubaveb oduxyhab ys rus opewev ebeba kud..."},
             {Directorial, U"ADER YVY."},
             {Centered, U"<u>RUS OJE</u>"}})},
    };
    for (const Sample& sample : samples) {
        SCOPED_TRACE(sample.file);
        // The sample files are optional: when one is missing, GTEST_SKIP ends the whole test as
        // skipped rather than failed.
        const std::optional<std::string> bytes = sampleScreenplay(sample.file);
        if (!bytes)
            GTEST_SKIP() << "no sample screenplays beside the project";
        const std::optional<Script> script = parseFountain(*bytes);
        ASSERT_TRUE(script);
        const std::map<DivType, int> kinds = countKinds(*script);
        // A kind absent from the parse counts as zero. The tolerance is expected / 100, so 863
        // action paragraphs may be off by up to 8, while any kind under 100 must match exactly (35
        // allows 0.35).
        for (const auto& [kind, expected] : sample.kinds)
            EXPECT_NEAR(kinds.count(kind) ? kinds.at(kind) : 0, expected, expected / 100.0) << kindName(kind);
        const auto& all = script->paragraphs;
        // Guards the slicing below, which would otherwise form iterators outside the vector for a
        // short parse.
        ASSERT_GE(all.size(), sample.first.size() + sample.last.size());
        EXPECT_EQ(std::vector<Paragraph>(all.begin(), all.begin() + sample.first.size()), sample.first);
        EXPECT_EQ(std::vector<Paragraph>(all.end() - sample.last.size(), all.end()), sample.last);
        // Writing the parsed script back out and reading it again must give a script equal to the
        // first parse, title page included.
        const std::optional<Script> again = parseFountain(fountainText(*script));
        ASSERT_TRUE(again);
        EXPECT_EQ(*again, *script);
    }
}

TEST(FountainReading, EveryElementTakesItsKind)
{
    // One source touching each element: title keys with an indented value, a section and synopsis,
    // a numbered heading, a note spanning lines, a caret cue, a forced cue, transitions, a forced
    // heading, centred lines, a boneyard, a page break, forced action, lyrics and escapes.
    const std::optional<Script> script = parseFountain(
        "Title:\n\t_**Night**_ Shift\nCredit: written by\nAuthor: Ann Lee\nDraft date: 1/2/2026\n\n"
        "# Act One\n= a synopsis\n\n"
        "int. hall - night #12A#\n\n"
        "Bob waits [[a note\nthat goes on]] by the door,\n*very* still.\n\n"
        "BOB ^\n(quietly)\nHello.\nIs anyone\nhome?\n  \nAnyone?\n~La la la\n\n"
        "@McCLANE\nYippee.\n\n"
        "CUT TO:\n\n"
        ".flashback\n\n"
        "> The End <\n> of it <\n\n"
        ">Smash cut.\n\n"
        "/* a boneyard\n\nwith blank lines */\n"
        "===\n"
        "!SHOUTING IS ACTION\n\n"
        "EXT. YARD\n\n"
        "~Sing\n~along\n\n"
        "Escaped \\*stars\\* and a \\\\ backslash.\n");
    ASSERT_TRUE(script);
    // The title's emphasis markers are gone in titlePage, and the draft date sits in the fifth
    // slot.
    EXPECT_EQ(script->titlePage(), (TitleLines{"Night Shift", "Ann Lee", "written by", "", "1/2/2026", "", ""}));
    std::vector<Paragraph> expected =
        ps({{Section, U"Act One"},
            {Synopsis, U"↳a synopsis"},
            {Scene, U"int. hall - night"},
            {Directorial, U"Bob waits <n>a note</n>"}, // a note in a paragraph, over a line break
            {Directorial, U"↳<n>that goes on</n> by the door,"},
            {Directorial, U"↳<i>very</i> still."},
            {Name, U"BOB"}, // "^" after action: no dialogue to stand beside
            {Parenthetical, U"(quietly)"},
            {Speech, U"Hello."},
            {Speech, U"↳Is anyone"},
            {Speech, U"↳home?"},
            {Speech, U"Anyone?"},
            {Lyric, U"La la la"},
            {Name, U"McCLANE"},
            {Speech, U"Yippee."},
            {Transition, U"CUT TO:"},
            {Scene, U"flashback"},
            {Centered, U"The End"},
            {Centered, U"↳of it"},
            {Transition, U"Smash cut."},
            {Boneyard, U" a boneyard"},
            {Boneyard, U"↳"},
            {Boneyard, U"↳with blank lines "},
            {PageBreak, U""},
            {Directorial, U"↳SHOUTING IS ACTION"},
            {Scene, U"EXT. YARD"},
            {Lyric, U"Sing"},
            {Lyric, U"↳along"},
            {Directorial, U"Escaped *stars* and a \\ backslash."}});
    // A single # makes a section of level 1.
    expected[0].level = 1;
    // The #12A# suffix leaves the heading text and becomes its number.
    expected[2].number = "12A";
    expected[23].continues = true; // "===" right under the boneyard
    EXPECT_EQ(script->paragraphs, expected);
    // Of pairs in a row, a third cue stands beside nothing, and a fourth pairs with it.
    EXPECT_EQ(parseFountain("ANN\nA.\n\nBOB ^\nB.\n\nCAL ^\nC.\n\nDEE ^\nD.\n")->paragraphs,
              ps({{Name, U"ANN"}, {Speech, U"A."}, {Name, U"BOB ^"}, {Speech, U"B."}, {Name, U"CAL"}, {Speech, U"C."},
                  {Name, U"DEE ^"}, {Speech, U"D."}}));
    EXPECT_EQ(parseFountain("~La la\n\nBOB ^\nYo.\n")->paragraphs, ps({{Lyric, U"La la"}, {Name, U"BOB ^"}, {Speech, U"Yo."}}))
        << "a lyric at the very start is a side of its own";
    EXPECT_EQ(parseFountain("BOB ^\nYo.\n")->paragraphs, ps({{Name, U"BOB"}, {Speech, U"Yo."}})) << "beside nothing";
}

// A heading begins a paragraph with INT, EXT, EST, I/E or their pairs, then a dot or a space.
TEST(FountainReading, WhatReadsAsAHeading)
{
    // Heading rows cover the prefixes with and without a dot, the slash pairs, the forcing dot and
    // negating !, and scene numbers: 4A and I-1.a are taken, while a number with a space or a $
    // stays part of the heading text.
    const std::pair<const char*, std::vector<Paragraph>> rows[] = {
        {"INT. HALL\n", {{Scene, "INT. HALL"}}},
        {"int hall - day\n", {{Scene, "int hall - day"}}},
        {"EXT/INT. YARD\n", {{Scene, "EXT/INT. YARD"}}},
        {"INT./EXT YARD\n", {{Scene, "INT./EXT YARD"}}},
        {"i/e car\n", {{Scene, "i/e car"}}},
        {"EST. CITY #4A#\n", {numbered("EST. CITY", "4A")}},
        {"EST. CITY #I-1.a#\n", {numbered("EST. CITY", "I-1.a")}},
        {"EXT. LOT #4 A#\n", {{Scene, "EXT. LOT #4 A#"}}}, // what no scene number holds is the heading's
        {"EXT. LOT #$5#\n", {{Scene, "EXT. LOT #$5#"}}},
        {"int. hall\nRain.\n", {{Directorial, "int. hall"}, marked(Directorial, U"↳Rain.")}}, // no blank line after it
        {"INT.HALL\n", {{Scene, "INT.HALL"}}},
        {".hall\n", {{Scene, "hall"}}},
        {"INTERIOR HALL\n", {{Directorial, "INTERIOR HALL"}}},
        {"INT\n", {{Directorial, "INT"}}},
        {"Into the night.\n", {{Directorial, "Into the night."}}},
        {"Rain.\nINT. HALL\n", {{Directorial, "Rain."}, marked(Directorial, U"↳INT. HALL")}}, // not after a blank line
        {"!INT. HALL\n", {{Directorial, "INT. HALL"}}},
        {"...and then\n", {{Directorial, "...and then"}}},
    };
    for (const auto& [source, paragraphs] : rows)
        EXPECT_EQ(parseFountain(source)->paragraphs, paragraphs) << source;
}

// What another reader would lose is kept, and what cannot be read as the writer meant
// it is said with its line.
TEST(FountainReading, NothingIsDroppedAndWhatIsOddIsReported)
{
    const struct {
        const char* source;
        std::vector<Paragraph> paragraphs;
        std::vector<ImportProblem> problems;
    } rows[] = {
        {"INT. A\n\nRain.\n/* cut\nMore.\n\nEXT. B\n",
         ps({{Scene, U"INT. A"}, {Directorial, U"Rain."}, {Boneyard, U"↳ cut"}, {Boneyard, U"↳More."}, {Boneyard, U"↳"},
             {Boneyard, U"↳EXT. B"}}),
         {{4, "a /* never closed sets aside the 4 lines from it to the end"}}},
        {"CUT TO:\n/* old */\nINT. HALL\n\nRain.\n", // the boneyard parts the lines around it
         ps({{Transition, U"CUT TO:"}, {Boneyard, U"↳ old "}, {Scene, U"↳INT. HALL"}, {Directorial, U"Rain."}}), {}},
        {"Rain [[a note\n\nstill text]] falls.\n", // a note does not cross a blank line
         ps({{Directorial, U"Rain [[a note"}, {Directorial, U"still text]] falls."}}),
         {{1, "a [[ without ]] before a blank line is kept as text"}}},
        {"Rain [[open\n", ps({{Directorial, U"Rain [[open"}}), {{1, "a [[ without ]] before a blank line is kept as text"}}},
        {"BOB\nHi.\n[[louder]]\nThere.\n", // a note between the lines of a speech
         ps({{Name, U"BOB"}, {Speech, U"Hi."}, {Note, U"↳louder"}, {Speech, U"↳There."}}), {}},
        {"Rain /* gone */ falls.\n", ps({{Directorial, U"Rain <x> gone </x> falls."}}), {}},
        {"FADE IN:\n\nRain.\n", ps({{Directorial, U"FADE IN:"}, {Directorial, U"Rain."}}), {}},
        {"SUPER: LONDON, 1888\n\nRain.\n", ps({{Directorial, U"SUPER: LONDON, 1888"}, {Directorial, U"Rain."}}), {}},
        {"CUT TO:   \n\nRain.\n", ps({{Directorial, U"CUT TO:"}, {Directorial, U"Rain."}}), {}}, // spaces after "TO:"
        {"Rain.\n\n\nMore.\n\n\n\nEnd.\n\n\n", // blank lines more than one are empty actions
         ps({{Directorial, U"Rain."}, {Directorial, U""}, {Directorial, U"More."}, {Directorial, U""}, {Directorial, U""},
             {Directorial, U"End."}}), {}},
        {"    Indented\n\tand tabbed.\n", ps({{Directorial, U"    Indented"}, {Directorial, U"↳    and tabbed."}}), {}},
        {"~Sing out\n", ps({{Lyric, U"Sing out"}}), {}},
        {"EXT. YARD\n= At dawn.\n\nRain.\n", // a synopsis under its heading, no blank line between
         ps({{Scene, U"EXT. YARD"}, {Synopsis, U"↳At dawn."}, {Directorial, U"Rain."}}), {}},
    };
    for (const auto& row : rows) {
        FountainReport report;
        // Rows without problems expect an empty list, so any extra problem in the report fails
        // that row.
        const std::optional<Script> script = parseFountain(row.source, &report);
        ASSERT_TRUE(script) << row.source;
        EXPECT_EQ(script->paragraphs, row.paragraphs) << row.source;
        EXPECT_EQ(report.problems, row.problems) << row.source;
    }
}

// A file that uses every element of the syntax in its usual form comes back line for line.
TEST(FountainWriting, AFileOfEveryElementComesBackLineForLine)
{
    // The test data file uses every element in its usual form, so writing its parse must reproduce
    // the bytes exactly; the counts by kind also catch an element read as the wrong kind.
    const std::string file = readBytes(std::filesystem::path(QUILLMERE_TESTDATA) / "every-element.fountain");
    const std::optional<Script> script = parseFountain(file);
    ASSERT_TRUE(script);
    EXPECT_EQ(countKinds(*script), (std::map<DivType, int>{{Scene, 3}, {Directorial, 5}, {Name, 2}, {Parenthetical, 1}, {Speech, 4},
                                                           {Transition, 2}, {Centered, 1}, {PageBreak, 1}, {Note, 1}, {Section, 3},
                                                           {Synopsis, 2}, {Boneyard, 2}, {NewAct, 1}, {Lyric, 3}}));
    EXPECT_EQ(fountainText(*script), file);
}

// The title page's keys all kept, in their order; the known ones in the fields.
TEST(FountainReading, TitlePageKeysAreKeptInTheirOrder)
{
    const std::string source = "Title: Roof\nCopyright: (c) 2026 Ann\nDate: 1 May\nRevision:\n    Blue\n    Pink\nAuthor: Ann\n\nRain.\n";
    const std::optional<Script> script = parseFountain(source);
    ASSERT_TRUE(script);
    // Author: Ann shows as "By Ann" in titlePage, and the date sits in the fifth slot.
    EXPECT_EQ(script->titlePage(), (TitleLines{"Roof", "By Ann", "", "", "1 May", "", ""}));
    EXPECT_EQ(script->titleExtras, (std::vector<TitleExtra>{{"Copyright", "(c) 2026 Ann", 1}, {"Revision", "Blue\nPink", 3}}));
    EXPECT_EQ(fountainText(*script), source) << "as it was read";
    Script changed = *script;
    // Changing a known field rewrites only its value; the extra keys keep their places between the
    // others.
    changed.title = "Attic";
    EXPECT_EQ(fountainText(changed),
              "Title: Attic\nCopyright: (c) 2026 Ann\nDate: 1 May\nRevision:\n    Blue\n    Pink\nAuthor: Ann\n\nRain.\n");
}

TEST(FountainReading, WhatIsNotTextFailsAndStrayBytesAreRepaired)
{
    // An embedded NUL makes the input fail, even with a readable heading before it.
    EXPECT_FALSE(parseFountain(std::string("INT. A\0B", 8)));
    std::string binary;
    // Seed 3 gives the same 4000 bytes on every run. Each byte is 1 to 255, never NUL, so the
    // failure does not rest on the NUL rule alone.
    std::mt19937 random(3);
    for (int i = 0; i < 4000; ++i)
        binary.push_back(static_cast<char>(1 + random() % 255));
    EXPECT_FALSE(parseFountain(binary));
    // The lone byte 0xE9 is not valid UTF-8; instead of failing, the reader takes it as é.
    const std::optional<Script> repaired = parseFountain("Caf\xE9 scene.\n");
    ASSERT_TRUE(repaired);
    EXPECT_EQ(repaired->paragraphs[0].text, u32(U"Café scene."));
    // Empty input is a valid script with no paragraphs, not a failure.
    const std::optional<Script> empty = parseFountain("");
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->paragraphs.empty());
}

// Any script the editor can hold comes back from Fountain with the same kinds and texts,
// however its texts would read as Fountain markup.
TEST(FountainWriting, AnyScriptComesBackExactly)
{
    // The pieces are chosen to collide with Fountain markup: heading prefixes, capital cues,
    // parentheses, notes, boneyard markers, emphasis, escapes, scene numbers, the caret, forcing
    // characters, centring, synopsis and page break markers, transitions, letters outside ASCII
    // and a title key.
    const std::vector<std::u32string> pieces = {
        U"INT. ", U"EXT ", U"Bob", U"BOB", U" ", U"  ", U"(", U")", U"(aside)", U"[[", U"]]", U"/*", U"*/", U"*",
        U"**", U"_", U"\\", U"#", U"#1#", U"^", U"@", U"!", U".", U"..", U"~", U">", U"<", U"=", U"===", U"CUT TO:",
        U"é", U"Ü", U"東京", U":", U"Title: x", U"  x", U"TO:", U"I/E.", U"a"};
    // The fixed seed makes all 2000 rounds repeat exactly, so a failing round number can be
    // reproduced.
    std::mt19937 random(12);
    for (int round = 0; round < 2000; ++round) {
        Script script;
        auto anyText = [&] {
            std::u32string text;
            // Texts are built from zero to five pieces, so empty texts occur too.
            const int length = random() % 6;
            for (int i = 0; i < length; ++i)
                text += pieces[random() % pieces.size()];
            return sf::String(std::basic_string<sf::Uint32>(text.begin(), text.end()));
        };
        script.title = anyText();
        script.author = random() % 2 ? "By " + anyText() : anyText();
        if (random() % 2) {
            script.credit = "Written by";
            script.source = anyText();
            script.draftDate = anyText();
            script.contact = "12 Main St\nSpringfield";
            script.notes = anyText();
        }
        // Each script holds 1 to 12 paragraphs of any kind, drawn with random() % kindCount.
        const int count = 1 + random() % 12;
        bool secondOfPair = false;
        for (int i = 0; i < count; ++i) {
            const auto kind = static_cast<DivType>(random() % kindCount);
            const DivType before = script.paragraphs.empty() ? None : script.paragraphs.back().kind;
            // A cue pairs after dialogue that is not the second of a pair itself.
            const bool canPair = (before == Name || spokenKind(before)) && !secondOfPair;
            // Where pairing is allowed, a cue becomes the second of a dual pair in about one case
            // in three; page breaks get no text.
            Paragraph paragraph{kind, kind == PageBreak ? sf::String() : anyText(), {}, kind == Name && canPair && random() % 3 == 0};
            // secondOfPair stays set through the spoken paragraphs that follow a paired cue, so no
            // cue among them pairs again. It clears at the first paragraph that is neither a
            // paired cue nor spoken.
            secondOfPair = paragraph.dual || (secondOfPair && spokenKind(kind));
            // Lines that go on the one before, where Fountain has them: an action's, a
            // speech's, a lyric's, centred text's, the boneyard's and notes in a row.
            const bool goesOn = before == kind && (kind == Directorial || kind == Speech || kind == Lyric || kind == Centered ||
                                                   kind == Boneyard || kind == Note);
            // A paragraph continues the one before in about half the cases where the kinds allow
            // it, but an empty speech line is never made to continue.
            paragraph.continues = goesOn && random() % 2 && !(kind == Speech && paragraph.text.isEmpty());
            // Sections get levels 1 to 3, and about one heading in three gets the number 12A.
            paragraph.level = kind == Section ? static_cast<std::uint8_t>(1 + random() % 3) : 0;
            paragraph.number = kind == Scene && random() % 3 == 0 ? "12A" : "";
            // Runs start 1 to 4 letters apart and span 1 to 5 letters, each with a random style
            // mask from 0 to 15. Boneyard text stays unstyled.
            if (random() % 2 && kind != Boneyard) // runs of any styles, next to one another or apart, notes among them
                for (std::size_t at = 0; at < paragraph.text.getSize(); at += 1 + random() % 4)
                    setStyle(paragraph, at, at + 1 + random() % 5, static_cast<std::uint8_t>(random() % 16), true);
            for (std::uint8_t& style : paragraph.styles) // a note's letters carry no emphasis in Fountain
                style = style & Noted ? std::uint8_t(Noted) : style;
            script.paragraphs.push_back(std::move(paragraph));
        }
        const std::string written = fountainText(script);
        const std::optional<Script> again = parseFountain(written);
        ASSERT_TRUE(again) << written;
        // The re-read is compared with asShown(script) rather than with script itself, because
        // text comes back as the editor shows it; the emphasis test's cue written as ann, for
        // example, comes back as ANN.
        ASSERT_EQ(again->paragraphs, asShown(script).paragraphs) << "round " << round << "\n" << written;
        ASSERT_EQ(again->titlePage(), asShown(script).titlePage()) << written;
    }
}

using FountainInTheEditor = AppTest;

TEST_F(FountainInTheEditor, ImportOpensUntitledUnderItsStemAndExportReadsBack)
{
    // A small import: two title keys, then a heading, action, a cue, a parenthetical and a speech,
    // which make the five paragraphs checked below.
    const std::string source = "Title: Roof\nAuthor: Ann\n\nEXT. ROOF - NIGHT\n\nWind.\n\nANN\n(shouting)\nHold on!\n";
    writeBytes("user/roof.fountain", source);
    app->files().fileList.setOpen(true);
    // Two entries: the scratch folder's empty.html and the new file, labelled with its kind.
    ASSERT_EQ(app->files().fileList.entries.size(), 2u);
    EXPECT_EQ(app->files().fileList.entries[1].label.getString(), "roof (Fountain)");
    click(960, 400);                                                       // the entry
    click(820, static_cast<int>(app->files().fileList.openButton.rect.top + 20)); // "Open"
    EXPECT_FALSE(app->files().fileList.isOpen());
    // The import opens untitled, so saving asks for a name and leaves the Fountain file untouched,
    // as the byte check below confirms.
    EXPECT_TRUE(app->files().untitled());
    EXPECT_EQ(app->document().script().title, "Roof");
    EXPECT_EQ(app->document().script().author, "By Ann");
    ASSERT_EQ(page().size(), 5u);
    EXPECT_EQ(paragraph(3).kind, Parenthetical);

    control(sf::Keyboard::S); // the panel offers the stem; the Fountain file stays as it was
    EXPECT_EQ(app->files().saveAsPanel.nameBox.text, "roof");
    key(sf::Keyboard::Enter);
    EXPECT_TRUE(std::filesystem::exists("user/roof.html"));
    EXPECT_EQ(readBytes("user/roof.fountain"), source);

    std::filesystem::create_directory("out");
    // The chosen name ends in .txt, yet the read-back uses out/roof.fountain, because the Fountain
    // filter sets the extension.
    desktop.choice = {(folder / "out" / "roof.txt").string(), ExportFilter::fountain};
    ASSERT_TRUE(app->files().exportScript());
    const std::optional<Script> back = parseFountain(readBytes("out/roof.fountain"));
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, app->script());
    // A second export finds the file already there; the desktop fixture answers the overwrite
    // question with no and counts it once.
    EXPECT_FALSE(app->files().exportScript()); // the file is there: asked, and declined
    EXPECT_EQ(desktop.overwriteQuestions, 1);
}

// Imports (and script files) that would freeze the sheet are refused before they replace the work.
TEST_F(FountainInTheEditor, AHugeParagraphOrFileIsRefusedAndSaid)
{
    // Each input is one byte past its limit: a single line of 1 MB plus one letter, and a file of
    // 50 MB plus one newline.
    const std::pair<std::string, std::string> refused[] = {
        {std::string((1u << 20) + 1, 'a'), "a paragraph longer than 1 MB"},
        {std::string((50u << 20) + 1, '\n'), "larger than 50 MB"},
    };
    for (const auto& [bytes, why] : refused) {
        writeBytes("user/huge.fountain", bytes);
        EXPECT_FALSE(app->files().open({OpenChoice::Kind::Fountain, "huge"}));
        EXPECT_EQ(app->failure(), "Could not open user/huge.fountain: " + why);
    }
    writeBytes("user/huge.html", std::string((50u << 20) + 1, ' '));
    EXPECT_FALSE(app->files().open({OpenChoice::Kind::Script, "huge"}));
    EXPECT_EQ(app->failure(), "Could not open user/huge.html: larger than 50 MB") << "a script file too";
    // This import holds exactly 1 MB of letters in one paragraph and is accepted, so the paragraph
    // limit excludes only longer text.
    writeBytes("user/huge.fdx", "<FinalDraft><Content><Paragraph Type=\"Action\"><Text>" + std::string(1u << 20, 'a') +
                                    "</Text></Paragraph></Content></FinalDraft>");
    EXPECT_TRUE(app->files().open({OpenChoice::Kind::FinalDraft, "huge"})) << "1 MB exactly is taken";
}

TEST_F(FountainInTheEditor, AnUnclosedBoneyardIsSaidAtTheWindowsFoot)
{
    // The source is the unclosed boneyard row from the reading test; the paragraphs it sets aside
    // stay in the page.
    writeBytes("user/cut.fountain", "INT. A\n\nRain.\n/* cut\nMore.\n\nEXT. B\n");
    ASSERT_TRUE(app->files().open({OpenChoice::Kind::Fountain, "cut"}));
    EXPECT_EQ(page().size(), 6u) << "the lines it sets aside are kept";
    // The foot line gives the first problem with its line number.
    EXPECT_EQ(app->footLine(), "Line 4: a /* never closed sets aside the 4 lines from it to the end");
    app->files().fileList.setOpen(true);
    // The file list's label counts the problems still to check.
    EXPECT_EQ(app->files().fileList.entries.back().label.getString(), "cut (Fountain, 1 to check)");
    app->files().fileList.setOpen(false);
    // Opening another script clears the foot line.
    ASSERT_TRUE(openScript(""));
    EXPECT_EQ(app->footLine(), "");
}

// Emphasis is read into styles and written back as markers; a marker that opens nothing
// or closes nothing stays a letter.
TEST(FountainEmphasis, MarkersBecomeStylesAndComeBack)
{
    // *** sets bold and italic together. Nested markers split into adjacent runs, each carrying
    // the outer style. A star with nothing to close, or between spaces, stays a letter; escaped
    // stars lose their backslash; underscores inside a word still mark.
    const std::pair<const char*, const char32_t*> read[] = {
        {"It was _him_.", U"It was <u>him</u>."},
        {"**bold** and *it* and ***both***", U"<b>bold</b> and <i>it</i> and <b><i>both</i></b>"},
        {"**bold *and it* bold**", U"<b>bold </b><b><i>and it</i></b><b> bold</b>"},
        {"_**Night**_ falls", U"<b><u>Night</u></b> falls"},
        {"an unclosed *star", U"an unclosed *star"},
        {"5 * 3 = 15", U"5 * 3 = 15"},
        {"\\*not\\* emphasis", U"*not* emphasis"},
        {"a_b_c", U"a<u>b</u>c"},
        {"*a [[note]] b*", U"<i>a </i><n>note</n><i> b</i>"}, // a note carries no emphasis
    };
    for (const auto& [fountain, styled] : read) {
        const std::optional<std::vector<Paragraph>> paragraphs = parseFountainBody(fountain);
        ASSERT_TRUE(paragraphs && paragraphs->size() == 1) << fountain;
        EXPECT_EQ(paragraphs->front(), marked(Directorial, styled)) << fountain;
    }
    // When written, adjacent runs meet as **a***b*, and an underlined trailing space is escaped
    // before the closing _. A heading starting with emphasis gets the forcing dot and capitals, a
    // cue after dialogue keeps its caret, and a cue that would read as a heading gets @.
    const std::pair<std::vector<Paragraph>, const char*> written[] = {
        {{marked(Directorial, U"It was <u>him</u>.")}, "\nIt was _him_.\n"},
        {{marked(Directorial, U"<b>a</b><i>b</i> <u>c </u>d")}, "\n**a***b* _c\\ _d\n"},
        {{marked(Scene, U"<b>int.</b> hall")}, "\n.**INT.** HALL\n"},
        {{{Name, "ann"}, {Speech, "Hi."}, marked(Name, U"CAL ^"), {Speech, "Yo."}}, "\nANN\nHi.\n\nCAL ^\nYo.\n"},
        {{{Name, "ann"}, {Speech, "Hi."}, marked(Name, U"int ^"), {Speech, "Yo."}}, "\nANN\nHi.\n\n@INT ^\nYo.\n"}, // not a heading
    };
    for (const auto& [paragraphs, fountain] : written) {
        EXPECT_EQ(fountainBody(paragraphs), fountain);
        // Each written form must read back as the editor shows those paragraphs, capitals
        // included.
        EXPECT_EQ(parseFountainBody(fountain), asShown(Script("", "", paragraphs)).paragraphs) << fountain;
    }
}
