// The App: making and wiring the parts, routing each event, the keymap's commands, the frame.
//
//   making     the window, the wiring between the parts, the start
//   routing    which panel takes an event, and what follows every event
//   commands   the keymap's commands of the script and the program, the mouse's presses
//   frame      drawing, and the work due at a moment
#include "app/App.hpp"

#include "files/ScriptLayout.hpp"

#include "files/Export.hpp"
#include "files/GoTo.hpp"
#include "files/UserFolder.hpp"
#include "platform/WindowManager.hpp"

#include <SFML/Graphics/Image.hpp>
#include <SFML/Graphics/RectangleShape.hpp>

#include <cmath>

namespace {
const sf::Color windowColour(20, 20, 40, 255);
const sf::Color dimming(100, 100, 100, 100);
constexpr unsigned designWidth = 1920, designHeight = 980;
constexpr unsigned minimumWidth = 1010;
constexpr int frameRate = 60;
constexpr float columnTop = 70;      // the left column below the kind bar
constexpr float belowTitlePage = 20; // pixels between the title page's boxes and the scene list
constexpr float footRoom = 40;       // the line at the window's foot
constexpr float cardsGap = 20;       // pixels around the index cards
} // namespace

// ---- making ----

App::App(Platform platform)
    : m_window(sf::VideoMode(designWidth, designHeight, 32), "Quillmere", sf::Style::Default),
      m_faces("res/couriernew.ttf"), m_status(m_faces.font()), m_page(m_window, m_faces, m_document, m_modifiers),
      m_titlePage(m_window, m_faces, m_document), m_kindBar(m_window, m_faces),
      m_recovery(m_document, m_status, [this] { return m_files.untitled() ? std::string() : m_files.fileName(); }),
      m_preferences(m_window, m_faces, m_status),
      m_files(m_window, m_faces, m_document, m_recovery, m_status, platform, m_preferences.settings()),
      m_find(m_window, m_faces, m_document, m_page, m_titlePage), m_scenes(m_window, m_faces, m_document),
      m_proofreading(m_window, m_faces, m_document, m_page, m_status), m_production(m_window, m_faces, m_document, m_status),
      m_cards(m_window, m_faces, m_document), m_goTo(m_window, m_faces)
{
    sf::Image icon;
    if (icon.loadFromFile("res/icon.png"))
        m_window.setIcon(icon.getSize().x, icon.getSize().y, icon.getPixelsPtr());
    m_window.setPosition({0, 0});
    m_window.setFramerateLimit(frameRate);
    maximiseWindow(m_window.getSystemHandle());
    nameWindowsProcess(m_window.getSystemHandle());
    wire(platform);
    start(platform);
}

void App::wire(const Platform& platform)
{
    m_page.setMarks({[this](std::size_t paragraph) { return m_proofreading.marksIn(paragraph); },
                     [this]() -> const std::vector<Match>& { return m_find.sheetMatches(); },
                     [this]() -> const Page::PageStarts& { return m_scenes.pageStarts(); },
                     [this](std::size_t page) { return m_scenes.pageLabel(page); }});
    m_page.setDesktopClipboard(platform.clipboardText);
    m_page.onNotice = [this](const std::string& notice) { m_status.notice = notice; };
    m_files.onOpened = [this] { showOpened(); };
    m_scenes.list.onPick = [this](std::size_t scene) { pickScene(scene); };
    m_scenes.list.onMove = [this](std::size_t row, std::size_t before) { moveSceneRow(row, before); };
    m_cards.onOpen = [this](std::uint32_t paragraph) { showOnSheet({paragraph, 0}); };
    m_goTo.onGo = [this](const std::string& wanted) { return goTo(wanted); };
    m_scenes.list.pageLabel = [this](std::size_t page) { return m_scenes.pageLabel(page); };
    m_preferences.onChange = [this](const Settings& was, const Settings& now) { applySettings(was, now); };
    m_proofreading.topInset = [this] { return topInset(); };
    m_files.whileDialogOpen = [this] { // a desktop dialog stops the event loop, not the frames or the copies
        tick(Clock::now());
        render();
        m_window.display();
    };
    m_kindBar.setup(static_cast<float>(designWidth), kindBarLabels());
}

void App::start(const Platform& platform)
{
    ensureUserFolder();
    removeStalePrintFiles();
    m_preferences.start();
    m_proofreading.start(platform.dictionaryFolder, platform.language, userFolder / ".dictionary");
    m_titlePage.setOpen(false);
    m_files.fileList.setOpen(true);
}

void App::load(Script script, bool asSaved)
{
    m_document.load(std::move(script), asSaved);
    followCurrentKind();
}

// A script opened from a file shows from its top, the sheet with the keys and the title
// page open beside it.
void App::showOpened()
{
    if (m_page.layout().asPrinted()) // as the script asks to be printed
        m_page.setLayout(SheetLayout(true, layoutFor(m_document.script())));
    m_page.focus();
    m_page.resetView();
    m_titlePage.unfocus();
    m_titlePage.setOpen(true);
    m_find.close();
    followCurrentKind();
}

void App::applySettings(const Settings&, const Settings& now)
{
    m_page.setKeyChain(now.keys);
    const bool printed = now.lines == ScreenLines::AsPrinted;
    if (printed != m_page.layout().asPrinted()) {
        m_page.setLayout(SheetLayout(printed, layoutFor(m_document.script())));
        m_page.showCaret(topInset());
    }
}

// ---- routing ----

// The left Control key as the event stream reports it goes into every key event's
// `control`: that is what the panels judge Control commands by.
void App::handleEvent(sf::Event& event)
{
    m_modifiers.follow(event);
    if (event.type == sf::Event::KeyPressed)
        event.key.control = m_modifiers.control();
    const bool isModal = modal();
    if (event.type == sf::Event::KeyPressed && !isModal && !m_files.questions.closing.isOpen() && m_files.exporting())
        if (const Binding* binding = bindingFor(event.key.code, event.key.control, event.key.shift))
            if (binding->command == Command::StopExport)
                m_files.stopExport(); // whichever panel has the keys
    const Caret caretBefore = m_document.caret();
    const std::uint64_t editsBefore = m_document.paragraphEdits();
    for (Group* panel : std::initializer_list<Group*>{&m_kindBar, &m_titlePage, &m_page})
        panel->setActive(!isModal);
    std::int32_t kindBefore = m_kindBar.selected;
    const Taker taker = deliver(event, kindBefore);
    onWindowEvent(event);
    if (!isModal && taker != Taker::Menu && taker != Taker::Nobody) {
        if (event.type == sf::Event::KeyPressed)
            onKey(event.key, taker == Taker::Find, taker == Taker::Cards);
        else if (event.type == sf::Event::MouseButtonPressed && taker == Taker::Sheet)
            onPress(event.mouseButton, kindBefore);
    }
    afterEvent(event, caretBefore, editsBefore, taker == Taker::Find);
}

// Nothing typed with the left Control key held is text. The menu of suggestions takes
// input while open; then the dialogs, the one on top alone; then the panels of the sheet.
App::Taker App::deliver(sf::Event& event, std::int32_t& kindBefore)
{
    if (event.type == sf::Event::TextEntered && m_modifiers.control())
        return Taker::Nobody;
    if (event.type == sf::Event::Resized) {
        for (Group* panel : std::initializer_list<Group*>{
                 &m_kindBar, &m_titlePage, &m_page, &m_find.bar, &m_scenes.list, &m_files.questions.closing, &m_files.fileList,
                 &m_files.questions.unsaved, &m_files.questions.shared, &m_files.questions.changed, &m_files.saveAsPanel,
                 &m_proofreading.menu, &m_preferences.panel, &m_production.panel, &m_cards.panel, &m_goTo})
            panel->handleEvent(event);
        return Taker::Nobody;
    }
    const bool forMenu = event.type == sf::Event::KeyPressed || event.type == sf::Event::TextEntered ||
                         event.type == sf::Event::MouseButtonPressed || event.type == sf::Event::MouseMoved ||
                         event.type == sf::Event::MouseWheelScrolled;
    if (m_proofreading.menu.isOpen() && forMenu && !modal()) {
        m_proofreading.menu.handleEvent(event);
        return Taker::Menu;
    }
    if (m_files.deliver(event))
        return Taker::Dialog;
    if (m_preferences.panel.isOpen()) {
        m_preferences.panel.handleEvent(event);
        return Taker::Dialog;
    }
    if (m_production.panel.isOpen()) {
        m_production.panel.handleEvent(event);
        return Taker::Dialog;
    }
    if (m_goTo.isOpen()) {
        m_goTo.handleEvent(event);
        return Taker::Dialog;
    }
    return deliverToEditor(event, kindBefore);
}

// The find bar takes what is its alone; a press on the scene list or the scroll bar is
// theirs; a press on the kind bar is not a press on the page beneath it, so that the
// chosen kind goes to the current paragraph.
App::Taker App::deliverToEditor(const sf::Event& event, std::int32_t& kindBefore)
{
    if (m_find.bar.takes(event)) {
        m_find.bar.handleEvent(event);
        return Taker::Find;
    }
    if (m_find.isOpen()) {
        if (event.type == sf::Event::MouseButtonPressed)
            m_find.bar.unfocus(); // a press elsewhere takes the keys from the bar
        else
            m_find.bar.handleEvent(event);
    }
    m_scenes.list.handleEvent(event);
    if (m_scenes.list.holds(event) || (!m_cards.isOpen() && m_page.onScrollBar(event)))
        return Taker::Sheet; // a picked scene has put the caret and the keys at its heading
    if (m_cards.isOpen()) { // in place of the sheet; the title page beside them keeps its boxes
        if (event.type == sf::Event::MouseButtonPressed)
            m_titlePage.unfocus();
        m_titlePage.handleEvent(event);
        if (!m_titlePage.focused())
            m_cards.panel.handleEvent(event);
        return m_titlePage.focused() ? Taker::Sheet : Taker::Cards;
    }
    const bool barPress = event.type == sf::Event::MouseButtonPressed && inKindBar(event.mouseButton.x, event.mouseButton.y);
    kindBefore = m_kindBar.selected;
    m_kindBar.handleEvent(event);
    m_titlePage.handleEvent(event);
    if (!barPress)
        m_page.handleEvent(event);
    m_files.questions.closing.handleEvent(event);
    return Taker::Sheet;
}

void App::onWindowEvent(const sf::Event& event)
{
    if (event.type == sf::Event::Closed)
        m_files.requestClose();
    else if (event.type == sf::Event::Resized && event.size.width < minimumWidth)
        m_window.setSize({minimumWidth, m_window.getSize().y});
}

// What follows every event: the caret in view after a change or a key that moved it, the
// recovery copy, find's matches, the kind bar, and what waited for a save.
void App::afterEvent(const sf::Event& event, Caret caretBefore, std::uint64_t editsBefore, bool findTook)
{
    const bool keyed = event.type == sf::Event::KeyPressed || event.type == sf::Event::TextEntered;
    const bool edited = m_document.paragraphEdits() != editsBefore;
    if (!findTook && (edited || (keyed && m_document.caret() != caretBefore)))
        m_page.showCaret(topInset());
    m_recovery.afterEvent(event.type == sf::Event::LostFocus || event.type == sf::Event::Closed, Clock::now());
    m_find.follow();
    followCurrentKind();
    if (m_files.afterEvent())
        m_window.close();
}

void App::followCurrentKind()
{
    const std::int32_t kind = m_document.currentParagraph().kind;
    if (m_kindBar.selected != kind - 1)
        m_kindBar.select(kind - 1);
}

// ---- commands ----

// The keymap's commands of the script and of the program; while the find bar has the
// keys, only those with Control and F3; while the cards have them, theirs first, and of
// the script's only undo and redo.
void App::onKey(const sf::Event::KeyEvent& key, bool findHasKeys, bool cardsHaveKeys)
{
    const Binding* binding = bindingFor(key.code, key.control, key.shift, cardsHaveKeys);
    if (!binding || binding->scope == Scope::Sheet)
        return; // the sheet's own, taken while it has the keys
    if (binding->scope == Scope::Cards) {
        onCardsCommand(binding->command);
        return;
    }
    const bool history = binding->command == Command::Undo || binding->command == Command::Redo;
    if (cardsHaveKeys && binding->scope == Scope::Script && !history)
        return; // kinds and the caret's moves are the sheet's
    const bool findKey = binding->command == Command::FindNext || binding->command == Command::FindPrevious;
    if (findHasKeys && !key.control && !findKey)
        return;
    if (binding->scope == Scope::Script)
        m_page.run(binding->command, key.shift);
    else
        onCommand(binding->command);
}

void App::onCommand(Command command)
{
    switch (command) {
    case Command::Save: m_files.saveOrAsk(); break;
    case Command::Open: m_files.fileList.setOpen(true); break;
    case Command::Export: m_files.exportScript(); break;
    case Command::Print: m_files.print(); break;
    case Command::TitlePage: m_titlePage.setOpen(!m_titlePage.isOpen()); break;
    case Command::KindBar: m_kindBar.setOpen(!m_kindBar.isOpen()); break;
    case Command::Find: m_find.open(); break;
    case Command::SceneList: m_scenes.list.setOpen(!m_scenes.list.isOpen()); break;
    case Command::Preferences: m_preferences.panel.openWith(m_preferences.settings()); break;
    case Command::Production: m_production.open(); break;
    case Command::IndexCards:
        m_cards.toggle();
        if (!m_cards.isOpen())
            showOnSheet(m_document.caret());
        break;
    case Command::GoTo: m_goTo.setOpen(true); break;
    case Command::SpellingMenu:
        if (m_page.focused())
            m_proofreading.offerAt(m_document.caret());
        break;
    case Command::NextMisspelling: m_proofreading.next(); break;
    case Command::FindNext:
    case Command::FindPrevious:
        if (m_find.isOpen())
            m_find.go(command == Command::FindNext);
        break;
    default: break; // Escape's export is stopped before the panels see it
    }
}

void App::onCardsCommand(Command command)
{
    switch (command) {
    case Command::CardLeft: m_cards.panel.selectBy(-1); break;
    case Command::CardRight: m_cards.panel.selectBy(1); break;
    case Command::CardUp: m_cards.panel.selectRow(-1); break;
    case Command::CardDown: m_cards.panel.selectRow(1); break;
    case Command::CardOpen: m_cards.openPicked(); break;
    case Command::MoveSceneBack: m_cards.movePicked(-1); break;
    case Command::MoveSceneOn: m_cards.movePicked(1); break;
    default: break;
    }
}

// A row of the outline dragged: the scene moves before the heading or section of the row
// it is let go at, or to the script's end.
void App::moveSceneRow(std::size_t row, std::size_t before)
{
    const std::optional<std::uint32_t> heading = m_scenes.headingOf(row);
    const std::optional<std::uint32_t> to =
        before < m_scenes.list.scenes().size() ? m_scenes.headingOf(before) : std::optional(static_cast<std::uint32_t>(m_document.size()));
    if (heading && to && m_document.moveScene(*heading, *to))
        showOnSheet(m_document.caret());
}

std::string App::goTo(const std::string& wanted)
{
    followScenes(); // the pages as the script stands
    const std::optional<Caret> place = goToPlace(wanted, m_document.script().paragraphs, m_scenes.pagination());
    if (!place)
        return wanted.find_first_of("sS") != std::string::npos ? "No scene " + wanted : "No page " + wanted;
    if (m_cards.isOpen())
        m_cards.toggle();
    showOnSheet(*place);
    return {};
}

// A right-click opens the suggestions at a misspelled word. A kind chosen on the bar goes
// to the current paragraph, the sheet taking the keys again; a press on the title page
// takes them from the sheet.
void App::onPress(const sf::Event::MouseButtonEvent& press, std::int32_t kindBefore)
{
    if (press.button == sf::Mouse::Right) {
        m_proofreading.offerAtPixel(press.x, press.y);
        return;
    }
    if (inKindBar(press.x, press.y)) {
        m_titlePage.unfocus();
        m_page.unfocus();
        if (m_kindBar.selected != kindBefore && m_kindBar.selected >= 0)
            m_page.setKind(static_cast<DivType>(m_kindBar.selected + 1));
    } else if (m_titlePage.background.getGlobalBounds().contains(m_titlePage.toView(press.x, press.y)) &&
               !m_scenes.list.rowAt(press.x, press.y)) {
        m_page.unfocus();
    }
}

// Whether a window pixel lies on the kind bar, shown or hidden.
bool App::inKindBar(int x, int y) const
{
    return m_kindBar.background.getGlobalBounds().contains(m_kindBar.toView(x, y));
}

// The caret at the start of the scene's heading, the sheet scrolled to show it near the top.
void App::pickScene(std::size_t scene)
{
    const std::optional<std::uint32_t> heading = m_scenes.headingOf(scene);
    if (heading)
        showOnSheet({*heading, 0});
}

void App::showOnSheet(Caret at)
{
    m_titlePage.unfocus();
    m_page.focus();
    m_page.placeCaret(at);
    m_page.scrollTo(std::floor(m_page.caretPoint().y) - topInset() - 2 * Sheet::lineHeight);
    followCurrentKind();
}

float App::topInset() const
{
    return m_find.isOpen() ? FindBar::top + FindBar::height : m_kindBar.visible ? ToggleArray::barHeight : 0;
}

// ---- frame ----

void App::render()
{
    followScenes(); // before the sheet, which draws the page ends
    m_proofreading.checker.setScript(m_files.untitled() ? std::string() : m_files.fileName());
    m_window.clear(windowColour);
    const float left = SceneList::left + SceneList::width + cardsGap, top = topInset() + cardsGap;
    m_cards.follow({left, top, static_cast<float>(m_window.getSize().x) - left - Status::rightColumn,
                    static_cast<float>(m_window.getSize().y) - footRoom - top},
                    m_scenes.pagination());
    if (m_cards.isOpen())
        m_window.draw(m_cards.panel);
    else
        m_window.draw(m_page);
    m_window.draw(m_titlePage);
    m_window.draw(m_scenes.list);
    m_window.draw(m_find.bar);
    m_window.draw(m_kindBar);
    m_window.draw(m_proofreading.menu);
    m_status.draw(m_window, !m_document.saved(), m_scenes.pageCount(m_document.current()), m_files.exportUnderWay());
    drawDialogs();
}

void App::drawDialogs()
{
    if (m_files.questions.closing.isOpen() || modal()) {
        const sf::Vector2f size(m_window.getSize());
        m_window.setView(sf::View(size * 0.5f, size));
        sf::RectangleShape shade(size);
        shade.setFillColor(dimming);
        m_window.draw(shade);
    }
    m_files.drawDialogs(m_window);
    m_window.draw(m_preferences.panel);
    m_window.draw(m_production.panel);
    m_window.draw(m_goTo);
}

std::string App::pageCount()
{
    followScenes();
    return m_scenes.pageCount(m_document.current());
}

// The scene list and the page ends follow the script once a frame.
void App::followScenes()
{
    const float top = m_titlePage.visible ? TitlePage::fieldsBottom + belowTitlePage : columnTop;
    m_scenes.follow(m_document.script(), m_document.current(), top, static_cast<float>(m_window.getSize().y) - footRoom);
}

void App::tick(Clock::time_point now)
{
    m_recovery.tick(now);
    m_files.tick(now);
}

std::optional<App::Clock::time_point> App::nextWakeUp() const
{
    if (m_files.exporting())
        return Clock::now(); // the converter is looked at every few hundredths of a second
    return m_recovery.due();
}

bool App::takeFrameWanted()
{
    return std::exchange(m_status.changed, false);
}
