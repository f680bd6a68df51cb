/*
 * Test helpers that give each run its own temporary working folder, seeded with res/ and
 * user/empty.html, and that read or write a file's bytes unchanged.
 */
#include "Fixtures.hpp"

#include <fstream>
#include <iterator>
#include <random>
#include <unistd.h>

namespace fs = std::filesystem;

fs::path enterScratchFolder()
{
    std::random_device seed;
    // The process id plus a random number keeps runs from sharing a folder; once entered, the
    // tests' relative paths resolve inside it.
    const fs::path folder = fs::temp_directory_path() / ("quillmere-test-" + std::to_string(getpid()) + "-" + std::to_string(seed()));
    fs::create_directories(folder / "user");
    fs::copy(fs::path(QUILLMERE_SOURCE_DIR) / "res", folder / "res", fs::copy_options::recursive);
    fs::copy_file(fs::path(QUILLMERE_SOURCE_DIR) / "user" / "empty.html", folder / "user" / "empty.html");
    fs::current_path(folder);
    return folder;
}

std::string readBytes(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void writeBytes(const fs::path& path, const std::string& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out << bytes;
}
