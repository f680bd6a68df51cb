// The script's files.
//
//   saving     under its name, under a new one, and the question over another's changes
//   opening    reading a script, a recovery copy or an import, and the questions first
//   questions  what the answers do, and what waits for a save
//   exporting  PDF beside the window, HTML, Fountain and Final Draft
#include "app/ScriptFiles.hpp"

#include "files/Backup.hpp"
#include "files/Export.hpp"
#include "files/Reports.hpp"
#include "files/PdfFile.hpp"
#include "files/ScriptLayout.hpp"
#include "files/Fdx.hpp"
#include "files/Fountain.hpp"
#include "files/ScriptLoader.hpp"
#include "files/ScriptWriter.hpp"
#include "files/TextCodec.hpp"
#include "files/UserFolder.hpp"
#include "platform/Memory.hpp"

#include <algorithm>
#include <filesystem>

namespace fs = std::filesystem;

ScriptFiles::ScriptFiles(const sf::RenderTarget& window, const Faces& faces, Document& document, CrashRecovery& recovery,
                         Status& status, const Platform& platform, const Settings& settings)
    : fileList(window, faces), saveAsPanel(window, faces), questions(window, faces), m_document(document), m_recovery(recovery),
      m_status(status), m_platform(platform), m_settings(settings), m_export(platform.startProgram)
{
    questions.closing.onAnswer = [this](ClosingCheck::Answer answer) { answerClosingCheck(answer); };
    questions.unsaved.onAnswer = [this](ClosingCheck::Answer answer) { answerOpenQuestion(answer); };
    questions.shared.onAnswer = [this](ClosingCheck::Answer answer) { answerSharedQuestion(answer); };
    questions.changed.onAnswer = [this](ClosingCheck::Answer answer) { answerChangedQuestion(answer); };
    fileList.onOpen = [this](const OpenChoice& choice) { return requestOpen(choice); };
    fileList.recoveredRows = [this] { return m_recovery.rows(); };
    saveAsPanel.onSave = [this](const std::string& typed) {
        // A name offered as it was shown is saved under its real bytes.
        const bool offered = typed == toUtf8(nameForDisplay(m_suggestedName));
        return saveAs(offered ? m_suggestedName : typed) ? std::string() : m_status.failure;
    };
    questions.closeAll();
    saveAsPanel.setOpen(false);
}

// ---- saving ----

bool ScriptFiles::save(bool anyway)
{
    const std::string& name = m_fileName;
    if (!anyway && changedSince(scriptBase(name) + ".html", m_fileStamp)) {
        questions.askChanged(nameForDisplay(name) + " was changed by another window since you opened it");
        return false;
    }
    std::error_code error;
    if (keepBackup(name, &error)) // a failed backup does not stop the save the writer asked for
        m_status.backupProblem.clear();
    else
        m_status.backupProblem = "Backups cannot be kept: " + failureReason(error);
    return saveInto(scriptBase(name));
}

bool ScriptFiles::saveAs(const std::string& given)
{
    const std::string name = given; // it may be the offered name, which is cleared below
    if (!validScriptName(name)) {
        m_status.failure = "Names cannot contain / or start with a dot";
        return false;
    }
    if (name.size() > longestScriptName) {
        m_status.failure = "Names can be 200 bytes long at most";
        return false;
    }
    const std::string base = scriptBase(name);
    std::error_code error;
    if (fs::exists(base + ".html", error) || fs::is_symlink(base + ".html", error)) {
        m_status.failure = "A script of that name exists";
        return false;
    }
    if (!saveInto(base))
        return false;
    m_untitled = false;
    m_fileName = name;
    m_suggestedName.clear();
    m_openHere.hold(name);
    return true;
}

void ScriptFiles::saveOrAsk()
{
    if (m_untitled)
        openSaveAs();
    else
        save();
}

// Writes the script as base + ".html" in the user folder; on success the script is saved
// and its recovery copy has done its work.
bool ScriptFiles::saveInto(const std::string& base)
{
    std::error_code error;
    if (!writeScript(m_document.script(), base, false, {}, &error)) {
        m_status.failure = "Could not write " + base + ".html";
        noteSaveProblem("Could not save " + base + ".html", error);
        return false;
    }
    m_fileStamp = stampOf(base + ".html");
    m_status.failure.clear();
    m_status.saveProblem.clear();
    m_document.markSaved();
    m_recovery.discard(true);
    return true;
}

void ScriptFiles::noteSaveProblem(const std::string& what, const std::error_code& error)
{
    m_status.saveProblem = what + ": " + failureReason(error);
}

// A new script is offered its title as a name, an imported one its file's stem.
void ScriptFiles::openSaveAs()
{
    const std::string& imported = m_suggestedName;
    saveAsPanel.openWith(nameForDisplay(imported.empty() ? nameFromTitle(toUtf8(m_document.script().title)) : imported));
}

// ---- opening ----

namespace {
fs::path fileOf(const OpenChoice& choice)
{
    using Kind = OpenChoice::Kind;
    const std::string name = choice.kind == Kind::Template ? std::string("empty") : choice.name;
    return choice.kind == Kind::Recovered    ? recoveryFile(name)
           : choice.kind == Kind::Fountain   ? fs::path(scriptBase(name) + ".fountain")
           : choice.kind == Kind::FinalDraft ? fs::path(scriptBase(name) + ".fdx")
                                             : fs::path(scriptBase(name) + ".html");
}

bool imported(const OpenChoice& choice)
{
    return choice.kind == OpenChoice::Kind::Fountain || choice.kind == OpenChoice::Kind::FinalDraft;
}

// A Fountain or Final Draft file as a script, within the imports' limits.
std::optional<Script> readImport(const OpenChoice& choice, std::string& why, FountainReport& report)
{
    std::error_code error;
    const fs::path file = fileOf(choice);
    const auto size = fs::file_size(file, error);
    std::string bytes;
    std::optional<Script> loaded;
    if (!error && size > largestFdx)
        why = "larger than 50 MB";
    else if (!readWholeFile(file, bytes, &why))
        return std::nullopt;
    else if (choice.kind == OpenChoice::Kind::FinalDraft)
        loaded = parseFdx(std::move(bytes), &why);
    else if (!(loaded = parseFountain(bytes, &report)))
        why = "not text";
    if (loaded && std::any_of(loaded->paragraphs.begin(), loaded->paragraphs.end(), [](const Paragraph& p) {
            return p.text.getSize() > longestImportedParagraph / 4 && utf8Size(p.text) > longestImportedParagraph;
        })) {
        loaded.reset();
        why = "a paragraph longer than 1 MB";
    }
    return loaded;
}
} // namespace

std::optional<Script> ScriptFiles::read(const OpenChoice& choice, std::string& why, FountainReport& report)
{
    const bool recovered = choice.kind == OpenChoice::Kind::Recovered;
    const std::string name = choice.kind == OpenChoice::Kind::Template ? std::string("empty") : choice.name;
    why = "not a valid name";
    if (recovered ? name.find('/') != std::string::npos : !validScriptName(name))
        return std::nullopt;
    std::error_code error;
    std::optional<Script> loaded;
    if (imported(choice))
        loaded = readImport(choice, why, report);
    else if (!recovered && fs::file_size(fileOf(choice), error) > largestFdx && !error)
        why = "larger than 50 MB"; // the imports' limit: a larger file would hold the window for seconds
    else
        loaded = loadScript(fileOf(choice), &why);
    if (loaded && recovered && !m_recovery.claim(name)) {
        why = "it is open in another window";
        return std::nullopt;
    }
    return loaded;
}

// Opens a script, the template, a recovery copy or an import. A recovery copy opens
// unsaved, under its script's name or untitled, and goes on as that script's copy. A
// Fountain or Final Draft file opens as a new untitled script whose name is first offered
// to be its stem; the file itself is never written.
bool ScriptFiles::open(const OpenChoice& choice)
{
    const bool recovered = choice.kind == OpenChoice::Kind::Recovered;
    std::string why;
    FountainReport report;
    std::optional<Script> loaded = read(choice, why, report);
    if (!loaded) {
        m_status.failure = "Could not open " + fileOf(choice).string() + ": " + why;
        return false;
    }
    const std::string replayed = recovered ? m_recovery.replay(choice.name, *loaded) : std::string();
    m_status.failure.clear();
    bool untitledCopy = false;
    const std::string copyOf = recovered ? scriptNameOfCopy(choice.name, &untitledCopy) : choice.name;
    // A copy older than its saved script opens untitled: saving it must not replace newer work.
    const bool olderCopy = recovered && copyOlderThanScript(choice.name);
    m_untitled = choice.kind == OpenChoice::Kind::Template || imported(choice) || untitledCopy || olderCopy;
    m_fileName = m_untitled ? std::string("empty") : copyOf;
    show(std::move(*loaded), !recovered);
    returnFreedMemory(); // what reading took beyond the script
    m_fileStamp = m_untitled ? std::nullopt : stampOf(scriptBase(copyOf) + ".html");
    m_suggestedName = imported(choice) ? choice.name : olderCopy ? copyOf + " (recovered)" : std::string();
    if (m_untitled)
        m_openHere.release();
    else
        m_openHere.hold(m_fileName);
    m_status.notice = replayed;
    if (!report.problems.empty())
        m_status.notice = report.said();
    if (choice.kind == OpenChoice::Kind::Fountain) // the list marks it until it reads clean
        report.problems.empty() ? void(fileList.importProblems.erase(choice.name))
                                : void(fileList.importProblems[choice.name] = report.problems.size());
    m_recovery.opened(recovered ? choice.name : std::string(), olderCopy, Clock::now());
    return true;
}

// Puts a script in place of the one edited, with a fresh history, and the views show it
// from its top.
void ScriptFiles::show(Script shown, bool asSaved)
{
    m_document.load(std::move(shown), asSaved);
    m_document.placeCaret({0, 0});
    if (onOpened)
        onOpened();
}

// A script that another running program has open is opened here too only when the
// writer says so; so is a recovered copy that opens as that script.
Opening ScriptFiles::requestOpen(const OpenChoice& choice)
{
    bool untitledCopy = false;
    const bool recovered = choice.kind == OpenChoice::Kind::Recovered;
    const std::string script = recovered ? scriptNameOfCopy(choice.name, &untitledCopy) : choice.name;
    const bool asScript = choice.kind == OpenChoice::Kind::Script ||
                          (recovered && !untitledCopy && !copyOlderThanScript(choice.name));
    const bool ours = !m_untitled && m_fileName == script;
    if (asScript && !ours && m_openHere.openElsewhere(script)) {
        questions.askShared(choice, nameForDisplay(script) + " is open in another window");
        return Opening::Asked;
    }
    return askBeforeOpening(choice);
}

Opening ScriptFiles::askBeforeOpening(const OpenChoice& choice)
{
    if (m_document.saved()) {
        if (open(choice))
            return Opening::Opened;
        fileList.showProblem(m_status.failure);
        return Opening::Failed;
    }
    questions.askUnsaved(choice, "Save the changes to " + scriptNamed() + " before opening another script?");
    return Opening::Asked;
}

void ScriptFiles::openPending(const std::optional<OpenChoice>& choice)
{
    if (!choice)
        return;
    if (!open(*choice)) {
        fileList.showProblem(m_status.failure);
        return;
    }
    fileList.setOpen(false);
}

// ---- questions ----

void ScriptFiles::answerSharedQuestion(ClosingCheck::Answer answer)
{
    const std::optional<OpenChoice> choice = questions.takeShared();
    if (answer != ClosingCheck::Answer::Save || !choice)
        return;
    if (askBeforeOpening(*choice) == Opening::Opened)
        fileList.setOpen(false);
}

// "Save anyway" keeps theirs as a backup first; "Save as…" offers a name beside it.
void ScriptFiles::answerChangedQuestion(ClosingCheck::Answer answer)
{
    if (answer == ClosingCheck::Answer::Save) {
        save(true);
    } else if (answer == ClosingCheck::Answer::Discard) {
        m_suggestedName = m_fileName + " (mine)";
        openSaveAs();
    }
}

void ScriptFiles::requestClose()
{
    if (m_document.saved())
        m_afterSave = AfterSave::Quit;
    else
        questions.closing.ask("Save the changes to " + scriptNamed() + " before quitting?");
}

// The script as a question names it: by its name, or as new before it has one.
sf::String ScriptFiles::scriptNamed() const
{
    return untitled() ? sf::String("this new script") : nameForDisplay(m_fileName);
}

// "Save and quit" quits only after a save that succeeded: a failed or abandoned save
// leaves the program open with the script still unsaved.
void ScriptFiles::answerClosingCheck(ClosingCheck::Answer answer)
{
    using Answer = ClosingCheck::Answer;
    if (answer == Answer::Save) {
        if (m_untitled) {
            openSaveAs(); // quits once the save-as panel has saved it
            m_afterSave = AfterSave::QuitOnceSaved;
        } else if (save()) {
            m_afterSave = AfterSave::Quit;
        }
    } else if (answer == Answer::Discard) {
        m_recovery.discard();
        m_afterSave = AfterSave::Quit;
    }
}

void ScriptFiles::answerOpenQuestion(ClosingCheck::Answer answer)
{
    using Answer = ClosingCheck::Answer;
    if (answer == Answer::Cancel) {
        questions.takeUnsaved();
    } else if (answer == Answer::Discard) {
        openPending(questions.takeUnsaved());
    } else if (m_untitled) {
        openSaveAs(); // the name first; the script opens once it is saved
        m_afterSave = AfterSave::Open;
    } else if (save()) {
        openPending(questions.takeUnsaved());
    } // a failed save opens nothing: the window's foot says why
}

bool ScriptFiles::afterEvent()
{
    if (m_afterSave != AfterSave::Nothing && m_afterSave != AfterSave::Quit && !saveAsPanel.isOpen()) {
        const AfterSave then = std::exchange(m_afterSave, AfterSave::Nothing);
        const bool saved = m_document.saved() && !m_untitled;
        if (then == AfterSave::Open && saved)
            openPending(questions.takeUnsaved());
        else if (then == AfterSave::Export && saved)
            exportScript();
        else if (then == AfterSave::QuitOnceSaved && saved)
            m_afterSave = AfterSave::Quit;
    }
    return m_afterSave == AfterSave::Quit && !saveAsPanel.isOpen();
}

bool ScriptFiles::modal() const
{
    return fileList.isOpen() || saveAsPanel.isOpen() || questions.modal();
}

// Of the dialogs only the one on top takes input: the save-as panel, the questions
// before opening, the file list, in that order.
bool ScriptFiles::deliver(const sf::Event& event)
{
    if (saveAsPanel.isOpen())
        saveAsPanel.handleEvent(event);
    else if (questions.modal())
        questions.deliver(event);
    else if (fileList.isOpen())
        fileList.handleEvent(event);
    else
        return false;
    return true;
}

void ScriptFiles::drawDialogs(sf::RenderTarget& target) const
{
    target.draw(questions.closing);
    if (!questions.modal()) // a question before opening stands alone
        target.draw(fileList);
    target.draw(questions.unsaved);
    target.draw(questions.shared);
    target.draw(questions.changed);
    target.draw(saveAsPanel);
}

// ---- exporting ----

bool ScriptFiles::exportScript()
{
    if (m_export.running()) {
        m_status.notice = "An export is under way: wait for it, or press Escape to stop it";
        return false;
    }
    if (m_untitled) { // a name first; the export dialog follows once saved
        openSaveAs();
        m_afterSave = AfterSave::Export;
        return false;
    }
    m_recovery.writeIfBehind(Clock::now()); // the dialog holds the thread: the work goes to disk first
    const SaveChoice choice =
        m_platform.askSaveTarget ? m_platform.askSaveTarget(toUtf8(nameForDisplay(m_fileName)), whileDialogOpen) : SaveChoice();
    if (choice.path.empty())
        return false;
    const std::string target = targetBase(choice.path);
    const int filter = exportFilterOf(choice.path, choice.filter); // a typed extension decides
    const bool pdf = filter == ExportFilter::pdfLetter || filter == ExportFilter::pdfA4;
    if (pdf && !mayReplace({target + ".pdf"}, askOverwrite()))
        return false; // declining to replace a file is no failure
    if (!save()) // the export follows the saved script
        return false;
    return exportAs(filter, filter == ExportFilter::reports ? reportsFile(choice.path) : target);
}

void ScriptFiles::print()
{
    if (!m_platform.print)
        return;
    const Script& script = m_document.script();
    const PrintLayout::Layout layout = layoutFor(script);
    const std::vector<PrintSheet> sheets =
        printSheets(script, paginate(script, layout), usLetter, layout, PrintOptions(m_settings.sceneNumbers, m_settings.notes));
    PrintJob job{toUtf8(nameForDisplay(m_fileName)), static_cast<int>(sheets.size()), usLetter.width * 72, usLetter.height * 72,
                 [&sheets](cairo_t* context, int page) {
                     if (page >= 0 && static_cast<std::size_t>(page) < sheets.size())
                         drawSheet(context, sheets[static_cast<std::size_t>(page)]);
                 }};
    m_recovery.writeIfBehind(Clock::now()); // the dialog holds the thread: the work goes to disk first
    std::string why;
    if (m_platform.print(job, whileDialogOpen, why) == PrintOutcome::Failed) {
        m_status.saveProblem = "Could not print: " + why;
        m_status.changed = true;
    }
}

bool ScriptFiles::exportAs(int filter, const std::string& target)
{
    const Script& script = m_document.script();
    std::error_code error;
    switch (filter) {
    case ExportFilter::pdfLetter:
    case ExportFilter::pdfA4:
        if (m_settings.pdfMaker == PdfMaker::Quillmere) { // drawn here and now, in a blink
            if (writeOwnPdf(script, target + ".pdf", filter == ExportFilter::pdfA4 ? a4 : usLetter,
                            PrintOptions(m_settings.sceneNumbers, m_settings.notes), error))
                return true;
            noteSaveProblem("Could not export " + target + ".pdf", error);
            return false;
        }
        m_export.start(script, target, filter == ExportFilter::pdfA4 ? a4 : usLetter, Clock::now(),
                       PrintOptions(m_settings.sceneNumbers, m_settings.notes));
        m_status.notice.clear();
        tick(Clock::now());
        return m_export.running() || m_status.saveProblem.empty(); // done or under way
    case ExportFilter::html:
        if (writeScript(script, target, true, askOverwrite(), &error))
            return true;
        break;
    case ExportFilter::fountain:
        if (exportFountain(script, target, askOverwrite(), &error))
            return true;
        break;
    case ExportFilter::finalDraft:
        if (exportFdx(script, target, askOverwrite(), &error))
            return true;
        break;
    case ExportFilter::reports:
        if (exportReports(script, target, askOverwrite(), &error)) // the whole file name
            return true;
        if (error != std::errc::file_exists)
            noteSaveProblem("Could not export " + target, error);
        return false;
    default:
        return false;
    }
    if (error != std::errc::file_exists) // declining to replace a file is no failure
        noteSaveProblem("Could not export " + target +
                            (filter == ExportFilter::html ? ".html" : filter == ExportFilter::fountain ? ".fountain" : ".fdx"),
                        error);
    return false;
}

OverwriteQuestion ScriptFiles::askOverwrite()
{
    return [this](const std::string& existing) {
        return m_platform.askOverwrite && m_platform.askOverwrite(existing, whileDialogOpen);
    };
}

// Finishes the export once the converter has ended, and ends a converter that has run too long.
void ScriptFiles::tick(Clock::time_point now)
{
    std::string problem;
    if (m_export.ended(now, problem)) {
        if (!problem.empty())
            m_status.saveProblem = problem;
        m_status.changed = true;
    } else if (m_export.secondsChanged()) {
        m_status.changed = true;
    }
}

void ScriptFiles::stopExport()
{
    m_status.notice = m_export.stop("stopped");
}
