// Quillmere's own PDF.
//
//   faces      the print's four faces, read once from res/
//   drawing    a sheet's lines, letter runs in their faces, underlines under them
//   the file   Cairo's PDF surface into bytes: properties, bookmarks, the sheets
#include "files/PdfFile.hpp"

#include "files/ScriptLayout.hpp"
#include "files/TextCodec.hpp"
#include "files/WholeFile.hpp"

#include <cairo-ft.h>
#include <cairo-pdf.h>
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <array>
#include <mutex>

namespace {
// ---- faces ----

// Regular, bold, italic and bold italic, in the order of their style bits; all or none.
struct Faces {
    // The FreeType library the four faces are opened in; it is never released, so the Cairo faces
    // made from it stay usable.
    FT_Library library = nullptr;
    // Indexed as bold plus twice italic: 0 regular, 1 bold, 2 italic, 3 bold italic, the index
    // drawLine computes.
    std::array<cairo_font_face_t*, 4> faces{};
    // Set only once all four faces are open; callers check it before drawing anything.
    bool ready = false;
};

const Faces& faces()
{
    static Faces loaded;
    static std::once_flag once;
    // The faces load at most once per run, even when asked for from several threads; after a
    // failure the lambda is not run again, so ready stays false.
    std::call_once(once, [] {
        if (FT_Init_FreeType(&loaded.library) != 0)
            return;
        const char* const files[4] = {"res/couriernew.ttf", "res/couriernew-bold.ttf", "res/couriernew-italic.ttf",
                                      "res/couriernew-bolditalic.ttf"};
        for (int i = 0; i < 4; ++i) {
            FT_Face face = nullptr;
            // A face that cannot be opened returns before ready is set.
            if (FT_New_Face(loaded.library, files[i], 0, &face) != 0)
                return;
            loaded.faces[i] = cairo_ft_font_face_create_for_ft_face(face, 0); // kept for the program's life
        }
        loaded.ready = true;
    });
    return loaded;
}

// ---- drawing ----

// The line's letters in runs of one style, each in its face; an underline under those
// underlined.
void drawLine(cairo_t* context, const PlacedLine& line, const Faces& loaded)
{
    cairo_font_extents_t font;
    cairo_set_font_size(context, line.size);
    // The baseline comes from the regular face's ascent at the line's size, so runs in every face
    // share one baseline below line.y, the line's top.
    cairo_set_font_face(context, loaded.faces[0]);
    cairo_font_extents(context, &font);
    const double baseline = line.y + font.ascent;
    // The advance scales with size against the body type, so a note's letters step narrower; each
    // run's x comes from its letter index rather than from measured text, keeping columns exact.
    const double letter = PrintSheetLayout::advance * line.size / PrintSheetLayout::typeSize;
    for (std::size_t from = 0; from < line.text.getSize();) {
        const std::uint8_t style = from < line.styles.size() ? line.styles[from] : std::uint8_t(Plain);
        std::size_t to = from + 1;
        // The run grows while the next letter's style matches: plain, plain, underlined,
        // underlined, plain gives runs of 2, 2 and 1 letters.
        while (to < line.text.getSize() && (to < line.styles.size() ? line.styles[to] : std::uint8_t(Plain)) == style)
            ++to;
        // A bold line makes every run bold, whatever the run's own bits.
        const bool bold = line.bold || (style & Bold), italic = style & Italic;
        cairo_set_font_face(context, loaded.faces[(bold ? 1 : 0) + (italic ? 2 : 0)]);
        cairo_set_font_size(context, line.size);
        const double x = line.x + letter * static_cast<double>(from);
        cairo_move_to(context, x, baseline);
        cairo_show_text(context, toUtf8(line.text.substring(from, to - from)).c_str());
        if (style & Underline) {
            // At 12 points the underline is 0.6 point thick and 1.5 points below the baseline, as
            // long as the run's letter count times the advance.
            cairo_set_line_width(context, line.size / 20);
            cairo_move_to(context, x, baseline + line.size / 8);
            cairo_line_to(context, x + letter * static_cast<double>(to - from), baseline + line.size / 8);
            cairo_stroke(context);
        }
        from = to;
    }
}

// Cairo's write callback for the stream surface: each chunk is appended to the std::string passed
// as closure, and success is always reported.
cairo_status_t append(void* bytes, const unsigned char* data, unsigned int length)
{
    static_cast<std::string*>(bytes)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}
} // namespace

bool drawSheet(cairo_t* context, const PrintSheet& sheet)
{
    const Faces& loaded = faces();
    if (!loaded.ready)
        return false;
    // Saved and restored so the black source set here does not stay on the caller's context.
    cairo_save(context);
    cairo_set_source_rgb(context, 0, 0, 0);
    for (const PlacedLine& line : sheet.lines)
        drawLine(context, line, loaded);
    cairo_restore(context);
    return true;
}

// ---- the file ----

std::optional<std::string> pdfBytes(const std::vector<PrintSheet>& sheets, const Paper& paper, const std::string& title,
                                    const std::string& author, std::string* why)
{
    // Checked first so that no surface is made when nothing could be drawn.
    if (!faces().ready) {
        if (why)
            *why = "the print's faces are missing from res/";
        return std::nullopt;
    }
    std::string bytes;
    // Paper is in inches; times 72 gives points, the PDF surface's unit and the unit drawSheet's
    // coordinates use.
    cairo_surface_t* surface = cairo_pdf_surface_create_for_stream(append, &bytes, paper.width * 72, paper.height * 72);
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_TITLE, title.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_AUTHOR, author.c_str());
    cairo_pdf_surface_set_metadata(surface, CAIRO_PDF_METADATA_CREATOR, "Quillmere");
    cairo_t* context = cairo_create(surface);
    for (std::size_t s = 0; s < sheets.size(); ++s) {
        for (const SheetScene& scene : sheets[s].scenes) {
            // Pages are counted from 1 in the target, so sheet s is page s + 1; pos is the heading
            // line's top in points.
            const std::string target = "page=" + std::to_string(s + 1) + " pos=[0 " + std::to_string(scene.y) + "]";
            cairo_pdf_surface_add_outline(surface, CAIRO_PDF_OUTLINE_ROOT, toUtf8(scene.label).c_str(), target.c_str(),
                                          CAIRO_PDF_OUTLINE_FLAG_OPEN);
        }
        drawSheet(context, sheets[s]);
        // Ends the current page, so each sheet becomes one PDF page.
        cairo_show_page(context);
    }
    cairo_destroy(context);
    // Finishing flushes the remaining output through append into bytes; the status is read after
    // this so errors while writing are caught.
    cairo_surface_finish(surface);
    const cairo_status_t status = cairo_surface_status(surface);
    cairo_surface_destroy(surface);
    if (status != CAIRO_STATUS_SUCCESS) {
        if (why)
            *why = cairo_status_to_string(status);
        return std::nullopt;
    }
    return bytes;
}

bool writeOwnPdf(const Script& script, const std::filesystem::path& path, const Paper& paper, PrintOptions options,
                 std::error_code& error)
{
    // The same layout drives the pagination and the placing of lines, so page breaks and positions
    // agree.
    const PrintLayout::Layout layout = layoutFor(script, paper);
    const std::optional<std::string> bytes =
        pdfBytes(printSheets(script, paginate(script, layout), paper, layout, options), paper,
                 toUtf8(singleLine(script.title)), toUtf8(singleLine(script.author)));
    if (!bytes) {
        // Any failure, whatever pdfBytes' reason, is reported as an I/O error.
        error = std::make_error_code(std::errc::io_error);
        return false;
    }
    return writeFileAtomically(path, *bytes, &error);
}
