#pragma once
// The printed layout a script asks for: Final Draft's defaults, or the element settings a
// Final Draft file brought with it (kept with the script as that file's blocks): each
// kind's indent and width, and the blank lines before a scene heading.

#include "document/Script.hpp"
#include "files/Pagination.hpp"

PrintLayout::Layout layoutFor(const Script& script);
