#pragma once
// The running program: the window and its font, the document, the views that show it
// (the sheet, the title page, the kind bar) and the features that work on it (files,
// recovery, find, the scene list, spelling, preferences), each with its own state. The
// App makes them, routes each event to them, runs the commands of the keymap and draws
// the frame.

#include "app/CrashRecovery.hpp"
#include "app/FindAndReplace.hpp"
#include "app/Preferences.hpp"
#include "app/ProductionDraft.hpp"
#include "app/Proofreading.hpp"
#include "app/ScenesAndPages.hpp"
#include "app/ScriptFiles.hpp"
#include "app/Status.hpp"
#include "app/StoryCards.hpp"
#include "document/Document.hpp"
#include "editor/Keymap.hpp"
#include "editor/Page.hpp"
#include "platform/Keyboard.hpp"
#include "platform/Platform.hpp"
#include "ui/Font.hpp"
#include "ui/GoToBox.hpp"
#include "ui/TitlePage.hpp"
#include "ui/ToggleArray.hpp"

#include <SFML/Graphics/RenderWindow.hpp>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>

class App {
public:
    using Clock = std::chrono::steady_clock;

    explicit App(Platform platform = realPlatform());
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    void handleEvent(sf::Event& event);
    void render();
    // Work due at a moment rather than on an event: the recovery copy, and an export under
    // way. The main loop calls tick at least as often as nextWakeUp asks, and draws a
    // frame after it when takeFrameWanted says the window shows something new.
    void tick(Clock::time_point now);
    std::optional<Clock::time_point> nextWakeUp() const;
    bool takeFrameWanted();

    // Puts a script in place of the one edited, as a fresh start (as saved, or unsaved),
    // the caret at its end. The panels stay as they are.
    void load(Script script, bool asSaved = true);
    // "Page P of N": the printed page of the caret's paragraph, of the script's pages.
    std::string pageCount();
    // The dialogs open over everything take all input.
    bool modal() const
    {
        return m_files.modal() || m_preferences.panel.isOpen() || m_production.panel.isOpen() || m_goTo.isOpen();
    }

    // What tests and benchmarks look at and drive.
    sf::RenderWindow& window() { return m_window; }
    const Faces& faces() const { return m_faces; }
    Document& document() { return m_document; }
    const Document& document() const { return m_document; }
    const Script& script() const { return m_document.script(); }
    Page& page() { return m_page; }
    const Page& page() const { return m_page; }
    TitlePage& titlePage() { return m_titlePage; }
    ToggleArray& kindBar() { return m_kindBar; }
    const ToggleArray& kindBar() const { return m_kindBar; }
    ScriptFiles& files() { return m_files; }
    CrashRecovery& recovery() { return m_recovery; }
    FindAndReplace& find() { return m_find; }
    ScenesAndPages& scenes() { return m_scenes; }
    Proofreading& proofreading() { return m_proofreading; }
    Preferences& preferences() { return m_preferences; }
    ProductionDraft& production() { return m_production; }
    StoryCards& cards() { return m_cards; }
    GoToBox& goToBox() { return m_goTo; }
    // Goes where "Go to" is told ("42", "s12A"): the caret there, the sheet showing it;
    // why it could not, or "".
    std::string goTo(const std::string& wanted);
    // The kind the bar shows: the current paragraph's.
    std::int32_t currentKind() const { return m_kindBar.selected + 1; }
    // Everything the line at the window's foot says, UTF-8; empty when it is not shown.
    std::string footLine() const { return m_status.footLine(m_files.exportUnderWay()); }
    const std::string& saveProblem() const { return m_status.saveProblem; } // until the next successful save
    const std::string& failure() const { return m_status.failure; }         // why the last open or save failed

private:
    // Which panel took an event.
    enum class Taker { Nobody, Menu, Dialog, Find, Sheet, Cards };

    void wire(const Platform& platform);
    void start(const Platform& platform);
    // `kindBefore` gets the kind bar's choice before the event.
    Taker deliver(sf::Event& event, std::int32_t& kindBefore);
    Taker deliverToEditor(const sf::Event& event, std::int32_t& kindBefore);
    void onWindowEvent(const sf::Event& event);
    void onKey(const sf::Event::KeyEvent& key, bool findHasKeys, bool cardsHaveKeys);
    void onCommand(Command command);
    void onCardsCommand(Command command);
    void onPress(const sf::Event::MouseButtonEvent& press, std::int32_t kindBefore);
    void afterEvent(const sf::Event& event, Caret caretBefore, std::uint64_t editsBefore, bool findTook);
    void followCurrentKind();
    bool inKindBar(int x, int y) const;
    void showOpened();
    void pickScene(std::size_t scene);
    // The caret at a paragraph's start (or a place), the sheet scrolled to show it near the top.
    void showOnSheet(Caret at);
    void moveSceneRow(std::size_t row, std::size_t before);
    void applySettings(const Settings& was, const Settings& now);
    void followScenes();
    void drawDialogs();
    // What covers the sheet's top: the kind bar, and the find bar when open.
    float topInset() const;

    sf::RenderWindow m_window;
    Faces m_faces; // before the panels, whose texts take it
    Modifiers m_modifiers;
    Document m_document; // before the views and the features, which follow it
    Status m_status;
    Page m_page;
    TitlePage m_titlePage;
    ToggleArray m_kindBar;
    CrashRecovery m_recovery;
    Preferences m_preferences;
    ScriptFiles m_files;
    FindAndReplace m_find;
    ScenesAndPages m_scenes;
    Proofreading m_proofreading;
    ProductionDraft m_production;
    StoryCards m_cards;
    GoToBox m_goTo;
};
