#pragma once

#include "document/Document.hpp"
#include "ui/EditBox.hpp"
#include "ui/Group.hpp"

#include <array>
#include <vector>

// The side panel at the left in which the title page is edited: a box for each of the
// title page's fields, under its name. It is a view of the document's title page: what
// is typed in a box becomes an edit of its field, and an edit of a field (an undo, a
// replacement) shows in its box. Contact and notes show their lines parted by " | ", and
// a " | " typed there parts them.
class TitlePage : public Group, public DocumentListener {
public:
    static constexpr float panelWidth = 455;
    static constexpr float fieldsBottom = 580; // below the last box: room for what comes under it

    TitlePage(const sf::RenderTarget& window, const Faces& faces, Document& document);
    void unfocus() override;
    void handleEvent(const sf::Event& event) override;
    void edited(const Document& document, const Change& change) override;
    void replaced(const Document& document) override;

    bool focused() const;
    EditBox& box(Field field) { return m_boxes[static_cast<std::size_t>(field)]; }
    const EditBox& box(Field field) const { return m_boxes[static_cast<std::size_t>(field)]; }
    // Selects a stretch of a field's text (indexes into the field) in its box.
    void select(Field field, std::uint32_t begin, std::uint32_t end);

private:
    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void show(Field field, const sf::String& text);
    // What a box holds becomes its field's text.
    void takeTyping();

    Document& m_document;
    std::array<EditBox, titleFieldCount> m_boxes; // in the order of the fields
    std::vector<sf::Text> m_labels;
    const EditBox* m_wasFocused = nullptr; // the box with the keys when the last press came
};
