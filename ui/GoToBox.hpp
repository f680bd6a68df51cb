#pragma once

#include "ui/EditBox.hpp"
#include "ui/Group.hpp"

#include <functional>
#include <string>

// A small box that takes the writer to a page ("42") or a scene ("s42", "s12A"): Return
// goes, Escape closes.
class GoToBox : public Group {
public:
    GoToBox(const sf::RenderTarget& window, const Faces& faces);
    void setOpen(bool open) override;
    void handleEvent(const sf::Event& event) override;

    EditBox box;
    sf::Text label;
    sf::Text message; // why the last number went nowhere
    // Goes where the text (UTF-8) says; says why it could not, or "" once it went.
    std::function<std::string(const std::string& wanted)> onGo;

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
};
