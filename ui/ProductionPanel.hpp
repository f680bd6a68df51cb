#pragma once

#include "ui/Button.hpp"
#include "ui/Group.hpp"

#include <array>
#include <functional>
#include <vector>

// What the production panel shows: the revision sets to choose from ("None" first) and
// the current one, and the three locks and choices.
struct ProductionChoices {
    std::vector<sf::String> revisions{"None"};
    std::size_t revision = 0;
    bool numbersLocked = false;
    bool pagesLocked = false;
    bool revisedOnly = false;
};

// The production panel (Left Control + Shift + R), modal like the preferences: rows
// "Revision", "Scene numbers", "Pages", "Print" and the action "Clear revision marks".
// Up and Down pick a row, Left and Right a choice (a press on one chooses it, on the
// revision steps to the next set), Return on the action asks first and a second Return
// clears; Escape closes. A choice is reported at once; the owner shows what it made of it.
class ProductionPanel : public Group {
public:
    enum Row : std::size_t { Revision, SceneNumbers, Pages, Print, Clear };
    static constexpr std::size_t rows = 5;

    ProductionPanel(const sf::RenderTarget& window, const Faces& faces);
    void openWith(const ProductionChoices& choices);
    // Shows the choices anew, the panel staying as it is.
    void show(const ProductionChoices& choices);
    void handleEvent(const sf::Event& event) override;

    ProductionChoices shown;
    std::size_t row = 0;
    bool asking = false; // the clearing waits for a second Return
    std::array<std::vector<ToggleButton>, rows> choices;
    std::function<void(Row row, std::size_t choice)> onChoose;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    std::size_t chosen(std::size_t inRow) const;
    void step(int by);
    void light();

    sf::Text m_title;
    std::array<sf::Text, rows> m_labels;
    sf::RectangleShape m_marker; // beside the row the arrow keys change
};
