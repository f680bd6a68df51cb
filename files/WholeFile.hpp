#pragma once
// Files read and written whole.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <system_error>

// Reads a regular file whole; false for a folder, a FIFO, a device or a socket (at once,
// never waiting on one) and for a missing or unreadable file, with `why` (when given)
// saying so in a few words: "not a regular file", "no such file or directory", ...
// (and errno: EISDIR or EINVAL for what is not a regular file).
bool readWholeFile(const std::filesystem::path& path, std::string& bytes, std::string* why = nullptr);

// The name every temporary file of a write begins with.
inline constexpr const char* temporaryPrefix = ".quillmere-";

// A new temporary file in a folder, made exclusively (never through a link planted at its
// name) under an unpredictable name that carries the program's process id
// (".quillmere-PID-XXXXXX"), readable by its owner alone; its descriptor, or -1 with errno
// set. `path` gets its name.
int makeTemporary(const std::filesystem::path& folder, std::string& path);
// The process id a temporary's name carries; none for an older name without one.
std::optional<long> writerOf(const std::string& temporaryName);

// Who may read a file written whole: as the file it replaces could (a new one as the
// umask says), or its owner alone (the unsaved work: recovery copies, their notes).
enum class FileMode { AsBefore, Private };

// Writes the bytes to a hidden temporary file beside the target, flushes it to disk and
// renames it over the target (the file a link leads to, the link kept). On any failure the target is left as it was, the temporary
// file is removed and `error` (when given) says why.
bool writeFileAtomically(const std::filesystem::path& target, const std::string& bytes,
                         std::error_code* error = nullptr, FileMode mode = FileMode::AsBefore);

// Makes a folder (and those above it) that its owner alone may enter (0700), and makes an
// existing one so; false, with `error` saying why, when it cannot be made or is a
// symbolic link (never followed).
bool makePrivateFolder(const std::filesystem::path& folder, std::error_code* error = nullptr);

// The file a path leads to through its symbolic links (the path itself when it is none).
std::filesystem::path throughLinks(const std::filesystem::path& path);

// A file as this program last read or wrote it, to tell whether another program has
// written it since.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modified = 0; // nanoseconds since the epoch
    std::size_t hash = 0;      // of its bytes
};
// The stamp of a file as it is now; none when it cannot be read.
std::optional<FileStamp> stampOf(const std::filesystem::path& path);
// Whether the file's bytes differ from those it had at the stamp (a file gone counts as
// unchanged: nothing of it can be overwritten). Only a changed size or time reads it.
bool changedSince(const std::filesystem::path& path, const std::optional<FileStamp>& stamp);

// Why a file operation failed, in a few words: "disk full", "permission denied", ...
std::string failureReason(const std::error_code& error);
