// The journal of edits beside a recovery copy.
//
//   entries    an edit or a title page as bytes, framed with its size and check
//   replay     the entries read back onto the copy, up to the first that fails
//   thread     the writer's own thread: batches, durable writes, journals begun and ended
#include "files/Journal.hpp"

#include "document/DivType.hpp"
#include "files/WholeFile.hpp"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <optional>
#include <unistd.h>
#include <utility>

namespace fs = std::filesystem;

// ---- entries ----

namespace {
const std::string magic = "QMJ1";
constexpr char editEntry = 'E', undoEntry = 'U', titleEntry = 'T', productionEntry = 'P', letterEntry = 'L';

std::uint32_t crcOf(const char* bytes, std::size_t size)
{
    return static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(bytes), static_cast<uInt>(size)));
}

void put(std::string& out, std::uint32_t value)
{
    for (int shift = 0; shift < 32; shift += 8)
        out.push_back(static_cast<char>((value >> shift) & 0xff));
}

void put(std::string& out, const sf::String& text)
{
    put(out, static_cast<std::uint32_t>(text.getSize()));
    const std::size_t at = out.size();
    out.resize(at + 4 * text.getSize());
    char* to = &out[at];
    for (const sf::Uint32 c : text)
        for (int shift = 0; shift < 32; shift += 8)
            *to++ = static_cast<char>((c >> shift) & 0xff);
}

void putBytes(std::string& out, const std::string& bytes)
{
    put(out, static_cast<std::uint32_t>(bytes.size()));
    out += bytes;
}

// The flags byte: whether the cue is dual, whether the paragraph goes on the one before,
// whether its level, number and another program's data follow the styles, and whether
// its revision marks and locked pages follow them.
enum Flags : char { DualCue = 1, Continues = 2, More = 4, Produced = 8 };

void put(std::string& out, const std::vector<Paragraph>& paragraphs)
{
    put(out, static_cast<std::uint32_t>(paragraphs.size()));
    for (const Paragraph& paragraph : paragraphs) {
        const bool more = paragraph.level > 0 || !paragraph.number.isEmpty() || !paragraph.foreign.empty();
        const bool produced = !paragraph.revisions.empty() || !paragraph.pageStarts.empty();
        put(out, static_cast<std::uint32_t>(paragraph.kind));
        out.push_back(static_cast<char>((paragraph.dual ? DualCue : 0) | (paragraph.continues ? Continues : 0) | (more ? More : 0) |
                                        (produced ? Produced : 0)));
        put(out, paragraph.text);
        put(out, static_cast<std::uint32_t>(paragraph.styles.size()));
        out.append(paragraph.styles.begin(), paragraph.styles.end());
        if (produced) {
            put(out, static_cast<std::uint32_t>(paragraph.revisions.size()));
            out.append(paragraph.revisions.begin(), paragraph.revisions.end());
            put(out, static_cast<std::uint32_t>(paragraph.pageStarts.size()));
            for (const PageStart& start : paragraph.pageStarts) {
                put(out, start.index);
                putBytes(out, start.label);
            }
        }
        if (!more)
            continue;
        out.push_back(static_cast<char>(paragraph.level));
        put(out, paragraph.number);
        const Foreign& foreign = paragraph.foreign;
        putBytes(out, foreign.source);
        put(out, static_cast<std::uint32_t>(foreign.fingerprint));
        put(out, static_cast<std::uint32_t>(foreign.fingerprint >> 32));
        putBytes(out, foreign.attributes);
        putBytes(out, foreign.elements);
    }
}

// Reads what `put` wrote; once anything is missing or out of range, `ok` stays false.
struct Reader {
    const std::string& bytes;
    std::size_t at;
    std::size_t end;
    bool ok = true;

    std::uint32_t number()
    {
        if (end - at < 4) {
            ok = false;
            return 0;
        }
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) << (8 * i);
        at += 4;
        return value;
    }
    bool room(std::uint64_t size)
    {
        ok = ok && end - at >= size;
        return ok;
    }
    sf::String text()
    {
        const std::uint32_t size = number();
        std::basic_string<sf::Uint32> letters;
        if (room(4ull * size))
            for (std::uint32_t i = 0; i < size; ++i)
                letters.push_back(number());
        return sf::String(letters);
    }
    std::string byteString()
    {
        const std::uint32_t size = number();
        if (!room(size))
            return std::string();
        at += size;
        return bytes.substr(at - size, size);
    }
    std::vector<std::uint8_t> smallBytes()
    {
        const std::uint32_t size = number();
        if (!room(size))
            return {};
        at += size;
        return std::vector<std::uint8_t>(bytes.begin() + static_cast<std::ptrdiff_t>(at - size), bytes.begin() + static_cast<std::ptrdiff_t>(at));
    }
    void readProduced(Paragraph& paragraph)
    {
        paragraph.revisions = smallBytes();
        const std::uint32_t starts = number();
        for (std::uint32_t k = 0; k < starts && ok; ++k) {
            const std::uint32_t index = number();
            paragraph.pageStarts.push_back({index, byteString()});
        }
    }
    void readMore(Paragraph& paragraph)
    {
        paragraph.level = room(1) ? static_cast<std::uint8_t>(bytes[at++]) : 0;
        paragraph.number = text();
        Foreign& foreign = paragraph.foreign;
        foreign.source = byteString();
        foreign.fingerprint = number();
        foreign.fingerprint |= static_cast<std::uint64_t>(number()) << 32;
        foreign.attributes = byteString();
        foreign.elements = byteString();
    }
    std::vector<Paragraph> paragraphs()
    {
        std::vector<Paragraph> out;
        const std::uint32_t count = number();
        for (std::uint32_t i = 0; i < count && ok; ++i) {
            const std::uint32_t kind = number();
            const char flags = room(1) ? bytes[at++] : 0;
            sf::String letters = text();
            const std::uint32_t styles = number();
            std::vector<std::uint8_t> styling;
            if (room(styles))
                styling.assign(bytes.begin() + static_cast<std::ptrdiff_t>(at), bytes.begin() + static_cast<std::ptrdiff_t>(at + styles));
            at += ok ? styles : 0;
            ok = ok && kind < kindCount; // None too: older files hold paragraphs of no kind
            out.emplace_back(static_cast<DivType>(kind), std::move(letters), std::move(styling), (flags & DualCue) != 0);
            out.back().continues = (flags & Continues) != 0;
            if (flags & Produced)
                readProduced(out.back());
            if (flags & More)
                readMore(out.back());
        }
        return out;
    }
};

std::string framed(const std::string& payload)
{
    std::string entry;
    put(entry, static_cast<std::uint32_t>(payload.size()));
    entry += payload;
    put(entry, crcOf(payload.data(), payload.size()));
    return entry;
}

// Equal as a file keeps them: headings and names in capitals.
bool sameAsFiled(Paragraph a, Paragraph b)
{
    a.text = shownText(a.kind, a.text);
    b.text = shownText(b.kind, b.text);
    return a == b;
}

// Whether the edit fits the script: the paragraphs it replaces are there as it found them.
bool fits(const std::vector<Paragraph>& paragraphs, const ScriptEdit& edit, bool undo)
{
    const std::vector<Paragraph>& found = undo ? edit.after : edit.before;
    if (edit.at > paragraphs.size() || found.size() > paragraphs.size() - edit.at)
        return false;
    return std::equal(found.begin(), found.end(), paragraphs.begin() + edit.at, sameAsFiled);
}

// The change of one paragraph as the letters it loses and gains, when that is all it is:
// `from` and the pieces (letters with their styles and marks) taken out and put in.
struct LetterChange {
    std::uint32_t at = 0, length = 0, from = 0; // length: the found paragraph's, in code points
    Paragraph removed, inserted;
};

Paragraph replaceLetters(const Paragraph& found, const LetterChange& change)
{
    Paragraph result = slice(found, 0, change.from);
    append(result, change.inserted);
    append(result, slice(found, change.from + change.removed.text.getSize(), found.text.getSize()));
    return result;
}

// Whether the change fits the paragraph: the letters it removes are there as it found them.
bool fits(const std::vector<Paragraph>& paragraphs, const LetterChange& change)
{
    if (change.at >= paragraphs.size())
        return false;
    const Paragraph& found = paragraphs[change.at];
    const std::size_t removed = change.removed.text.getSize();
    return found.text.getSize() == change.length && removed <= change.length - change.from && change.from <= change.length &&
           sameAsFiled(slice(found, change.from, change.from + removed), change.removed);
}

bool sameLetter(const Paragraph& a, std::size_t i, const Paragraph& b, std::size_t j)
{
    return a.text[i] == b.text[j] && a.styleAt(i) == b.styleAt(j) && a.revisionAt(i) == b.revisionAt(j);
}

// The letters changed between the two, when putting them in place of the old ones gives
// `result` whole; nothing when more than letters changed (kind, flags, another program's data).
std::optional<LetterChange> letterChange(std::uint32_t at, const Paragraph& found, const Paragraph& result)
{
    const std::size_t old = found.text.getSize(), now = result.text.getSize();
    std::size_t head = 0, tail = 0;
    while (head < old && head < now && sameLetter(found, head, result, head))
        ++head;
    while (tail < old - head && tail < now - head && sameLetter(found, old - 1 - tail, result, now - 1 - tail))
        ++tail;
    LetterChange change{at, static_cast<std::uint32_t>(old), static_cast<std::uint32_t>(head),
                        slice(found, head, old - tail), slice(result, head, now - tail)};
    if (!(found.foreign == result.foreign))
        return std::nullopt;
    // Plain letters of the same kind and flags on both sides (typing's common case): the
    // letters are all that changed. Otherwise the change is put in and compared.
    const auto bare = [](const Paragraph& p) { return p.styles.empty() && p.revisions.empty() && p.pageStarts.empty(); };
    const bool plain = bare(found) && bare(result) && found.kind == result.kind && found.dual == result.dual &&
                       found.continues == result.continues && found.level == result.level && found.number == result.number;
    if (!plain && replaceLetters(found, change) != result)
        return std::nullopt;
    return change;
}
} // namespace

std::string journalHeader(const std::string& copyBytes)
{
    std::string header = magic;
    put(header, static_cast<std::uint32_t>(copyBytes.size()));
    put(header, crcOf(copyBytes.data(), copyBytes.size()));
    return header;
}

std::string journalEntry(const ScriptEdit& edit, bool undo)
{
    // Typing in a long paragraph keeps the few letters typed, not the paragraph twice. In
    // capitals (headings, cues: short) the copy keeps them as shown, the journal as typed.
    const Paragraph* found = edit.before.size() == 1 && edit.after.size() == 1 ? &(undo ? edit.after[0] : edit.before[0]) : nullptr;
    if (found && caseModeOf(found->kind) != CaseMode::Upper) {
        if (const auto change = letterChange(edit.at, *found, undo ? edit.before[0] : edit.after[0])) {
            std::string payload(1, letterEntry);
            put(payload, change->at);
            put(payload, change->length);
            put(payload, change->from);
            put(payload, {change->removed, change->inserted});
            return framed(payload);
        }
    }
    std::string payload(1, undo ? undoEntry : editEntry);
    put(payload, edit.at);
    put(payload, edit.before);
    put(payload, edit.after);
    return framed(payload);
}

std::string journalEntry(const Production& production)
{
    std::string payload(1, productionEntry);
    payload.push_back(static_cast<char>(production.current));
    payload.push_back(static_cast<char>((production.numbersLocked ? 1 : 0) | (production.revisedPagesOnly ? 2 : 0)));
    put(payload, static_cast<std::uint32_t>(production.sets.size()));
    for (const RevisionSet& set : production.sets) {
        payload.push_back(static_cast<char>(set.id));
        put(payload, set.name);
        put(payload, set.colour);
        put(payload, set.mark);
        putBytes(payload, set.date);
    }
    return framed(payload);
}

std::string journalEntries(const Script& script, const ScriptEdit& edit, bool undo)
{
    std::string entries;
    if (edit.changesParagraphs())
        entries += journalEntry(edit, undo);
    if (!edit.fields.empty())
        entries += journalEntry(script.titlePage());
    if (edit.production)
        entries += journalEntry(script.production);
    return entries;
}

std::string journalEntry(const TitleLines& title)
{
    std::string payload(1, titleEntry);
    for (const TitleField& field : titleFields)
        put(payload, title.*field.member);
    return framed(payload);
}

// ---- replay ----

Replay replayJournal(const std::string& journal, const std::string& copyBytes, Script& script)
{
    Replay replay;
    const std::string header = journalHeader(copyBytes);
    if (journal.compare(0, magic.size(), magic) != 0 || journal.size() < header.size()) {
        replay.problem = "it is not a journal";
        return replay;
    }
    if (journal.compare(0, header.size(), header) != 0) {
        // A copy of the size the journal names but other bytes was damaged since (a flipped
        // bit): its entries still go on where they find their paragraphs as they left them.
        replay.copyDamaged = journal.compare(0, header.size() - 4, header, 0, header.size() - 4) == 0;
        if (!replay.copyDamaged) {
            replay.problem = "it follows another copy than the one there";
            return replay;
        }
    }
    for (std::size_t at = header.size(); at < journal.size();) {
        Reader frame{journal, at, journal.size()};
        const std::uint32_t size = frame.number();
        if (!frame.ok || size > largestJournalEntry || !frame.room(size + 4ull)) {
            replay.cutShort = true;
            break;
        }
        const std::size_t payload = frame.at;
        frame.at += size;
        if (frame.number() != crcOf(journal.data() + payload, size) || size == 0) {
            replay.cutShort = true;
            break;
        }
        Reader read{journal, payload + 1, payload + size};
        const char type = journal[payload];
        if (type == productionEntry) {
            Production production;
            production.current = read.room(2) ? static_cast<std::uint8_t>(journal[read.at++]) : 0;
            const char locks = read.ok ? journal[read.at++] : 0;
            production.numbersLocked = (locks & 1) != 0;
            production.revisedPagesOnly = (locks & 2) != 0;
            const std::uint32_t sets = read.number();
            for (std::uint32_t k = 0; k < sets && read.ok; ++k) {
                RevisionSet set;
                set.id = read.room(1) ? static_cast<std::uint8_t>(journal[read.at++]) : 0;
                set.name = read.text();
                set.colour = read.number();
                set.mark = read.text();
                set.date = read.byteString();
                production.sets.push_back(std::move(set));
            }
            read.ok = read.ok && read.at == read.end;
            if (read.ok)
                script.production = std::move(production);
        } else if (type == titleEntry) {
            TitleLines title;
            for (const TitleField& field : titleFields)
                title.*field.member = read.text();
            read.ok = read.ok && read.at == read.end;
            if (read.ok)
                script.setTitlePage(title);
        } else if (type == letterEntry) {
            LetterChange change;
            change.at = read.number();
            change.length = read.number();
            change.from = read.number();
            std::vector<Paragraph> pieces = read.paragraphs();
            read.ok = read.ok && read.at == read.end && pieces.size() == 2;
            if (read.ok) {
                change.removed = std::move(pieces[0]);
                change.inserted = std::move(pieces[1]);
                read.ok = fits(script.paragraphs, change);
            }
            if (read.ok)
                script.paragraphs[change.at] = replaceLetters(script.paragraphs[change.at], change);
        } else {
            ScriptEdit edit;
            edit.at = read.number();
            edit.before = read.paragraphs();
            edit.after = read.paragraphs();
            const bool undo = type == undoEntry;
            read.ok = read.ok && read.at == read.end && (type == editEntry || undo) && fits(script.paragraphs, edit, undo);
            if (read.ok)
                applyEdit(script.paragraphs, edit, undo);
        }
        if (!read.ok) {
            replay.cutShort = true; // an entry that does not fit: what follows cannot either
            break;
        }
        ++replay.applied;
        at = frame.at;
    }
    return replay;
}

// ---- thread ----

namespace {
// Writes all the bytes, as one write where the system allows; false with errno set.
bool writeAll(const JournalWriter::Write& write, int fd, const std::string& bytes)
{
    for (std::size_t done = 0; done < bytes.size();) {
        const ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string lastFailure()
{
    return failureReason(std::error_code(errno, std::generic_category()));
}
} // namespace

JournalWriter::JournalWriter(Write write) : m_write(std::move(write))
{
    m_thread = std::thread([this] { run(); });
}

JournalWriter::~JournalWriter()
{
    flush();
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_quit = true;
    }
    m_wake.notify_all();
    m_thread.join();
    if (m_fd >= 0)
        ::close(m_fd);
}

void JournalWriter::begin(const fs::path& file, const std::string& header)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_file = file;
        m_header = header;
        m_begun = true;
        m_beginPending = true;
        m_endPending = false; // a journal removed meanwhile stays in m_removals
        m_pending.clear(); // the copy holds them
        m_keeping = true;
        m_entries = 0;
        m_bytes = 0;
    }
    m_wake.notify_all();
}

void JournalWriter::end(bool remove)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!std::exchange(m_begun, false))
            return; // nothing to end: no thread woken for it
        m_beginPending = false;
        m_endPending = true;
        if (remove) {
            m_removals.push_back(m_file);
            m_pending.clear();
        } // else what is pending still goes into the journal kept
        m_keeping = false;
    }
    m_wake.notify_all();
}

void JournalWriter::remove(const fs::path& file)
{
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_removals.push_back(file);
    }
    m_wake.notify_all();
}

// Only the first entry of a batch wakes the thread: it waits out the batch by itself.
void JournalWriter::append(const std::string& entry)
{
    bool first = false;
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        if (!m_keeping)
            return;
        first = m_pending.empty();
        if (first)
            m_firstPending = std::chrono::steady_clock::now();
        m_pending += entry;
        ++m_entries;
        m_bytes += entry.size();
    }
    if (first)
        m_wake.notify_all();
}

bool JournalWriter::keeping() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_keeping;
}

std::size_t JournalWriter::entries() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_entries;
}

std::size_t JournalWriter::bytes() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_bytes;
}

std::size_t JournalWriter::durableWrites() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_writes;
}

std::string JournalWriter::takeProblem()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return std::exchange(m_problem, std::string());
}

void JournalWriter::flush()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    m_flushing = true;
    m_wake.notify_all();
    m_done.wait(lock, [this] { return m_pending.empty() && !m_busy && !m_beginPending && !m_endPending && m_removals.empty(); });
    m_flushing = false;
}

// Called with the lock held: entries are no longer kept until the next journal begins.
void JournalWriter::fail(const std::string& what)
{
    m_problem = "Edits cannot be journaled: " + what;
    m_keeping = false;
    m_pending.clear();
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
}

// A journal is begun (the old one closed) or ended, and the journals given up removed.
// Called with the lock held, which it lets go while it works on the disk.
void JournalWriter::removeJournals(std::unique_lock<std::mutex>& lock)
{
    const std::vector<fs::path> removals = std::exchange(m_removals, {});
    m_busy = true;
    lock.unlock();
    for (const fs::path& removed : removals) {
        std::error_code error;
        fs::remove(removed, error);
    }
    lock.lock();
    m_busy = false;
    m_done.notify_all();
}

void JournalWriter::switchJournal(std::unique_lock<std::mutex>& lock)
{
    const bool beginning = m_beginPending;
    const fs::path file = m_file;
    const std::string header = m_header;
    const std::vector<fs::path> removals = std::exchange(m_removals, {});
    const std::string last = beginning ? std::string() : std::exchange(m_pending, {}); // a journal ended and kept: its last entries
    m_beginPending = m_endPending = false;
    m_busy = true;
    const int old = std::exchange(m_fd, -1);
    lock.unlock();
    if (old >= 0 && !last.empty() && writeAll(m_write, old, last))
        ::fdatasync(old);
    if (old >= 0)
        ::close(old);
    for (const fs::path& removed : removals) {
        std::error_code error;
        fs::remove(removed, error);
    }
    std::string failure;
    const int fd = beginning ? openJournal(file, header, failure) : -1;
    lock.lock();
    m_busy = false;
    if (!beginning || m_beginPending) {
        if (fd >= 0)
            ::close(fd); // a newer journal came meanwhile
    } else if (!failure.empty()) {
        if (!m_endPending)
            fail(failure);
    } else {
        m_fd = fd; // an end that came meanwhile writes what waits into it, or removes it
    }
    m_done.notify_all();
}

// The new journal is whole on disk, and the copy's rename with it, before it takes the
// old one's place; its descriptor for appending, or -1 with `failure` saying why.
int JournalWriter::openJournal(const fs::path& file, const std::string& header, std::string& failure)
{
    std::string temporary; // made exclusively, appended to through its own descriptor: no name is opened again
    const int made = makeTemporary(file.parent_path(), temporary);
    const int folder = ::open(file.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool written = made >= 0 && writeAll(m_write, made, header) && ::fdatasync(made) == 0;
    int fd = -1;
    if (!written || folder < 0 || ::fsync(folder) != 0 || ::rename(temporary.c_str(), file.c_str()) != 0)
        failure = lastFailure();
    else
        fd = made;
    if (made >= 0 && fd < 0)
        ::close(made);
    if (folder >= 0)
        ::close(folder);
    if (!failure.empty())
        ::unlink(temporary.c_str());
    return fd;
}

// Fast typing is batched: everything typed within `batch` goes in one write. A write
// that fails on a journal already given up for a new one is nobody's concern.
void JournalWriter::writePending(std::unique_lock<std::mutex>& lock)
{
    m_wake.wait_until(lock, m_firstPending + batch, [this] { return m_quit || m_flushing || m_beginPending || m_endPending; });
    if (m_beginPending || m_endPending)
        return;
    m_writing.clear();
    m_writing.swap(m_pending); // both keep their memory from batch to batch
    const std::string& bytes = m_writing;
    const int fd = m_fd;
    m_busy = true;
    lock.unlock();
    const bool written = fd >= 0 && writeAll(m_write, fd, bytes) && ::fdatasync(fd) == 0;
    const std::string failure = written || fd < 0 ? std::string() : lastFailure();
    lock.lock();
    m_busy = false;
    if (written)
        ++m_writes;
    else if (!failure.empty() && m_fd == fd && !m_beginPending && !m_endPending)
        fail(failure);
    m_done.notify_all();
}

void JournalWriter::run()
{
    std::unique_lock<std::mutex> lock(m_mutex);
    for (;;) {
        m_wake.wait(lock, [this] { return m_quit || m_beginPending || m_endPending || !m_pending.empty() || !m_removals.empty(); });
        if (m_beginPending || m_endPending)
            switchJournal(lock);
        else if (!m_removals.empty())
            removeJournals(lock);
        else if (!m_pending.empty())
            writePending(lock);
        else if (m_quit)
            return;
    }
}
