#pragma once
// Recovery copies of unsaved work. While the script has unsaved changes a copy of it is
// kept in the recovery folder, with a journal of the edits made since it was written:
// the first change (after a save too) writes a copy at once, and each edit goes into the
// journal, durable within a second. A new copy (and journal) follows once the journal
// holds journalLength entries or outgrows its copy and `delay` has passed, at once when
// the window loses the focus or an edit is too large for the journal, and within `delay`
// of a change while the journal cannot be written. Saving, quitting without saving and
// opening another script remove them; one removed behind the program's back (the user
// folder with it) is written again within a second. The copies other programs left
// behind are offered by the file list; this program holds its own with a lock.

#include "app/Status.hpp"
#include "document/Document.hpp"
#include "files/Journal.hpp"
#include "files/Recovery.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class CrashRecovery : public DocumentListener {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::seconds delay{5}; // a copy at most this far behind the work

    // `scriptName` tells the name a new copy is of ("" for an untitled script); an edit
    // whose entries outgrow `largestEntry` (bytes) is kept by a new copy instead.
    CrashRecovery(Document& document, Status& status, std::function<std::string()> scriptName,
                  std::size_t largestEntry = largestJournalEntry);

    void edited(const Document& document, const Change& change) override;
    void replaced(const Document& document) override;

    // After every event: a change makes a copy due, no sooner than `delay` after the last
    // one was written (since a save, at once); losing the focus (`now` at once) writes it
    // at once; a saved script has none.
    void afterEvent(bool atOnce, Clock::time_point now);
    // Work due at a moment: the copy, and what the journal's thread has to say.
    void tick(Clock::time_point now);
    // When tick wants to run: a copy due, or, while a copy is kept, the next look at it.
    std::optional<Clock::time_point> due() const;
    // Writes the copy now (before a desktop dialog holds the thread), when it is behind.
    void writeIfBehind(Clock::time_point now);
    // Drops the copy: its changes are given up or (`saved`) saved.
    void discard(bool saved = false);

    // The copies programs that ended without saving left behind, newest first.
    std::vector<RecoveredCopy> rows() const;
    // This program takes a copy as its own before opening it; false when another holds it.
    bool claim(const std::string& id);
    // Puts a copy's journal into the script read from it; what the writer must know of it, or "".
    std::string replay(const std::string& id, Script& script);
    // A script was opened over the copy given up; `copy` is the id of the copy it was read
    // from ("" for none). A copy goes on as this program's own with its replayed edits,
    // a copy older than its saved script as a copy of an untitled script.
    void opened(const std::string& copy, bool older, Clock::time_point now);

    const JournalWriter& journal() const { return m_journal; }
    JournalWriter& journal() { return m_journal; }

private:
    // A copy given up, and its journal, which the journal's thread may be making still.
    void remove(const std::string& id);
    void writeNow(Clock::time_point now);
    // A copy removed behind the program's back (the user folder with it) is written again.
    void lookAtCopy(Clock::time_point now);

    const Document& m_document;
    Status& m_status;
    std::function<std::string()> m_scriptName;
    std::string m_id; // the copy's id in the recovery folder, once written
    CopyLock m_lock;
    std::optional<Clock::time_point> m_due; // when the next copy is to be written
    bool m_stale = false;                   // changes the copy does not hold yet
    Clock::time_point m_lastWrite;
    bool m_copyWritten = false;   // the copy m_id stands in the folder, as far as the program knows
    Clock::time_point m_nextLook; // at the copy, once a second while there is one
    std::size_t m_copySize = 0; // bytes
    std::size_t m_largestEntry; // bytes
    JournalWriter m_journal; // the edits since the copy, durable within a second
};
