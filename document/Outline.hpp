#pragma once
// The script's scenes as blocks of paragraphs: a scene runs from its heading to the next
// heading or section, or to the script's end, with its synopsis, notes and speeches (pairs
// spoken at once among them) inside it. What stands before the first heading is no scene.

#include "document/ScriptEdit.hpp"

#include <cstdint>
#include <vector>

// The index after the last paragraph of the scene whose heading is at `heading`.
std::size_t sceneEnd(const std::vector<Paragraph>& paragraphs, std::size_t heading);

// Each heading's number as printed and looked up: its own ("12A"), or its count among the
// headings from 1; empty for a paragraph that is no heading.
std::vector<sf::String> sceneNumbers(const std::vector<Paragraph>& paragraphs);

// The edits that move the scene at `heading` to stand before paragraph `before` (a heading,
// a section, or the script's end): the scene taken out, then put in again, the caret going
// from `caret` to the moved heading's start. None when it would not move: `before` inside
// the scene or just after it, or `heading` no heading.
std::vector<ScriptEdit> sceneMove(const std::vector<Paragraph>& paragraphs, std::size_t heading, std::size_t before,
                                  Caret caret);
