#pragma once
// Fountain, the plain-text screenplay format most screenwriting tools read and write
// (fountain.io), to and from a Script.
//
// Reading keeps every element: scene headings (INT., EXT., EST., I/E and forced ".", a
// heading's "#12A#" its number), action (its leading spaces kept, a tab four spaces),
// transitions, centred text, characters (extensions, "@", "^"), parentheticals, dialogue,
// lyrics ("~", kept without it), page breaks, sections ("#" to their level), synopses
// ("="), notes ("[[ ]]": in a paragraph, or a line of their own; never across a blank
// line) and the boneyard ("/* */", a paragraph a line, or in a paragraph), emphasis as
// styles. Each line of an element after its first is a paragraph that goes on it; each
// blank line beyond the one that parts two elements is an empty action. The title page
// gives the fields their keys name and keeps the other keys, all in their order. What it
// reads in a way the writer may not mean is reported with its line.
//
// Writing gives text that this reader, and other tools, read back to the same script: a
// file read and not changed comes back line for line in its usual forms. It forces a
// scene heading with "." and a character with "@" where the plain rules would misread
// them, escapes with "\", and marks the rare paragraph that Fountain cannot otherwise
// express (a speech outside any dialogue, an act) with a leading note
// "[[Quillmere: KIND]]", which other tools skip. Scene headings, characters and
// transitions are written in capitals, as they are shown.

#include "document/Script.hpp"

#include <optional>
#include <string>

#include "files/ImportReport.hpp"

using FountainReport = ImportReport;

// Nothing when the bytes are not text: NUL bytes, or invalid UTF-8 beyond repair (a few
// stray bytes read as Latin-1).
std::optional<Script> parseFountain(const std::string& bytes, FountainReport* report = nullptr);
std::string fountainText(const Script& script);
// Paragraphs without a title page, as the clipboard carries them; the text written
// begins with a blank line.
std::optional<std::vector<Paragraph>> parseFountainBody(const std::string& bytes);
std::string fountainBody(const std::vector<Paragraph>& paragraphs);
