/*
 * Reads and writes the word list, one word a line. Reading keeps every good line of a damaged file
 * but records only the first problem. Writing filters, sorts and deduplicates the words before
 * replacing the file atomically.
 */
#include "files/WriterWords.hpp"

#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

#include <algorithm>
#include <fstream>

namespace {
bool isWord(const std::string& line)
{
    // The three-character string holds the zero byte too; a plain literal would end before it.
    return !line.empty() && line.find_first_of(std::string("\n\r\0", 3)) == std::string::npos;
}
} // namespace

WriterWords readWriterWords(const std::filesystem::path& path)
{
    WriterWords read;
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return read;
    std::string bytes, why;
    if (const auto size = std::filesystem::file_size(path, error); !error && size > largestWriterWords) {
        // Words enough for any writer; more would hold the window for seconds at a start.
        std::ifstream file(path, std::ios::binary);
        bytes.resize(largestWriterWords);
        file.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        bytes.resize(static_cast<std::size_t>(file.gcount()));
        // Cuts to just past the last newline. When there is none, npos plus one wraps to zero and
        // nothing is kept.
        bytes.resize(bytes.rfind('\n') + 1); // the last whole line
        read.damage = "larger than 1 MB";
    } else if (!readWholeFile(path, bytes, &why)) {
        read.damage = why;
        return read;
    }
    // Damage from the size limit stays set and is not replaced by a later bad line. Blank lines
    // are skipped but still counted.
    std::size_t start = 0, number = 1;
    for (; start < bytes.size(); ++number) {
        const std::size_t end = std::min(bytes.find('\n', start), bytes.size());
        std::string line = bytes.substr(start, end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        start = end + 1;
        if (line.empty())
            continue;
        const bool utf8 = toUtf8(nameForDisplay(line)) == line;
        if (utf8 && isWord(line))
            read.words.push_back(line);
        else if (read.damage.empty())
            read.damage = "line " + std::to_string(number) + " is not a word in UTF-8";
    }
    return read;
}

bool writeWriterWords(const std::filesystem::path& path, std::vector<std::string> words, std::error_code& error)
{
    words.erase(std::remove_if(words.begin(), words.end(), [](const std::string& word) { return !isWord(word); }), words.end());
    // Sorting first lets unique drop every duplicate, so {"b", "a", "b", ""} is written as
    // "a\nb\n".
    std::sort(words.begin(), words.end());
    words.erase(std::unique(words.begin(), words.end()), words.end());
    std::string bytes;
    for (const std::string& word : words)
        bytes += word + "\n";
    return writeFileAtomically(path, bytes, &error);
}
