/*
 * Reads and writes the writer's word list in a scratch folder: a missing file reads as empty,
 * writing sorts and drops bad entries, and damaged or oversized files keep their good lines.
 */
#include "TestSupport.hpp"
#include "files/WriterWords.hpp"

#include <gtest/gtest.h>


namespace fs = std::filesystem;

TEST(WriterWordsTest, TheFileIsReadForgivinglyAndWrittenSorted)
{
    const fs::path folder = enterScratchFolder();
    const fs::path file = "user/.dictionary";
    EXPECT_TRUE(readWriterWords(file).words.empty());
    EXPECT_EQ(readWriterWords(file).damage, "");

    std::error_code error;
    ASSERT_TRUE(writeWriterWords(file, {"Zorblax", "Émile", "bad\nword", "", "Ahab", "Zorblax"}, error));
    // Byte order puts "Émile" last, because its UTF-8 lead byte 0xC3 is above every ASCII letter.
    EXPECT_EQ(readBytes(file), "Ahab\nZorblax\nÉmile\n");
    EXPECT_EQ(readWriterWords(file).words, (std::vector<std::string>{"Ahab", "Zorblax", "Émile"}));

    // The length 27 keeps the NUL byte, which would otherwise end the string.
    writeBytes(file, std::string("Ahab\r\nbad\xff\n\nQueequeg\nnul\0x\n", 27));
    const WriterWords damaged = readWriterWords(file);
    EXPECT_EQ(damaged.words, (std::vector<std::string>{"Ahab", "Queequeg"}));
    EXPECT_EQ(damaged.damage, "line 2 is not a word in UTF-8");

    EXPECT_EQ(readWriterWords("user").damage, "not a regular file");
    if (makeReadOnly("user")) {
        EXPECT_FALSE(writeWriterWords(file, {"Ishmael"}, error));
        makeWritable("user");
        EXPECT_EQ(readWriterWords(file).words, (std::vector<std::string>{"Ahab", "Queequeg"})) << "the file as it was";
    }
    std::string many;
    // Stops at 209714 copies of "Ahab\n" (1048570 bytes), so "Queequeg" begins 6 bytes before 1
    // MB.
    while (many.size() < (1u << 20) - 7)
        many += "Ahab\n";
    writeBytes(file, many + "Queequeg\nIshmael\n"); // its first MB ends inside "Queequeg"
    const WriterWords large = readWriterWords(file);
    EXPECT_EQ(large.words.size(), 209714u);
    EXPECT_EQ(large.words.back(), "Ahab");
    EXPECT_EQ(large.damage, "larger than 1 MB");

    // Leaves the scratch folder before removing it, so it is not the working directory.
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}
