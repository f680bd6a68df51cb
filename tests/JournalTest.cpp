#include "Fixtures.hpp"
#include "files/Journal.hpp"

#include "document/Document.hpp"
#include "document/Find.hpp"

#include <gtest/gtest.h>

#include <zlib.h>

#include <cerrno>
#include <csignal>
#include <future>
#include <random>
#include <thread>
#include <sys/resource.h>

namespace fs = std::filesystem;

namespace {
const std::string copyBytes = "<html>the copy</html>";

Script base()
{
    return Script("T", "A", {{Scene, "HALL"}, {Directorial, "Rain."}});
}

// Typing, Enter, a title change, an undone Enter, a style: the journal of them all.
std::vector<std::string> entries()
{
    const ScriptEdit typed{1, {{Directorial, "Rain."}}, {{Directorial, "Rain!"}}};
    const ScriptEdit enter{1, {{Directorial, "Rain!"}}, {{Directorial, "Rain!"}, {Name, "BOB"}}};
    TitleLines title;
    title.title = "Storm";
    const ScriptEdit bold{0, {{Scene, "HALL"}}, {{Scene, "HALL", {Bold, Bold}}}};
    return {journalEntry(typed, false), journalEntry(enter, false), journalEntry(title), journalEntry(enter, true),
            journalEntry(bold, false)};
}

std::string joined(const std::vector<std::string>& parts, std::size_t count)
{
    std::string out = journalHeader(copyBytes);
    for (std::size_t i = 0; i < count; ++i)
        out += parts[i];
    return out;
}
} // namespace

// A journal replayed whole, cut short, damaged in the middle, of another copy, or no journal.
TEST(JournalTest, AJournalIsReplayedUpToItsFirstBadEntry)
{
    const std::vector<std::string> parts = entries();
    Script replayed = base();
    Replay replay = replayJournal(joined(parts, 5), copyBytes, replayed);
    EXPECT_EQ(replay.applied, 5u);
    EXPECT_FALSE(replay.cutShort);
    EXPECT_EQ(replayed, Script("Storm", "By [Author here]", {{Scene, "HALL", {Bold, Bold}}, {Directorial, "Rain!"}}));

    const std::string all = joined(parts, 5);
    struct Row {
        std::string journal;
        std::size_t applied;
        bool cutShort;
        std::string problem;
    };
    std::string damaged = all;
    damaged[journalHeader(copyBytes).size() + parts[0].size() + 9] ^= 1; // a letter of the second entry
    std::string misspoken = all;
    misspoken[misspoken.find(std::string(".\0\0\0", 4))] = '?'; // "Rain?" to "Rain!" in the first entry: well formed, but not what was there
    // A payload framed and checked as the writer frames one.
    auto frame = [](const std::string& payload) {
        const auto crc = static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(payload.data()), static_cast<uInt>(payload.size())));
        std::string out;
        for (const std::uint32_t value : {static_cast<std::uint32_t>(payload.size()), crc}) {
            for (int shift = 0; shift < 32; shift += 8)
                out.push_back(static_cast<char>(value >> shift & 0xff));
            if (out.size() == 4)
                out += payload;
        }
        return out;
    };
    auto longer = [&](const std::string& entry) { return frame(entry.substr(4, entry.size() - 8) + "!"); }; // a byte more than its kind holds
    Production locked;
    locked.numbersLocked = true;
    const std::vector<Row> rows{
        {all.substr(0, all.size() - 3), 4, true, ""},
        {joined({longer(journalEntry(locked))}, 1), 0, true, ""},
        {joined({longer(journalEntry(TitleLines{}))}, 1), 0, true, ""},
        {joined({frame(std::string("P\0\0\1\0\0\0", 7))}, 1), 0, true, ""}, // one revision set, and none there
        {joined({frame("")}, 1), 0, true, ""},                                  // an entry of nothing, checked
        {damaged, 1, true, ""},
        {misspoken, 0, true, ""},
        {joined({parts[1]}, 1), 0, true, ""}, // an edit that does not fit the copy
        {joined({journalEntry({1, {{Directorial, "Rain."}}, {{static_cast<DivType>(kindCount), "x"}}}, false)}, 1), 0, true, ""},
        {journalHeader("<html>an older copy</html>") + parts[0], 0, false, "it follows another copy than the one there"},
        {"QMJ", 0, false, "it is not a journal"},
        {journalHeader(copyBytes), 0, false, ""},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        Script script = base();
        replay = replayJournal(rows[i].journal, copyBytes, script);
        EXPECT_EQ(replay.applied, rows[i].applied) << "row " << i;
        EXPECT_EQ(replay.cutShort, rows[i].cutShort) << "row " << i;
        EXPECT_EQ(replay.problem, rows[i].problem) << "row " << i;
    }
}

// Fast entries go in one durable write; a journal that cannot be written is said once.
TEST(JournalTest, TheWriterBatchesEntriesAndSaysWhatFails)
{
    const fs::path folder = enterScratchFolder();
    fs::create_directories("user/.recovery");
    const std::vector<std::string> parts = entries();
    {
        JournalWriter writer;
        writer.begin("user/.recovery/a.journal", journalHeader(copyBytes));
        for (const std::string& entry : parts)
            writer.append(entry);
        writer.flush();
        EXPECT_EQ(writer.durableWrites(), 1u);
        EXPECT_EQ(writer.entries(), 5u);
        EXPECT_EQ(readBytes("user/.recovery/a.journal"), joined(parts, 5));
        writer.begin("user/.recovery/a.journal", journalHeader("<html>the next copy</html>"));
        const auto appended = std::chrono::steady_clock::now();
        writer.append(parts[0]);
        EXPECT_EQ(writer.durableWrites(), 1u); // within the batch: not written yet
        const std::string whole = journalHeader("<html>the next copy</html>") + parts[0];
        while (readBytes("user/.recovery/a.journal") != whole && std::chrono::steady_clock::now() - appended < std::chrono::seconds(2))
            std::this_thread::yield(); // no flush: the writer's own thread makes it durable
        EXPECT_LT(std::chrono::steady_clock::now() - appended, std::chrono::milliseconds(1000)) << "within a second";
        writer.flush();
        EXPECT_EQ(writer.takeProblem(), "");

        // A disk that takes no more: the file may grow no larger than it is.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit before{};
        getrlimit(RLIMIT_FSIZE, &before);
        rlimit small = before;
        small.rlim_cur = 200;
        setrlimit(RLIMIT_FSIZE, &small);
        writer.append(std::string(300, 'x'));
        writer.flush();
        setrlimit(RLIMIT_FSIZE, &before);
        EXPECT_EQ(writer.takeProblem(), "Edits cannot be journaled: file too large");
        EXPECT_FALSE(writer.keeping());
        EXPECT_EQ(writer.takeProblem(), "") << "said once";

        writer.begin("user/no such folder/b.journal", journalHeader(copyBytes));
        writer.flush();
        EXPECT_EQ(writer.takeProblem(), "Edits cannot be journaled: no such file or directory");
        writer.end(true);
        writer.begin("user/.recovery/a.journal", journalHeader(copyBytes));
        writer.end(true);
        writer.flush();
        EXPECT_FALSE(fs::exists("user/.recovery/a.journal"));
        writer.begin("user/.recovery/c.journal", journalHeader(copyBytes));
        writer.flush();
        writer.end(false); // kept for the copy of a script replaced
        writer.end(true);  // nothing more to end
        writer.flush();
        EXPECT_TRUE(fs::exists("user/.recovery/c.journal"));
    }
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}

// An edit of every kind goes through the journal, None too (older files hold paragraphs
// of no kind), with its styles and its place in a pair.
TEST(JournalTest, AnEditOfEveryKindIsReplayed)
{
    for (const KindNames& kind : kinds) {
        const Paragraph before{kind.kind, "Rain"};
        Paragraph after{kind.kind, "Rain!", {Plain, Italic, Noted, Boned, Bold}, kind.kind == Name};
        after.continues = kind.kind == Directorial;
        after.level = kind.kind == Section ? 3 : 0;
        after.number = kind.kind == Scene ? "4A" : "";
        after.foreign = {kind.kind == Scene ? "<Paragraph/>" : "", 1ull << 40, " A=\"1\"", ""};
        Script script("T", "A", {{Scene, "HALL"}, before});
        const std::string journal = journalHeader(copyBytes) + journalEntry({1, {before}, {after}, {}, {}, {}}, false);
        EXPECT_EQ(replayJournal(journal, copyBytes, script).applied, 1u) << kind.file;
        EXPECT_EQ(script.paragraphs[1], after) << kind.file;
        EXPECT_EQ(script.paragraphs[1].foreign, after.foreign) << kind.file;
    }
    Paragraph act{Section, "Act"}, deeper = act; // a plain paragraph whose depth alone changes
    act.level = 1;
    deeper.level = 2;
    Script script("T", "A", {{Scene, "HALL"}, act});
    EXPECT_EQ(replayJournal(journalHeader(copyBytes) + journalEntry({1, {act}, {deeper}, {}, {}, {}}, false), copyBytes, script).applied, 1u);
    EXPECT_EQ(script.paragraphs[1].level, 2);
}

// Two orderings of the writer's thread: a write to the old journal that fails after a new
// one was begun leaves the new one kept; a journal given up just before the next one is
// begun is still removed.
TEST(JournalTest, ANewJournalOutlivesTheOldOnesFailureAndAGivenUpOneGoes)
{
    const fs::path folder = enterScratchFolder();
    fs::create_directories("user/.recovery");
    const std::vector<std::string> parts = entries();
    enum class Next { Write, FailAfterABegin, Wait } next = Next::Write;
    std::promise<void> inside, release;
    JournalWriter* writer = nullptr;
    JournalWriter journal([&](int fd, const void* bytes, std::size_t size) -> ssize_t {
        const Next now = std::exchange(next, Next::Write);
        if (now == Next::FailAfterABegin) {
            writer->begin("user/.recovery/b.journal", journalHeader(copyBytes));
            errno = ENOSPC;
            return -1;
        }
        if (now == Next::Wait) {
            inside.set_value();
            release.get_future().wait();
        }
        return ::write(fd, bytes, size);
    });
    writer = &journal;
    journal.begin("user/.recovery/a.journal", journalHeader(copyBytes));
    journal.flush();
    next = Next::FailAfterABegin;
    journal.append(parts[0]);
    journal.flush();
    journal.append(parts[1]);
    journal.flush();
    EXPECT_EQ(journal.takeProblem(), "");
    EXPECT_EQ(readBytes("user/.recovery/b.journal"), journalHeader(copyBytes) + parts[1]);

    next = Next::Wait;
    journal.append(parts[0]);
    ASSERT_EQ(inside.get_future().wait_for(std::chrono::seconds(5)), std::future_status::ready) << "the entry was not kept";
    // The thread is writing: what follows waits for it.
    journal.end(true);
    journal.begin("user/.recovery/c.journal", journalHeader(copyBytes));
    release.set_value();
    journal.flush();
    EXPECT_FALSE(fs::exists("user/.recovery/b.journal"));
    EXPECT_EQ(readBytes("user/.recovery/c.journal"), journalHeader(copyBytes));
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}

// The journal against the script: a long run of random edits of every kind, journaled as
// the program journals them, replayed onto the copy it follows at every whole entry and
// at cuts inside each (a crash may come anywhere), gives the script as it stood after the
// last whole entry.
namespace {
// The journal of a document's edits as the recovery keeps it, and the script after each.
struct Journaling : DocumentListener {
    std::string journal = journalHeader(copyBytes);
    std::vector<std::size_t> ends{journal.size()}; // where each edit's entries end
    std::vector<Script> scripts;                   // the script then
    void edited(const Document& document, const Change& change) override
    {
        journal += journalEntries(document.script(), change.edit, change.undo);
        ends.push_back(journal.size());
        scripts.push_back(document.script());
    }
    void replaced(const Document&) override {}
};
} // namespace

// Typing, styling and taking back in a paragraph of a million letters (marked with a
// revision) keeps the letters changed, not the paragraph: the journal stays small.
TEST(JournalTest, EditsInALongParagraphKeepOnlyTheirLetters)
{
    const Script copy("T", "A", {{Scene, "HALL"}, {Directorial, std::string(1'000'000, 'a')}});
    Document document;
    document.load(copy);
    Journaling journaling;
    document.subscribe(journaling);
    document.setProduction({{{1, "Blue", 0x1F5FBF, "*", ""}}, 1, false, false});
    document.placeCaret({1, 500'000});
    for (const char32_t c : std::u32string(U"Rain falls on the y"))
        document.type(c);
    document.toggleStyle(Bold);
    document.type(U'x');
    document.deleteBackward();
    document.undo();
    document.placeCaret({1, 10});
    document.placeCaret({1, 14}, true);
    document.type(U'b'); // in place of the four letters
    Script replayed = copy;
    EXPECT_EQ(replayJournal(journaling.journal, copyBytes, replayed).applied, 24u);
    EXPECT_EQ(replayed, document.script());
    EXPECT_LT(journaling.journal.size(), 2'000u) << "bytes: some 80 an edit, whatever the paragraph's length";
}

TEST(JournalTest, ReplayedAtAnyCutTheJournalGivesTheScriptAsOfItsLastWholeEntry)
{
    Script copy("T", "A", {});
    for (const char* heading : {"HALL", "YARD", "BARN"})
        for (Paragraph p : {Paragraph(Scene, heading), Paragraph(Directorial, "Rain falls."), Paragraph(Name, "BOB"),
                            Paragraph(Speech, "Go home."), Paragraph(Name, "ANN", {}, true), Paragraph(Speech, "No.")})
            copy.paragraphs.push_back(p);
    Document document;
    document.load(copy);
    Journaling journaling;
    journaling.scripts.push_back(copy);
    document.subscribe(journaling);
    std::mt19937 random(48);
    const auto pick = [&](std::size_t n) { return static_cast<std::uint32_t>(random() % n); };
    const auto anywhere = [&] {
        const std::uint32_t p = pick(document.size());
        return Caret{p, pick(document.paragraph(p).text.getSize() + 1)};
    };
    RevisionSet blue{1, "Blue", 0x1F5FBF, "*", ""};
    for (int step = 0; step < 500; ++step) {
        document.placeCaret(anywhere());
        if (random() % 4 == 0)
            document.placeCaret(anywhere(), true);
        switch (pick(17)) {
        case 0: case 1: case 2: document.type(U"ab (x.)"[pick(7)]); break;
        case 3: document.deleteBackward(); break;
        case 4: document.deleteForward(); break;
        case 5: document.newParagraph(pick(2) ? KeyChain::Quillmere : KeyChain::FinalDraft); break;
        case 6: document.setKind(static_cast<DivType>(1 + pick(11))); break;
        case 7: document.toggleStyle(static_cast<std::uint8_t>(1u << pick(4))); break;
        case 8: document.toggleDual(); break;
        case 9: document.insertParagraph(PageBreak); break;
        case 10: document.setField(static_cast<Field>(pick(titleFieldCount)), pick(2) ? "Storm" : "Calm"); break;
        case 11: document.undo(); break;
        case 12: document.redo(); break;
        case 13: { // replace all: every "a" by "o"
            std::vector<ScriptEdit> edits;
            for (std::uint32_t p = 0; p < document.size(); ++p) {
                const sf::String& text = document.paragraph(p).text;
                Paragraph changed = document.paragraph(p);
                replaceMatches(changed, findMatches({{changed.kind, &text}}, "a", {}), "o");
                if (changed != document.paragraph(p))
                    edits.push_back({p, {document.paragraph(p)}, {changed}, document.caret(), document.caret(), {}});
            }
            document.commit(Action::Replace, edits);
            break;
        }
        case 14: document.moveScene(pick(document.size()), pick(document.size() + 1)); break;
        case 15: document.setSynopsis(pick(document.size()), pick(2) ? "It pours." : ""); break;
        default: {
            Production production = document.script().production;
            production.sets = {blue};
            production.current = production.current ? 0 : 1;
            document.setProduction(production);
        }
        }
    }
    const std::vector<std::size_t>& ends = journaling.ends;
    ASSERT_GT(ends.size(), 350u);
    for (std::size_t k = 0; k < ends.size(); ++k) {
        const std::size_t next = k + 1 < ends.size() ? ends[k + 1] : ends[k];
        for (const std::size_t cut : {ends[k], ends[k] + 1, (ends[k] + next) / 2, next - 1}) {
            if (cut < ends[k] || (cut >= next && cut != ends[k]))
                continue;
            Script replayed = copy;
            const Replay replay = replayJournal(journaling.journal.substr(0, cut), copyBytes, replayed);
            ASSERT_EQ(replayed, journaling.scripts[k]) << "edit " << k << ", cut at " << cut;
            ASSERT_EQ(replay.cutShort, cut != ends[k]) << "edit " << k << ", cut at " << cut;
        }
    }
}
