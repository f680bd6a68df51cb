/*
 * Marks a script as open by holding a shared flock on a per-name file in the user's .open folder.
 * openElsewhere probes for other holders by trying an exclusive lock. One lock is held at a time,
 * because hold releases the previous one first.
 */
#include "files/ScriptLock.hpp"
#include "files/WholeFile.hpp"

#include "files/UserFolder.hpp"

#include <fcntl.h>
#include <filesystem>
#include <sys/file.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {
fs::path lockOf(const std::string& name)
{
    return userFolder / ".open" / (name + ".lock");
}
} // namespace

void ScriptLock::hold(const std::string& name)
{
    if (fd >= 0 && held == name)
        return;
    release();
    makePrivateFolder(userFolder / ".open");
    // O_NOFOLLOW refuses a symlinked lock file. Any failure to open or lock leaves fd at -1 and
    // held empty.
    fd = ::open(lockOf(name).c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NONBLOCK | O_NOFOLLOW, 0600);
    if (fd >= 0 && flock(fd, LOCK_SH | LOCK_NB) != 0) {
        ::close(fd);
        fd = -1;
    }
    held = fd >= 0 ? name : std::string();
}

void ScriptLock::release()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
    held.clear();
}

// Nobody else holds the lock when it can be taken whole; this program's own share is set
// aside for the look and taken again.
bool ScriptLock::openElsewhere(const std::string& name) const
{
    if (fd >= 0 && held == name) {
        // The shared lock is upgraded to exclusive only to test for others, then made shared
        // again.
        const bool alone = flock(fd, LOCK_EX | LOCK_NB) == 0;
        flock(fd, LOCK_SH | LOCK_NB);
        return !alone;
    }
    const int probe = ::open(lockOf(name).c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (probe < 0)
        return false;
    // With no own handle, the lock file is opened briefly and tried exclusively. A missing file
    // means nobody has the script open.
    const bool taken = flock(probe, LOCK_EX | LOCK_NB) != 0;
    ::close(probe);
    return taken;
}
