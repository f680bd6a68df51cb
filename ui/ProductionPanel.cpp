/*
 * Builds and runs the production panel. The constructor lays out fixed rows of toggle buttons
 * once, and light() lights them from the ProductionChoices copy held in shown. Input never edits
 * shown: handleEvent and step only report a row and a choice index through onChoose, so the lights
 * change only when show() is called with new choices. Clearing takes two steps, tracked in asking,
 * and every key press resets asking before the key is examined. openWith resets the picked row and
 * any pending question, then opens the panel.
 */
#include "ui/ProductionPanel.hpp"

#include "ui/Font.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

#include <utility>

namespace {
const sf::Color panelFill(40, 40, 60, 255);
const sf::Color panelOutline(10, 10, 15, 255);
const sf::Color markerColour(255, 200, 255, 255);
constexpr float panelLeft = 620, panelTop = 200, panelWidth = 680, panelHeight = 530; // pixels
constexpr float rowTop = 270, rowStep = 90, buttonsBelowLabel = 34, buttonHeight = 40;
constexpr float buttonsLeft = 660, buttonsWidth = 600, buttonGap = 10;
constexpr unsigned titleSize = 24, labelSize = 20;

const std::array<const char*, ProductionPanel::rows> labels = {"Revision", "Scene numbers", "Pages", "Print", "Clear revision marks"};
// The rows follow the order of the Row enum, and each row gets one button per entry. The Revision
// row's single empty entry is relabelled by light() with the current set's name.
const std::array<std::vector<sf::String>, ProductionPanel::rows> names = {{
    {""}, // the set chosen, shown between arrows
    {"Unlocked", "Locked"},
    {"Unlocked", "Locked"},
    {"All pages", "Revised pages only"},
    {"Clear revision marks"},
}};
const sf::String asked = "Clear every mark? Return: yes, Escape: no";

} // namespace

ProductionPanel::ProductionPanel(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    background.setPosition(panelLeft, panelTop);
    background.setSize({panelWidth, panelHeight});
    background.setFillColor(panelFill);
    background.setOutlineThickness(3);
    background.setOutlineColor(panelOutline);
    setLabel(m_title, "Production", titleSize, buttonsLeft, panelTop + 20);
    m_marker.setSize({6, buttonHeight});
    m_marker.setFillColor(markerColour);
    for (std::size_t r = 0; r < rows; ++r) {
        const float top = rowTop + static_cast<float>(r) * rowStep;
        setLabel(m_labels[r], labels[r], labelSize, buttonsLeft, top);
        const std::size_t n = names[r].size();
        // The buttons share the row width less the gaps. Two choices get (600 - 10) / 2 = 295
        // pixels each; one choice gets the full 600.
        const float width = (buttonsWidth - buttonGap * static_cast<float>(n - 1)) / static_cast<float>(n);
        choices[r].resize(n);
        for (std::size_t c = 0; c < n; ++c) {
            choices[r][c].bind(window, view, faces);
            choices[r][c].layout(buttonsLeft + static_cast<float>(c) * (width + buttonGap), top + buttonsBelowLabel, width, buttonHeight,
                                 &names[r][c]);
        }
    }
    // The panel starts closed; openWith opens it.
    setOpen(false);
}

void ProductionPanel::openWith(const ProductionChoices& choices)
{
    // A reopened panel starts on the first row with no pending question.
    row = 0;
    asking = false;
    show(choices);
    setOpen(true);
}

void ProductionPanel::show(const ProductionChoices& now)
{
    // Unlike openWith, this keeps the picked row and any pending question, so it can answer a
    // report from onChoose without disturbing the keyboard state.
    shown = now;
    light();
}

std::size_t ProductionPanel::chosen(std::size_t inRow) const
{
    // Gives the index of the row's lit button. The booleans give 0 or 1, matching the order of the
    // names (Unlocked/Locked, All pages/Revised pages only). The action row has no choice and
    // gives 0.
    switch (inRow) {
    case Revision: return shown.revision;
    case SceneNumbers: return shown.numbersLocked;
    case Pages: return shown.pagesLocked;
    case Print: return shown.revisedOnly;
    default: return 0;
    }
}

void ProductionPanel::light()
{
    // Only the three two-way rows light by index. The revision row is a single button, and the
    // action row lights by the question instead.
    for (std::size_t r = SceneNumbers; r <= Print; ++r)
        for (std::size_t c = 0; c < choices[r].size(); ++c)
            choices[r][c].setOn(c == chosen(r));
    // An index past the list shows an empty name rather than reading outside it.
    const sf::String set = shown.revision < shown.revisions.size() ? shown.revisions[shown.revision] : sf::String();
    const sf::String between = "<   " + set + "   >";
    ToggleButton& revision = choices[Revision][0];
    revision.layout(revision.rect.left, revision.rect.top, revision.rect.width, revision.rect.height, &between);
    // The revision button is lit whenever a set other than the first, "None", is chosen.
    revision.setOn(shown.revision != 0);
    ToggleButton& clear = choices[Clear][0];
    // While asking, the action button carries the question text and is lit.
    clear.layout(clear.rect.left, clear.rect.top, clear.rect.width, clear.rect.height, asking ? &asked : &names[Clear][0]);
    clear.setOn(asking);
    // The marker sits 20 pixels left of the picked row's buttons; for example, row 2 puts it at y
    // = 270 + 2·90 + 34 = 484.
    m_marker.setPosition(buttonsLeft - 20, rowTop + static_cast<float>(row) * rowStep + buttonsBelowLabel);
}

// Left (-1) or Right (+1) on the row picked: the set before or after, or the other choice.
void ProductionPanel::step(int by)
{
    // count is the number of revision sets on the revision row, and the number of buttons on the
    // others.
    const std::size_t now = chosen(row), count = row == Revision ? shown.revisions.size() : choices[row].size();
    // Stops at either end without wrapping: with Pages locked (1) of two choices, Right gives 1 +
    // 1 >= 2 and nothing is reported. The action row is never stepped.
    if (row == Clear || (by < 0 && now == 0) || (by > 0 && now + 1 >= count))
        return;
    if (onChoose)
        onChoose(static_cast<Row>(row), by < 0 ? now - 1 : now + 1);
}

void ProductionPanel::handleEvent(const sf::Event& event)
{
    if (ignores(event))
        return;
    if (event.type == sf::Event::Resized) {
        recentre(event.size.width, event.size.height);
    } else if (event.type == sf::Event::MouseButtonPressed) {
        for (std::size_t r = 0; r < rows; ++r)
            for (std::size_t c = 0; c < choices[r].size(); ++c) {
                if (!choices[r][c].hits(event.mouseButton.x, event.mouseButton.y))
                    continue;
                row = r;
                // A second press on the action while asking confirms the clearing.
                if (r == Clear && asking && onChoose)
                    onChoose(Clear, 0);
                // A first press on the action asks. A second press, or a press on any other row,
                // drops the question.
                asking = r == Clear && !asking;
                // The revision button steps to the next set and wraps, so with three sets it goes
                // from index 2 to 0. Another row reports only a choice different from the lit one.
                if (r == Revision && onChoose)
                    onChoose(Revision, (shown.revision + 1) % shown.revisions.size());
                else if (r != Clear && c != chosen(r) && onChoose)
                    onChoose(static_cast<Row>(r), c);
                light();
                return;
            }
    } else if (event.type == sf::Event::KeyPressed) {
        const sf::Keyboard::Key key = event.key.code;
        // Any key ends a pending question; wasAsking keeps whether one was pending for the checks
        // below.
        const bool wasAsking = std::exchange(asking, false);
        // Escape while asking only drops the question and leaves the panel open; otherwise Escape
        // or Control+Shift+R closes. Return on the action asks the first time and confirms the
        // second; with no onChoose set, that second Return closes the panel instead. Up wraps by
        // adding rows - 1, so from the first row it reaches the last.
        if (key == sf::Keyboard::Escape && wasAsking)
            ; // the question alone closes
        else if (key == sf::Keyboard::Escape || (key == sf::Keyboard::R && event.key.control && event.key.shift))
            setOpen(false);
        else if (key == sf::Keyboard::Enter && row == Clear && !wasAsking)
            asking = true;
        else if (key == sf::Keyboard::Enter && row == Clear && onChoose)
            onChoose(Clear, 0);
        else if (key == sf::Keyboard::Enter)
            setOpen(false);
        else if (key == sf::Keyboard::Up || key == sf::Keyboard::Down)
            row = (row + (key == sf::Keyboard::Up ? rows - 1 : 1)) % rows;
        else if (key == sf::Keyboard::Left || key == sf::Keyboard::Right)
            step(key == sf::Keyboard::Left ? -1 : 1);
        // The buttons are relit after every key, since row or asking may have changed.
        light();
    }
}

void ProductionPanel::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    target.draw(m_title);
    for (std::size_t r = 0; r < rows; ++r) {
        target.draw(m_labels[r]);
        for (const ToggleButton& choice : choices[r])
            target.draw(choice);
    }
    target.draw(m_marker);
}
