#pragma once
// Where "Go to" takes the writer: a printed page by its number, or a scene by its own.

#include "files/Pagination.hpp"

#include <optional>
#include <string>

// "42": the first line of printed page 42 (a locked page by its number, "12A"); "s42" or
// "s12A": the heading of the scene so numbered. Letters in either case, spaces around
// them allowed. None when the script has no such page or scene.
std::optional<Caret> goToPlace(const std::string& wanted, const std::vector<Paragraph>& paragraphs,
                               const Pagination& pagination);
