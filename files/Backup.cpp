#include "files/Backup.hpp"

#include "files/UserFolder.hpp"
#include "files/WholeFile.hpp"

#include <algorithm>
#include <functional>
#include <optional>
#include <cstdio>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {
// A backup's time from its name, in milliseconds; none for a name of another form.
std::optional<long long> timeOf(const std::string& name)
{
    std::tm parts{};
    int milliseconds = 0;
    if (std::sscanf(name.c_str(), "%4d-%2d-%2d_%2d-%2d-%2d-%3d.html", &parts.tm_year, &parts.tm_mon, &parts.tm_mday, &parts.tm_hour,
                    &parts.tm_min, &parts.tm_sec, &milliseconds) != 7)
        return std::nullopt;
    parts.tm_year -= 1900;
    parts.tm_mon -= 1;
    parts.tm_isdst = -1;
    return static_cast<long long>(std::mktime(&parts)) * 1000 + milliseconds;
}

// The versions the thinning lets go, removed.
void thin(const fs::path& folder, long long now)
{
    std::vector<std::pair<long long, fs::path>> versions;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (const std::optional<long long> at = timeOf(it->path().filename().string()))
            versions.emplace_back(*at, it->path());
    std::vector<long long> times;
    for (const auto& version : versions)
        times.push_back(version.first);
    const std::vector<long long> out = thinnedOut(times, now);
    for (const auto& [at, path] : versions)
        if (std::find(out.begin(), out.end(), at) != out.end())
            fs::remove(path, error);
}

// The newest version kept, by its name's time.
std::optional<fs::path> newestIn(const fs::path& folder)
{
    std::optional<std::pair<long long, fs::path>> newest;
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        if (const std::optional<long long> at = timeOf(it->path().filename().string()); at && (!newest || *at > newest->first))
            newest = {*at, it->path()};
    return newest ? std::optional(newest->second) : std::nullopt;
}

bool sameBytes(const fs::path& a, const fs::path& b)
{
    std::string first, second;
    return readWholeFile(a, first) && readWholeFile(b, second) && first == second;
}
// The backup's name for a time in milliseconds.
std::string stampOf(long long milliseconds)
{
    const std::time_t seconds = static_cast<std::time_t>(milliseconds / 1000);
    std::tm parts{};
    localtime_r(&seconds, &parts);
    char stamp[40];
    const std::size_t n = std::strftime(stamp, sizeof stamp, "%Y-%m-%d_%H-%M-%S", &parts);
    std::snprintf(stamp + n, sizeof stamp - n, "-%03lld.html", milliseconds % 1000);
    return stamp;
}
} // namespace

bool keepBackup(const std::string& name, std::error_code* error, std::chrono::system_clock::time_point now)
{
    const fs::path saved = scriptBase(name) + ".html";
    struct stat status {};
    if (stat(saved.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return true; // nothing saved yet
    const fs::path folder = backupFolder / name;
    std::error_code made;
    if (!makePrivateFolder(backupFolder, &made) || !makePrivateFolder(folder, &made)) { // the real reason, not a missing folder later
        if (error)
            *error = made;
        return false;
    }
    const long long nowMs = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count();
    if (const std::optional<fs::path> newest = newestIn(folder); newest && sameBytes(*newest, saved)) {
        thin(folder, nowMs);
        return true; // that version is kept already
    }
    long long at = status.st_mtim.tv_sec * 1000LL + status.st_mtim.tv_nsec / 1000000;
    std::error_code ignored;
    while (fs::exists(folder / stampOf(at), ignored))
        ++at;
    const fs::path backup = folder / stampOf(at);
    // A save puts a new file in the old one's place, so a second name for the old one keeps
    // it whole and takes no room on the disk; a copy only where the system cannot link.
    if (::linkat(AT_FDCWD, saved.c_str(), AT_FDCWD, backup.c_str(), AT_SYMLINK_FOLLOW) != 0) {
        std::string bytes;
        if (!readWholeFile(saved, bytes)) {
            if (error)
                *error = std::make_error_code(std::errc::io_error);
            return false;
        }
        if (!writeFileAtomically(backup, bytes, error, FileMode::Private))
            return false;
    }
    thin(folder, nowMs);
    return true;
}

std::vector<long long> thinnedOut(std::vector<long long> times, long long now)
{
    constexpr long long hour = 3600 * 1000LL, day = 24 * hour, month = 30 * day;
    std::sort(times.begin(), times.end(), std::greater<>()); // the newest first: each bucket keeps its newest
    std::vector<long long> out;
    long long lastBucket = -1, lastSpan = 0;
    for (const long long at : times) {
        const long long age = std::max(0LL, now - at);
        const long long span = age < hour ? 0 : age < day ? hour : age < month ? day : month;
        if (span == 0)
            continue; // every version of the last hour
        const long long bucket = age / span;
        if (span == lastSpan && bucket == lastBucket)
            out.push_back(at);
        lastSpan = span;
        lastBucket = bucket;
    }
    return out;
}
