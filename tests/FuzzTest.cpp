// Replays random and mutated script files through the loader: every input either fails
// or gives a script that the page shows consistently.
#include "TestSupport.hpp"
#include "WrapCheck.hpp"

#include "files/Fountain.hpp"
#include "files/ScriptLoader.hpp"

#include <random>

using FuzzTest = AppTest;

// Each round applies one to eight random edits to the real HTML script: erase a run of 1 to 12
// bytes, insert one byte from `pieces`, or overwrite one byte with a random value. Every script
// the loader accepts must have paragraphs, a current paragraph inside the page, and no wrap
// problem on any shown paragraph.
TEST_F(FuzzTest, MutatedScriptsFailOrShowConsistently)
{
    const std::string seed = readBytes(std::filesystem::path(QUILLMERE_TESTDATA) / "script.html");
    // The fixed seed makes every round repeat exactly, so the round number in a failure message is
    // enough to reproduce it.
    std::mt19937 random(12345);
    const char pieces[] = "<>/&;\"= divclassSceneNumSpeech\n\r\t\x80\xE6\x00#x";
    for (int round = 0; round < 3000; ++round) {
        std::string bytes = seed;
        const int edits = 1 + random() % 8;
        // The `!bytes.empty()` guard matters because erasures can empty the string, and `random()
        // % bytes.size()` would then divide by zero.
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            // std::string::erase clamps the count at the end of the string, so a long run near the
            // end just truncates.
            case 0: bytes.erase(at, 1 + random() % 12); break;
            // `sizeof pieces - 1` leaves out the array's terminating null but keeps the explicit
            // \x00 inside it, so a null byte can still be inserted.
            case 1: bytes.insert(at, 1, pieces[random() % (sizeof pieces - 1)]); break;
            default: bytes[at] = static_cast<char>(random()); break;
            }
        }
        const std::optional<Script> script = parseScript(bytes);
        // Rejecting damaged input is an allowed outcome; the checks below apply only to scripts
        // the loader accepts.
        if (!script)
            continue;
        ASSERT_FALSE(script->paragraphs.empty()) << "round " << round;
        load(script->paragraphs);
        ASSERT_LT(page().current(), page().size());
        for (std::size_t i = 0; i < page().size(); ++i)
            ASSERT_EQ(wrapProblem(page().shown(i), paragraph(i)), "") << "round " << round;
    }
}

// A mutated Fountain file that parses must survive a round trip: written back by fountainText and
// parsed again, it must equal asShown of the first parse.
TEST(FountainFuzz, MutatedFountainFailsOrComesBackExactly)
{
    // When sampleScreenplay gives no value, a short inline screenplay with a title, heading,
    // action, name, parenthetical, speech and transition is used instead.
    const std::string seed = sampleScreenplay("brick-n-steel.fountain")
                                 .value_or("Title: T\n\nINT. A - DAY\n\nBob waits.\n\nBOB\n(quietly)\nHello.\n\n> CUT TO: <\n");
    std::mt19937 random(54321);
    const char pieces[] = "\n\n\t ()[]*_\\/.!@~>=#^:INTEXT.abcABC\xE9\xC3";
    for (int round = 0; round < 500; ++round) { // the long runs are libFuzzer's; these keep the sanitizer build inside its timeout
        std::string bytes = seed;
        const int edits = 1 + random() % 12;
        for (int e = 0; e < edits && !bytes.empty(); ++e) {
            const std::size_t at = random() % bytes.size();
            switch (random() % 3) {
            case 0: bytes.erase(at, 1 + random() % 20); break;
            case 1: bytes.insert(at, 1, pieces[random() % (sizeof pieces - 1)]); break;
            default: bytes[at] = static_cast<char>(random()); break;
            }
        }
        const std::optional<Script> script = parseFountain(bytes);
        if (!script)
            continue;
        const std::optional<Script> again = parseFountain(fountainText(*script));
        ASSERT_TRUE(again) << "round " << round;
        const Script expected = asShown(*script);
        ASSERT_EQ(again->paragraphs, expected.paragraphs) << "round " << round;
        ASSERT_EQ(again->titleExtras, expected.titleExtras) << "round " << round;
        ASSERT_EQ(again->titleOrder, expected.titleOrder) << "round " << round;
        ASSERT_EQ(again->foreignTitlePage, expected.foreignTitlePage) << "round " << round;
        ASSERT_EQ(*again, expected) << "round " << round;
    }
}
