/*
 * Exercises the spell checker against the system's hunspell dictionaries and skips each test when
 * the en_US one is absent. The first test drives SpellCheck directly in a scratch folder: cue
 * names that make words right, per-script ignoring, a user word file kept in user/.dictionary,
 * suggestions, locale parsing and the missing-dictionary message. The other two drive the app
 * window: marks while typing, the F7 and right-click menu, undo of a taken suggestion, and a menu
 * row taken after its word's paragraph was deleted.
 */
#include "TestSupport.hpp"
#include "app/SpellCheck.hpp"

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {
const std::string dictionaries = "/usr/share/hunspell";

bool haveDictionary()
{
    return fs::exists(dictionaries + "/en_US.dic");
}

Script scriptOf(std::vector<Paragraph> paragraphs)
{
    Script script;
    script.paragraphs = std::move(paragraphs);
    return script;
}
} // namespace

// The words marked in a paragraph after a cue, as the writer's own words and ignored
// ones come and go.
TEST(SpellCheckTest, MarksFollowTheCuesAndTheWritersWords)
{
    if (!haveDictionary())
        GTEST_SKIP() << "no en_US dictionary in " << dictionaries;
    const fs::path folder = enterScratchFolder();
    SpellCheck spelling;
    // The language named here has no dictionary, so checking falls back to en_US rather than being
    // switched off.
    spelling.start(dictionaries, "xx_XX", "user/.dictionary"); // no such language: en_US
    ASSERT_TRUE(spelling.checking());
    const Paragraph action(Directorial, u32(U"Teh door opens. MARY recieves Zeldra’s letter; ZELDRA smiles."));
    Script script = scriptOf({{Name, "Mary"}, {Speech, "Hi."}, action, {Scene, "INT. ZELDRAS - NITE"}});
    spelling.recount(script);
    // Spans are [begin, end) indices into the text: "Teh" 0–3, "recieves" 21–29, "Zeldra’s" 30–38
    // with its curly apostrophe, "ZELDRA" 47–53. "MARY" is not marked because the script has a
    // "Mary" cue.
    EXPECT_EQ(spelling.misspelled(action), (std::vector<WordSpan>{{0, 3}, {21, 29}, {30, 38}, {47, 53}}));
    EXPECT_TRUE(spelling.misspelled(script.paragraphs[3]).empty()) << "headings are places";
    EXPECT_FALSE(spelling.misspelledAt(action, 6)) << "in door";
    // An index at a word's end, here 29, still finds that word.
    EXPECT_EQ(spelling.misspelledAt(action, 29)->begin, 21u) << "at the end of recieves";

    // Counting this edit makes the name ZELDRA count as a cue, which clears both Zeldra marks.
    // Counting it again with true takes it back out.
    const ScriptEdit cue{1, {}, {{Name, "ZELDRA (V.O.)"}}};
    spelling.count({cue}, false);
    EXPECT_EQ(spelling.misspelled(action), (std::vector<WordSpan>{{0, 3}, {21, 29}}));
    spelling.count({cue}, true);
    EXPECT_EQ(spelling.misspelled(action).size(), 4u);

    spelling.setScript("one");
    // Ignoring the capitalised form also clears the lower-case "recieves", so ignoring does not
    // depend on case.
    spelling.ignore(u32(U"RECIEVES"));
    EXPECT_EQ(spelling.misspelled(action).size(), 3u);
    spelling.setScript("two");
    EXPECT_EQ(spelling.misspelled(action).size(), 4u) << "ignored in the other script alone";
    // An added word is written to the user file at once, one word per line.
    EXPECT_TRUE(spelling.addWord(u32(U"ZELDRA")));
    EXPECT_EQ(readBytes("user/.dictionary"), "ZELDRA\n");
    EXPECT_EQ(spelling.misspelled(action), (std::vector<WordSpan>{{0, 3}, {21, 29}}));

    // The next mark from a caret, round the script's end.
    EXPECT_EQ(spelling.next(script, {2, 3})->second, (WordSpan{21, 29}));
    // The search includes a mark that starts exactly at the caret. From {2, 22}, inside
    // "recieves", no later mark exists, so it wraps round to "Teh".
    EXPECT_EQ(spelling.next(script, {2, 21})->second, (WordSpan{21, 29})) << "one that begins at the caret";
    EXPECT_EQ(spelling.next(script, {2, 22})->second, (WordSpan{0, 3}));
    // A script with nothing marked gives an empty result rather than a wrapped match.
    EXPECT_FALSE(spelling.next(scriptOf({{Directorial, "All is well."}}), {0, 0}));

    SpellCheck again;
    again.start(dictionaries, "en_US", "user/.dictionary");
    // A fresh checker reads the user file on start, so ZELDRA is still accepted.
    EXPECT_EQ(again.misspelled(action), (std::vector<WordSpan>{{0, 3}, {21, 29}})) << "the writer's words at the next start";
    // Suggestions follow the case of the word asked about: all capitals, a leading capital, or
    // lower case.
    EXPECT_EQ(again.suggestions(u32(U"TEH")).front(), u32(U"THE"));
    EXPECT_EQ(again.suggestions(u32(U"Teh")).front(), u32(U"The"));
    EXPECT_EQ(again.suggestions(u32(U"recieves")).front(), u32(U"receives"));
    EXPECT_EQ(again.suggestions(u32(U"teh")).size(), 8u) << "at most eight";
    // Owner permissions alone may not stop writing, so makeReadOnly can fail. This part runs only
    // when the folder really became unwritable.
    if (makeReadOnly("user")) {
        EXPECT_FALSE(again.addWord(u32(U"Queequeg")));
        // rfind with position 0 checks that the message begins with this text.
        EXPECT_EQ(again.problem.rfind("Could not add \"Queequeg\" to user/.dictionary: ", 0), 0u) << again.problem;
        makeWritable("user");
        // A word that could not be saved is still accepted in memory.
        EXPECT_TRUE(again.misspelled(Paragraph(Speech, "Queequeg")).empty()) << "kept until the program ends";
    }

    // The second line is not valid UTF-8, so the file cannot be read whole.
    writeBytes("user/.dictionary", "ok\n\xfe\n");
    SpellCheck damaged;
    damaged.start(dictionaries, "en_US", "user/.dictionary");
    EXPECT_EQ(damaged.problem, "Could not read user/.dictionary whole (line 2 is not a word in UTF-8): words added now are "
                               "kept until the program ends");
    // With a damaged file, adding a word does not rewrite the file, so the call reports failure.
    // The word is still accepted for this run.
    EXPECT_FALSE(damaged.addWord(u32(U"Zorblax")));
    EXPECT_EQ(readBytes("user/.dictionary"), "ok\n\xfe\n") << "a damaged file is left as it is";
    EXPECT_TRUE(damaged.misspelled(Paragraph(Speech, "Zorblax")).empty());

    // The language is the locale up to its "." encoding or "@" modifier. C, POSIX and an empty
    // locale yield no language.
    for (const auto& [locale, language] : std::vector<std::pair<std::string, std::string>>{
             {"en_GB.UTF-8", "en_GB"}, {"de_DE@euro", "de_DE"}, {"C.UTF-8", ""}, {"POSIX", ""}, {"", ""}})
        EXPECT_EQ(languageOf(locale), language) << locale;
    fs::create_directory("british");
    // Copying the en_US files under en_GB names gives a folder that holds only the language asked
    // for.
    for (const char* part : {".aff", ".dic"})
        fs::copy_file(dictionaries + "/en_US" + part, std::string("british/en_GB") + part);
    SpellCheck british; // a dictionary of the language asked for is kept
    british.start("british", "en_GB", "user/.dictionary");
    EXPECT_TRUE(british.checking());
    SpellCheck none;
    // The user folder holds no dictionary at all, so even the fallback fails and the message names
    // en_US.
    none.start("user", "en_GB", "user/.dictionary");
    EXPECT_FALSE(none.checking());
    EXPECT_EQ(none.problem, "Spelling is not checked: no dictionary for en_US");
    EXPECT_TRUE(none.misspelled(action).empty());
    // Leave the scratch folder before deleting it.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}

// In the window: a word being typed is marked once the caret leaves it; a right-click on
// a marked word offers its suggestions, and the one taken is one step of the history.
TEST_F(AppTest, AMisspelledWordIsMarkedAndRespelledFromItsMenu)
{
    if (!haveDictionary())
        GTEST_SKIP() << "no en_US dictionary in " << dictionaries;
    page().setKind(Directorial);
    type("Teh recieve");
    // The word still under the caret is not marked while it is being typed.
    EXPECT_EQ(app->proofreading().marksIn(0), (std::vector<WordSpan>{{0, 3}})) << "all but the word being typed";
    key(sf::Keyboard::Left);
    // After a caret move, the word that was being typed is marked too.
    EXPECT_EQ(app->proofreading().marksIn(0), (std::vector<WordSpan>{{0, 3}, {4, 11}}));
    key(sf::Keyboard::Right);
    type("s");
    setCursor(3);
    // From the end of "Teh", F7 goes to the next mark that starts at or after the caret,
    // "recieves" at 4, and selects it.
    key(sf::Keyboard::F7);
    ASSERT_TRUE(app->proofreading().menu.isOpen());
    EXPECT_EQ(page().selection().first, (Caret{0, 4}));
    EXPECT_EQ(app->proofreading().menu.rows().front(), "receives");
    EXPECT_EQ(app->proofreading().menu.rows().back(), "Ignore");
    // Up from the first row wraps to the last row, and Down wraps back to the first.
    key(sf::Keyboard::Up); // round to the last row and back, as the preferences go
    EXPECT_EQ(app->proofreading().menu.chosen(), app->proofreading().menu.rows().size() - 1);
    key(sf::Keyboard::Down);
    send(ev::moved(0, 0)); // away from the menu: the chosen row stays
    key(sf::Keyboard::Enter);
    EXPECT_EQ(currentParagraph().text, "Teh receives");
    EXPECT_FALSE(app->proofreading().menu.isOpen());
    // Enter went to the menu, so no new paragraph was split off.
    EXPECT_EQ(page().size(), 1u) << "Return was the menu's";
    // The replacement is undone in one step.
    control(sf::Keyboard::Z);
    EXPECT_EQ(currentParagraph().text, "Teh recieves");

    // Takes the window pixel of a point inside "recieves", 10 units down into its line, and
    // right-presses there to open its menu.
    const sf::Vector2i word = app->window().mapCoordsToPixel(page().pointInView({0, 6}) + sf::Vector2f(0, 10), page().view);
    send(ev::pressed(word.x, word.y, sf::Mouse::Right));
    ASSERT_TRUE(app->proofreading().menu.isOpen());
    // The Ignore row is last, as checked above. A click on it is mapped from the menu's own view
    // to window pixels.
    const std::size_t ignore = app->proofreading().menu.rows().size() - 1;
    const sf::FloatRect row = app->proofreading().menu.rowBounds(ignore);
    const sf::Vector2i at = app->window().mapCoordsToPixel({row.left + 20, row.top + 10}, app->proofreading().menu.view);
    click(at.x, at.y);
    EXPECT_EQ(app->proofreading().marksIn(0), (std::vector<WordSpan>{{0, 3}})) << "ignored";
    EXPECT_EQ(currentParagraph().text, "Teh recieves");
    key(sf::Keyboard::F7);
    ASSERT_TRUE(app->proofreading().menu.isOpen());
    app->render();
    const sf::Image frame = captureFrame(*app);
    const sf::FloatRect first = app->proofreading().menu.rowBounds(0);
    const sf::Vector2i corner = app->window().mapCoordsToPixel({first.left, first.top}, app->proofreading().menu.view);
    bool ink = false; // the first row's letters
    // Any pixel with red below 90 inside the first row's 200 by 26 corner counts as drawn text.
    for (int x = corner.x; x < corner.x + 200; ++x)
        for (int y = corner.y; y < corner.y + 26; ++y)
            ink = ink || frame.getPixel(x, y).r < 90;
    EXPECT_TRUE(ink) << "the rows are drawn";
    key(sf::Keyboard::Escape);

    setCursor(12);
    // Control+3 turns the first paragraph into a name. Names are not checked, and their words
    // count as right in other paragraphs too.
    control(sf::Keyboard::Num3); // a name: not checked, and its words are fine everywhere
    key(sf::Keyboard::Enter);
    type("Teh");
    key(sf::Keyboard::Left);
    // "Teh" is now a name's word, so it is not marked even after the caret moves.
    EXPECT_TRUE(app->proofreading().marksIn(1).empty());
    key(sf::Keyboard::F7);
    // No marks remain ("recieves" was ignored), so F7 reports none instead of opening a menu.
    EXPECT_EQ(app->footLine(), "No misspellings");
}

// The paragraph of the word went while its menu was open: taking a row changes nothing.
TEST_F(AppTest, ARowTakenAfterTheWordsParagraphWentChangesNothing)
{
    if (!haveDictionary())
        GTEST_SKIP() << "no en_US dictionary in " << dictionaries;
    // F7 from {0, 0} finds and selects "Teh" in the second paragraph.
    load({{Directorial, "Fine."}, {Directorial, "Teh"}});
    page().placeCaret({0, 0});
    key(sf::Keyboard::F7);
    ASSERT_TRUE(app->proofreading().menu.isOpen());
    // Deleting twice removes the selected word and then the emptied paragraph, while the menu for
    // that word stays open.
    app->document().deleteBackward(); // the selected word,
    app->document().deleteBackward(); // then its paragraph
    key(sf::Keyboard::Enter);
    EXPECT_EQ(app->script().paragraphs, (std::vector<Paragraph>{{Directorial, "Fine."}}));
}
