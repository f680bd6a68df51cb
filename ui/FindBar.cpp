/*
 * Builds and runs a find-and-replace bar: a find box, a replace box, two toggles and four buttons
 * in two rows, starting closed. takes tells a caller whether an event belongs to the open bar;
 * handleEvent then routes keys to onKeyPressed, typed text to both boxes, presses to
 * onMousePressed and any other event to the boxes and buttons. Each user action becomes a Command
 * passed to onCommand through command, with Changed sent when the find text or a toggle changes.
 * start opens the bar with the find box focused and its whole text selected.
 */
#include "ui/FindBar.hpp"

#include "ui/Font.hpp"

namespace {
const sf::Color barColour(40, 40, 60, 240);
const sf::Color labelColour(200, 200, 220, 255);
constexpr float left = 470;    // the sheet's left edge, and a little
constexpr float rowHeight = 40; // of a box or a button
// The second row starts 46 pixels below the first: a 40-pixel row and a 6-pixel gap.
constexpr float firstRow = FindBar::top + 8, secondRow = firstRow + rowHeight + 6;
constexpr float boxLeft = left + 100, boxWidth = 330;
constexpr unsigned labelSize = 18;

void placeLabel(sf::Text& text, const Faces& faces, const sf::String& string, float x, float y)
{
    if (faces.regular())
        text.setFont(*faces.regular());
    text.setString(string);
    text.setCharacterSize(labelSize);
    text.setFillColor(labelColour);
    text.setPosition(x, y);
}
} // namespace

FindBar::FindBar(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    background.setPosition(left - 5, top);
    background.setSize({1000, height});
    background.setFillColor(barColour);
    for (Widget* widget : std::initializer_list<Widget*>{&findBox, &replaceBox, &matchCase, &wholeWords, &previous, &next,
                                                         &replace, &replaceAll})
        widget->bind(window, view, faces);
    placeLabel(findLabel, faces, "Find", left + 5, firstRow + 9);
    placeLabel(replaceLabel, faces, "Replace", left + 5, secondRow + 9);
    findBox.setRect(boxLeft, firstRow, boxWidth, rowHeight);
    replaceBox.setRect(boxLeft, secondRow, boxWidth, rowHeight);
    const sf::String matchText = "Match case", wholeText = "Whole words";
    float x = boxLeft + boxWidth + 12;
    matchCase.layout(x, firstRow, 150, rowHeight, &matchText);
    wholeWords.layout(x + 160, firstRow, 160, rowHeight, &wholeText);
    previous.setup("Previous", x, secondRow, 120, rowHeight);
    next.setup("Next", x + 130, secondRow, 80, rowHeight);
    replace.setup("Replace", x + 220, secondRow, 110, rowHeight);
    replaceAll.setup("Replace all", x + 340, secondRow, 150, rowHeight);
    // In the first row just past the toggles: wholeWords ends at x + 320, so the status starts 10
    // pixels after it.
    placeLabel(status, faces, "", x + 330, firstRow + 9);
    setOpen(false);
}

void FindBar::start(const sf::String& sought)
{
    setOpen(true);
    // The replace box loses focus so that only the find box takes keys.
    replaceBox.unfocus();
    // An empty sought keeps whatever the find box held before.
    if (!sought.isEmpty())
        findBox.setText(sought);
    findBox.focused = true;
    // setText collapsed the selection through setCursor, so the whole text is selected here by
    // hand, caret at its end, and typing replaces it.
    findBox.selStart = 0;
    findBox.selEnd = findBox.cursor = static_cast<std::uint32_t>(findBox.text.getSize());
    findBox.updateSelection();
}

void FindBar::unfocus()
{
    findBox.unfocus();
    replaceBox.unfocus();
}

void FindBar::setStatus(const sf::String& text)
{
    if (status.getString() != text)
        status.setString(text);
}

bool FindBar::takes(const sf::Event& event) const
{
    if (!isOpen())
        return false;
    // Keys and typed text belong to the bar only while focused() holds; presses only inside its
    // background.
    if (event.type == sf::Event::KeyPressed || event.type == sf::Event::TextEntered)
        return focused();
    if (event.type == sf::Event::MouseButtonPressed)
        return background.getGlobalBounds().contains(toView(event.mouseButton.x, event.mouseButton.y));
    return false;
}

void FindBar::handleEvent(const sf::Event& event)
{
    if (ignores(event) || !isOpen())
        return;
    switch (event.type) {
    case sf::Event::KeyPressed:
        if (focused())
            onKeyPressed(event.key);
        break;
    case sf::Event::TextEntered: {
        const sf::String before = findBox.text;
        // Tab, Return and newline characters are kept out of the boxes; their keys are handled in
        // onKeyPressed.
        if (event.text.unicode == '\t' || event.text.unicode == '\r' || event.text.unicode == '\n')
            break;
        findBox.handleEvent(event);
        // Both boxes get the character, but an EditBox ignores text while unfocused, so only the
        // focused one changes.
        replaceBox.handleEvent(event);
        // Changed is sent only when the find text really changed; edits in the replace box send
        // nothing.
        if (findBox.text != before)
            command(Command::Changed);
        break;
    }
    case sf::Event::MouseButtonPressed:
        onMousePressed(event);
        break;
    default:
        // Mouse moves and releases reach the boxes, which need them for drag selection, and the
        // buttons.
        findBox.handleEvent(event);
        replaceBox.handleEvent(event);
        for (Button* button : {&previous, &next, &replace, &replaceAll})
            button->handleEvent(event);
        break;
    }
}

void FindBar::onKeyPressed(const sf::Event::KeyEvent& key)
{
    // False means the replace box; this runs only while focused() holds.
    const bool inFind = findBox.focused;
    switch (key.code) {
    case sf::Keyboard::Tab: {
        EditBox& to = inFind ? replaceBox : findBox;
        unfocus();
        to.focused = true;
        // The caret goes to the end of the newly focused box, which also clears its selection.
        to.setCursor(to.text.getSize());
        break;
    }
    case sf::Keyboard::Enter:
        // Control+Return replaces all; Return in the replace box replaces; in the find box
        // Shift+Return goes to the previous match and Return to the next.
        command(key.control ? Command::ReplaceAll : !inFind ? Command::Replace : key.shift ? Command::Previous : Command::Next);
        break;
    case sf::Keyboard::Escape:
        command(Command::Close);
        break;
    default: {
        // Any other key goes to the focused box as a rebuilt KeyPressed event.
        sf::Event event;
        event.type = sf::Event::KeyPressed;
        event.key = key;
        (inFind ? findBox : replaceBox).handleEvent(event);
        break;
    }
    }
}

void FindBar::onMousePressed(const sf::Event& event)
{
    // Both boxes see the press: the one it lands in takes focus and the other drops it, and a
    // press outside both unfocuses both.
    findBox.handleEvent(event);
    replaceBox.handleEvent(event);
    const int x = event.mouseButton.x, y = event.mouseButton.y;
    for (ToggleButton* toggle : {&matchCase, &wholeWords})
        if (toggle->hits(x, y)) {
            // Each press on a toggle flips it and reports Changed.
            toggle->setOn(!toggle->on);
            command(Command::Changed);
        }
    const std::pair<Button*, Command> buttons[] = {
        {&previous, Command::Previous}, {&next, Command::Next}, {&replace, Command::Replace}, {&replaceAll, Command::ReplaceAll}};
    for (const auto& [button, what] : buttons) {
        // Each button is given the press, and its command is sent when it then reads as clicked.
        button->handleEvent(event);
        if (button->clicked)
            command(what);
    }
}

void FindBar::command(Command what)
{
    // Without an onCommand callback the action is dropped.
    if (onCommand)
        onCommand(what);
}

void FindBar::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    // When drawBackground returns false nothing else of the bar is drawn.
    if (!drawBackground(target))
        return;
    target.draw(findLabel);
    target.draw(replaceLabel);
    for (const sf::Drawable* widget : std::initializer_list<const sf::Drawable*>{&findBox, &replaceBox, &matchCase, &wholeWords,
                                                                              &previous, &next, &replace, &replaceAll})
        target.draw(*widget);
    target.draw(status);
}
