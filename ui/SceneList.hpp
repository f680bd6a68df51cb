#pragma once

#include "ui/Group.hpp"
#include "ui/ItemDrag.hpp"

#include "document/DivType.hpp"

#include <SFML/Graphics/Text.hpp>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// The script's outline in the left column: a row for each scene heading with its number,
// the heading (cut to fit with "…") and its printed page; the sections above them, each
// level indented, and each synopsis under its scene or section in a lighter colour. The
// caret's row is marked. A press on a row picks it; a press on a section's marker folds
// or unfolds what is under it; a scene's row dragged moves the scene where it is let go
// (a line between the rows shows where); the wheel scrolls the list.
class SceneList : public Group {
public:
    struct Scene {
        sf::String heading;     // as shown
        std::uint32_t page;     // printed page, from 1
        DivType kind = ::Scene; // or Section, Synopsis
        std::uint8_t level = 0; // a section's
        sf::String number = {}; // a heading's own scene number; empty for the count
    };
    static constexpr float left = 15, width = 425;
    static constexpr float rowHeight = 24; // pixels
    static constexpr unsigned characterSize = 16;
    static constexpr std::size_t rowChars = 42; // cells of 10 pixels in the width

    SceneList(const sf::RenderTarget& window, const Faces& faces);
    void handleEvent(const sf::Event& event) override;
    // A press on a row or a turn of the wheel over the open list: the list's, not the sheet's.
    bool holds(const sf::Event& event) const;
    std::optional<std::size_t> rowAt(int x, int y) const; // the scene under a window pixel

    // Where the list begins, down to the column's foot at `bottom`.
    void place(float top, float bottom);
    void setScenes(std::vector<Scene> scenes);
    // Another script: the list starts at its top.
    void restart();
    // The pages only, when no heading changed.
    void setPages(const std::vector<std::uint32_t>& pages);
    // One heading's text (as shown), when it alone changed.
    void setHeading(std::size_t scene, const sf::String& heading);
    // The caret's scene (-1 for none), scrolled into the list's view.
    void setCurrent(int scene);
    const std::vector<Scene>& scenes() const { return m_scenes; }
    // The number a page (from 0) prints, "10A" while pages are locked; the count without it.
    std::function<std::string(std::size_t page)> pageLabel;
    int current() const { return m_current; }
    // A row as it reads: "12  EXT. CAMPFIRE - NIGHT   p. 4", its page at the row's end;
    // "- ACT ONE" for a section ("+" folded), "    = the synopsis".
    std::string rowText(std::size_t scene) const;
    // Folds or unfolds the rows under a section's row.
    void toggleFold(std::size_t row);
    bool hidden(std::size_t row) const; // under a folded section

    // Where a row dragged to a window pixel lands: before the row returned (a heading's or
    // a section's, never a synopsis's), or at the end (the number of rows).
    std::size_t dropBefore(int x, int y) const;
    bool dragging() const { return m_drag.dragging; }

    std::function<void(std::size_t scene)> onPick;
    std::function<void(std::size_t scene, std::size_t before)> onMove; // a scene's row let go elsewhere

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    std::size_t visibleRows() const;
    void scrollBy(long rows);
    void onPress(const sf::Event::MouseButtonEvent& press);
    void onRelease(const sf::Event::MouseButtonEvent& release);

    void showRows(); // which rows the folds leave in view
    std::size_t shownIndex(std::size_t row) const; // a row's place among those in view

    std::vector<Scene> m_scenes;
    std::vector<std::uint32_t> m_ordinals; // each heading's count among the headings, from 1
    std::vector<bool> m_folded;            // by row: a section folded
    std::vector<std::size_t> m_shown;      // the rows in view, in order
    mutable sf::Text m_sections, m_synopses;
    unsigned m_version = 0; // counts the changes of the rows
    mutable sf::Text m_rows, m_currentRow;
    mutable std::size_t m_madeFirst = 0, m_madeEnd = 0; // what the texts were made of
    mutable int m_madeCurrent = -2;
    mutable unsigned m_madeVersion = ~0u;
    int m_current = -1;
    std::size_t m_first = 0; // the first row shown
    float m_top = 0, m_bottom = 0;
    ItemDrag m_drag; // of a scene's row
};
