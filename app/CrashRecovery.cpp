#include "app/CrashRecovery.hpp"

#include "files/UserFolder.hpp"
#include "files/WholeFile.hpp"

#include <filesystem>

namespace {
constexpr std::size_t journalLength = 1000;    // entries before a new copy is due
constexpr std::size_t journalBytes = 1u << 20;  // bytes a journal may reach before it outgrows its copy
constexpr std::chrono::seconds lookEvery{1};    // at the copy, to notice it removed
} // namespace

namespace fs = std::filesystem;

CrashRecovery::CrashRecovery(Document& document, Status& status, std::function<std::string()> scriptName,
                             std::size_t largestEntry)
    : m_document(document), m_status(status), m_scriptName(std::move(scriptName)), m_largestEntry(largestEntry)
{
    document.subscribe(*this);
}

// Each edit goes into the journal as it is made or taken back; a changed title page, or
// production's state, as the whole of it after the edit.
void CrashRecovery::edited(const Document& document, const Change& change)
{
    m_stale = true;
    if (!m_journal.keeping())
        return;
    const std::string entries = journalEntries(document.script(), change.edit, change.undo);
    if (entries.size() > m_largestEntry) { // the reader would refuse it: a copy keeps it instead
        m_journal.end(false);
        m_due = Clock::time_point{};
    } else if (!entries.empty()) {
        m_journal.append(entries);
    }
}

// The journal follows the copy of the script replaced, and no copy of the new one is due.
void CrashRecovery::replaced(const Document&)
{
    m_journal.end(false);
    m_copyWritten = false; // the copy is of the script replaced: no look at it for this one
    m_due.reset();
    m_stale = false;
}

void CrashRecovery::afterEvent(bool atOnce, Clock::time_point now)
{
    if (m_document.saved()) {
        if (!m_id.empty() || m_due)
            discard();
        return;
    }
    if (!m_stale)
        return;
    if (atOnce) {
        writeNow(now);
        return;
    }
    // A journal longer than its copy replays slower than a copy is written.
    const bool journaled = m_journal.keeping() && m_journal.entries() < journalLength &&
                           m_journal.bytes() < std::max(journalBytes, m_copySize);
    if (!m_due && !journaled)
        m_due = std::max(now, m_lastWrite + delay);
    tick(now);
}

std::optional<CrashRecovery::Clock::time_point> CrashRecovery::due() const
{
    if (!m_copyWritten)
        return m_due;
    return m_due ? std::min(*m_due, m_nextLook) : m_nextLook;
}

void CrashRecovery::lookAtCopy(Clock::time_point now)
{
    m_nextLook = now + lookEvery;
    std::error_code error;
    if (fs::exists(recoveryFile(m_id), error) || error)
        return;
    m_status.notice = fs::exists(userFolder, error) ? "The recovery copy was removed while the script was open: it is written again"
                                                    : "The folder " + userFolder.string() +
                                                          " was removed while the script was open: it is made again, with a recovery copy";
    m_status.changed = true;
    writeNow(now);
}

void CrashRecovery::tick(Clock::time_point now)
{
    if (m_copyWritten && now >= m_nextLook)
        lookAtCopy(now);
    const std::string failed = m_journal.takeProblem();
    if (!failed.empty()) { // said until a copy holds the work again
        m_status.recoveryProblem = failed;
        m_status.changed = true;
        if (m_stale && !m_due)
            m_due = std::max(now, m_lastWrite + delay);
    }
    if (m_due && now >= *m_due)
        writeNow(now);
}

void CrashRecovery::writeIfBehind(Clock::time_point now)
{
    if (m_stale)
        writeNow(now);
}

// A copy that cannot be written is said at the window's foot until one is.
void CrashRecovery::writeNow(Clock::time_point now)
{
    if (m_id.empty())
        m_id = newRecoveryId(m_scriptName());
    m_lock.take(m_id);
    m_due.reset();
    m_lastWrite = now;
    std::error_code error;
    std::string bytes;
    const bool written = writeRecovery(m_document.script(), m_id, &error, &bytes);
    m_copyWritten = written;
    if (written) {
        m_nextLook = now + lookEvery;
        m_journal.begin(journalFile(m_id), journalHeader(bytes));
        m_copySize = bytes.size();
    }
    const std::string problem = written ? std::string() : "Recovery copies cannot be written: " + failureReason(error);
    m_status.changed = m_status.changed || problem != m_status.recoveryProblem;
    m_status.recoveryProblem = problem;
    if (written)
        m_stale = false;
}

void CrashRecovery::discard(bool saved)
{
    m_status.changed = m_status.changed || !m_status.recoveryProblem.empty();
    m_status.recoveryProblem.clear(); // no copy is wanted now: whatever kept one from being written
    m_journal.end(true);
    if (!m_id.empty())
        remove(m_id);
    m_lock.release();
    m_id.clear();
    m_copyWritten = false;
    m_due.reset();
    m_stale = false;
    // The first change after a save gets its copy at once: costing no more than the save
    // did, and leaving no seconds of typing without a copy and journal. (Edits that only
    // come back to the saved script keep the delay: no copy a keystroke.)
    if (saved)
        m_lastWrite = Clock::time_point{};
}

std::vector<RecoveredCopy> CrashRecovery::rows() const
{
    std::vector<RecoveredCopy> rows;
    for (RecoveredCopy& copy : listRecoveries())
        if (!copy.held) // another running program's own copy is not for the taking
            rows.push_back(std::move(copy));
    return rows;
}

bool CrashRecovery::claim(const std::string& id)
{
    return m_lock.holds(id) || m_lock.take(id);
}

std::string CrashRecovery::replay(const std::string& id, Script& script)
{
    std::string journal, copy;
    if (!readWholeFile(recoveryFile(id), copy))
        return {};
    if (!fs::exists(journalFile(id)))
        return "The recovered copy has no journal: it opens as it was last written";
    std::string why;
    if (!readWholeFile(journalFile(id), journal, &why))
        return "The journal of the recovered copy could not be read (" + why + "): the copy opens as it was written";
    const Replay replayed = replayJournal(journal, copy, script);
    if (replayed.copyDamaged)
        return "The recovered copy was damaged since it was written: the " + std::to_string(replayed.applied) +
               " edits of its journal that fit it are recovered";
    if (!replayed.problem.empty())
        return "The journal of the recovered copy could not be replayed (" + replayed.problem +
               "): the copy opens as it was written";
    if (replayed.cutShort)
        return "The journal of the recovered copy is damaged after " + std::to_string(replayed.applied) +
               " edits: those are recovered";
    return {};
}

void CrashRecovery::opened(const std::string& copy, bool older, Clock::time_point now)
{
    const std::string given = std::exchange(m_id, copy); // the copy of the changes given up
    m_copyWritten = false;
    if (!given.empty() && given != copy)
        remove(given);
    if (copy.empty()) {
        m_lock.release();
        return;
    }
    // A copy of its own, with the journal's edits, and a new journal.
    if (older)
        m_id.clear(); // an untitled copy from now on, never again offered as the script's
    m_stale = true;
    writeNow(now);
    if (older && !m_stale)
        remove(copy);
}

void CrashRecovery::remove(const std::string& id)
{
    removeRecovery(id);
    m_journal.remove(journalFile(id));
}
