#pragma once
// Earlier versions of saved scripts: before a save replaces user/NAME.html, the file as
// it was is kept as user/.backup/NAME/YYYY-MM-DD_HH-MM-SS-mmm.html (the time it was
// written, to the millisecond; a later one when that name is taken, so that every save
// keeps its own) when it differs from the newest version kept. The history thins with
// age: every version of the last hour, the newest of each hour of the last day, of each
// day of the last month, of each month before.

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

inline const std::filesystem::path backupFolder = "user/.backup";

// Keeps the saved script NAME before it is replaced: by a second name of its file (which
// takes no room, since a save puts a new file in its place), or by a copy where the system
// cannot link; true when there was none to keep, it was kept or the newest kept is the
// same, else false with `error`.
bool keepBackup(const std::string& name, std::error_code* error = nullptr,
                std::chrono::system_clock::time_point now = std::chrono::system_clock::now());

// Of versions kept at these times (milliseconds since the epoch, in any order), those the
// thinning lets go at `now`.
std::vector<long long> thinnedOut(std::vector<long long> times, long long now);
