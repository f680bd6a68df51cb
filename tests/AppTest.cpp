/*
 * Checks the editor's rules through simulated input on a test desktop: the state at start, the
 * font metrics the layout counts on, the Enter kind cycle, preferences kept in user/.settings, the
 * foot band's wrapping, which inputs mark the script unsaved and which leave it saved,
 * left-Control command handling, focus and click routing among the panels, dimming under dialogs
 * and the view after opening a script.
 */
#include "TestSupport.hpp"

#include <set>

#include <SFML/Window/Clipboard.hpp>

#include <functional>

// A separate fixture name groups these tests; it adds nothing to AppTest.
class AppRules : public AppTest {};

TEST_F(AppRules, StartsAsTheDocumentSays)
{
    // A second App built here shows the start state before any test step has touched it.
    App fresh(desktop.platform());
    EXPECT_TRUE(fresh.files().fileList.isOpen());
    EXPECT_FALSE(fresh.titlePage().isOpen());
    EXPECT_FALSE(fresh.files().saveAsPanel.isOpen());
    EXPECT_FALSE(fresh.files().questions.closing.isOpen());
    EXPECT_TRUE(fresh.kindBar().isOpen());
    EXPECT_EQ(fresh.currentKind(), Scene);
    EXPECT_TRUE(fresh.document().saved());
    EXPECT_TRUE(fresh.files().untitled());
    EXPECT_EQ(fresh.files().fileName(), "empty");
    EXPECT_EQ(fresh.titlePage().box(Field::Title).text, "[Title here]");
    EXPECT_EQ(fresh.window().getSize(), sf::Vector2u(1920, 980));
}

TEST_F(AppRules, TheFontHasTheCellsTheEditorCounts)
{
    // At size 20 each glyph advances 12 pixels and a line is 23 pixels high, the cell the editor
    // counts in.
    EXPECT_EQ(app->faces().font().getGlyph('M', 20, false).advance, 12);
    EXPECT_EQ(app->faces().font().getLineSpacing(20), 23);
    // Four faces, the plain one the regular face.
    const Faces& faces = app->faces();
    EXPECT_EQ(faces.face(false, false), faces.regular());
    const std::set<const sf::Font*> all{faces.face(false, false), faces.face(true, false), faces.face(false, true), faces.face(true, true)};
    // A set of the four pointers has four members only if each face is a distinct font.
    EXPECT_EQ(all.size(), 4u);
}

// With the kind bar hidden, the caret is shown two lines below the window's very top.
TEST_F(AppRules, TheCaretKeepsTwoLinesFromTheTopWhenNoBarCoversIt)
{
    control(sf::Keyboard::G);
    load(std::vector<Paragraph>(60, Paragraph{Directorial, "Line."}));
    page().placeCaret({30, 0});
    // The view is scrolled far below the caret, so typing must bring the caret back into view.
    page().scrollTo(page().paragraphTop(50));
    type("x");
    // Two lines of 23 pixels make 46, so the view's top stands 46 above the top of paragraph 30.
    EXPECT_EQ(page().viewTop(), page().paragraphTop(30) - 46);
}

TEST_F(AppRules, EnterFollowsTheKindCycleEvenWithControlHeld)
{
    // Starting from Scene, Enter gives Directorial, then Name, Speech and Name again; holding
    // Control does not change Enter's step.
    key(sf::Keyboard::Enter);
    EXPECT_EQ(currentParagraph().kind, Directorial);
    holdControl(true);
    key(sf::Keyboard::Enter);
    holdControl(false);
    EXPECT_EQ(currentParagraph().kind, Name);
    key(sf::Keyboard::Enter);
    EXPECT_EQ(currentParagraph().kind, Speech);
    key(sf::Keyboard::Enter);
    EXPECT_EQ(currentParagraph().kind, Name);
    EXPECT_EQ(app->currentKind(), Name);
    // Name is the bar's third entry, at index 2.
    EXPECT_EQ(app->kindBar().selected, 2);
}

// Left Control + comma: the choices take effect at once, are kept in user/.settings and
// come back at the next start; a damaged file is said and replaced by the defaults.
TEST_F(AppRules, PreferencesTakeEffectAtOnceAndAreKept)
{
    control(sf::Keyboard::Comma);
    ASSERT_TRUE(app->preferences().panel.isOpen());
    EXPECT_FALSE(app->titlePage().isOpen()) << "only the panel opens";
    // A letter typed while the panel is open does not reach the script, as the check of the
    // current paragraph below shows.
    type("z");
    key(sf::Keyboard::Right); // Final Draft's Enter
    key(sf::Keyboard::Down);
    key(sf::Keyboard::Right); // lines as printed
    click(1180, 500);         // scene numbers at both sides
    EXPECT_TRUE(app->preferences().panel.choices[0][1].on);
    EXPECT_FALSE(app->preferences().panel.choices[0][0].on);
    control(sf::Keyboard::Comma);
    EXPECT_FALSE(app->preferences().panel.isOpen());
    // The file lists every setting as one name = value line, in a fixed order, including those
    // left at their defaults.
    EXPECT_EQ(readBytes("user/.settings"),
              "enter-and-tab = final-draft\nlines-on-screen = as-printed\nscene-numbers = both\nnotes-in-print = none\n"
              "pdf-made-by = wkhtmltopdf\n");
    EXPECT_TRUE(currentParagraph().text.isEmpty());
    // Lines as printed wrap at 62 characters.
    EXPECT_EQ(shown().wrap.lineChars, 62u);
    // With Final Draft's Enter, Enter after Directorial stays Directorial, Name comes from
    // Control+3, Enter after Speech gives Directorial, and Control+Enter gives a page break.
    const std::vector<std::pair<bool, DivType>> chain = {{false, Directorial}, {false, Directorial}, {false, Name},
                                                         {false, Speech}, {false, Directorial}, {true, PageBreak}};
    for (const auto& [withControl, kind] : chain) {
        if (kind == Name)
            control(sf::Keyboard::Num3);
        else {
            holdControl(withControl);
            key(sf::Keyboard::Enter);
            holdControl(false);
        }
        EXPECT_EQ(currentParagraph().kind, kind);
    }
    control(sf::Keyboard::Comma);
    key(sf::Keyboard::Up); // from the first row round to the last: notes at the page's foot
    key(sf::Keyboard::Right);
    key(sf::Keyboard::Up); // the PDF made by the program itself
    key(sf::Keyboard::Right);
    // Destroying and rebuilding the App makes it read user/.settings again.
    app.reset();
    app = std::make_unique<App>(desktop.platform());
    EXPECT_TRUE(app->page().layout().asPrinted());
    EXPECT_EQ(app->preferences().settings().sceneNumbers, SceneNumbers::Both);
    EXPECT_EQ(app->preferences().settings().notes, PrintedNotes::AtFoot);
    EXPECT_EQ(app->preferences().settings().pdfMaker, PdfMaker::Quillmere);
    app.reset();
    writeBytes("user/.settings", "lines-on-screen = as-printed\nscene-numbers = sideways\n");
    app = std::make_unique<App>(desktop.platform());
    EXPECT_FALSE(app->page().layout().asPrinted());
    EXPECT_NE(app->footLine().find("The preferences could not be read (line 2 is not a setting): the defaults are used"),
              std::string::npos);
    EXPECT_EQ(readBytes("user/.settings"), "enter-and-tab = quillmere\nlines-on-screen = editor\nscene-numbers = none\nnotes-in-print = none\n"
              "pdf-made-by = wkhtmltopdf\n");
}

// Three problems at once stand a line each, none cut off at the window's edge.
TEST_F(AppRules, TheFootBandWrapsWhatDoesNotFitOneLine)
{
    // A Status built on its own lets footLines be tried at chosen widths.
    Status status(app->faces().font());
    status.saveProblem = "Could not save user/act1.html: disk full";
    status.backupProblem = "Backups cannot be kept: permission denied";
    status.notice = "No misspellings";
    using Lines = std::vector<sf::String>;
    // At width 200 the three messages join on one line, separated by a middle dot.
    EXPECT_EQ(status.footLines("", 200), Lines{L"Could not save user/act1.html: disk full   \u00b7   Backups cannot be kept: "
                                                L"permission denied   \u00b7   No misspellings"});
    // At 41 each message stands on its own line; the longest, about backups, is 41 characters.
    EXPECT_EQ(status.footLines("", 41),
              (Lines{"Could not save user/act1.html: disk full", "Backups cannot be kept: permission denied", "No misspellings"}));
    // At 20 a long message keeps its first nine and last nine characters around an ellipsis: Could
    // not…disk full.
    EXPECT_EQ(status.footLines("", 20), (Lines{L"Could not\u2026disk full", L"Backups c\u2026on denied", "No misspellings"}));
    // With no message there are no lines.
    EXPECT_EQ(Status(app->faces().font()).footLines("", 20), Lines{});
    // Drawn, the band stands three lines high, each line with its letters.
    status.saveProblem = std::string(150, 'x');
    app->window().clear();
    status.draw(app->window(), false, "", "");
    const sf::Image frame = captureFrame(*app);
    const unsigned bottom = frame.getSize().y;
    auto inked = [&](unsigned from, unsigned to) {
        for (unsigned y = from; y < to; ++y)
            for (unsigned x = 0; x < frame.getSize().x; x += 2)
                if (frame.getPixel(x, y).r > 200)
                    return true;
        return false;
    };
    // Seventy-eight pixels above the bottom lies inside the band's background.
    EXPECT_EQ(frame.getPixel(5, bottom - 78), sf::Color(90, 20, 30));
    // The lines stand 24 pixels apart, and each one's strip must hold a bright pixel.
    for (const unsigned line : {80u, 56u, 32u})
        EXPECT_TRUE(inked(bottom - line + 3, bottom - line + 24)) << line;
}

TEST_F(AppRules, ControlDigitsChooseTheKindAndMarkUnsaved)
{
    page().setKind(Directorial);
    setText("bob");
    control(sf::Keyboard::Num3);
    EXPECT_EQ(currentParagraph().kind, Name);
    EXPECT_EQ(shown().display().getString(), "BOB");
    EXPECT_EQ(app->kindBar().selected, 2);
    EXPECT_FALSE(app->document().saved());
}

TEST_F(AppRules, TypingMarksUnsavedUnlessTheLeftControlKeyIsHeld)
{
    holdControl(true);
    send(ev::textEntered('a'));
    EXPECT_TRUE(app->document().saved());
    holdControl(false);
    key(sf::Keyboard::Num3); // the right Control key would look like this: no command
    EXPECT_EQ(currentParagraph().kind, Scene);
    type("a");
    EXPECT_FALSE(app->document().saved());
    app->render();
    const sf::Image frame = captureFrame(*app);
    bool label = false;
    // The region x 1650 to 1740, y 100 to 125 is where the Unsaved label is drawn; any bright
    // pixel there counts.
    for (unsigned x = 1650; x < 1740 && !label; ++x)
        for (unsigned y = 100; y < 125 && !label; ++y)
            label = frame.getPixel(x, y).r > 200;
    EXPECT_TRUE(label);
}

TEST_F(AppRules, TheWindowKeepsAtLeast1010PixelsOfWidth)
{
    app->window().setSize({900, 700});
    send(ev::resized(900, 700));
    // A width below 1010 is set back to 1010.
    EXPECT_EQ(app->window().getSize().x, 1010u);
}

TEST_F(AppRules, ClosingASavedScriptEndsAtOnce)
{
    send(ev::closed());
    EXPECT_FALSE(app->window().isOpen());
}

TEST_F(AppRules, ClosingAnUnsavedScriptShowsTheCheckAndTheEditorStillWorks)
{
    type("x");
    send(ev::closed());
    EXPECT_TRUE(app->window().isOpen());
    EXPECT_TRUE(app->files().questions.closing.isOpen());
    EXPECT_EQ(oneLine(app->files().questions.closing.message.getString()), "Save the changes to this new script before quitting?");
    // The closing question is not modal: the editor still takes keys below it.
    EXPECT_FALSE(app->modal());
    key(sf::Keyboard::Enter);
    EXPECT_EQ(page().size(), 2u);
    type("y");
    EXPECT_EQ(currentParagraph().text, "y");
}

TEST_F(AppRules, ClickingTheBarChangesTheCurrentParagraphAndMarksUnsaved)
{
    app->document().insertParagraph(Directorial);
    app->document().insertParagraph(Directorial);
    control(sf::Keyboard::Num2); // the bar follows the current paragraph; no change, still saved
    click(800, 30); // "Name"
    EXPECT_EQ(page().current(), 2u);
    EXPECT_EQ(paragraph(2).kind, Name);
    EXPECT_EQ(app->currentKind(), Name);
    EXPECT_FALSE(app->document().saved());
}

TEST_F(AppRules, TheBarFollowsTheParagraphTheWriterMovesInto)
{
    key(sf::Keyboard::Enter);
    EXPECT_EQ(app->kindBar().selected, 1);
    click(700, 130); // into the Scene
    EXPECT_EQ(app->kindBar().selected, 0);
    setCursor(currentParagraph().text.getSize());
    key(sf::Keyboard::Right);
    EXPECT_EQ(app->kindBar().selected, 1);
}

TEST_F(AppRules, APressInTheBarUnfocusesThePageAndTheTitlePage)
{
    control(sf::Keyboard::F);
    click(100, 120); // into the title box
    EXPECT_TRUE(app->titlePage().box(Field::Title).focused);
    click(5, 30); // a gap of the bar
    EXPECT_FALSE(app->titlePage().box(Field::Title).focused);
    EXPECT_FALSE(page().focused());
    click(700, 130);
    EXPECT_TRUE(page().focused());
    click(1600, 130); // beside the sheet
    EXPECT_FALSE(page().focused());
    click(700, 130);
    click(100, 600); // the title page's area, hidden or not
    EXPECT_FALSE(page().focused());
}

// Under a dialog the scene list stays below the title page's boxes.
TEST_F(AppRules, ADialogLeavesThePanelsWhereTheyStand)
{
    app->render();
    EXPECT_EQ(app->scenes().list.background.getPosition().y, 70); // below the kind bar while the title page is shut
    control(sf::Keyboard::F);
    app->render();
    EXPECT_EQ(app->scenes().list.background.getPosition().y, 600);
    // Opening the file list, a dialog, must not move the scene list.
    app->files().fileList.setOpen(true);
    app->render();
    EXPECT_EQ(app->scenes().list.background.getPosition().y, 600);
}

TEST_F(AppRules, HiddenPanelsStillTakeClicks)
{
    control(sf::Keyboard::G);
    EXPECT_FALSE(app->kindBar().visible);
    EXPECT_FALSE(app->find().isOpen()) << "Control + G does that alone";
    click(800, 30);
    EXPECT_EQ(app->kindBar().selected, 2);
    EXPECT_EQ(currentParagraph().kind, Name);
    control(sf::Keyboard::G);
    EXPECT_TRUE(app->kindBar().isOpen());

    click(430, 220); // the hidden title page's author box: the template's words selected
    EXPECT_TRUE(app->titlePage().box(Field::Author).focused);
    send(ev::textEntered('!'));
    EXPECT_EQ(app->document().script().author, "!");
    EXPECT_FALSE(app->document().saved());
}

TEST_F(AppRules, TheTitlePageCopiesBothLinesWhenEitherIsTyped)
{
    control(sf::Keyboard::F);
    EXPECT_TRUE(app->titlePage().isOpen());
    click(430, 120);
    for (int i = 0; i < 12; ++i)
        backspace();
    type("Night Shift");
    EXPECT_EQ(app->document().script().title, "Night Shift");
    EXPECT_EQ(app->document().script().author, "By [Author here]");
    control(sf::Keyboard::F);
    EXPECT_FALSE(app->titlePage().visible);
}

TEST_F(AppRules, ModalDialogsTakeAllInput)
{
    app->files().fileList.setOpen(true);
    // The modal file list swallows typing, Tab and the bar click; once Escape shuts it, Enter
    // reaches the page again.
    type("z");
    key(sf::Keyboard::Tab);
    click(800, 30);
    EXPECT_TRUE(currentParagraph().text.isEmpty());
    EXPECT_EQ(page().size(), 1u);
    EXPECT_EQ(app->kindBar().selected, 0);
    key(sf::Keyboard::Escape);
    EXPECT_FALSE(app->files().fileList.isOpen());
    key(sf::Keyboard::Enter);
    EXPECT_EQ(page().size(), 2u);
}

TEST_F(AppRules, DialogsDimTheWindow)
{
    app->render();
    EXPECT_EQ(captureFrame(*app).getPixel(1700, 900), sf::Color(20, 20, 40));
    app->files().fileList.setOpen(true);
    app->render();
    const sf::Color dimmed = captureFrame(*app).getPixel(1700, 900);
    // The expected red, (20*155 + 100*100)/255, is 51: the undimmed 20 and 100 blended at weights
    // 155 and 100 out of 255.
    EXPECT_NEAR(dimmed.r, (20 * 155 + 100 * 100) / 255, 2);
    // The file list's view spans 1920 by 1000.
    EXPECT_EQ(app->files().fileList.view.getSize(), sf::Vector2f(1920, 1000));
}

TEST_F(AppRules, ControlCommandsFollowTheControlKeyOfTheEventStream)
{
    holdControl(true);
    key(sf::Keyboard::Num3);
    send(ev::textEntered('3')); // X11 sends Control+3 as a printable character too
    EXPECT_EQ(currentParagraph().kind, Name);
    EXPECT_TRUE(currentParagraph().text.isEmpty());

    sf::Event lost{};
    lost.type = sf::Event::LostFocus;
    send(lost); // its release went to another window
    key(sf::Keyboard::S);
    // After LostFocus the held Control is forgotten, so S is not a command and no Save-as panel
    // opens.
    EXPECT_FALSE(app->files().saveAsPanel.isOpen());

    // Right Control does not count as the command key, so Num1 leaves the kind Name.
    send(ev::keyPressed(sf::Keyboard::RControl));
    key(sf::Keyboard::Num1);
    EXPECT_EQ(currentParagraph().kind, Name);

    control(sf::Keyboard::F);
    click(430, 120); // the end of the title box
    holdControl(true);
    send(ev::textEntered('1'));
    holdControl(false);
    send(ev::textEntered(127)); // the Delete key's character
    // Neither the Control+1 character nor the Delete character changes the title box.
    EXPECT_EQ(app->titlePage().box(Field::Title).text, "[Title here]");
}

TEST_F(AppRules, EveryContentChangeMarksUnsavedWhateverKeysMadeIt)
{
    // Each change starts from a freshly opened template, so each one on its own must mark the
    // script unsaved.
    sf::Clipboard::setString("pasted");
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"paste", [&] { control(sf::Keyboard::V); }},
        {"cut", [&] {
             setText("SOME TEXT");
             // A drag from x 645 to 693 selects part of the line for the cut.
             send(ev::pressed(645, 130));
             send(ev::moved(693, 130));
             send(ev::released(693, 130));
             control(sf::Keyboard::X);
         }},
        {"Control+Backspace", [&] {
             setText("AB");
             holdControl(true);
             key(sf::Keyboard::BackSpace);
             send(ev::textEntered(8));
             holdControl(false);
         }},
        {"Control+Enter", [&] { control(sf::Keyboard::Enter); }},
        {"a kind from the bar", [&] { click(800, 30); }},
    };
    for (const auto& [what, change] : changes) {
        ASSERT_TRUE(openScript(""));
        change();
        EXPECT_FALSE(app->document().saved()) << what;
    }
}

TEST_F(AppRules, WhatChangesNothingLeavesTheScriptSaved)
{
    setText("INT. HALL");
    ASSERT_TRUE(app->files().saveAs("act1"));
    // desktop.choice answers the export dialog that Control+E opens below; exporting writes
    // another file and leaves the script saved.
    desktop.choice = {(folder / "act1").string(), ExportFilter::pdfLetter};
    key(sf::Keyboard::Escape);
    send(ev::textEntered('\t')); // the Tab key's character
    key(sf::Keyboard::Left);
    setCursor(0);
    key(sf::Keyboard::BackSpace);
    send(ev::textEntered(8)); // at the start of the first paragraph
    control(sf::Keyboard::E);
    send(ev::textEntered(5)); // Control+E's character, arriving after the dialog
    click(100, 30); // "Scene", the kind it already has: no change
    EXPECT_TRUE(app->document().saved());
    app->render();
    const sf::Image frame = captureFrame(*app);
    // No bright pixel may appear where the Unsaved label would be drawn.
    for (unsigned x = 1650; x < 1740; ++x)
        for (unsigned y = 100; y < 125; ++y)
            ASSERT_LT(frame.getPixel(x, y).r, 200) << "an Unsaved label";
}

TEST_F(AppRules, OpeningShowsTheScriptsTopAtOneUnitPerPixelWithOneFocus)
{
    // A height of 1061 differs from the starting 980, so the view must follow the resize.
    app->window().setSize({1920, 1061});
    send(ev::resized(1920, 1061));
    control(sf::Keyboard::F);
    click(100, 120); // into the title box
    ASSERT_TRUE(openScript(""));
    EXPECT_EQ(page().view.getSize(), sf::Vector2f(1920, 1061));
    // The view's centre minus half its height is 0, so the script's top stands at the window's
    // top.
    EXPECT_EQ(page().view.getCenter().y - 1061 / 2.f, 0);
    EXPECT_FALSE(app->titlePage().box(Field::Title).focused);
    EXPECT_TRUE(page().focused());
    type("x");
    // Typing after opening goes to the page, not to the title box that had focus before.
    EXPECT_EQ(app->titlePage().box(Field::Title).text, "[Title here]");
}
