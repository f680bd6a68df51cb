#pragma once
// What every test may use, without a window: a scratch folder of its own, a file's
// bytes, and paragraphs written out in failures.

#include "document/Script.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>

// Makes a fresh working folder with res/ and user/empty.html and enters it.
std::filesystem::path enterScratchFolder();
std::string readBytes(const std::filesystem::path& path);
void writeBytes(const std::filesystem::path& path, const std::string& bytes);

// Paragraphs in test failures: their kind and text.
inline void PrintTo(const Paragraph& paragraph, std::ostream* out)
{
    const std::basic_string<sf::Uint8> text = paragraph.text.toUtf8();
    *out << (paragraph.continues ? "\u21B3" : "") << kindName(paragraph.kind) << (paragraph.dual ? " Dual" : "");
    if (paragraph.level)
        *out << " level " << static_cast<int>(paragraph.level);
    if (!paragraph.number.isEmpty())
        *out << " #" << paragraph.number.toAnsiString() << "#";
    *out << " \"" << std::string(text.begin(), text.end()) << "\"";
    if (paragraph.styled()) {
        *out << " styles ";
        for (const std::uint8_t style : paragraph.styles)
            *out << static_cast<int>(style);
    }
}
