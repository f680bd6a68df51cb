/*
 * Turns a script into export files: Fountain and Final Draft text is written whole by an atomic
 * write once replacing is allowed, and a PDF comes from laying the paginated script out as an HTML
 * print file that a converter renders. A chosen target's extension picks the format, and its base
 * name is what each writer adds its own extension to. PdfExport owns the print file and a note
 * naming the converter's temporary PDF for as long as the conversion runs, and its destructor
 * stops the conversion before removing both. removeStalePrintFiles clears what such files a
 * process left behind, telling by the process id in each name whether that process still runs.
 */
#include "files/Export.hpp"
#include "files/ScriptLayout.hpp"

#include "files/Fdx.hpp"
#include "files/Fountain.hpp"
#include "files/Pagination.hpp"
#include "files/WholeFile.hpp"
#include "platform/Platform.hpp"

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <unistd.h>

namespace {
std::string inches(float value)
{
    char text[16];
    // %g drops trailing zeros, so 1.0 gives "1in" and 1.5 gives "1.5in".
    std::snprintf(text, sizeof text, "%gin", value);
    return text;
}
} // namespace

ConverterSettings pdfSettings(const std::string& paper)
{
    ConverterSettings settings;
    settings.paper = paper;
    settings.marginTop = inches(PrintFile::topMargin);
    settings.marginBottom = inches(PrintFile::bottomMargin);
    settings.grayscale = true;
    settings.userStyleSheet = "res/style.css";
    return settings;
}

bool convertToPdf(const Converter& converter, const std::string& sourceBase, const std::string& targetBase,
                  const std::string& paper)
{
    return converter.convert(pdfSettings(paper), sourceBase + ".html", targetBase + ".pdf");
}

std::string targetBase(const std::string& target)
{
    const std::size_t slash = target.find_last_of('/');
    const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
    const std::string name = target.substr(nameStart);
    if (name == "." || name == "..")
        return target;
    const std::size_t dot = name.find_last_of('.');
    // A leading dot is no extension: "dir/.profile" stays whole, while "a/b.c.pdf" gives "a/b.c".
    if (dot == std::string::npos || dot == 0)
        return target;
    return target.substr(0, nameStart + dot);
}

namespace {
// A text in small letters (ASCII ones: names' extensions).
std::string lowered(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
    return text;
}

// A target's extension, from its last dot, in small letters.
std::string extensionOf(const std::string& target)
{
    // Empty when the name has no extension; "Draft.PDF" gives ".pdf".
    return lowered(target.substr(targetBase(target).size()));
}
} // namespace

int exportFilterOf(const std::string& target, int filter)
{
    const std::string extension = extensionOf(target);
    if (extension == ".pdf")
        return filter == ExportFilter::pdfA4 ? ExportFilter::pdfA4 : ExportFilter::pdfLetter;
    if (extension == ".html" || extension == ".htm") {
        const std::string reportEnd = ".report.html";
        // std::min keeps substr in range for targets shorter than ".report.html"; the case is
        // ignored, so "x.REPORT.html" counts.
        const std::string end = lowered(target.substr(target.size() - std::min(target.size(), reportEnd.size())));
        return filter == ExportFilter::reports || end == reportEnd ? ExportFilter::reports : ExportFilter::html;
    }
    if (extension == ".fountain")
        return ExportFilter::fountain;
    if (extension == ".fdx")
        return ExportFilter::finalDraft;
    return filter;
}

std::string reportsFile(const std::string& target)
{
    const std::string extension = extensionOf(target);
    // "notes.txt" gives "notes.txt.report.html".
    return extension == ".html" || extension == ".htm" ? target : target + ".report.html";
}

bool exportFountain(const Script& script, const std::string& targetBase, const OverwriteQuestion& ask,
                    std::error_code* error)
{
    const std::string file = targetBase + ".fountain";
    if (!mayReplace({file}, ask, error))
        return false;
    return writeFileAtomically(file, fountainText(script), error);
}

bool exportFdx(const Script& script, const std::string& targetBase, const OverwriteQuestion& ask, std::error_code* error)
{
    const std::string file = targetBase + ".fdx";
    if (!mayReplace({file}, ask, error))
        return false;
    return writeFileAtomically(file, fdxText(script), error);
}

PdfExport::PdfExport(const Converter& converter, const Script& script, const std::string& targetBase, const Paper& paper,
                     PrintOptions options)
    : pdf(targetBase + ".pdf")
{
    std::error_code made;
    makePrivateFolder(printFolder, &made);
    // The process id in the name lets removeStalePrintFiles tell a live export's file from a dead
    // one's; mkstemps fills the six X's and leaves the 5-character ".html" suffix in place.
    std::string print = (std::filesystem::absolute(printFolder, made) / ("print-" + std::to_string(getpid()) + "-XXXXXX.html")).string();
    const int fd = mkstemps(print.data(), 5); // mode 0600
    bool written = fd >= 0;
    if (written) {
        printFile = print;
        const PrintLayout::Layout layout = layoutFor(script, paper);
        const std::string bytes = printHtml(script, paginate(script, layout), paper, layout, options);
        // Writes until every byte is out: an interrupted write is retried, and a zero or failed
        // write ends the loop as a failure.
        for (std::size_t done = 0; written && done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            written = n > 0 || (n < 0 && errno == EINTR);
            done += n > 0 ? static_cast<std::size_t>(n) : 0;
        }
        // The descriptor is closed even after a failed write, and a failing close also counts as a
        // failure.
        written = ::close(fd) == 0 && written;
    }
    if (written) {
        conversion = converter.begin(pdfSettings(paper.name), printFile, pdf);
        // Where its temporary PDF stands, for the next start to remove should this program die first.
        partialNote = (std::filesystem::path(printFolder) / ("partial-" + std::to_string(getpid()))).string();
        // A failure to write the note is not reported; the export goes on without it.
        writeFileAtomically(partialNote, conversion->partialFile(), nullptr, FileMode::Private);
    } else
        conversion = std::make_unique<Conversion>(nullptr, std::string(), pdf); // failed: no print file
}

void removeStalePrintFiles(const std::filesystem::path& folder)
{
    std::error_code error;
    for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        const std::string name = it->path().filename().string();
        const bool print = name.compare(0, 6, "print-") == 0, partial = name.compare(0, 8, "partial-") == 0;
        if (!print && !partial)
            continue;
        // "print-123-ab12cd.html" gives 123; a name without digits gives 0 and is skipped.
        const long pid = std::strtol(name.c_str() + (print ? 6 : 8), nullptr, 10);
        std::error_code ignored;
        // Signal 0 only tests whether the process exists; files stay unless errno is ESRCH, so a
        // process that exists but cannot be signalled keeps its files, and pid 0 or below, which
        // kill would take for process groups, is never tested.
        if (pid <= 0 || ::kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH)
            continue;
        std::string pdf;
        // Its name then six letters and ".pdf" (before, ".pdf" alone): never any other file.
        const std::string own = ".quillmere-" + std::to_string(pid);
        const std::string file = partial && readWholeFile(it->path(), pdf) ? std::filesystem::path(pdf).filename().string() : "";
        // Only a name of the exact form is accepted: for pid 42, ".quillmere-42-" then six
        // characters and ".pdf", 11 characters after ".quillmere-42".
        const bool made = file.rfind(own + "-", 0) == 0 && file.size() == own.size() + 11 && file.compare(own.size() + 7, 4, ".pdf") == 0;
        if (made || file == own + ".pdf")
            std::filesystem::remove(pdf, ignored);
        // The print file or note itself goes whether or not a PDF was removed.
        std::filesystem::remove(it->path(), ignored);
    }
}

PdfExport::~PdfExport()
{
    conversion.reset(); // stops the converter before its input goes
    std::error_code ignored;
    if (!printFile.empty())
        std::filesystem::remove(printFile, ignored);
    if (!partialNote.empty())
        std::filesystem::remove(partialNote, ignored);
}

bool exportPdf(const Converter& converter, const Script& script, const std::string& targetBase, const Paper& paper,
               PrintOptions options)
{
    PdfExport running(converter, script, targetBase, paper, options);
    // Blocks the caller, checking every 5 ms.
    while (running.poll() == Conversion::State::Running)
        usleep(5000);
    // Polled once more to read the state the conversion ended in.
    return running.poll() == Conversion::State::Done;
}
