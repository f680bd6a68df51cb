#include "ui/FileList.hpp"
#include "ui/Font.hpp"

#include "files/TextCodec.hpp"
#include "files/UserFolder.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <ctime>

#include <sys/stat.h>

namespace {
const sf::Color dialogOutline(65, 65, 90, 255);
const sf::Color chosenFill(110, 90, 150, 255);
const sf::Color savedColour(200, 200, 215, 255);
const sf::Color barColour(45, 45, 65, 255), thumbColour(150, 150, 180, 255);
constexpr float left = 700, usualTop = 300, width = 520;
constexpr float entryLeft = 720, entryWidth = 480, rowHeight = 40;
constexpr float aroundRows = 200; // the panel's height besides its rows: padding, the gap below "Empty", the message, the buttons
constexpr float windowMargin = 20; // kept free above and below the panel when the window is short
constexpr float barLeft = 1204, barWidth = 8;
constexpr std::size_t rowChars = 26;  // characters of a row's label, which fit its width beside the date
constexpr float labelLeft = 12;        // pixels from a dated row's left to its name
constexpr std::size_t wholeRow = 38;  // of a label with no date beside it: a recovered copy's says its own
constexpr unsigned savedSize = 13;
constexpr auto doubleClick = std::chrono::milliseconds(500);
constexpr auto typingPause = std::chrono::seconds(1); // typed letters after a pause begin a new name

// When a file was last written, as the row says it ("2026-12-13 17:40"); empty when unknown.
std::string savedAt(const std::filesystem::path& file)
{
    struct stat status {};
    if (::stat(file.c_str(), &status) != 0)
        return {};
    std::tm local{};
    localtime_r(&status.st_mtime, &local);
    char text[20];
    return std::string(text, std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local));
}
} // namespace

// Recovered copies take a row each above "Empty", which stands 20 pixels apart from the
// saved scripts below it; only the rows in view have a place.
sf::FloatRect FileList::entryRect(std::size_t entry) const
{
    if (entry < first || entry >= first + shownRows)
        return {};
    const std::size_t above = recovered.size();
    float y = m_top + 20 + rowHeight * static_cast<float>(entry - first);
    if (entry > above && first <= above)
        y += 20;
    return {entryLeft, y, entryWidth, rowHeight};
}

OpenChoice FileList::choice(std::size_t entry) const
{
    if (entry < recovered.size())
        return {OpenChoice::Kind::Recovered, recovered[entry].id};
    const std::size_t i = entry - recovered.size();
    if (i >= names.size() + fountains.size())
        return {OpenChoice::Kind::FinalDraft, fdxs[i - names.size() - fountains.size()]};
    if (i >= names.size())
        return {OpenChoice::Kind::Fountain, fountains[i - names.size()]};
    return i == 0 ? OpenChoice{} : OpenChoice{OpenChoice::Kind::Script, names[i]};
}

namespace {
// A label as one line that fits its row: a line break shown as a symbol (and any other
// control character as a space), a long one shortened in its middle, its end kept.
sf::String rowLabel(sf::String text, std::size_t rowChars)
{
    for (std::size_t i = 0; i < text.getSize(); ++i)
        if (text[i] == '\n')
            text[i] = 0x00B6; // the pilcrow, which the typeface has
        else if (text[i] < ' ' || text[i] == 127)
            text[i] = ' ';
    if (text.getSize() <= rowChars)
        return text;
    const std::size_t half = (rowChars - 1) / 2;
    return text.substring(0, half) + sf::String(sf::Uint32(0x2026)) + text.substring(text.getSize() - (rowChars - 1 - half));
}

// A recovered copy's row: its date stays whole, what comes before it is shortened in its
// middle, so that the script's name (its end, at least) is always seen.
sf::String recoveredLabel(const RecoveredCopy& copy, std::size_t rowChars)
{
    const sf::String whole = nameForDisplay(copy.label());
    const std::size_t date = whole.getSize() - whole.find(" (", whole.find(": "));
    if (whole.getSize() <= rowChars || date + 3 > rowChars)
        return rowLabel(whole, rowChars);
    return rowLabel(whole.substring(0, whole.getSize() - date), rowChars - date) + whole.substring(whole.getSize() - date);
}
} // namespace

FileList::FileList(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces, {0, 0, 1920, 1000})
{
    applyDialogLook(200, dialogOutline);
    refresh();
    buildButtons();
}

void FileList::refresh()
{
    recovered = recoveredRows ? recoveredRows() : std::vector<RecoveredCopy>();
    names.assign(1, "empty");
    for (std::string& name : listScriptNames())
        names.push_back(std::move(name));
    fountains = listFountainNames();
    fdxs = listFdxNames();
}

void FileList::buildButtons()
{
    entries.clear();
    entries.resize(recovered.size() + names.size() + fountains.size() + fdxs.size());
    saved.assign(entries.size(), sf::Text());
    for (std::size_t e = 0; e < entries.size(); ++e) {
        const OpenChoice opens = choice(e);
        std::string label = opens.name;
        std::string file;
        if (opens.kind == OpenChoice::Kind::Template)
            label = "Empty";
        else if (opens.kind == OpenChoice::Kind::Script)
            file = scriptBase(opens.name) + ".html";
        else if (opens.kind == OpenChoice::Kind::Fountain)
            label += importProblems.count(opens.name) ? " (Fountain, " + std::to_string(importProblems.at(opens.name)) + " to check)"
                                                      : std::string(" (Fountain)");
        else if (opens.kind == OpenChoice::Kind::FinalDraft)
            label += " (Final Draft)";
        if (opens.kind == OpenChoice::Kind::Fountain || opens.kind == OpenChoice::Kind::FinalDraft)
            file = scriptBase(opens.name) + (opens.kind == OpenChoice::Kind::Fountain ? ".fountain" : ".fdx");
        entries[e].bind(*window, view, faces);
        const bool copy = opens.kind == OpenChoice::Kind::Recovered;
        entries[e].setup(copy ? recoveredLabel(recovered[e], wholeRow) : rowLabel(nameForDisplay(label), file.empty() ? wholeRow : rowChars), 0,
                         0, 0, 0);
        if (faces.regular())
            saved[e].setFont(*faces.regular());
        saved[e].setCharacterSize(savedSize);
        saved[e].setFillColor(savedColour);
        saved[e].setString(file.empty() ? std::string() : savedAt(file));
    }
    openButton.bind(*window, view, faces);
    deleteButton.bind(*window, view, faces);
    openButton.setup("Open", 720, 0, 200, 40);
    deleteButton.setup("Delete", 1000, 0, 200, 40);
    layout();
}

// All the rows at the usual place when they fit the window; else as many as fit, the
// panel centred in it.
void FileList::layout()
{
    const std::size_t count = entries.size();
    const float height = view.getSize().y;
    if (usualTop + aroundRows + rowHeight * static_cast<float>(count) <= height - windowMargin) {
        m_top = usualTop;
        shownRows = count;
    } else {
        const float room = std::floor((height - 2 * windowMargin - aroundRows) / rowHeight);
        shownRows = std::min(count, static_cast<std::size_t>(std::max(1.f, room)));
        m_top = std::max(windowMargin, std::floor((height - aroundRows - rowHeight * static_cast<float>(shownRows)) / 2));
    }
    first = std::min(first, count - shownRows);
    for (std::size_t e = 0; e < count; ++e) {
        const sf::FloatRect r = entryRect(e);
        entries[e].setup(entries[e].label.getString(), r.left, r.top, r.width, r.height);
        entries[e].restyle();
        if (static_cast<std::int32_t>(e) == selected)
            entries[e].shape.setFillColor(chosenFill);
        const sf::FloatRect bounds = saved[e].getLocalBounds();
        saved[e].setPosition(std::floor(r.left + r.width - 8 - bounds.width), std::floor(r.top + 12));
        if (!saved[e].getString().isEmpty()) // a dated row's name stands at its left, clear of the date
            entries[e].label.setPosition(std::floor(r.left + labelLeft), entries[e].label.getPosition().y);
    }
    const float rows = rowHeight * static_cast<float>(shownRows);
    background.setPosition(left, m_top);
    background.setSize({width, rows + aroundRows});
    const float buttonsTop = m_top + 150 + rows;
    openButton.setup("Open", 720, buttonsTop, 200, 40);
    deleteButton.setup("Delete", 1000, buttonsTop, 200, 40);
    m_bar.setPosition(barLeft, m_top + 20);
    m_bar.setSize({shownRows < count ? barWidth : 0, rows + 20});
    m_bar.setFillColor(barColour);
    const float thumb = count > 0 ? (rows + 20) * static_cast<float>(shownRows) / static_cast<float>(count) : 0;
    m_thumb.setPosition(barLeft, m_top + 20 + (rows + 20 - thumb) * (count > shownRows ? static_cast<float>(first) / static_cast<float>(count - shownRows) : 0));
    m_thumb.setSize({shownRows < count ? barWidth : 0, thumb});
    m_thumb.setFillColor(thumbColour);
}

void FileList::setOpen(bool open)
{
    Group::setOpen(open);
    message.setString("");
    if (!open)
        return;
    refresh();
    first = 0;
    m_typed.clear();
    m_pressed = -1;
    buildButtons(); // back at the top of the list
}

void FileList::handleEvent(const sf::Event& event)
{
    if (ignores(event))
        return;
    for (Button& entry : entries)
        entry.handleEvent(event);
    openButton.handleEvent(event);
    deleteButton.handleEvent(event);
    if (selected >= 0 && static_cast<std::size_t>(selected) < entries.size())
        entries[static_cast<std::size_t>(selected)].shape.setFillColor(chosenFill);

    switch (event.type) {
    case sf::Event::Resized:
        recentre(event.size.width, event.size.height);
        layout();
        break;
    case sf::Event::KeyPressed:
        onKey(event.key.code);
        break;
    case sf::Event::TextEntered:
        onTyped(event.text.unicode);
        break;
    case sf::Event::MouseButtonPressed:
        onMouseButtonPressed();
        if (m_bar.getSize().x > 0 && m_bar.getGlobalBounds().contains(toView(event.mouseButton.x, event.mouseButton.y))) {
            const float at = (toView(event.mouseButton.x, event.mouseButton.y).y - m_bar.getPosition().y) / m_bar.getSize().y;
            first = static_cast<std::size_t>(std::max(0.f, at) * static_cast<float>(entries.size() - shownRows) + 0.5f);
            layout();
        }
        break;
    case sf::Event::MouseWheelScrolled:
        onWheel(event.mouseWheelScroll.delta);
        break;
    default:
        break;
    }
}

void FileList::onKey(sf::Keyboard::Key key)
{
    const std::size_t count = entries.size(), now = static_cast<std::size_t>(std::max(selected, 0)), page = std::max<std::size_t>(shownRows, 1);
    switch (key) {
    case sf::Keyboard::Escape: setOpen(false); break;
    case sf::Keyboard::Enter: openChosen(); break;
    case sf::Keyboard::Up: choose(now > 0 ? now - 1 : 0); break;
    case sf::Keyboard::Down: choose(now + 1); break;
    case sf::Keyboard::PageUp: choose(now > page ? now - page : 0); break;
    case sf::Keyboard::PageDown: choose(now + page); break;
    case sf::Keyboard::Home: choose(0); break;
    case sf::Keyboard::End: choose(count); break;
    default: break;
    }
}

// Letters typed within a second of each other spell the start of a name to choose.
void FileList::onTyped(sf::Uint32 letter)
{
    if (letter < 32 || letter == 127)
        return;
    const auto now = std::chrono::steady_clock::now();
    if (now - m_lastTyped > typingPause)
        m_typed.clear();
    m_lastTyped = now;
    m_typed += toUtf8(sf::String(letter));
    const std::string& sought = m_typed;
    auto lower = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return text;
    };
    for (std::size_t e = 0; e < entries.size(); ++e)
        if (lower(toUtf8(entries[e].label.getString())).rfind(lower(sought), 0) == 0)
            return choose(e);
}

void FileList::choose(std::size_t entry)
{
    if (entries.empty())
        return;
    selected = static_cast<std::int32_t>(std::min(entry, entries.size() - 1));
    scrollTo(static_cast<std::size_t>(selected));
}

void FileList::scrollTo(std::size_t entry)
{
    if (entry < first)
        first = entry;
    else if (entry >= first + shownRows)
        first = entry + 1 - shownRows;
    layout();
}

void FileList::onMouseButtonPressed()
{
    const auto now = std::chrono::steady_clock::now();
    for (std::size_t i = 0; i < entries.size(); ++i)
        if (entries[i].clicked) {
            const bool twice = m_pressed == static_cast<std::int32_t>(i) && now - m_lastPress < doubleClick;
            selected = m_pressed = static_cast<std::int32_t>(i);
            m_lastPress = now;
            layout();
            if (twice)
                return openChosen();
        }
    if (openButton.clicked)
        openChosen();
}

void FileList::openChosen()
{
    m_pressed = -1;
    if (selected < 0 || selected >= static_cast<std::int32_t>(entries.size())) {
        selected = 0; // the list changed under a kept choice: open nothing
        setOpen(false);
        return;
    }
    message.setString("");
    // On a failure the list stays with the reason; after a question it closes once the
    // script is open.
    if (onOpen && onOpen(choice(static_cast<std::size_t>(selected))) == Opening::Opened)
        setOpen(false);
}

void FileList::showProblem(const std::string& problem)
{
    setDialogMessage(message, nameForDisplay(problem), m_top + 95 + rowHeight * static_cast<float>(shownRows));
}

void FileList::onWheel(float delta)
{
    const long steps = static_cast<long>(std::lround(-delta));
    const long moved = std::clamp<long>(static_cast<long>(first) + steps, 0, static_cast<long>(entries.size() - shownRows));
    first = static_cast<std::size_t>(moved);
    layout();
}

void FileList::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    for (std::size_t e = first; e < first + shownRows && e < entries.size(); ++e) {
        target.draw(entries[e]);
        target.draw(saved[e]);
    }
    target.draw(m_bar);
    target.draw(m_thumb);
    target.draw(openButton);
    target.draw(deleteButton);
    target.draw(message);
}
