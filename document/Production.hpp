#pragma once
// The rules of a production draft over a script: the revision sets in the industry's
// order, the marks a change leaves, the numbers a scene takes while they are locked, and
// what every edit of the text makes of them (`produced`). Locked pages are kept on the
// paragraphs where they begin; laying them out is pagination's.

#include "document/ScriptEdit.hpp"

#include <string>
#include <vector>

// A revision set of the standard order: White, Blue, Pink, Yellow, Green, Goldenrod,
// Buff, Salmon, Cherry, then the same again as "Double White" and so on.
struct StandardSet {
    const char* name;
    std::uint32_t ink;   // 0xRRGGBB: its revised letters on the sheet, readable on white
    std::uint32_t paper; // 0xRRGGBB: the colour of its pages
};
constexpr std::size_t standardSetCount = 18;
extern const StandardSet standardSets[standardSetCount];

// A new set of the standard order for the production, its id the next free one.
RevisionSet beginSet(const Production& production, std::size_t standard, std::string date);
// The header a page with marks of the set carries: "Blue Revision – 12/13/26" (the date as given).
sf::String revisionSlug(const RevisionSet& set, const std::string& shortDate);

// Marks with `set` what `after` changed of `before`: the letters typed, pasted or given
// another kind; where letters went and none came, the letter before the place (or after
// it at a paragraph's start). Style alone marks nothing.
void markRevisions(const std::vector<Paragraph>& before, std::vector<Paragraph>& after, std::uint8_t set);

// The number a scene added between two locked ones takes: after "12" "12A", after "12A"
// "12B", before the first "A1"; when that is taken already, a further letter.
sf::String numberBetween(const sf::String& previous, const sf::String& next, const std::vector<sf::String>& taken);

// What a scene deleted while numbers are locked leaves: a heading of its number.
extern const char* const omittedText; // "OMITTED"

// An edit of the text as production makes it: marked with the current set; while scene
// numbers are locked, each new heading numbered and each heading deleted left as
// "OMITTED"; a locked page whose first letters went beginning where they were, and
// copies of one dropped. An edit that leaves no paragraph takes in its neighbour. Part
// of a scene's move (`moving`), a heading keeps its number and leaves none "OMITTED":
// the scene is the same, only elsewhere.
ScriptEdit produced(const Script& script, ScriptEdit edit, bool moving = false);
