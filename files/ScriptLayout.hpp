#pragma once
// The printed layout a script asks for: Final Draft's defaults for the paper, or the
// settings a Final Draft file brought with it (kept with the script as that file's
// blocks): each kind's indent and width, the blank lines before a heading, an action, a
// character's cue and a transition, the heading's face, and the lines a page holds.

#include "document/Script.hpp"
#include "files/PrintSheet.hpp"

PrintLayout::Layout layoutFor(const Script& script, const Paper& paper = usLetter);
