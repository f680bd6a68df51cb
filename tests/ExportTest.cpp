/*
 * Tests exporting a script to PDF, HTML, Final Draft, Fountain and reports, and printing it. The
 * table tests call targetBase and exportFilterOf directly. ExportTest works through a scripted
 * desktop: desktop.choice answers the save dialog, and overwrite, exitStatus, output and
 * printOutcome set how the run goes. What the program asked or ran is read back from runs,
 * askedNames, asked, overwriteQuestions, printJobs and inkedPages. ConverterBesideTheWindow
 * rebuilds the app so a real child process runs a shell script found first on PATH, which lets the
 * tests check the editor while an export is under way.
 */
#include "TestSupport.hpp"

#include "files/Export.hpp"

#include <thread>

namespace fs = std::filesystem;

// Every ExportTest starts from a saved script named act1 whose only paragraph reads "INT. EXPORT",
// with an empty "out" folder to export into.
class ExportTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        setText("INT. EXPORT");
        ASSERT_TRUE(app->files().saveAs("act1"));
        fs::create_directory("out");
    }
    // Gives the argument list of the most recent program the desktop was asked to run. It returns
    // an empty list when nothing ran, so callers can assert on emptiness instead of calling back()
    // on an empty vector.
    std::vector<std::string> lastRun() { return desktop.runs.empty() ? std::vector<std::string>() : desktop.runs.back(); }
};

// Only a dot in the file name's own last component counts, so "w.d" in a folder name is kept. A
// leading dot, as in ".hidden", is not an extension, and "." and ".." are kept whole.
TEST(TargetBase, DropsTheLastExtensionOfTheLastComponentOnly)
{
    EXPECT_EQ(targetBase("/home/w/act1.html"), "/home/w/act1");
    EXPECT_EQ(targetBase("/home/w/act.one.pdf"), "/home/w/act.one");
    EXPECT_EQ(targetBase("/home/w.d/act1"), "/home/w.d/act1");
    EXPECT_EQ(targetBase("/home/w/.hidden"), "/home/w/.hidden");
    EXPECT_EQ(targetBase("/home/w/."), "/home/w/.");
    EXPECT_EQ(targetBase("/home/w/.."), "/home/w/..");
}

TEST(ExportFilterOf, ATypedExtensionDecidesTheFormat)
{
    using namespace ExportFilter;
    // Each row is the chosen path, the filter picked in the dialog, and the format expected. A
    // known extension wins in any case of letters, while an unknown one like ".v2", no extension,
    // or a dot in a folder keeps the filter. "report.html" picks reports under any filter, but
    // "report.htm" under pdfA4 gives html.
    const std::vector<std::tuple<const char*, int, int>> rows{
        {"/w/a.fdx", pdfLetter, finalDraft}, {"/w/a.HTML", pdfA4, html}, {"/w/a.htm", fountain, html},
        {"/w/a.Fountain", html, fountain}, {"/w/a.pdf", pdfA4, pdfA4}, {"/w/a.pdf", finalDraft, pdfLetter},
        {"/w/a.v2", html, html}, {"/w/a", fountain, fountain}, {"/w.fdx/a", pdfA4, pdfA4},
        {"/w/a.html", reports, reports}, {"/w/a.htm", reports, reports}, {"/w/a.report.html", pdfLetter, reports},
        {"/w/a.Report.HTML", html, reports}, {"/w/a.report.htm", pdfA4, html}, {"/w/a.fdx", reports, finalDraft},
        {"/w/a", reports, reports},
    };
    for (const auto& [target, filter, written] : rows)
        EXPECT_EQ(exportFilterOf(target, filter), written) << target << " " << filter;
}

TEST_F(ExportTest, ThePdfFilterWritesAPdfOfTheSavedScript)
{
    // The typed "x" is unsaved. Exporting must save first, which is why saved() holds and the file
    // has the upper-cased heading "INT. EXPORTX".
    type("x");
    // The unknown extension ".v2" is dropped and the PDF filter's ".pdf" is put in its place,
    // giving out/act1.pdf.
    desktop.choice = {(folder / "out" / "act1.v2").string(), ExportFilter::pdfLetter};
    control(sf::Keyboard::E);
    EXPECT_EQ(desktop.askedNames, std::vector<std::string>{"act1"});
    EXPECT_TRUE(app->document().saved());
    EXPECT_NE(readBytes("user/act1.html").find("INT. EXPORTX"), std::string::npos);
    EXPECT_TRUE(fs::exists("out/act1.pdf"));
    const auto argv = lastRun();
    ASSERT_FALSE(argv.empty());
    // The next-to-last argument is the HTML file the converter reads. The checks below show it was
    // written under user/.export and removed once the run ended.
    const std::string printed = argv[argv.size() - 2]; // a print file of its own, gone afterwards
    EXPECT_EQ(fs::path(printed).extension(), ".html");
    EXPECT_EQ(fs::path(printed).parent_path(), fs::absolute("user/.export")) << "the user's own folder";
    EXPECT_FALSE(fs::exists(printed));
    EXPECT_TRUE(fs::is_empty("user/.export")) << "nor the note of its temporary PDF";
    // The export folder is reachable by its owner alone: read, write and search for the owner, and
    // nothing for others.
    EXPECT_EQ(fs::status("user/.export").permissions() & fs::perms::all, fs::perms::owner_all);

    desktop.choice = {(folder / "out" / "act1.fdx").string(), ExportFilter::pdfLetter};
    control(sf::Keyboard::E); // the typed extension, not the filter
    EXPECT_NE(readBytes("out/act1.fdx").find("<FinalDraft"), std::string::npos);
}

// A crash mid-export leaves a print file; the next start clears those of dead programs.
TEST(PrintFiles, ThoseOfProgramsNoLongerRunningAreRemoved)
{
    // Runs in its own scratch folder, which is left and removed at the end so the next test starts
    // clean.
    const fs::path folder = enterScratchFolder();
    fs::create_directories("user/.export");
    // This process is running, so its own print file must survive. The 999999999 name stands for a
    // program that is not running.
    const std::string mine = "user/.export/print-" + std::to_string(getpid()) + "-a.html";
    for (const std::string& file : {std::string("user/.export/print-999999999-b.html"), mine, std::string("user/.export/keep")})
        writeBytes(file, "x");
    // A dead program's note of its temporary PDF: that file goes, and only one of that name.
    fs::create_directories("out");
    // A note names its temporary PDF. That PDF goes only when its name has the pattern for the
    // note's pid, as in the first two rows. precious.pdf stays, and so does the seven-character
    // suffix, but each dead program's note is removed either way.
    const std::vector<std::tuple<std::string, std::string, bool>> partials{// its note's pid, the file, whether it goes
        {"999999999", "out/.quillmere-999999999-aB3dE9.pdf", true}, {"999999997", "out/.quillmere-999999997.pdf", true},
        {"999999998", "out/precious.pdf", false}, {"999999996", "out/.quillmere-999999996-aB3dE9x.pdf", false}};
    for (const auto& [pid, file, goes] : partials) {
        writeBytes("user/.export/partial-" + pid, file);
        // Each file begins like a PDF, so whether it goes depends on its name alone and not on its
        // contents.
        writeBytes(file, "%PDF-");
    }
    removeStalePrintFiles();
    for (const auto& [pid, file, goes] : partials)
        EXPECT_EQ(fs::exists(file), !goes) << file;
    EXPECT_FALSE(fs::exists("user/.export/partial-999999998"));
    EXPECT_FALSE(fs::exists("user/.export/print-999999999-b.html"));
    EXPECT_TRUE(fs::exists(mine));
    EXPECT_TRUE(fs::exists("user/.export/keep"));
    fs::current_path(fs::temp_directory_path());
    fs::remove_all(folder);
}

TEST_F(ExportTest, TheHtmlFilterWritesAPageAndItsStyleSheet)
{
    desktop.choice = {(folder / "out" / "act1").string(), ExportFilter::html};
    EXPECT_TRUE(app->files().exportScript());
    EXPECT_NE(readBytes("out/act1.html").find("href=\"act1.css\""), std::string::npos);
    EXPECT_TRUE(fs::exists("out/act1.css"));
    // The first export finds neither file present, so it asks nothing. The second finds act1.html
    // and act1.css, asks once, and is refused because desktop.overwrite starts false.
    EXPECT_EQ(desktop.overwriteQuestions, 0);
    EXPECT_FALSE(app->files().exportScript());
    EXPECT_EQ(desktop.overwriteQuestions, 1);
    desktop.overwrite = true;
    EXPECT_TRUE(app->files().exportScript());
}

TEST_F(ExportTest, TheReportsFilterWritesOnePageUnderTheNameChosen)
{
    // A chosen ".html" name is written as given. A bare name gets ".report.html" added, so
    // "out/act1" becomes "out/act1.report.html".
    const std::pair<std::string, std::string> rows[] = {{"out/act1.html", "out/act1.html"}, {"out/act1", "out/act1.report.html"}};
    for (const auto& [chosen, written] : rows) {
        desktop.choice = {(folder / chosen).string(), ExportFilter::reports};
        EXPECT_TRUE(app->files().exportScript()) << chosen;
        const std::string page = readBytes(written);
        EXPECT_NE(page.find("<h2>Characters</h2>"), std::string::npos) << chosen;
        EXPECT_EQ(page.find("<link"), std::string::npos) << "nothing beside it";
    }
    EXPECT_FALSE(fs::exists("out/act1.css"));
}

TEST_F(ExportTest, CancelOrAnUntitledScriptExportsNothing)
{
    // An empty choice is a cancelled dialog: the export reports failure and no converter runs.
    desktop.choice = {};
    EXPECT_FALSE(app->files().exportScript());
    EXPECT_TRUE(desktop.runs.empty());
    ASSERT_TRUE(openScript("")); // untitled
    desktop.choice = {(folder / "out" / "x").string(), ExportFilter::pdfLetter};
    control(sf::Keyboard::E);
    // The single asked name comes from the cancelled export above. Control+E on the untitled
    // script never reaches the export dialog.
    EXPECT_TRUE(desktop.askedNames.size() == 1u);
}

TEST_F(ExportTest, AFailedConversionKeepsTheScriptSavedAndTheOldPdf)
{
    writeBytes("out/act1.pdf", "old");
    type("y");
    desktop.overwrite = true; // replacing it was agreed
    // The converter ends with status 1. The save that comes first still stands, the old PDF is
    // untouched, and nothing else is left in "out".
    desktop.exitStatus = 1;
    desktop.choice = {(folder / "out" / "act1.pdf").string(), ExportFilter::pdfLetter};
    EXPECT_FALSE(app->files().exportScript());
    EXPECT_TRUE(app->document().saved());
    EXPECT_EQ(readBytes("out/act1.pdf"), "old");
    for (const auto& entry : fs::directory_iterator("out"))
        EXPECT_EQ(entry.path().filename(), "act1.pdf");
}

TEST_F(ExportTest, AFailedSaveStopsTheExport)
{
    type("y");
    // The journal is flushed first so its thread no longer writes in user. Then a plain file takes
    // the folder's place, so the save before export fails and no converter is run.
    app->recovery().journal().flush(); // its thread writes in the folder no more
    fs::remove_all(folder / "user");
    writeBytes(folder / "user", "a file where the folder should be");
    desktop.choice = {(folder / "out" / "act1").string(), ExportFilter::pdfLetter};
    EXPECT_FALSE(app->files().exportScript());
    EXPECT_TRUE(desktop.runs.empty());
}

// Left Control + P hands the desktop's print dialog the sheets the PDF has, each drawn
// by the program; a failure is said at the window's foot.
TEST_F(ExportTest, ControlPPrintsTheSheetsThePdfHas)
{
    std::vector<Paragraph> paragraphs{{Scene, "INT. HALL - NIGHT"}};
    // One heading and sixty paragraphs fill three script pages which, with the title page, make
    // the four sheets 0 to 3 that get ink.
    for (int i = 0; i < 60; ++i)
        paragraphs.push_back({Directorial, "Rain."});
    load(paragraphs);
    app->document().setField(Field::Title, "Night Shift");
    control(sf::Keyboard::P);
    ASSERT_EQ(desktop.printJobs.size(), 1u);
    EXPECT_EQ(desktop.inkedPages, (std::vector<int>{0, 1, 2, 3})) << "the title page and three of the script's";
    // A failed print job is reported in the foot line instead of passing silently.
    desktop.printOutcome = PrintOutcome::Failed;
    control(sf::Keyboard::P);
    EXPECT_NE(app->footLine().find("Could not print: no printer answered"), std::string::npos) << app->footLine();
}

TEST_F(ExportTest, ALongNameIsPassedWhole)
{
    const std::string name(300, 'n');
    // The 200-character saved name reaches the export dialog at its full length, with nothing cut
    // from it.
    ASSERT_TRUE(app->files().saveAs(name.substr(0, 200)));
    desktop.choice = {};
    app->files().exportScript();
    EXPECT_EQ(desktop.askedNames.back().size(), 200u);
}

TEST_F(ExportTest, APdfIsReplacedOnlyWhenAgreedAndNeverByWhatIsNoPdf)
{
    writeBytes("out/act1.pdf", "old");
    desktop.choice = {(folder / "out" / "act1.pdf").string(), ExportFilter::pdfLetter};
    EXPECT_FALSE(app->files().exportScript());
    // Declining to replace the existing PDF runs nothing and leaves the foot line empty, since a
    // refusal is not an error.
    EXPECT_EQ(desktop.asked, std::vector<std::string>{"act1.pdf exists."});
    EXPECT_TRUE(desktop.runs.empty()) << "declined: nothing runs";
    EXPECT_EQ(app->footLine(), "");

    desktop.overwrite = true;
    // Here the run ends well but produces either nothing or only a PDF header and end marker.
    // Either way the old file stays and the foot line says no whole PDF was written.
    for (const std::string written : {"", "%PDF-1.4\n%%EOF\n"}) { // ends well, but writes no PDF or a broken one
        desktop.output = written;
        EXPECT_FALSE(app->files().exportScript());
        EXPECT_EQ(readBytes("out/act1.pdf"), "old");
        EXPECT_EQ(app->footLine(), "Could not export " + (folder / "out" / "act1.pdf").string() + ": the converter wrote no whole PDF");
        for (const auto& entry : fs::directory_iterator("out"))
            EXPECT_EQ(entry.path().filename(), "act1.pdf");
    }
}

TEST_F(ExportTest, ControlEOnAnUntitledScriptAsksForANameThenExports)
{
    ASSERT_TRUE(openScript(""));
    type("int. new");
    desktop.choice = {(folder / "out" / "new.pdf").string(), ExportFilter::pdfLetter};
    control(sf::Keyboard::E);
    // An untitled script first opens the Save As panel. The export dialog is asked only after the
    // name "new" is entered, and then the export goes ahead.
    ASSERT_TRUE(app->files().saveAsPanel.isOpen());
    EXPECT_TRUE(desktop.askedNames.empty());
    type("new");
    key(sf::Keyboard::Enter);
    EXPECT_EQ(desktop.askedNames, std::vector<std::string>{"new"});
    EXPECT_TRUE(fs::exists("out/new.pdf"));
}

// The real child process: a converter that waits for a go-ahead file, copies its input
// aside, then writes a PDF; or never ends.
class ConverterBesideTheWindow : public ExportTest {
protected:
    void SetUp() override
    {
        ExportTest::SetUp();
        fs::create_directory("bin");
        // The loop leaves the last two arguments in input and output. The script writes a
        // half-made header and waits for a "go" file in the working folder. It then copies what it
        // was given to seen.html and writes the whole PDF.
        writeBytes("bin/wkhtmltopdf", "#!/bin/sh\n"
                                      "for a; do input=\"$output\"; output=\"$a\"; done\n"
                                      "echo %PDF-1.4 > \"$output\"\n" // half made
                                      "while [ ! -e go ]; do sleep 0.05; done\n"
                                      "cp \"$input\" seen.html\n"
                                      "cat \"$(dirname \"$0\")/whole.pdf\" > \"$output\"\n");
        writeBytes("bin/whole.pdf", minimalPdf());
        // Owner read, write and execute, so the script can be started as a program.
        fs::permissions("bin/wkhtmltopdf", fs::perms::owner_all);
        path = getenv("PATH");
        // Putting bin first on PATH makes this script the converter that is found. The old value
        // kept in path is restored in TearDown.
        setenv("PATH", (fs::absolute("bin").string() + ":" + path).c_str(), 1);
        app.reset();
        Platform real = desktop.platform();
        real.startProgram = startProgramWithoutShell;
        // The app is rebuilt on the desktop's platform, except that programs are really started,
        // so the export runs as a child process. act1 must then be opened again in the new app.
        app = std::make_unique<App>(real);
        app->files().fileList.setOpen(false);
        ASSERT_TRUE(openScript("act1"));
        desktop.choice = {(folder / "out" / "act1.pdf").string(), ExportFilter::pdfLetter};
    }
    void TearDown() override
    {
        setenv("PATH", path.c_str(), 1);
        ExportTest::TearDown();
    }
    std::string path;
};

TEST_F(ConverterBesideTheWindow, TheEditorGoesOnWhileItRunsFromTheScriptAsItWas)
{
    control(sf::Keyboard::End);
    type(" before");
    ASSERT_TRUE(app->files().exportScript());
    ASSERT_TRUE(app->files().exporting());
    // exportScript returns while the child still runs, and the foot line counts seconds. A tick
    // three seconds later shows "3 s".
    EXPECT_EQ(app->footLine(), "Exporting act1.pdf\u2026 0 s (Escape stops it)");
    type(" after"); // typing goes on
    EXPECT_EQ(currentParagraph().text, "INT. EXPORT before after");
    app->tick(App::Clock::now() + std::chrono::seconds(3));
    EXPECT_EQ(app->footLine(), "Exporting act1.pdf\u2026 3 s (Escape stops it)");
    // While the export runs, a note named by this process's pid holds the path of the temporary
    // PDF beside the target. This lets a later start remove it after a crash.
    const std::string note = "user/.export/partial-" + std::to_string(getpid()); // for a start after a crash
    const std::string partial = (folder / "out" / (".quillmere-" + std::to_string(getpid()) + "-")).string();
    EXPECT_EQ(readBytes(note).substr(0, partial.size()), partial);
    writeBytes("go", "");
    // Waits up to 400 times 10 ms, about four seconds. Each tick lets the app notice the child
    // ending.
    for (int i = 0; i < 400 && app->files().exporting(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        app->tick(App::Clock::now());
    }
    EXPECT_FALSE(app->files().exporting());
    EXPECT_TRUE(fs::exists("out/act1.pdf"));
    EXPECT_NE(readBytes("seen.html").find("INT. EXPORT BEFORE"), std::string::npos);
    // The printed copy was taken when the export began, so text typed afterwards is absent.
    EXPECT_EQ(readBytes("seen.html").find("AFTER"), std::string::npos) << "the script as it was when it began";
    EXPECT_EQ(app->footLine(), "");
    EXPECT_FALSE(fs::exists(note));
}

TEST_F(ConverterBesideTheWindow, EscapeOrTwoMinutesEndAConverterThatHangs)
{
    ASSERT_TRUE(app->files().exportScript());
    const std::string note = "user/.export/partial-" + std::to_string(getpid());
    // Waits until the temporary PDF holds the half-made header, echo's line included, so Escape
    // stops a converter that is really mid-run.
    ASSERT_TRUE(eventually([&] { return readBytes(readBytes(note)) == "%PDF-1.4\n"; })) << "half made";
    key(sf::Keyboard::Escape);
    EXPECT_FALSE(app->files().exporting());
    EXPECT_EQ(app->footLine(), "The export of " + (folder / "out" / "act1.pdf").string() + " was stopped");
    EXPECT_TRUE(fs::is_empty("out")) << "no half-made PDF";
    EXPECT_TRUE(fs::is_empty("user/.export")) << "nor the printed script and its note";

    writeBytes("out/act1.pdf", "old");
    desktop.overwrite = true;
    ASSERT_TRUE(app->files().exportScript());
    // The limit is 120 seconds: at 119 the export still runs, and at 121 it is stopped with the
    // old PDF kept.
    app->tick(App::Clock::now() + std::chrono::seconds(119));
    EXPECT_TRUE(app->files().exporting());
    app->tick(App::Clock::now() + std::chrono::seconds(121));
    EXPECT_FALSE(app->files().exporting());
    EXPECT_EQ(app->footLine(), "Could not export " + (folder / "out" / "act1.pdf").string() +
                                   ": the converter took longer than 120 seconds");
    EXPECT_EQ(readBytes("out/act1.pdf"), "old");
    for (const auto& entry : fs::directory_iterator("out"))
        EXPECT_EQ(entry.path().filename(), "act1.pdf") << "left behind";

    ASSERT_TRUE(app->files().exportScript());
    ASSERT_TRUE(eventually([&] { return readBytes(readBytes(note)) == "%PDF-1.4\n"; }));
    const std::string partial = readBytes(note);
    // Destroying the app while the converter runs stops it and removes the temporary PDF.
    app.reset(); // the window closed while the converter runs: it is stopped
    EXPECT_FALSE(fs::exists(partial));
    EXPECT_EQ(readBytes("out/act1.pdf"), "old");
}
