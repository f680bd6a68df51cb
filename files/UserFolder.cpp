/*
 * Keeps the folder of scripts. It turns names into paths, checks names and derives them from a
 * title, lists entries by kind in a case-folded order, and prepares the folder at start.
 * ensureUserFolder makes the folder, clears the temporaries that interrupted writes left there and
 * in .recovery, and writes the empty template when empty.html is absent. The listings skip that
 * template and hidden entries.
 */
#include "files/UserFolder.hpp"

#include "files/ScriptWriter.hpp"
#include "files/WholeFile.hpp"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cctype>

namespace fs = std::filesystem;

std::string scriptBase(const std::string& name)
{
    return "user/" + name;
}

// A leading dot rules out hidden names as well as . and .., and a slash would reach into another
// folder.
bool validScriptName(const std::string& name)
{
    return !name.empty() && name[0] != '.' && name.find('/') == std::string::npos &&
           name.find('\0') == std::string::npos;
}

std::string nameFromTitle(const std::string& title)
{
    if (title == "[Title here]")
        return {};
    std::string name;
    for (const char c : title) {
        // Example: " ../My\tScript" becomes "..-My Script" in this loop, since leading and
        // repeated spaces are dropped, and becomes "-My Script" after the trimming below.
        const char one = c == '/' ? '-' : c == '\n' || c == '\r' || c == '\t' ? ' ' : c;
        if (one != '\0' && !(one == ' ' && (name.empty() || name.back() == ' ')))
            name.push_back(one);
    }
    name.erase(0, name.find_first_not_of(". "));
    while (!name.empty() && name.back() == ' ')
        name.pop_back();
    if (name.size() > longestScriptName) {
        std::size_t cut = longestScriptName;
        // Backs off over UTF-8 continuation bytes (10xxxxxx) so that no multibyte character is
        // split; name[cut] is the first byte dropped.
        while (cut > 0 && (static_cast<unsigned char>(name[cut]) & 0xC0) == 0x80)
            --cut;
        name.resize(cut);
    }
    return name;
}

namespace {
bool ofKind(const std::string& extension, const std::string& wanted)
{
    // An empty wanted extension takes every entry except Fountain and Final Draft files.
    return wanted.empty() ? extension != ".fountain" && extension != ".fdx" : extension == wanted;
}

// The stems of the entries with the extension, or with "" of every entry but the Fountain
// and Final Draft files.
std::vector<std::string> listStems(const fs::path& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code error;
    // An error opening or advancing the iterator ends the listing with whatever was gathered so
    // far.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string fileName = it->path().filename().string();
        const std::string stem = it->path().stem().string();
        if (fileName.empty() || fileName[0] == '.' || stem == "empty" || !ofKind(it->path().extension().string(), extension))
            continue;
        names.push_back(stem);
    }
    auto folded = [](const std::string& s) {
        std::string lower(s);
        std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
        return lower;
    };
    // The order is case-insensitive by ASCII, with ties broken by bytes, so "Act" comes just
    // before "act".
    std::sort(names.begin(), names.end(), [&](const std::string& a, const std::string& b) {
        const std::string fa = folded(a), fb = folded(b);
        return fa != fb ? fa < fb : a < b;
    });
    return names;
}
} // namespace

std::vector<std::string> listScriptNames(const fs::path& folder)
{
    return listStems(folder, "");
}

std::vector<std::string> listFountainNames(const fs::path& folder)
{
    return listStems(folder, ".fountain");
}

std::vector<std::string> listFdxNames(const fs::path& folder)
{
    return listStems(folder, ".fdx");
}

void ensureUserFolder()
{
    std::error_code error;
    fs::create_directories(userFolder, error);
    removeStaleTemporaries(userFolder);
    removeStaleTemporaries(userFolder / ".recovery");
    // Errors making the folder are not reported here, and the template is written only while
    // empty.html is absent.
    if (fs::exists(userFolder / "empty.html", error))
        return;
    Script empty;
    empty.paragraphs.push_back({Scene, sf::String()});
    writeScript(empty, userFolder / "empty", false);
}

// A write cut short by a crash leaves its hidden temporary file: one whose program runs no
// more goes, and one of an older name (no process id in it) untouched for ten minutes.
void removeStaleTemporaries(const fs::path& folder)
{
    const auto stale = fs::file_time_type::clock::now() - std::chrono::minutes(10);
    std::error_code error;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        if (name.rfind(temporaryPrefix, 0) != 0)
            continue;
        std::error_code ignored;
        const std::optional<long> writer = writerOf(name);
        // Signal 0 only probes the process, and only ESRCH counts as gone, so a live process of
        // another user (EPERM) keeps its file. A modification time that cannot be read keeps an
        // old-style file.
        const bool gone = writer ? ::kill(static_cast<pid_t>(*writer), 0) != 0 && errno == ESRCH
                                 : it->last_write_time(ignored) < stale && !ignored;
        if (gone)
            fs::remove(it->path(), ignored);
    }
}
