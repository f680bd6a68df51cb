/*
 * Checks writeScript and scriptHtml against golden files byte for byte, then round-trips the
 * result through loadScript and parseScript. sample and everyElement build scripts that reach
 * escaping, non-ASCII text, every paragraph kind and title page line, and data kept from another
 * program's file. Other tests cover a failed write leaving the old file in place, the stand-alone
 * export with its copied style sheet and overwrite question, a missing style sheet, and how styled
 * letters are written and read.
 */
#include "TestSupport.hpp"

#include "files/ScriptLoader.hpp"
#include "files/ScriptWriter.hpp"

namespace fs = std::filesystem;

class ScriptWriterTest : public AppTest {
protected:
    Script sample()
    {
        // The title and author hold & and <, so their escaping is part of the golden bytes.
        Script script{"Night & Day", "By Ann <A.> Writer", {}};
        // Covers an ampersand, a less-than sign, an em dash, CJK, an emoji beyond U+FFFF, an
        // accented letter, the None kind and an empty Scene at the end.
        const std::pair<DivType, const char32_t*> paragraphs[] = {
            {Scene, U"INT. HOUSE - DAY"}, {Directorial, U"Bob & Alice <3 each other."}, {Name, U"BOB"},
            {Parenthetical, U"(quietly)"}, {Speech, U"Hello — 東京 😀 café"}, {Scene, U"EXT. YARD"}, {None, U"raw"},
            {Scene, U""}};
        for (const auto& [kind, text] : paragraphs)
            script.paragraphs.push_back({kind, u32(text)});
        return script;
    }
    // A small script with author "a" and, by default, one empty Scene, for tests that only need
    // some valid file.
    Script lines(const sf::String& title, std::vector<Paragraph> paragraphs = {{Scene, ""}})
    {
        return {title, "a", std::move(paragraphs)};
    }
};

TEST_F(ScriptWriterTest, WritesTheFormatByteForByte)
{
    // false asks for the plain file rather than a stand-alone page; the name gets .html added.
    ASSERT_TRUE(writeScript(sample(), "user/act1", false));
    EXPECT_EQ(readBytes("user/act1.html"), readBytes(fs::path(QUILLMERE_TESTDATA) / "script.html"));
}

TEST_F(ScriptWriterTest, AStartupPageIsTheTemplate)
{
    ASSERT_TRUE(writeScript(app->script(), "user/fresh", false));
    // The app's starting script must write exactly the shipped empty template.
    EXPECT_EQ(readBytes("user/fresh.html"), readBytes(fs::path(QUILLMERE_SOURCE_DIR) / "user" / "empty.html"));
}

TEST_F(ScriptWriterTest, TheTenthSceneHasOneFillerAndTheHundredthNone)
{
    Script script = lines("t");
    // Odd i gives Directorial and even i gives Scene, so with the first Scene there are 50 scenes;
    // the 60 more make 110, enough to reach scene 100.
    for (int i = 1; i < 100; ++i)
        script.paragraphs.push_back({i % 2 ? Directorial : Scene, ""});
    for (int i = 0; i < 60; ++i)
        script.paragraphs.push_back({Scene, ""});
    ASSERT_TRUE(writeScript(script, "user/many", false));
    const std::string bytes = readBytes("user/many.html");
    // Two-digit numbers get a &nbsp; filler in front and three-digit ones none: "&nbsp;10 " but
    // plain "100 ", and "&nbsp;100" appears nowhere.
    EXPECT_NE(bytes.find("<div class=\"SceneNum\">&nbsp;10 </div>"), std::string::npos);
    EXPECT_NE(bytes.find("<div class=\"SceneNum\">100 </div>"), std::string::npos);
    EXPECT_EQ(bytes.find("&nbsp;100"), std::string::npos);
}

// Every title-page line, transitions, centred text and page breaks, in the golden file
// and back.
Script everyElement()
{
    Script script{"Big Fish", "John August", {}};
    script.credit = "Screenplay by";
    script.source = "Based on the novel by Daniel Wallace";
    script.draftDate = "March 3, 2003";
    script.contact = "Sony Pictures\n10202 W. Washington Blvd.";
    script.notes = u32(U"\u00a9 2003 Columbia Pictures");
    script.paragraphs = {{Scene, "INT. RIVER - DAY"}, {Directorial, "A fish."}, {Transition, "CUT TO:"},
                         {PageBreak, ""},        {Centered, "THE END"}};
    // What the writer puts beside the script, and what another program's file kept.
    Paragraph section{Section, "Act One"}, numbered{Scene, "EXT. BANK"}, line = marked(Directorial, U"↳Swims <n>slower?</n> on<x> and on</x>.");
    // These three set what the plain constructor cannot: a section level, a scene number with kept
    // foreign data, and a line with a note and set-aside text.
    section.level = 2;
    numbered.number = "12A";
    numbered.foreign = {"<Paragraph Type=\"Scene Heading\">\n\t<Text>EXT. BANK</Text>\n</Paragraph>", 77, " Custom=\"a&amp;b\"",
                        "<SceneProperties Title=\"\"/>"};
    // These go in front of the five paragraphs above, so the written file starts with them.
    script.paragraphs.insert(script.paragraphs.begin(), {section, {Synopsis, "The river."}, {Note, "Ask Jen."}, numbered, line,
                                                         {Boneyard, " set aside "}, {NewAct, "ACT TWO"}, {Lyric, "La la."}});
    script.titleExtras = {{"Copyright", "(c) 2026\nAnn", 2}};
    script.titleOrder = {"Title", "Author", "Copyright"};
    script.foreignFormat = "fdx";
    script.foreignBlocks = {"<SmartType>\n  <Characters/>\n</SmartType>"};
    script.foreignTitlePage = "<TitlePage><Content/></TitlePage>";
    script.foreignTitleLines.title = "Big Fish";
    return script;
}

TEST_F(ScriptWriterTest, RoundTripGivesIdenticalBytes)
{
    // Each script must load back equal, foreign data included, and writing the loaded copy must
    // repeat the first file's bytes exactly.
    for (const Script& script : {sample(), everyElement()}) {
        ASSERT_TRUE(writeScript(script, "user/a", false));
        const std::optional<Script> loaded = loadScript("user/a.html");
        ASSERT_TRUE(loaded);
        EXPECT_EQ(*loaded, script);
        for (std::size_t i = 0; i < script.paragraphs.size(); ++i) // not compared with the paragraphs
            EXPECT_EQ(loaded->paragraphs[i].foreign, script.paragraphs[i].foreign) << i;
        ASSERT_TRUE(writeScript(*loaded, "user/b", false));
        EXPECT_EQ(readBytes("user/a.html"), readBytes("user/b.html"));
    }
    ASSERT_TRUE(writeScript(everyElement(), "user/c", false));
    EXPECT_EQ(readBytes("user/c.html"), readBytes(fs::path(QUILLMERE_TESTDATA) / "every-element.html"));
}

TEST_F(ScriptWriterTest, AFailedWriteLeavesThePreviousFileAndNoTemporaryBehind)
{
    ASSERT_TRUE(writeScript(lines("first"), "user/act1", false));
    const std::string before = readBytes("user/act1.html");
    // Writing into a directory that does not exist fails at once.
    EXPECT_FALSE(writeScript(lines("second"), "nowhere/act1", false));
    // The folder is made read-only, the write is tried, and the permissions are put back before
    // any check, so the test can still write there afterwards.
    fs::permissions("user", fs::perms::owner_read | fs::perms::owner_exec);
    const bool refused = !writeScript(lines("second"), "user/act1", false);
    fs::permissions("user", fs::perms::owner_all);
    if (getuid() != 0) { // root writes anyway
        EXPECT_TRUE(refused);
    }
    // Whenever the write was refused, the old file must keep its bytes.
    if (refused) {
        EXPECT_EQ(readBytes("user/act1.html"), before);
    }
    // No entry in user may start with a dot, so no temporary file is left behind.
    for (const auto& entry : fs::directory_iterator("user"))
        EXPECT_NE(entry.path().filename().string()[0], '.');
}

TEST_F(ScriptWriterTest, AStandAlonePageAsksBeforeReplacingAndCarriesItsStyleSheet)
{
    fs::create_directory("exports");
    int asked = 0;
    bool answer = false;
    std::string named;
    // The question records the message it was shown and how many times it was asked, and returns
    // answer.
    const OverwriteQuestion ask = [&](const std::string& existing) {
        named = existing;
        ++asked;
        return answer;
    };
    // true asks for a stand-alone page; with nothing in exports yet, the question is not asked.
    ASSERT_TRUE(writeScript(lines("t"), "exports/act1", true, ask));
    EXPECT_EQ(asked, 0);
    EXPECT_NE(readBytes("exports/act1.html").find("href=\"act1.css\""), std::string::npos);
    EXPECT_EQ(readBytes("exports/act1.css"), readBytes("res/standalone.css"));
    // The file name goes into the style sheet's href percent-encoded, its UTF-8 bytes included.
    const std::string page = scriptHtml(lines("t"), true, "x\"><img src=x onerror=alert(1)> é"); // a name is no markup
    EXPECT_NE(page.find("href=\"x%22%3E%3Cimg%20src%3Dx%20onerror%3Dalert%281%29%3E%20%C3%A9.css\""), std::string::npos) << page;

    writeBytes("exports/act1.css", "mine");
    // An existing file makes the writer ask; a no fails the write and leaves the style sheet
    // untouched.
    EXPECT_FALSE(writeScript(lines("new"), "exports/act1", true, ask));
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(named, "act1.html and act1.css exist.");
    EXPECT_EQ(readBytes("exports/act1.css"), "mine");
    fs::remove("exports/act1.html"); // a style sheet of the same name, of another page
    EXPECT_FALSE(writeScript(lines("new"), "exports/act1", true, ask));
    EXPECT_EQ(named, "act1.css exists.");
    EXPECT_EQ(readBytes("exports/act1.css"), "mine");
    // When no question is given, an existing file is never replaced.
    EXPECT_FALSE(writeScript(lines("new"), "exports/act1", true, {})); // no one to answer
    answer = true;
    // A yes rewrites the page and copies the style sheet over "mine".
    EXPECT_TRUE(writeScript(lines("new"), "exports/act1", true, ask));
    EXPECT_NE(readBytes("exports/act1.html").find(">new<"), std::string::npos);
    EXPECT_EQ(readBytes("exports/act1.css"), readBytes("res/standalone.css"));
}

// The failure says why the style sheet could not be read, whatever it is.
TEST_F(ScriptWriterTest, AMissingStyleSheetFailsAStandAloneWriteCleanly)
{
    fs::remove("res/standalone.css");
    std::error_code error;
    // error receives the reason the style sheet read failed: no such file here, and a directory in
    // its place further down. Neither failure leaves lost.html or lost.css behind.
    EXPECT_FALSE(writeScript(lines("t"), "lost", true, {}, &error));
    EXPECT_EQ(error, std::errc::no_such_file_or_directory);
    fs::create_directory("res/standalone.css");
    EXPECT_FALSE(writeScript(lines("t"), "lost", true, {}, &error));
    EXPECT_EQ(error, std::errc::is_a_directory);
    EXPECT_FALSE(fs::exists("lost.html"));
    EXPECT_FALSE(fs::exists("lost.css"));
}

// Styled letters stand in <b>, <i> and <u>, nested in that order, a run of one style in
// one element; the second cue of a pair is a "Name Dual"; the loader reads the elements
// in any nesting and refuses any other element in a paragraph.
TEST(ScriptFileStyles, WrittenNestedAndReadInAnyNesting)
{
    const std::pair<Paragraph, const char*> written[] = {
        {marked(Speech, U"It was <u>him</u>."), "<div class=\"Speech\">It was <u>him</u>.</div>"},
        {marked(Speech, U"<u><i><b>all</b></i></u> <b>a<i>b</i></b><i>c</i>"),
         "<div class=\"Speech\"><b><i><u>all</u></i></b>&#32;<b>a<i>b</i></b><i>c</i></div>"},
        {marked(Name, U"<i>cal</i> ^"), "<div class=\"Name Dual\"><i>CAL</i></div>"},
        {marked(Speech, U"a<b> </b>b"), "<div class=\"Speech\">a<b>&#32;</b>b</div>"},
        {{Speech, " "}, "<div class=\"Speech\">&#32;</div>"},
    };
    for (const auto& [paragraph, div] : written) {
        // Each paragraph is written in its own one-paragraph script and looked for as a whole
        // tab-indented line.
        const std::string html = scriptHtml(Script("T", "A", {paragraph}), false, "x");
        EXPECT_NE(html.find(std::string("\t\t") + div + "\n"), std::string::npos) << html;
        const std::optional<Script> back = parseScript(html);
        ASSERT_TRUE(back) << div;
        // The loaded paragraph is compared with asShown's form of it, since writing changes it;
        // for example, the cue comes back in capitals without " ^".
        EXPECT_EQ(back->paragraphs, asShown(Script("", "", {paragraph})).paragraphs) << div;
    }
    const std::string head = "<html><body><div class=\"Page\"><div class=\"Title\">";
    // The first input reads u, b, i nesting back as b, i, u. A script element, an unclosed b and a
    // br each make the whole file fail.
    const std::pair<std::string, std::optional<Paragraph>> read[] = {
        {head + "T</div><div>A</div></div><div class=\"Page\"><div class=\"Speech\"><u><b><i>x</i></b></u>y</div></div></body></html>",
         marked(Speech, U"<b><i><u>x</u></i></b>y")},
        {head + "T</div><div>A</div></div><div class=\"Page\"><div class=\"Speech\">a<script>x</script></div></div></body></html>", std::nullopt},
        {head + "T</div><div>A</div></div><div class=\"Page\"><div class=\"Speech\">a<b>x</div></div></body></html>", std::nullopt},
        {head + "T</div><div>A</div></div><div class=\"Page\"><div class=\"Speech\">a<br/>b</div></div></body></html>", std::nullopt},
    };
    for (const auto& [bytes, paragraph] : read) {
        const std::optional<Script> script = parseScript(bytes);
        // A refused file must match an expected nullopt; paragraphs are compared only for files
        // that parse.
        ASSERT_EQ(script.has_value(), paragraph.has_value()) << bytes;
        if (script) {
            EXPECT_EQ(script->paragraphs, std::vector<Paragraph>{*paragraph}) << bytes;
        }
    }
    // A title-page field is plain text: the letters of an element in it stay, its style not.
    const std::optional<Script> titled = parseScript(head + "The <b>Big</b> Fish</div><div>A</div></div></body></html>");
    ASSERT_TRUE(titled);
    // The b element's letters stay in the title, but its bold does not.
    EXPECT_EQ(titled->title, "The Big Fish");
}
