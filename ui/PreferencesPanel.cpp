/*
 * Shows five rows of toggle buttons, one row per setting, over a copy of the settings that
 * openWith takes. A press, Left or Right changes that copy through choose, which relights the
 * buttons and the marker and reports the whole copy to onChange. Up and Down move the marked row
 * with wrap-around, and Escape, Return or Control+Comma closes. Each row's text comes from the two
 * tables, and chosen reads the row's current value as a button index.
 */
#include "ui/PreferencesPanel.hpp"

#include "ui/Font.hpp"

#include <SFML/Graphics/RenderTarget.hpp>

namespace {
const sf::Color panelFill(40, 40, 60, 255);
const sf::Color panelOutline(10, 10, 15, 255);
const sf::Color markerColour(255, 200, 255, 255);
constexpr float panelLeft = 620, panelTop = 200, panelWidth = 680, panelHeight = 530; // pixels
constexpr float rowTop = 270, rowStep = 90, buttonsBelowLabel = 34, buttonHeight = 40;
constexpr float buttonsLeft = 660, buttonsWidth = 600, buttonGap = 10;
constexpr unsigned titleSize = 24, labelSize = 20;

// Rows run keys, lines, scene numbers, PDF maker, notes, the same order chosen and choose use.
// Each row's names follow its setting's values, since a value is used as its button's index.
const std::array<const char*, PreferencesPanel::rows> labels = {"Enter and Tab", "Lines on screen", "Scene numbers in print",
                                                                 "PDF made by", "Notes in print"};
const std::array<std::vector<sf::String>, PreferencesPanel::rows> names = {{
    {"This program's", "Final Draft's"},
    {"As the editor", "As printed"},
    {"None", "Left", "Right", "Both"},
    {"wkhtmltopdf", "Quillmere"},
    {"None", "At the page's foot"},
}};

std::size_t chosen(const Settings& settings, std::size_t row)
{
    // Row 4, and any row not listed, reads the notes setting.
    switch (row) {
    case 0: return static_cast<std::size_t>(settings.keys);
    case 1: return static_cast<std::size_t>(settings.lines);
    case 2: return static_cast<std::size_t>(settings.sceneNumbers);
    case 3: return static_cast<std::size_t>(settings.pdfMaker);
    default: return static_cast<std::size_t>(settings.notes);
    }
}

} // namespace

PreferencesPanel::PreferencesPanel(const sf::RenderTarget& window, const Faces& faces) : Group(window, faces)
{
    background.setPosition(panelLeft, panelTop);
    background.setSize({panelWidth, panelHeight});
    background.setFillColor(panelFill);
    background.setOutlineThickness(3);
    background.setOutlineColor(panelOutline);
    setLabel(m_title, "Preferences", titleSize, buttonsLeft, panelTop + 20);
    m_marker.setSize({6, buttonHeight});
    m_marker.setFillColor(markerColour);
    for (std::size_t r = 0; r < rows; ++r) {
        const float top = rowTop + r * rowStep;
        setLabel(m_labels[r], labels[r], labelSize, buttonsLeft, top);
        const std::size_t n = names[r].size();
        // Buttons share the 600 pixels less their gaps: four buttons are (600 - 30) / 4 = 142.5
        // wide and two are 295, so each row ends at 1260.
        const float width = (buttonsWidth - buttonGap * (n - 1)) / n;
        choices[r].resize(n);
        for (std::size_t c = 0; c < n; ++c) {
            choices[r][c].bind(window, view, faces);
            // The name is passed by address; names is a namespace-scope array, so it outlives the
            // panel.
            choices[r][c].layout(buttonsLeft + c * (width + buttonGap), top + buttonsBelowLabel, width, buttonHeight, &names[r][c]);
        }
    }
    setOpen(false);
}

void PreferencesPanel::openWith(const Settings& settings)
{
    // Changes go to this copy; the caller hears of them only through onChange.
    shown = settings;
    // Each opening marks the first row again.
    row = 0;
    light();
    setOpen(true);
}

void PreferencesPanel::light()
{
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < choices[r].size(); ++c)
            choices[r][c].setOn(c == chosen(shown, r));
    // The marker stands 20 pixels left of the marked row's buttons: row 2 puts it at 270 + 180 +
    // 34 = 484.
    m_marker.setPosition(buttonsLeft - 20, rowTop + row * rowStep + buttonsBelowLabel);
}

void PreferencesPanel::choose(std::size_t inRow, std::size_t choice)
{
    // The button index becomes the setting's value directly, the inverse of chosen.
    const int value = static_cast<int>(choice);
    if (inRow == 0)
        shown.keys = static_cast<KeyChain>(value);
    else if (inRow == 1)
        shown.lines = static_cast<ScreenLines>(value);
    else if (inRow == 2)
        shown.sceneNumbers = static_cast<SceneNumbers>(value);
    else if (inRow == 3)
        shown.pdfMaker = static_cast<PdfMaker>(value);
    else
        shown.notes = static_cast<PrintedNotes>(value);
    // The marked row follows the last change, so the arrows go on from there.
    row = inRow;
    light();
    if (onChange)
        onChange(shown);
}

void PreferencesPanel::handleEvent(const sf::Event& event)
{
    // Only the active flag gates input here, and Resized passes even while inactive.
    if (ignores(event))
        return;
    if (event.type == sf::Event::Resized) {
        recentre(event.size.width, event.size.height);
    } else if (event.type == sf::Event::MouseButtonPressed) {
        for (const std::vector<ToggleButton>& row : choices)
            for (const ToggleButton& choice : row) {
                // The row and button are found from their addresses in the vectors, since the
                // loops give no index.
                const auto r = static_cast<std::size_t>(&row - choices.data());
                const auto c = static_cast<std::size_t>(&choice - row.data());
                // A press on the button already lit does nothing, so onChange is called only on a
                // change; the first button hit ends the search.
                if (choice.hits(event.mouseButton.x, event.mouseButton.y) && c != chosen(shown, r))
                    return choose(r, c);
            }
    } else if (event.type == sf::Event::KeyPressed) {
        const sf::Keyboard::Key key = event.key.code;
        const std::size_t now = chosen(shown, row), count = choices[row].size();
        if (key == sf::Keyboard::Escape || key == sf::Keyboard::Enter || (key == sf::Keyboard::Comma && event.key.control))
            setOpen(false);
        else if (key == sf::Keyboard::Up || key == sf::Keyboard::Down)
            row = (row + (key == sf::Keyboard::Up ? rows - 1 : 1)) % rows, light();
        else if (key == sf::Keyboard::Left && now > 0)
            choose(row, now - 1);
        else if (key == sf::Keyboard::Right && now + 1 < count)
            choose(row, now + 1);
    }
}

void PreferencesPanel::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    target.draw(m_title);
    for (std::size_t r = 0; r < rows; ++r) {
        target.draw(m_labels[r]);
        for (const ToggleButton& choice : choices[r])
            target.draw(choice);
    }
    // The marker is drawn last, over the buttons.
    target.draw(m_marker);
}
