#pragma once

#include "files/Recovery.hpp"
#include "ui/Button.hpp"
#include "ui/Group.hpp"

#include <chrono>
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

// What came of a choice to open: opened, failed (the list says why), or a question asked
// first, which opens the script once answered.
enum class Opening { Opened, Failed, Asked };

// What an entry of the file list opens.
struct OpenChoice {
    enum class Kind { Template, Script, Recovered, Fountain, FinalDraft };
    Kind kind = Kind::Template;
    std::string name; // the script's name, the recovery copy's id or the Fountain or FDX file's stem; UTF-8
};

// The dialog that lists the scripts of the user folder under a first entry "Empty" and
// opens the chosen one: a press on an entry, then one on "Open"; a double-click; or Return
// on the chosen entry, which Up, Down, Page Up, Page Down, Home, End and typing the first
// letters of a name choose. It fits the window whatever the number of entries: the rows
// scroll (the wheel, the bar at their right) and the buttons stay in view. Each row says
// when its file was last saved. An entry
// that cannot be opened keeps the list open with a line that says so. Recovery copies
// left by a program that ended without saving come first, one entry each (a copy that
// another running program holds is not listed); Fountain files come last as
// "NAME (Fountain)", Final Draft files as "NAME (Final Draft)". It reads the user
// folder's names itself; the recovery copies are given. Names are bytes: what is not UTF-8 shows as U+FFFD but opens under
// the file's real name.
class FileList : public Group {
public:
    FileList(const sf::RenderTarget& window, const Faces& faces);
    void refresh();
    void buildButtons();
    void setOpen(bool open) override;
    // Shows why the chosen entry could not be opened.
    void showProblem(const std::string& problem);
    void handleEvent(const sf::Event& event) override;

    std::vector<std::string> names; // names[0] is the template "empty"; UTF-8
    std::vector<RecoveredCopy> recovered;
    std::vector<std::string> fountains; // stems of the Fountain files, listed after the scripts
    std::vector<std::string> fdxs;      // stems of the Final Draft files, listed last
    // The Fountain files whose reading found what it could not keep as written, by stem,
    // with how many such places: marked in the list.
    std::map<std::string, std::size_t> importProblems;
    std::vector<Button> entries;        // the recovered copies, one per name, the Fountain and Final Draft files
    std::vector<sf::Text> saved;        // beside each entry, when its file was last saved
    std::size_t first = 0;              // the first entry in view
    std::size_t shownRows = 0;          // the entries in view
    Button openButton;
    Button deleteButton;
    sf::Text message; // why the last entry could not be opened; empty otherwise
    std::int32_t selected = 0;
    std::function<Opening(const OpenChoice& choice)> onOpen;
    // The recovery copies offered, asked at each opening of the list.
    std::function<std::vector<RecoveredCopy>()> recoveredRows;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void onMouseButtonPressed();
    OpenChoice choice(std::size_t entry) const;
    sf::FloatRect entryRect(std::size_t entry) const;
    // The rows in view, the panel and its buttons placed to fit the window.
    void layout();
    void scrollTo(std::size_t entry);
    void choose(std::size_t entry);
    void openChosen();
    void onKey(sf::Keyboard::Key key);
    void onTyped(sf::Uint32 letter);
    void onWheel(float delta);

    float m_top = 300; // the panel's top
    sf::RectangleShape m_bar, m_thumb; // the scroll bar, while some entries are out of view
    std::string m_typed;               // the letters typed to find a name, while typing goes on
    std::chrono::steady_clock::time_point m_lastTyped, m_lastPress;
    std::int32_t m_pressed = -1;       // the entry the last press chose, for a double-click
};
