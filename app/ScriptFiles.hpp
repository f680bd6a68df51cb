#pragma once
// The script's files: its name in the user folder, saving and opening (with the
// questions over unsaved work, over a script open in another window and over a file
// another window changed), the file list and the save-as panel, exporting (the PDF made
// beside the window), and what waits for a save: an export, an opening or the end of
// the program once the save-as panel has saved an untitled script.

#include "app/CrashRecovery.hpp"
#include "app/ExportJob.hpp"
#include "app/Questions.hpp"
#include "app/Status.hpp"
#include "document/Document.hpp"
#include "files/Fountain.hpp"
#include "files/ScriptLock.hpp"
#include "files/Settings.hpp"
#include "files/WholeFile.hpp"
#include "platform/Platform.hpp"
#include "ui/FileList.hpp"
#include "ui/SaveAs.hpp"

#include <chrono>
#include <functional>
#include <optional>
#include <string>

class ScriptFiles {
public:
    using Clock = std::chrono::steady_clock;

    ScriptFiles(const sf::RenderTarget& window, const Faces& faces, Document& document, CrashRecovery& recovery,
                Status& status, const Platform& platform, const Settings& settings);

    // Told after a script was opened, for the views to show it from its top.
    std::function<void()> onOpened;
    // What goes on while a desktop dialog holds the thread.
    WhileOpen whileDialogOpen;

    const std::string& fileName() const { return m_fileName; } // bytes, without folder and extension
    bool untitled() const { return m_untitled; }               // no name in the user folder yet
    // Offered by the save-as panel: an imported file's stem.
    const std::string& suggestedName() const { return m_suggestedName; }

    // Saves under the script's name; asks first when another window changed its file
    // since this one read or wrote it, unless `anyway`.
    bool save(bool anyway = false);
    bool saveAs(const std::string& name); // name in UTF-8
    // Control + S: saves, asking for a name the first time.
    void saveOrAsk();
    bool open(const OpenChoice& choice);
    // Opens at once when the script is saved, otherwise after the question "Save",
    // "Discard changes", "Cancel" has been answered.
    Opening requestOpen(const OpenChoice& choice);
    bool exportScript();
    // The desktop's print dialog, the pages drawn as the PDF draws them; a failure is said at the foot.
    void print();
    // The window's close: at once when the script is saved, else after the closing check.
    void requestClose();
    // Escape while a PDF is made.
    void stopExport();
    bool exporting() const { return m_export.running(); }
    std::string exportUnderWay() const { return m_export.underWay(); }
    // Work due at a moment: the export under way.
    void tick(Clock::time_point now);

    // The closing check's answer ends the program once no save is pending.
    bool quitting() const { return m_afterSave == AfterSave::Quit; }
    // The desktop's dialogs and the converter, as given (tests put others in their place).
    Platform& platform() { return m_platform; }

    // The dialogs open over everything take all input (the closing check does not).
    bool modal() const;
    // Gives an event to the dialog on top; false when none took it.
    bool deliver(const sf::Event& event);
    // After every event: what waited for a save. True once the program is to end.
    bool afterEvent();
    void drawDialogs(sf::RenderTarget& target) const;

    FileList fileList;
    SaveAs saveAsPanel;
    Questions questions;

private:
    sf::String scriptNamed() const;
    // What to do once the save-as panel has saved an untitled script, or at once.
    enum class AfterSave { Nothing, Export, Open, QuitOnceSaved, Quit };

    bool saveInto(const std::string& base);
    std::optional<Script> read(const OpenChoice& choice, std::string& why, FountainReport& report);
    void show(Script shown, bool asSaved);
    void openSaveAs();
    void answerClosingCheck(ClosingCheck::Answer answer);
    void answerOpenQuestion(ClosingCheck::Answer answer);
    void answerSharedQuestion(ClosingCheck::Answer answer);
    void answerChangedQuestion(ClosingCheck::Answer answer);
    Opening askBeforeOpening(const OpenChoice& choice);
    void openPending(const std::optional<OpenChoice>& choice);
    // `target` is the name without its extension; for the reports, the whole file name.
    bool exportAs(int filter, const std::string& target);
    // The overwrite question, asked with the window kept meanwhile.
    OverwriteQuestion askOverwrite();
    void noteSaveProblem(const std::string& what, const std::error_code& error);

    Document& m_document;
    CrashRecovery& m_recovery;
    Status& m_status;
    Platform m_platform;
    const Settings& m_settings;
    std::string m_fileName = "empty";
    bool m_untitled = true;
    std::optional<FileStamp> m_fileStamp; // its file as this window last read or wrote it
    std::string m_suggestedName;
    ScriptLock m_openHere; // says to other programs that this one has the named script open
    ExportJob m_export;
    AfterSave m_afterSave = AfterSave::Nothing;
};
