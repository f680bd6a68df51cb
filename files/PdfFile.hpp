#pragma once
// Quillmere's own PDF: the printed sheets drawn with Cairo in the print's face (Liberation
// Mono from res/, ten letters to the inch at 12 points, embedded with only the letters the
// script uses), a bookmark for each scene heading (its number and text) and the script's
// title and author in the file's properties. The same drawing serves the print dialog.

#include "files/PrintSheet.hpp"

#include <filesystem>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

typedef struct _cairo cairo_t;

// Draws a sheet on a Cairo surface whose unit is the point, the paper's top left at (0, 0).
// False when the print's faces could not be read from res/.
bool drawSheet(cairo_t* context, const PrintSheet& sheet);

// The PDF's bytes; nothing, with `why` said, when the faces are missing or Cairo fails.
std::optional<std::string> pdfBytes(const std::vector<PrintSheet>& sheets, const Paper& paper, const std::string& title,
                                    const std::string& author, std::string* why = nullptr);

// The script as Quillmere's own PDF in `path`, written whole or not at all; false with
// `error` set when it could not be.
bool writeOwnPdf(const Script& script, const std::filesystem::path& path, const Paper& paper, PrintOptions options,
                 std::error_code& error);
