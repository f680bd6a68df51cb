/*
 * Checks the FDX reader and writer. parseFdx turns bytes into a Script of paragraphs and
 * title-page fields, or returns nothing and puts a reason into an optional string. fdxText turns a
 * Script back into FDX text. The reading tests compare parsed paragraphs with expected lists built
 * from a kind and a text, using marked where the text carries inline style and note tags. The
 * writing tests check exact output, a seeded random round trip through fdxText and parseFdx, and
 * that a file read and written again keeps what the Script has no fields for. The last two tests
 * drive the running app to list, open, save and export FDX files.
 */
#include "TestSupport.hpp"

#include "files/Fdx.hpp"

#include <random>

namespace fs = std::filesystem;

TEST(FdxReading, EveryParagraphTypeAndTheTitlePage)
{
    // The fixture holds every paragraph type and a filled title page. The expected list is the
    // reader's mapping onto the editor's kinds: an Action and an unknown type both become
    // Directorial, and each page break is an empty PageBreak paragraph of its own.
    const std::optional<Script> script = parseFdx(readBytes(fs::path(QUILLMERE_TESTDATA) / "every-element.fdx"));
    // ASSERT_TRUE ends the test if parsing failed, so the dereferences below never reach an empty
    // optional.
    ASSERT_TRUE(script);
    // Twenty paragraphs are expected. That count is checked again in the editor test, where
    // page().size() must be 20.
    std::vector<Paragraph> expected{{Directorial, "FADE IN:"},
                                    {Scene, u32(U"INT. CAF\u00c9 - NIGHT")},
                                    marked(Directorial, U"Bob<n> who?</n> <b>runs</b><i><u> in</u></i> & out,"), // after its range
                                    marked(Directorial, U"↳twice.<n> a note that goes</n>"), // after a soft return
                                    {General, "A general line."},
                                    {Shot, "CLOSE ON BOB"},
                                    {Name, "BOB (V.O.)"},
                                    {Parenthetical, "(quietly)"},
                                    {Speech, "Say \"cheese\" <now>."},
                                    {Lyric, "La la la"},
                                      {Name, "ANN"},
                                      {Speech, "Left."},
                                      marked(Name, U"CAL ^"),
                                      {Speech, "Right."},
                                      {Transition, "CUT TO:"},
                                      {PageBreak, ""},
                                      {Scene, "EXT. ROOF - DAY"},
                                      {Directorial, "An unknown type."},
                                      {PageBreak, ""},
                                      {Centered, "THE END"}};
    // The brace lists set only kind and text, so the scene heading's number from the file is set
    // here. It is the only paragraph that carries one.
    expected[1].number = "1";
    EXPECT_EQ(script->paragraphs, expected);
    // titlePage gives the seven title fields in a fixed order. In the bare file further down, the
    // same seven stay empty strings.
    EXPECT_EQ(script->titlePage(), (TitleLines{"NIGHT SHIFT", "Ann Lee", "Written by", "Based on the story by Cal Ray",
                                               "March 3, 2026", "12 Main St\nSpringfield", "WGA 123"}));
}

namespace {
// Concatenates piece the given number of times and gives an empty string when times is zero or
// less. For example, repeated("<a>", 3) is "<a><a><a>". It builds the oversized and deeply nested
// inputs below.
std::string repeated(const std::string& piece, int times)
{
    std::string all;
    for (int i = 0; i < times; ++i)
        all += piece;
    return all;
}
} // namespace

TEST(FdxReading, WhatIsNotAFinalDraftFileFailsAndSaysWhy)
{
    // Each case pairs bad input with the exact reason the reader must give. 50u << 20 is
    // 52,428,800 spaces, and the "x" makes the input one byte over the size limit. In "<a
    // x='/>'>/>", the first "/>" sits inside a quoted value and the second is text after the tag
    // has closed, so every one of the 513 elements stays open.
    const std::pair<std::string, std::string> cases[] = {
        {"<FinalDraft><Content><Paragraph Type=\"Action\"><Text>x</Text></Content></FinalDraft>", "not well-formed XML"},
        {"<FinalDraft><Content>", "not well-formed XML"},
        {"plain text", "not well-formed XML"},
        {"<Script><Content/></Script>", "not a Final Draft file"},
        {"", "not a Final Draft file"},
        {"<!DOCTYPE x [<!ENTITY big \"lol\">]><FinalDraft/>", "it declares a document type"},
        {"<FinalDraft><Content><Paragraph><Text>&nbsp;</Text></Paragraph></Content></FinalDraft>",
         "it uses an entity XML does not define"},
        {"<FinalDraft><Content><Paragraph><Text>&#xD800;</Text></Paragraph></Content></FinalDraft>",
         "it uses a character reference that is no character"},
        {"<FinalDraft><Text>&#;</Text></FinalDraft>", "it uses a character reference that is no character"},
        {"<FinalDraft><Text>&#1x;</Text></FinalDraft>", "it uses a character reference that is no character"},
        {"<FinalDraft><Text>&#1a;</Text></FinalDraft>", "it uses a character reference that is no character"},
        {"<FinalDraft><Text>&#x110000;</Text></FinalDraft>", "it uses a character reference that is no character"},
        {std::string(50u << 20, ' ') + "x", "larger than 50 MB"},
        {"<FinalDraft><Content>" + repeated("<a>", 100000), "its elements are nested too deeply"},
        {"<FinalDraft>" + repeated("<a x='/>'>/>", 513), "its elements are nested too deeply"}, // "/>" closes nothing here
    };
    // why must hold the reason after each failure. Only the first 60 bytes label a failing case,
    // which keeps the 50 MB input out of the message.
    for (const auto& [bytes, reason] : cases) {
        std::string why;
        EXPECT_FALSE(parseFdx(bytes, &why)) << bytes.substr(0, 60);
        EXPECT_EQ(why, reason) << bytes.substr(0, 60);
    }
    // 510 nested elements under the root pass, while 513 failed above, so the allowed depth lies
    // between these two counts. The 600 tags inside the comment do not count toward it.
    EXPECT_TRUE(parseFdx("<FinalDraft>" + repeated("<a>", 510) + repeated("</a>", 510) + "<!--" + repeated("<a>", 600) +
                         "--></FinalDraft>"))
        << "deep, but within the limit; a comment holds no elements";
    // No title page: the fields stay empty; the paragraphs are read.
    const std::optional<Script> bare = parseFdx("<FinalDraft><Content><Paragraph Type=\"Action\"><Text>Hi.</Text></Paragraph></Content></FinalDraft>");
    ASSERT_TRUE(bare);
    EXPECT_EQ(bare->titlePage(), (TitleLines{"", "", "", "", "", "", ""}));
    EXPECT_EQ(bare->paragraphs, (std::vector<Paragraph>{{Directorial, "Hi."}}));
    // The dropped characters leave no gap, so the letters on either side run together. Only the
    // tab leaves a space, giving "ab c".
    EXPECT_EQ(parseFdx("<FinalDraft><Content><Paragraph Type=\"Action\"><Text>a\x01\xEF\xBF\xBF\x62&#9;c</Text></Paragraph></Content></FinalDraft>")
                  ->paragraphs,
              (std::vector<Paragraph>{{Directorial, "ab c"}}))
        << "a control byte and U+FFFF go, a tab becomes a space";
    // CDATA content is taken as literal text. The decimal and hex character references become é
    // and the emoji, and they join the same text as the CDATA before them.
    const std::optional<Script> cdata = parseFdx("<FinalDraft><Content><Paragraph Type=\"Action\"><Text><![CDATA[Bob & Ann]]>"
                                                 "&#233;&#x1F600;</Text></Paragraph></Content><!-- & --></FinalDraft>");
    ASSERT_TRUE(cdata) << "an & in CDATA or a comment is no entity";
    EXPECT_EQ(cdata->paragraphs, (std::vector<Paragraph>{{Directorial, u32(U"Bob & Ann\u00e9\U0001F600")}}));
    // A cue after action in a pair speaks alone: it has no dialogue to stand beside. The
    // next cue after dialogue pairs.
    const std::optional<Script> lone = parseFdx(
        "<FinalDraft><Content><Paragraph><DualDialogue><Paragraph Type=\"Character\"><Text>ANN</Text></Paragraph>"
        "<Paragraph Type=\"Action\"><Text>Left.</Text></Paragraph><Paragraph Type=\"Character\"><Text>CAL</Text>"
        "</Paragraph><Paragraph Type=\"Dialogue\"><Text>Hi.</Text></Paragraph><Paragraph Type=\"Character\"><Text>DEE"
        "</Text></Paragraph></DualDialogue></Paragraph></Content></FinalDraft>");
    ASSERT_TRUE(lone);
    // Only DEE carries the fourth field set to true. ANN, the first cue, and CAL, which follows
    // action, are read as plain cues, and the action stays Directorial inside the pair.
    EXPECT_EQ(lone->paragraphs, (std::vector<Paragraph>{{Name, "ANN"}, {Directorial, "Left."}, {Name, "CAL"},
                                                        {Speech, "Hi."}, {Name, "DEE", {}, true}}));
    // A pair whose first dialogue has no cue: the cue after it begins the second, and
    // only that one pairs, however many more the element holds.
    const std::optional<Script> uncued = parseFdx(
        "<FinalDraft><Content><Paragraph><DualDialogue><Paragraph Type=\"Dialogue\"><Text>Right.</Text></Paragraph>"
        "<Paragraph Type=\"Character\"><Text>ANN</Text></Paragraph><Paragraph Type=\"Dialogue\"><Text>Left.</Text>"
        "</Paragraph><Paragraph Type=\"Character\"><Text>BOB</Text></Paragraph><Paragraph Type=\"Character\"><Text>CAL"
        "</Text></Paragraph></DualDialogue></Paragraph></Content></FinalDraft>");
    ASSERT_TRUE(uncued);
    // The uncued "Right." keeps its Speech kind, with no cue before it.
    EXPECT_EQ(uncued->paragraphs, (std::vector<Paragraph>{{Speech, "Right."}, {Name, "ANN", {}, true}, {Speech, "Left."},
                                                          {Name, "BOB"}, {Name, "CAL"}}));
}

TEST(FdxWriting, TheFormatAndItsEscapes)
{
    // Only the title and the draft date are filled. The title page written below holds just those
    // two paragraphs, so empty fields produce no title-page paragraph.
    Script script{"\"T\" & A", "", {{Scene, "int. hall"}, {PageBreak, ""}, {Centered, "<END>"}, {PageBreak, ""}}};
    script.draftDate = "May";
    // The expected text shows how each paragraph is written. The scene heading is written in
    // capitals. A page break becomes StartsNewPage="Yes" on the paragraph after it. A trailing
    // page break, with nothing after it, becomes an empty General paragraph. Centered becomes a
    // centred Action. <, >, " and & are escaped in both content and title page.
    EXPECT_EQ(fdxText(script), "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\" ?>\n"
                               "<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"5\">\n"
                               "  <Content>\n"
                               "    <Paragraph Type=\"Scene Heading\">\n      <Text>INT. HALL</Text>\n    </Paragraph>\n"
                               "    <Paragraph Alignment=\"Center\" StartsNewPage=\"Yes\" Type=\"Action\">\n"
                               "      <Text>&lt;END&gt;</Text>\n    </Paragraph>\n"
                               "    <Paragraph StartsNewPage=\"Yes\" Type=\"General\">\n      <Text></Text>\n    </Paragraph>\n"
                               "  </Content>\n  <TitlePage>\n  <Content>\n"
                               "    <Paragraph Alignment=\"Center\" Type=\"Text\">\n      <Text>&quot;T&quot; &amp; A</Text>\n    </Paragraph>\n"
                               "    <Paragraph Alignment=\"Right\" Type=\"Text\">\n      <Text>May</Text>\n    </Paragraph>\n"
                               "  </Content>\n  </TitlePage>\n</FinalDraft>\n");
}

// Any script the editor makes comes back from FDX with the same kinds and texts.
TEST(FdxWriting, AnyScriptComesBackExactly)
{
    // The pieces stress the writer: XML's special characters, the text "&amp;" itself, a CDATA end
    // and a comment start, runs of spaces, a tab, characters taking two to four UTF-8 bytes, and
    // U+FFFF, which the reader drops.
    const std::vector<std::u32string> pieces = {U"INT. ", U"Bob", U" ", U"  ", U"&", U"<", U">", U"\"", U"'", U"&amp;",
                                                U"]]>", U"<!--", U"\t", U"\u00e9", U"\u6771", U"\U0001F600", U"\uFFFF", U"a"};
    // The fixed seed 7 makes every run generate the same 400 scripts, so any failure, reported
    // with its round number, repeats.
    std::mt19937 random(7);
    for (int round = 0; round < 400; ++round) {
        // Joins zero to five random pieces, since random() % 6 ranges from 0 to 5, and converts
        // the UTF-32 text to sf::String.
        auto anyText = [&] {
            std::u32string text;
            for (int i = random() % 6; i-- > 0;)
                text += pieces[random() % pieces.size()];
            return sf::String(std::basic_string<sf::Uint32>(text.begin(), text.end()));
        };
        Script script;
        for (int i = 1 + random() % 12; i-- > 0;) {
            // Kinds are drawn from 1 to kindCount - 1, so the enumerator with value 0 is never
            // chosen.
            auto kind = static_cast<DivType>(1 + random() % (kindCount - 1));
            while (!printedKind(kind)) // Final Draft has no sections, synopses, notes or boneyard of its own
                kind = static_cast<DivType>(1 + random() % (kindCount - 1));
            const DivType before = script.paragraphs.empty() ? None : script.paragraphs.back().kind;
            Paragraph paragraph{kind, kind == PageBreak ? sf::String() : anyText()};
            // Half the paragraphs get random style values through setStyle, so styled text goes
            // through the round trip too.
            if (random() % 2)
                setStyle(paragraph, random() % 4, random() % 12, static_cast<std::uint8_t>(random() % 8), true);
            // A soft return only joins a paragraph to one of the same kind, and never to a page
            // break, because a page break has no text to continue.
            paragraph.continues = before == kind && kind != PageBreak && random() % 2; // a soft return before it
            paragraph.number = kind == Scene && !paragraph.continues && random() % 2 ? "12A" : ""; // a heading's, not its line's
            script.paragraphs.push_back(std::move(paragraph));
        }
        // The expectation starts from asShown(script) and is then trimmed to what the file format
        // can carry.
        Script expected = asShown(script);
        // After an erase, i-- cancels the loop's ++i so the shifted element at the same index is
        // checked again. At i == 0 the unsigned value wraps and ++i brings it back to 0.
        for (std::size_t i = 0; i + 1 < expected.paragraphs.size(); ++i) // an act begins its page of itself
            if (expected.paragraphs[i].kind == PageBreak && expected.paragraphs[i + 1].kind == NewAct)
                expected.paragraphs.erase(expected.paragraphs.begin() + static_cast<std::ptrdiff_t>(i--));
        for (Paragraph& paragraph : expected.paragraphs) { // what XML holds: a tab is a space, U+FFFF nothing
            // Walking from the end lets eraseText remove a U+FFFF at k without shifting characters
            // that are still to be checked.
            for (std::size_t k = paragraph.text.getSize(); k-- > 0;)
                if (paragraph.text[k] == '\t')
                    paragraph.text[k] = ' ';
                else if (paragraph.text[k] == 0xFFFF)
                    eraseText(paragraph, k, k + 1);
        }
        // The unadjusted script is written, and only the paragraphs are compared. On failure the
        // written text is printed to show what the writer produced.
        const std::string written = fdxText(script);
        const std::optional<Script> again = parseFdx(written);
        ASSERT_TRUE(again) << written;
        ASSERT_EQ(again->paragraphs, expected.paragraphs) << "round " << round << "\n" << written;
    }
}

// What this program does not model is kept and written back: the file's own settings and
// lists, a paragraph's attributes and elements, its title page; a paragraph the writer
// changed is made anew with what was kept of it, and only it differs.
TEST(FdxWriting, AFileOpenedAndWrittenAgainChangesOnlyWhatTheWriterChanged)
{
    // Single-quoted declaration values, Version 4, SceneProperties, ElementSettings, SmartType, a
    // Font and an underline Style: the Script has no fields for most of this. Yet fdxText must
    // return the file byte for byte while nothing has changed.
    const std::string file =
        "<?xml version='1.0' encoding='utf-8'?>\n"
        "<FinalDraft DocumentType=\"Script\" Template=\"No\" Version=\"4\">\n"
        "  <Content>\n"
        "    <Paragraph Number=\"4A\" Type=\"Scene Heading\">\n      <SceneProperties Length=\"1\" Page=\"1\" Title=\"\">\n"
        "        <Summary><Paragraph><Text>Bob waits.</Text></Paragraph></Summary>\n      </SceneProperties>\n"
        "      <Text>INT. HALL</Text>\n    </Paragraph>\n"
        "    <Paragraph SpaceBefore=\"18\" Type=\"Action\">\n      <Text Font=\"Courier Prime\">Rain.</Text>\n    </Paragraph>\n"
        "    <Paragraph StartsNewPage=\"Yes\" Type=\"New Act\">\n      <Text Style=\"Underline\">ACT TWO</Text>\n    </Paragraph>\n"
        "  </Content>\n"
        "  <ElementSettings Type=\"Action\">\n    <ParagraphSpec LeftIndent=\"1.50\" SpaceBefore=\"12\"/>\n  </ElementSettings>\n"
        "  <TitlePage>\n    <Content>\n      <Paragraph Alignment=\"Center\"><Text>HALL</Text></Paragraph>\n    </Content>\n  </TitlePage>\n"
        "  <SmartType>\n    <Characters><Character>ANN</Character></Characters>\n  </SmartType>\n"
        "</FinalDraft>\n";
    std::optional<Script> script = parseFdx(file);
    ASSERT_TRUE(script);
    EXPECT_EQ(script->paragraphs[0].number, "4A");
    // The scene's summary surfaces as a continuing Synopsis paragraph right after its heading.
    // This shifts the indices, so 2 is the action and 3 the act.
    EXPECT_EQ(script->paragraphs[1], marked(Synopsis, U"↳Bob waits.")) << "the scene's summary";
    EXPECT_EQ(script->paragraphs[3].kind, NewAct);
    EXPECT_EQ(fdxText(*script), file);

    Script summary = *script; // a summary changed, or taken away
    summary.paragraphs[1].text = "Bob sleeps.";
    // Changing the synopsis rewrites only the Summary inside SceneProperties. The old summary's
    // surrounding whitespace stays in place, and the new Summary is written compactly just before
    // the closing tag.
    EXPECT_NE(fdxText(summary).find("<SceneProperties Length=\"1\" Page=\"1\" Title=\"\">\n        \n      "
                                    "<Summary><Paragraph><Text>Bob sleeps.</Text></Paragraph></Summary></SceneProperties>"),
              std::string::npos);
    // Erasing the synopsis paragraph removes the Summary element entirely, not just its text.
    summary.paragraphs.erase(summary.paragraphs.begin() + 1);
    EXPECT_EQ(fdxText(summary).find("Summary"), std::string::npos);

    // Changing "Rain." rebuilds that one paragraph. Its SpaceBefore attribute survives, but the
    // Text element's Font does not. The replace swaps the original block, from its start up to the
    // next paragraph, for the rebuilt one.
    script->paragraphs[2].text = "Snow.";
    std::string changed = file;
    changed.replace(changed.find("    <Paragraph SpaceBefore"), changed.find("    <Paragraph StartsNewPage") - changed.find("    <Paragraph SpaceBefore"),
                    "    <Paragraph SpaceBefore=\"18\" Type=\"Action\">\n      <Text>Snow.</Text>\n    </Paragraph>\n");
    EXPECT_EQ(fdxText(*script), changed) << "made anew, its attribute kept";

    // A new title replaces the kept title-page content rather than adding to it: HALL is gone and
    // ATTIC is present.
    script->title = "ATTIC";
    const std::string written = fdxText(*script);
    EXPECT_EQ(written.find("<Text>HALL</Text>"), std::string::npos);
    EXPECT_NE(written.find("<Text>ATTIC</Text>"), std::string::npos);
    EXPECT_NE(written.find("<SmartType>"), std::string::npos) << "the other blocks stay";
}

// Files the reader takes as they are, odd as they may be, come back as they were read.
TEST(FdxWriting, OddFilesComeBackAsRead)
{
    // Each string is an unusual input the reader still accepts. The loop checks that reading,
    // writing and reading again give the same paragraphs, not the same bytes.
    const char* const files[] = {
        "<FinalDraft><Content><Paragraph><Text>No type.</Text></Paragraph></Content></FinalDraft>",
        "<FinalDraft Note=\"a > b\"><Content><Paragraph Type=\"Action\"><Text>Rain.</Text></Paragraph></Content></FinalDraft>",
        "<FinalDraft>stray text<Content><Paragraph Type=\"Action\"><Text>Rain.</Text></Paragraph></Content>more</FinalDraft>",
        "<FinalDraft><Content><Paragraph Type=\"Action\"><ScriptNote Range=\"1,0\"><Paragraph><Text>think</Text></Paragraph>"
        "</ScriptNote><Text>I</Text></Paragraph></Content></FinalDraft>",
        "<FinalDraft><Content><Paragraph><DualDialogue><Paragraph Type=\"Character\"><Text>ANN</Text></Paragraph>"
        "<Paragraph Type=\"Dialogue\"><Text>Hi.</Text></Paragraph><Paragraph Type=\"Character\"><Text>CAL\n(O.S.)</Text></Paragraph>"
        "<Paragraph Type=\"Dialogue\"><Text>Yo.</Text></Paragraph></DualDialogue></Paragraph></Content></FinalDraft>",
        "<FinalDraft><Content><Paragraph><!><Text>CLut,\n</Text><ScriptNote Range=\"2,3\"><Paragraph><Text>?</Text></Paragraph>"
        "</ScriptNote></Paragraph></Content></FinalDraft>", // a soft return after a note, written anew: no part of the note
        "<FinalDraft><Content><Paragraph Number=\"1\x01\"><!></Paragraph></Content></FinalDraft>", // a control character in a number
    };
    std::vector<std::string> all(std::begin(files), std::end(files));
    all.push_back(readBytes(fs::path(QUILLMERE_TESTDATA) / "quote-in-a-name.fdx")); // a name with a quote, a value's quote after it
    for (const std::string& file : all) {
        const std::optional<Script> script = parseFdx(file);
        ASSERT_TRUE(script) << file;
        const std::optional<Script> again = parseFdx(fdxText(*script));
        ASSERT_TRUE(again) << fdxText(*script);
        EXPECT_EQ(again->paragraphs, script->paragraphs) << fdxText(*script);
    }
    // The same inputs are read once more here to check specific paragraphs, not just the round
    // trip.
    EXPECT_EQ(parseFdx(files[0])->paragraphs[0].kind, Directorial) << "no type is action, not a note";
    // A newline inside a cue's Text splits the cue, and the second line becomes a continuing Name
    // paragraph. That is why it sits at index 3, after ANN, Hi. and CAL.
    EXPECT_EQ(parseFdx(files[4])->paragraphs[3], marked(Name, U"↳(O.S.)")) << "a cue's second line is no cue of a pair";
    EXPECT_EQ(parseFdx(files[2])->paragraphs, std::vector<Paragraph>{marked(Directorial, U"Rain.")}) << "text between blocks is no block";
    // A ScriptNote becomes an <n> span inside the paragraph's text, with a space before the note's
    // own words.
    EXPECT_EQ(parseFdx(files[3])->paragraphs, std::vector<Paragraph>{marked(Directorial, U"I<n> think</n>")});
    EXPECT_EQ(parseFdx("<FinalDraft><Content><Paragraph Type=\"Action\"><Text Style=\"Bold\">a</Text><Text> </Text>"
                       "<Text Style=\"Bold\">b</Text></Paragraph></Content></FinalDraft>")->paragraphs[0],
              marked(Directorial, U"<b>a</b> <b>b</b>")) << "a run of a space alone";
    // When a note span is written, the space that parts it from the text before it is not written
    // into the ScriptNote's text.
    EXPECT_NE(fdxText(Script("", "", {marked(Directorial, U"I<n> think</n>")})).find("<Text>think</Text>"), std::string::npos)
        << "the parting space is not the note's";
    // The three forms: no space before the note, a space outside the span, and two spaces inside
    // it. Each must survive writing and reading unchanged.
    for (const char32_t* noted : {U"I<n> think</n>", U"I <n> think</n>", U"I<n>  think</n>"}) // a note's own space kept
        EXPECT_EQ(parseFdx(fdxText(Script("", "", {marked(Directorial, noted)})))->paragraphs[0], marked(Directorial, noted));
    // An unknown element, with "/>" and ">" inside quoted attribute values and a child element, is
    // kept along with its original single quotes.
    std::optional<Script> kept = parseFdx("<FinalDraft><Content><Paragraph Type=\"Action\"><Tag Note=\"a/> b\" N='c > d'>"
                                          "<X/></Tag><Text>Rain.</Text></Paragraph></Content></FinalDraft>");
    kept->paragraphs[0].text = "Snow."; // written anew, what it kept with it, a ">" in a value ending no tag
    EXPECT_NE(fdxText(*kept).find("<Tag Note=\"a/> b\" N='c > d'><X/></Tag>"), std::string::npos) << fdxText(*kept);
}

using FdxInTheEditor = AppTest;

// Broken.fdx is an unclosed document, so it is listed but fails to open. After "Empty", the
// imports carry a kind suffix on their labels.
TEST_F(FdxInTheEditor, ListedOpenedUntitledAndExported)
{
    fs::copy_file(fs::path(QUILLMERE_TESTDATA) / "every-element.fdx", "user/Night.fdx");
    writeBytes("user/Broken.fdx", "<FinalDraft><Content>");
    app->files().fileList.refresh();
    app->files().fileList.buildButtons();
    std::vector<std::string> labels;
    for (const Button& entry : app->files().fileList.entries)
        labels.push_back(entry.label.getString().toAnsiString());
    EXPECT_EQ(labels, (std::vector<std::string>{"Empty", "Broken (Final Draft)", "Night (Final Draft)"}));
    EXPECT_FALSE(app->files().open({OpenChoice::Kind::FinalDraft, "Broken"}));
    EXPECT_TRUE(app->files().open({OpenChoice::Kind::FinalDraft, "Night"}));
    // An opened import has no file name of its own yet. It is untitled and offers its stem,
    // "Night", as the name to save under.
    EXPECT_TRUE(app->files().untitled());
    EXPECT_EQ(app->files().suggestedName(), "Night");
    EXPECT_EQ(app->document().script().title, "NIGHT SHIFT");
    // Twenty matches the twenty paragraphs the reader returns for this fixture.
    EXPECT_EQ(page().size(), 20u); // a soft return parts two lines of one action

    // The script is saved first. Then FakeDesktop answers the export dialog with a path and the
    // FDX filter, and the exported file must read back to the same paragraphs and title page.
    ASSERT_TRUE(app->files().saveAs("night"));
    FakeDesktop desktop;
    desktop.choice = {"night-out.fdx", ExportFilter::finalDraft};
    app->files().platform() = desktop.platform();
    ASSERT_TRUE(app->files().exportScript());
    const std::optional<Script> back = parseFdx(readBytes("night-out.fdx"));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->paragraphs, app->script().paragraphs);
    EXPECT_EQ(back->titlePage(), app->script().titlePage());
    // No overwrite question comes while the target file does not exist yet.
    EXPECT_EQ(desktop.overwriteQuestions, 0);
    EXPECT_FALSE(app->files().exportScript()); // the file is there: asked, and declined
    EXPECT_EQ(desktop.overwriteQuestions, 1);
}

// An import saved under its offered name is held open under that name.
TEST_F(FdxInTheEditor, SavedUnderItsOfferedNameItIsHeldUnderThatName)
{
    // The same fixture is imported and then saved with Control-S, accepting the offered name.
    fs::copy_file(fs::path(QUILLMERE_TESTDATA) / "every-element.fdx", "user/Night.fdx");
    ASSERT_TRUE(app->files().open({OpenChoice::Kind::FinalDraft, "Night"}));
    control(sf::Keyboard::S);
    key(sf::Keyboard::Enter); // the offered "Night"
    EXPECT_EQ(app->files().fileName(), "Night");
    // The lock file is named after the saved name. No lock with an empty name is left behind.
    EXPECT_TRUE(fs::exists("user/.open/Night.lock"));
    EXPECT_FALSE(fs::exists("user/.open/.lock"));
}
