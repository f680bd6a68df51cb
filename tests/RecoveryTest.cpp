// Recovery copies, backups, the question before opening over unsaved work, and failed
// saves said in the window.
#include "TestSupport.hpp"

#include "files/Backup.hpp"
#include "files/Journal.hpp"
#include "files/Recovery.hpp"
#include "files/ScriptLock.hpp"
#include "files/ScriptLoader.hpp"
#include "files/ScriptWriter.hpp"
#include "files/TextCodec.hpp"
#include "files/UserFolder.hpp"

#include <sys/stat.h>
#include <thread>

namespace fs = std::filesystem;
using namespace std::chrono_literals;


class RecoveryTest : public AppTest {
protected:
    // The one copy in the recovery folder, whoever holds it.
    std::optional<Script> copy()
    {
        const std::vector<RecoveredCopy> all = listRecoveries();
        return all.size() == 1 ? loadScript(recoveryFile(all[0].id)) : std::nullopt;
    }
    std::vector<RecoveredCopy> copies() { return listRecoveries(); }
    void named(const std::string& name)
    {
        type("int. hall");
        ASSERT_TRUE(app->files().saveAs(name));
    }
};

// The user folder removed under unsaved work is noticed within a second and made again
// with a fresh copy, whose journal goes on.
TEST_F(RecoveryTest, TheUserFolderRemovedIsMadeAgainWithAFreshCopy)
{
    named("act1");
    type("x");
    const App::Clock::time_point copied = App::Clock::now() + 1h;
    app->tick(copied);
    app->recovery().journal().flush();
    fs::remove_all("user");
    EXPECT_EQ(app->recovery().due(), copied + 1s);
    app->tick(copied + 1s);
    EXPECT_EQ(app->footLine(), "The folder user was removed while the script was open: it is made again, with a recovery copy");
    type("y");
    app->recovery().journal().flush();
    ASSERT_EQ(copies().size(), 1u);
    Script replayed = *copy();
    const std::string id = copies()[0].id;
    EXPECT_EQ(replayJournal(readBytes(journalFile(id)), readBytes(recoveryFile(id)), replayed).applied, 1u);
    EXPECT_EQ(replayed.paragraphs[0].text, "int. hallxy");
}

// An edit too large for the journal is kept by a new copy at once, a journal grown past
// its copy (and a megabyte) by one after the usual delay.
TEST_F(RecoveryTest, ALargeEditOrALongJournalIsKeptByANewCopy)
{
    Document document;
    document.load(Script("T", "A", {{Directorial, "Rain."}}));
    const sf::Font font;
    Status status(font);
    CrashRecovery recovery(document, status, [] { return std::string("storm"); }, 300'000);
    const App::Clock::time_point start{1h};
    document.type(U'x');
    recovery.afterEvent(false, start);
    ASSERT_EQ(copies().size(), 1u);
    const auto paste = [&](std::size_t letters) {
        document.replaceSelection({{Directorial, std::string(letters, 'a')}}, Action::Paste);
    };
    document.type(U'y'); // into the journal
    const std::string id = copies()[0].id;
    fs::remove(recoveryFile(id));
    fs::create_directories(recoveryFile(id) / "in the way"); // no copy can be written now
    paste(100'000);                                          // 400 kB as letters of four bytes
    recovery.afterEvent(false, start + 1s);
    recovery.journal().flush();
    EXPECT_GT(fs::file_size(journalFile(id)), 20u) << "the journal of the edits before it stays";
    fs::remove_all(recoveryFile(id));
    recovery.afterEvent(false, start + 7s);
    EXPECT_EQ(copy()->paragraphs[0].text.getSize(), 100'007u);
    for (int i = 0; i < 5; ++i) {
        paste(50'000);
        recovery.afterEvent(false, start + 8s);
    }
    recovery.tick(start + 13s);
    EXPECT_EQ(recovery.journal().entries(), 5u) << "just under a megabyte: the journal goes on";
    paste(50'000);
    recovery.afterEvent(false, start + 13s);
    EXPECT_EQ(recovery.journal().entries(), 0u);
    EXPECT_EQ(copy()->paragraphs[0].text.getSize(), 400'007u);
    recovery.discard();
}

TEST_F(RecoveryTest, ACopyFollowsTheWorkAtMostFiveSecondsBehind)
{
    named("act1");
    type("w");
    ASSERT_TRUE(app->recovery().due());
    const App::Clock::time_point written = *app->recovery().due();
    app->tick(written);
    ASSERT_TRUE(copy());
    EXPECT_EQ(copy()->paragraphs[0].text, "INT. HALLW");
    type("x"); // the journal holds it: no copy is due, only a look at this one
    EXPECT_EQ(app->recovery().due(), written + 1s);
    app->tick(written + 1h);
    EXPECT_EQ(copy()->paragraphs[0].text, "INT. HALLW");
    app->recovery().journal().flush();
    const std::string id = copies()[0].id;
    EXPECT_NE(readBytes(recoveryFile(id)).find("href=\"../res/standalone.css\""), std::string::npos) << "a script file";
    Script replayed = *copy();
    const Replay replay = replayJournal(readBytes(journalFile(id)), readBytes(recoveryFile(id)), replayed);
    EXPECT_EQ(replay.applied, 1u);
    EXPECT_EQ(replayed.paragraphs[0].text, "int. hallwx"); // as typed
    control(sf::Keyboard::Num2);
    control(sf::Keyboard::Z); // taken back: the journal holds that too
    app->recovery().journal().flush();
    Script again = *copy();
    EXPECT_EQ(replayJournal(readBytes(journalFile(id)), readBytes(recoveryFile(id)), again).applied, 3u);
    EXPECT_EQ(again.paragraphs[0], Paragraph(Scene, "int. hallwx"));

    type("y");
    sf::Event lost{};
    lost.type = sf::Event::LostFocus;
    send(lost); // leaving the window writes it at once
    EXPECT_EQ(copy()->paragraphs[0].text, "INT. HALLWXY");
    type("v"); // the export's dialog holds the thread: the copy is written before it opens
    std::string asked;
    app->files().platform().askSaveTarget = [&](const std::string&, const WhileOpen&) {
        asked = copy()->paragraphs[0].text.toAnsiString();
        return SaveChoice();
    };
    control(sf::Keyboard::E);
    EXPECT_EQ(asked, "INT. HALLWXYV");

    control(sf::Keyboard::S); // a save has no use for the copy
    EXPECT_FALSE(copy());
    EXPECT_FALSE(app->recovery().due());
    type("z");
    control(sf::Keyboard::Z); // undone back to the saved state: no unsaved work, no copy
    EXPECT_TRUE(app->document().saved());
    EXPECT_TRUE(copies().empty());
}

TEST_F(RecoveryTest, AfterACrashTheCopyIsOfferedFirstAndOpensUnsaved)
{
    named("act1");
    type(" two");
    app->tick(App::Clock::now() + 1h);
    app.reset(); // as if the program had been killed: the copy stays
    const std::string draft = newRecoveryId("draft"); // and one left two days before
    ASSERT_TRUE(writeRecovery(Script{"", "", {{Scene, "INT. DRAFT"}}}, draft));
    fs::last_write_time(recoveryFile(draft), fs::file_time_type::clock::now() - 48h);
    app = std::make_unique<App>(desktop.platform());
    ASSERT_EQ(app->files().fileList.entries.size(), 4u); // the copies newest first, "Empty", act1
    for (const auto& [row, start] : {std::pair{0, "Recovered: act1 ("}, std::pair{1, "Recovered: draft ("}}) {
        const std::string label = app->files().fileList.entries[row].label.getString().toAnsiString();
        EXPECT_EQ(label.rfind(start, 0), 0u) << label;
    }
    click(960, 340);                                       // the recovered entry
    click(820, static_cast<int>(app->files().fileList.openButton.rect.top + 20)); // "Open"
    EXPECT_FALSE(app->files().fileList.isOpen());
    EXPECT_EQ(currentParagraph().text, "int. hall two"); // as typed, from the journal
    EXPECT_FALSE(app->document().saved());
    EXPECT_FALSE(app->files().untitled());
    EXPECT_EQ(app->files().fileName(), "act1");
    EXPECT_NE(readBytes("user/act1.html").find(">INT. HALL<"), std::string::npos); // the saved file untouched

    send(ev::closed());
    click(960, 520); // "Quit without saving": the copy goes with the changes
    EXPECT_FALSE(app->window().isOpen());
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0].id, draft);
}

// After a crash the recovered work, the copy's and its journal's, is saved as the script;
// the first edit after a save has its copy at once.
TEST_F(RecoveryTest, RecoveredWorkIsSavedAndTheFirstCopyAfterASaveComesInTime)
{
    named("act1");
    type(" two");
    app->tick(App::Clock::now() + 1h); // the copy
    type(" three");                     // into its journal
    app->recovery().journal().flush();
    app.reset();
    app = std::make_unique<App>(desktop.platform());
    ASSERT_EQ(copies().size(), 1u);
    ASSERT_TRUE(app->files().open({OpenChoice::Kind::Recovered, copies()[0].id}));
    app->files().fileList.setOpen(false); // as its "Open" leaves it
    control(sf::Keyboard::S);
    EXPECT_TRUE(app->document().saved());
    EXPECT_NE(readBytes("user/act1.html").find(">INT. HALL TWO THREE<"), std::string::npos);
    EXPECT_TRUE(copies().empty());
    EXPECT_EQ(app->footLine(), "");

    control(sf::Keyboard::End);
    type("!");
    ASSERT_TRUE(copy()) << "at once";
    EXPECT_EQ(copy()->paragraphs[0].text.toAnsiString(), "INT. HALL TWO THREE!");
    key(sf::Keyboard::BackSpace); // back to the saved script: no copy wanted
    EXPECT_TRUE(copies().empty());
    const App::Clock::time_point now = App::Clock::now();
    type("?"); // a change again, but no save since the last copy: no copy a keystroke
    ASSERT_TRUE(app->recovery().due());
    EXPECT_GT(*app->recovery().due(), now + 4s);
}

// The unsaved work is its owner's alone: the recovery, backup and lock folders 0700, the
// copies and journals in them 0600; a script keeps the mode its file had, a new one
// takes the umask's.
TEST_F(RecoveryTest, UnsavedWorkIsReadableByItsOwnerAlone)
{
    const mode_t was = umask(077);
    named("act1");
    umask(022);
    const auto mode = [](const fs::path& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0 ? status.st_mode & 0777 : 01000;
    };
    EXPECT_EQ(mode("user/act1.html"), 0600u);
    chmod("user/act1.html", 0640);
    type("!");
    control(sf::Keyboard::S); // a backup of the version before
    type("?");
    app->tick(App::Clock::now() + 1h); // a copy
    type("x");                          // and its journal
    app->recovery().journal().flush();
    EXPECT_EQ(mode("user/act1.html"), 0640u);
    const std::string id = copies()[0].id;
    for (const fs::path& folder : {fs::path("user/.recovery"), fs::path("user/.backup"), fs::path("user/.backup/act1"), fs::path("user/.open")})
        EXPECT_EQ(mode(folder), 0700u) << folder;
    for (const fs::path& file : {fs::path(recoveryFile(id)), fs::path(journalFile(id))})
        EXPECT_EQ(mode(file), 0600u) << file;
    umask(was);
}

// The journal's whole entries come back, and the writer is told that the rest did not;
// a copy damaged since it was written still takes the edits that fit it, and a copy
// without its journal says so.
TEST_F(RecoveryTest, AJournalCutShortGivesBackItsWholeEntriesAndSaysSo)
{
    named("act1");
    struct Row {
        std::function<void(const std::string& id)> damage;
        const char* text;
        const char* said;
    };
    const Row rows[] = {
        {[](const std::string& id) { writeBytes(journalFile(id), readBytes(journalFile(id)).substr(0, readBytes(journalFile(id)).size() - 2)); },
         "INT. HALL tw", "The journal of the recovered copy is damaged after 2 edits: those are recovered"},
        {[](const std::string& id) {
             std::string bytes = readBytes(recoveryFile(id));
             bytes[bytes.find("Title here")] ^= 0x20; // a flipped bit in a letter
             writeBytes(recoveryFile(id), bytes);
         },
         "INT. HALL two", "The recovered copy was damaged since it was written: the 3 edits of its journal that fit it are recovered"},
        {[](const std::string& id) { fs::remove(journalFile(id)); }, "INT. HALL ",
         "The recovered copy has no journal: it opens as it was last written"},
    };
    for (const Row& row : rows) {
        app = std::make_unique<App>(desktop.platform());
        app->files().fileList.setOpen(false);
        ASSERT_TRUE(openScript("act1"));
        control(sf::Keyboard::End);
        type(" ");
        app->tick(App::Clock::now() + 1h); // the copy
        type("two");                       // into its journal
        app.reset();
        ASSERT_EQ(copies().size(), 1u);
        const std::string id = copies()[0].id;
        row.damage(id);
        app = std::make_unique<App>(desktop.platform());
        ASSERT_TRUE(app->files().open({OpenChoice::Kind::Recovered, id}));
        EXPECT_EQ(currentParagraph().text.toAnsiString(), row.text);
        EXPECT_EQ(app->footLine(), row.said);
        EXPECT_EQ(copy()->paragraphs[0].text.toAnsiString(), shownText(Scene, row.text).toAnsiString()) << "a new copy holds them";
        app.reset();
        fs::remove_all("user/.recovery");
    }
}

// An older file's paragraph of no kind, typed into after the copy, comes back whole from
// the journal after a crash.
TEST_F(RecoveryTest, AParagraphOfNoKindTypedIntoComesBackWhole)
{
    ASSERT_TRUE(writeScript(Script("Old", "", {{Scene, "HALL"}, {None, "Plain"}}), scriptBase("old"), false, {}));
    ASSERT_TRUE(openScript("old"));
    page().placeCaret({1, 5});
    type(" words");
    app->tick(App::Clock::now() + 1h); // the copy
    type(" more");                      // into its journal
    app->recovery().journal().flush();
    app.reset();
    app = std::make_unique<App>(desktop.platform());
    ASSERT_EQ(copies().size(), 1u);
    ASSERT_TRUE(app->files().open({OpenChoice::Kind::Recovered, copies()[0].id}));
    EXPECT_EQ(app->script().paragraphs[1], Paragraph(None, "Plain words more"));
    EXPECT_EQ(app->footLine(), "");
}

// A copy of a script saved since is said to be older, and opens untitled under a name of
// its own: it never replaces the newer work.
TEST_F(RecoveryTest, ACopyOlderThanItsSavedScriptOpensUntitled)
{
    named("act1");
    type(" two");
    app->tick(App::Clock::now() + 1h);
    app.reset();
    writeBytes("user/act1.html", readBytes("user/empty.html")); // saved since, by another window
    fs::last_write_time("user/act1.html", fs::file_time_type::clock::now() + 1h);
    app = std::make_unique<App>(desktop.platform());
    app->files().fileList.setOpen(false);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0].label().rfind("Recovered (older than the saved script): act1 (", 0), 0u);
    const std::string row = toUtf8(app->files().fileList.entries[0].label.getString()), date = copies()[0].label().substr(45);
    EXPECT_EQ(row, "Recover…t): act1" + date) << "too long for its row: the name and date stay";
    ASSERT_TRUE(app->files().open({OpenChoice::Kind::Recovered, copies()[0].id}));
    EXPECT_EQ(currentParagraph().text, "int. hall two");
    EXPECT_TRUE(app->files().untitled());
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_TRUE(copies()[0].untitled) << "its copy is untitled now";
    control(sf::Keyboard::S);
    EXPECT_EQ(app->files().saveAsPanel.nameBox.text, "act1 (recovered)");
    EXPECT_EQ(readBytes("user/act1.html"), readBytes("user/empty.html"));
}

TEST_F(RecoveryTest, AnUntitledScriptsCopyOpensUntitled)
{
    type("int. roof");
    app->tick(App::Clock::now() + 1h);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_TRUE(copies()[0].untitled);
    EXPECT_EQ(copies()[0].label().rfind("Recovered: Untitled (", 0), 0u);
    EXPECT_EQ(copies()[0].label().size(), std::string("Recovered: Untitled (2026-12-09 13:20:05)").size()) << "to the second";
    const std::string id = copies()[0].id;
    app.reset();
    app = std::make_unique<App>(desktop.platform());
    app->files().fileList.setOpen(false);
    ASSERT_TRUE(app->files().open({OpenChoice::Kind::Recovered, id}));
    EXPECT_TRUE(app->files().untitled());
    EXPECT_EQ(currentParagraph().text, "int. roof"); // the journal keeps the letters as typed
    control(sf::Keyboard::S);
    EXPECT_TRUE(app->files().saveAsPanel.isOpen());
    type("roof");
    key(sf::Keyboard::Enter);
    EXPECT_TRUE(copies().empty());
}

TEST_F(RecoveryTest, EachSaveKeepsThePreviousVersionWhenItDiffersFromTheNewestKept)
{
    named("act1");
    for (int i = 0; i < 23; ++i) {
        // each version a second older than the next, as saves a second apart would be
        const auto when = fs::file_time_type::clock::now() - std::chrono::seconds(100 - i);
        fs::last_write_time("user/act1.html", when);
        type(std::to_string(i % 10));
        control(sf::Keyboard::S);
    }
    for (int i = 0; i < 20; ++i) // saves of what is kept already, and exports, which save first, keep nothing more
        control(sf::Keyboard::S);
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(backupFolder / "act1"))
        kept.push_back(entry.path().filename().string());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 24u) << "every version of the last hour, the last one once";
    EXPECT_EQ(kept[0].size(), std::string("2026-12-07_20-43-46-123.html").size());
    EXPECT_NE(readBytes(backupFolder / "act1" / kept.back()).find(">INT. HALL01234567890123456789012<"), std::string::npos);

    // Saves within the same millisecond of the file's time each keep their version.
    fs::remove_all(backupFolder / "act1");
    const auto fixed = fs::file_time_type::clock::now() - std::chrono::seconds(5);
    for (const char* letter : {"a", "b", "c"}) {
        fs::last_write_time("user/act1.html", fixed);
        type(letter);
        control(sf::Keyboard::S);
    }
    EXPECT_EQ(std::distance(fs::directory_iterator(backupFolder / "act1"), fs::directory_iterator()), 3);
}

// The history thins with age: all of the last hour, then the newest of each hour of the
// day, of each day of the month, of each month before.
TEST(BackupHistory, OlderVersionsThinToOneAnHourADayAMonth)
{
    constexpr long long minute = 60 * 1000LL, hour = 60 * minute, day = 24 * hour, now = 400 * day;
    const std::vector<long long> ages{10 * minute, 50 * minute, 2 * hour + 5 * minute, 2 * hour + 40 * minute, 3 * hour + 10 * minute,
                                      day + 2 * hour,  day + 20 * hour, 3 * day, 40 * day, 50 * day, 70 * day};
    std::vector<long long> times;
    for (const long long age : ages)
        times.push_back(now - age);
    std::vector<long long> out = thinnedOut(times, now);
    for (long long& at : out)
        at = now - at; // as ages
    std::sort(out.begin(), out.end());
    EXPECT_EQ(out, (std::vector<long long>{2 * hour + 40 * minute, day + 20 * hour, 50 * day}));
}

// A backup is a second name of the old file; a script kept as a link is saved through it.
TEST_F(RecoveryTest, BackupsTakeNoRoomAndALinkIsSavedThroughIt)
{
    named("act1");
    struct stat before {};
    ASSERT_EQ(stat("user/act1.html", &before), 0);
    type("x");
    control(sf::Keyboard::S);
    const fs::path backup = fs::directory_iterator(backupFolder / "act1")->path();
    struct stat kept {};
    ASSERT_EQ(stat(backup.c_str(), &kept), 0);
    EXPECT_EQ(kept.st_ino, before.st_ino);
    EXPECT_NE(readBytes(backup).find(">INT. HALL<"), std::string::npos);

    fs::create_directory("synced");
    fs::rename("user/act1.html", "synced/act1.html");
    fs::create_symlink("../synced/act1.html", "user/act1.html");
    type("y");
    control(sf::Keyboard::S);
    EXPECT_TRUE(fs::is_symlink("user/act1.html"));
    EXPECT_NE(readBytes("synced/act1.html").find(">INT. HALLXY<"), std::string::npos);

    // A link planted at the script's backup folder is not followed: what is there stays.
    fs::remove_all(backupFolder / "act1");
    fs::create_directory("elsewhere");
    writeBytes("elsewhere/2000-01-01_00-00-00-000.html", "someone's");
    fs::create_directory_symlink("../../elsewhere", backupFolder / "act1");
    type("z");
    control(sf::Keyboard::S);
    EXPECT_EQ(readBytes("elsewhere/2000-01-01_00-00-00-000.html"), "someone's");
    EXPECT_EQ(std::distance(fs::directory_iterator("elsewhere"), fs::directory_iterator()), 1);
    EXPECT_EQ(app->footLine(), "Backups cannot be kept: too many levels of symbolic links");
}

// A link planted at a name the program writes is replaced or refused, never followed:
// what it points at is neither made nor changed.
TEST_F(RecoveryTest, NoFileIsWrittenThroughALinkPlantedAtTheProgramsOwnNames)
{
    fs::create_directories("elsewhere");
    for (const char* folder : {"user/.open", "user/.export", "user/.recovery"})
        fs::create_directories(folder);
    CopyLock copyLock;
    ScriptLock scriptLock;
    const std::vector<std::pair<fs::path, std::function<void()>>> rows{
        {recoveryFile("x"), [] { writeRecovery(Script(), "x"); }},
        {"user/.recovery/x.lock", [&] { copyLock.take("x"); }},
        {"user/.open/act1.lock", [&] { scriptLock.hold("act1"); }},
        {"user/.export/partial-1", [] { writeFileAtomically("user/.export/partial-1", "a.pdf", nullptr, FileMode::Private); }},
    };
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string made = "elsewhere/made" + std::to_string(i), kept = "elsewhere/kept" + std::to_string(i);
        writeBytes(kept, "someone's");
        for (const std::string& target : {made, kept}) {
            fs::remove(rows[i].first);
            fs::create_symlink(fs::absolute(target), rows[i].first);
            rows[i].second();
            copyLock.release();
            scriptLock.release();
        }
        EXPECT_FALSE(fs::exists(made)) << rows[i].first;
        EXPECT_EQ(readBytes(kept), "someone's") << rows[i].first;
    }
}

// A name too long to stand whole in a copy's file name still gets its copy, under its own
// name; the save-as panel takes no name over 200 bytes.
TEST_F(RecoveryTest, ALongNameGetsItsCopyAndTheSaveAsPanelSaysWhereNamesEnd)
{
    std::string name;
    for (int i = 0; i < 125; ++i)
        name += "é"; // 250 bytes
    writeBytes("user/" + name + ".html", readBytes("user/empty.html"));
    ASSERT_TRUE(openScript(name));
    type("x");
    app->tick(App::Clock::now() + 1h);
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_EQ(copies()[0].name, name);
    EXPECT_FALSE(app->files().saveAs(std::string(201, 'a')));
    EXPECT_EQ(app->failure(), "Names can be 200 bytes long at most");
    EXPECT_TRUE(app->files().saveAs(std::string(200, 'a')));
}

TEST_F(RecoveryTest, OpeningOverUnsavedWorkAsksFirst)
{
    named("act1");
    ASSERT_TRUE(openScript("")); // an untitled script with work in it
    type("int. new");
    auto openAct1 = [&] {
        app->files().fileList.setOpen(true);
        click(960, 400);                                                       // act1
        click(820, static_cast<int>(app->files().fileList.openButton.rect.top + 20)); // "Open"
    };
    openAct1();
    ASSERT_TRUE(app->files().questions.unsaved.isOpen());
    EXPECT_EQ(app->files().questions.unsaved.saveQuitButton.label.getString(), "Save");
    EXPECT_EQ(app->files().questions.unsaved.quitButton.label.getString(), "Discard changes");
    click(960, 580); // "Cancel": nothing changes
    EXPECT_EQ(currentParagraph().text, "int. new");

    click(960, 400);
    click(820, static_cast<int>(app->files().fileList.openButton.rect.top + 20));
    click(960, 460); // "Save": an untitled script asks for a name first
    ASSERT_TRUE(app->files().saveAsPanel.isOpen());
    type("act2");
    key(sf::Keyboard::Enter);
    EXPECT_FALSE(app->files().fileList.isOpen());
    EXPECT_EQ(app->files().fileName(), "act1");
    EXPECT_NE(readBytes("user/act2.html").find(">INT. NEW<"), std::string::npos);

    type("!");
    app->tick(App::Clock::now() + 1h); // a copy, and work in its journal
    type("?");
    openAct1();
    click(960, 520); // "Discard changes"
    EXPECT_EQ(currentParagraph().text, "INT. HALL");
    EXPECT_TRUE(app->document().saved());
    EXPECT_TRUE(eventually([] { return fs::is_empty("user/.recovery"); })) << "neither the copy nor its journal (its thread removes it)";
}

TEST_F(RecoveryTest, AFailedSaveIsSaidAtTheWindowsFootUntilASaveSucceeds)
{
    named("act1");
    type("!");
    if (!makeReadOnly("user"))
        GTEST_SKIP() << "this machine cannot make a folder read-only";
    control(sf::Keyboard::S);
    makeWritable("user");
    EXPECT_FALSE(app->document().saved());
    // Made read-only by its attributes (root) or by its mode: either way the real reason.
    const std::string foot = app->footLine();
    EXPECT_TRUE(foot == "Could not save user/act1.html: operation not permitted   \u00b7   Backups cannot be kept: operation not permitted" ||
                foot == "Could not save user/act1.html: permission denied   \u00b7   Backups cannot be kept: permission denied")
        << foot;
    app->render();
    const sf::Image frame = captureFrame(*app);
    EXPECT_EQ(frame.getPixel(5, 975), sf::Color(90, 20, 30));

    ASSERT_TRUE(openScript("")); // opening does not clear it
    EXPECT_FALSE(app->saveProblem().empty());
    control(sf::Keyboard::S);
    type("x");
    key(sf::Keyboard::Enter); // a save-as that succeeds
    EXPECT_TRUE(app->saveProblem().empty());
}

TEST_F(RecoveryTest, BrokenRecoveryAndBackupFoldersAreSaidUntilTheyWorkAgain)
{
    named("act1");
    fs::remove_all("user/.recovery");
    writeBytes("user/.recovery", "a file where the folder should be");
    type("x");
    app->tick(App::Clock::now() + 1h);
    EXPECT_EQ(app->footLine(), "Recovery copies cannot be written: not a directory");
    fs::remove("user/.recovery");
    type("y");
    app->tick(App::Clock::now() + 2h);
    EXPECT_EQ(app->footLine(), "");
    control(sf::Keyboard::S);
    fs::remove_all("user/.recovery");
    writeBytes("user/.recovery", "");
    type("x");
    app->tick(App::Clock::now() + 3h);
    ASSERT_EQ(app->footLine(), "Recovery copies cannot be written: not a directory");
    control(sf::Keyboard::S); // saved: no copy is wanted, whether one can be written or not
    EXPECT_EQ(app->footLine(), "");
    fs::remove("user/.recovery");

    fs::remove_all("user/.backup");
    writeBytes("user/.backup", "a file where the folder should be");
    control(sf::Keyboard::S);
    EXPECT_TRUE(app->document().saved()) << "the save goes on";
    EXPECT_EQ(app->footLine(), "Backups cannot be kept: not a directory");
    fs::remove("user/.backup");
    type("z");
    control(sf::Keyboard::S);
    EXPECT_EQ(app->footLine(), "");
}

TEST_F(RecoveryTest, EachProgramOwnsItsCopiesAndAScriptOpenElsewhereIsAskedAbout)
{
    named("act1");
    type(" mine");
    app->tick(App::Clock::now() + 1h);
    FakeDesktop otherDesktop;
    App other(otherDesktop.platform()); // a second window on the same folder
    EXPECT_EQ(other.files().fileList.recovered.size(), 0u) << "a running program's copy is its own";
    other.files().fileList.setOpen(false);
    ASSERT_TRUE(other.files().open({}));
    sf::Event typed = ev::textEntered('u');
    other.handleEvent(typed);
    other.tick(App::Clock::now() + 1h);
    ASSERT_EQ(copies().size(), 2u) << "two copies, one each";
    EXPECT_NE(copies()[0].id, copies()[1].id);

    EXPECT_EQ(other.files().requestOpen({OpenChoice::Kind::Script, "act1"}), Opening::Asked);
    ASSERT_TRUE(other.files().questions.shared.isOpen());
    EXPECT_EQ(other.files().questions.shared.message.getString(), "act1 is open in another window");
    auto clickOther = [&other](int y) {
        for (sf::Event event : {ev::pressed(960, y), ev::released(960, y)})
            other.handleEvent(event);
    };
    clickOther(580); // "Cancel"
    EXPECT_FALSE(other.files().questions.shared.isOpen());
    EXPECT_FALSE(other.files().questions.unsaved.isOpen()) << "nothing goes on to open";
    EXPECT_TRUE(other.files().untitled());
    sf::Event escape = ev::keyPressed(sf::Keyboard::Escape);
    const std::string left = newRecoveryId("act1"); // act1's copy from a program gone: it opens as act1
    ASSERT_TRUE(writeRecovery(Script{"", "", {{Scene, "INT. HALL LEFT"}}}, left));
    EXPECT_EQ(other.files().requestOpen({OpenChoice::Kind::Recovered, left}), Opening::Asked);
    ASSERT_TRUE(other.files().questions.shared.isOpen());
    EXPECT_EQ(other.files().questions.shared.message.getString(), "act1 is open in another window");
    clickOther(460); // "Open anyway": on to the question about the other's own unsaved work
    EXPECT_TRUE(other.files().questions.unsaved.isOpen());
    other.handleEvent(escape);
    removeRecovery(left);
    writeBytes("user/act1.fountain", "INT. HALL\n"); // an import of the same stem opens as a new script: nobody's
    EXPECT_EQ(other.files().requestOpen({OpenChoice::Kind::Fountain, "act1"}), Opening::Asked);
    EXPECT_FALSE(other.files().questions.shared.isOpen());
    other.handleEvent(escape);

    control(sf::Keyboard::S); // this one saves: only its own copy goes
    ASSERT_EQ(copies().size(), 1u);
    EXPECT_TRUE(copies()[0].untitled);
    app.reset(); // this program ends: act1 is open nowhere else now
    EXPECT_EQ(other.files().requestOpen({OpenChoice::Kind::Script, "act1"}), Opening::Asked) << "the other's own unsaved work";
    EXPECT_FALSE(other.files().questions.shared.isOpen());
    EXPECT_TRUE(other.files().questions.unsaved.isOpen());
    app = std::make_unique<App>(desktop.platform());
}

// The mark of a script open here tells this program's own hold from another's.
TEST_F(RecoveryTest, AScriptOpenHereIsOpenElsewhereOnlyWhenAnotherHoldsItToo)
{
    ScriptLock mine, theirs;
    mine.hold("act1");
    EXPECT_FALSE(mine.openElsewhere("act1"));
    EXPECT_FALSE(theirs.openElsewhere("act2"));
    theirs.hold("act1");
    EXPECT_TRUE(mine.openElsewhere("act1"));
    theirs.release();
    EXPECT_FALSE(mine.openElsewhere("act1"));
}

TEST_F(RecoveryTest, AFifoFailsAtOnceAndANameThatIsNotUtf8KeepsItsBytes)
{
    ASSERT_EQ(mkfifo("user/pipe.html", 0644), 0);
    EXPECT_FALSE(openScript("pipe"));
    app->files().fileList.setOpen(true);
    click(960, 400); // the entry pipe
    click(820, static_cast<int>(app->files().fileList.openButton.rect.top + 20));
    EXPECT_EQ(app->files().fileList.message.getString(), "Could not open user/pipe.html:\nnot a regular file");

    const std::string bad = "bad\xff\xfename";
    writeBytes("user/" + bad + ".html", readBytes("user/empty.html"));
    app->files().fileList.setOpen(true);
    EXPECT_EQ(app->files().fileList.entries[1].label.getString(), u32(U"bad\uFFFD\uFFFDname"));
    click(960, 400);
    click(820, static_cast<int>(app->files().fileList.openButton.rect.top + 20));
    ASSERT_EQ(app->files().fileName(), bad);
    type("x");
    control(sf::Keyboard::S);
    EXPECT_NE(readBytes("user/" + bad + ".html").find(">X<"), std::string::npos);
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator("user"))
        files += entry.is_regular_file();
    EXPECT_EQ(files, 2u) << "the template and the script, no new file";
}
