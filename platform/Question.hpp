#pragma once

#include "platform/Platform.hpp"

#include <string>

// Asks "Overwrite existing file?", with the line given below it and No as the default,
// doing `meanwhile` while it waits; true only on an explicit yes.
bool askOverwriteWithDialog(const std::string& existing, const WhileOpen& meanwhile);
