#pragma once
// Final Draft's FDX files, the XML that writers exchange.
//
// Reading: paragraph types map to kinds by the one table of kinds (unknown types as
// action), a centred action is centred text, StartsNewPage="Yes" puts a page break before
// it (an act begins its page of itself), and an empty General paragraph that starts a new
// page is a page break alone. A paragraph's text is its <Text> runs joined, a tab a
// space; each soft return begins a paragraph that goes on it. A heading keeps its Number,
// its summary becomes the synopsis on it; ScriptNotes become notes after the letters
// they cover. The two dialogues of a <DualDialogue> follow one another. What is not
// modelled is kept: each paragraph's source, its other attributes and elements, every
// other block of the file and the title page as read. The title page's fields are read
// as Final Draft sets them (readTitlePage).
//
// Writing: a paragraph unchanged since it was read is written as it was read, a changed
// one anew with what was kept of it; the kept blocks in their places.
//
// Refused: what is not well-formed XML, has no <FinalDraft> root, declares a document
// type, or uses an entity besides XML's five and character references.

#include "document/Script.hpp"

#include <optional>
#include <string>

constexpr std::size_t largestFdx = 50u << 20; // bytes; larger files, Fountain's too, are refused unread
constexpr std::size_t longestImportedParagraph = 1u << 20; // bytes of UTF-8; a longer one refuses the file

std::optional<Script> parseFdx(std::string bytes, std::string* why = nullptr);

// The script as an FDX document in UTF-8; the characters XML cannot hold are left out.
std::string fdxText(const Script& script);

// A line of a Final Draft file's own title page, as the file sets it to print.
struct TitlePageLine {
    enum class Align { Left, Centre, Right };
    Paragraph text; // its letters in their styles, capitals where the file asks for them
    Align align = Align::Left;
    float left = 1, right = 7.5; // inches from the paper's left edge
    bool newPage = false;        // it begins another title page
};

// The title page the script was read with from a Final Draft file, a paragraph a line,
// while the writer has not changed its fields; none otherwise.
std::vector<TitlePageLine> keptTitlePage(const Script& script);
