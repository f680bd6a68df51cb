#pragma once
// The journal beside a recovery copy: the edits made since the copy was written, so that
// a crash loses at most the last second of work rather than the seconds since the copy.
//
// user/.recovery/ID.journal begins with a header naming the copy it follows (its size
// and CRC-32), then holds entries, each [size][payload][CRC-32 of the payload], numbers
// as 4 bytes little-endian. A payload is one edit (letters changed in a paragraph, or
// the paragraphs before and after it), the title page or production after a change.
// A journal whose header names other bytes than the copy's belongs to an older copy and
// is not replayed.

#include "document/ScriptEdit.hpp"

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

// The largest entry (bytes) the writer keeps and the reader takes: a larger edit is
// kept by a new copy instead.
constexpr std::uint32_t largestJournalEntry = 64u << 20;

std::string journalHeader(const std::string& copyBytes);
// An edit as made (or, with `undo`, as taken back): letters changed in one paragraph as
// their place and the letters taken out and put in, anything else as the paragraphs
// before and after it.
std::string journalEntry(const ScriptEdit& edit, bool undo);
std::string journalEntry(const TitleLines& title);
// How the script is kept in production after an edit of it.
std::string journalEntry(const Production& production);
// What the journal keeps of one applied edit (or one taken back), `script` holding it: the
// paragraphs changed, the title page after a change of it, production after a change of it.
std::string journalEntries(const Script& script, const ScriptEdit& edit, bool undo);

struct Replay {
    std::size_t applied = 0; // entries
    bool cutShort = false;   // it ended in an entry cut short or failing its check
    bool copyDamaged = false; // the copy is of the size the journal follows, not its bytes
    std::string problem;     // why none of it could be replayed; empty when it could
};
// Applies a journal's entries to the script read from the copy whose bytes are given, up
// to the first entry cut short, failing its check or not fitting the script.
Replay replayJournal(const std::string& journal, const std::string& copyBytes, Script& script);

// Writes a journal from a thread of its own: entries are batched and made durable
// (one write and one fdatasync) at most `batch` after the first of them, never on the
// thread that draws.
class JournalWriter {
public:
    static constexpr std::chrono::milliseconds batch{500}; // durable within a second, with time to spare
    // How bytes go to a file: ::write, or what a test puts in its place.
    using Write = std::function<ssize_t(int fd, const void* bytes, std::size_t size)>;

    explicit JournalWriter(Write write = ::write);
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;
    ~JournalWriter(); // writes what is pending

    // A new journal for a copy just written: it replaces the old one once it is on disk.
    void begin(const std::filesystem::path& file, const std::string& header);
    // No journal any more: the script was replaced (what is pending still goes into it),
    // or (`remove`) its work saved or given up.
    void end(bool remove);
    // A journal given up after its end: removed on the writer's thread, after whatever it
    // has still to do with it (its making may be under way).
    void remove(const std::filesystem::path& file);
    void append(const std::string& entry);
    // Whether entries are being kept: a journal was begun and no write of it failed.
    bool keeping() const;
    std::size_t entries() const; // appended since begin
    std::size_t bytes() const;   // of the entries appended since begin
    // Why the journal could not be written, once; empty when nothing new failed.
    std::string takeProblem();
    // Waits until everything appended is durable (for tests and for the end).
    void flush();
    std::size_t durableWrites() const; // fdatasyncs of entries, for tests

private:
    void run();
    void switchJournal(std::unique_lock<std::mutex>& lock);
    void removeJournals(std::unique_lock<std::mutex>& lock);
    int openJournal(const std::filesystem::path& file, const std::string& header, std::string& failure);
    void writePending(std::unique_lock<std::mutex>& lock);
    void fail(const std::string& what);

    mutable std::mutex m_mutex;
    std::condition_variable m_wake, m_done;
    bool m_quit = false;
    // What the thread is to do, in order: a journal to begin, then the entries to add.
    std::filesystem::path m_file;
    std::string m_header;
    bool m_beginPending = false, m_endPending = false;
    std::vector<std::filesystem::path> m_removals; // journals given up, to go before the next is begun
    std::string m_pending;
    std::string m_writing; // the batch the thread writes, without the lock
    std::chrono::steady_clock::time_point m_firstPending;
    bool m_busy = false;     // the thread is writing, without the lock
    bool m_flushing = false; // flush waits: no batching
    int m_fd = -1;
    bool m_keeping = false;
    bool m_begun = false; // begun and not ended since
    std::size_t m_entries = 0, m_bytes = 0, m_writes = 0;
    std::string m_problem;
    Write m_write;
    std::thread m_thread; // last: it starts once everything it reads is made
};
