#include "ui/TitlePage.hpp"

#include "ui/Font.hpp"

#include <algorithm>

namespace {
const sf::Color panelColour(70, 70, 100, 70); // translucent over the window
const sf::Color labelColour(170, 170, 200, 255);
constexpr unsigned labelSize = 14;
constexpr float boxLeft = 15, boxWidth = 425;
const char* const lineBreak = " | "; // how a line feed of contact or notes shows in a box

// Where each field's box stands, in the fields' order: title and author keep their tall
// boxes; the other fields follow, each under its name.
struct Place {
    float top, height;
};
const Place places[titleFieldCount] = {{100, 50}, {200, 50}, {274, 40}, {340, 40}, {406, 40}, {472, 40}, {538, 40}};

const TitleField& fieldOf(std::size_t i)
{
    return titleFields[i];
}

sf::String shownLines(const TitleField& field, const sf::String& text)
{
    sf::String shown = text;
    if (field.lines)
        shown.replace("\n", lineBreak);
    return shown;
}

sf::String typedLines(const TitleField& field, const sf::String& text)
{
    sf::String lines = text;
    if (field.lines)
        lines.replace(lineBreak, "\n");
    return lines;
}

// Where an index of a field's text stands in its box, where each line feed shows as " | ".
std::uint32_t inBox(const TitleField& field, const sf::String& text, std::uint32_t index)
{
    if (!field.lines)
        return index;
    return index + 2 * static_cast<std::uint32_t>(std::count(text.begin(), text.begin() + index, '\n'));
}
} // namespace

TitlePage::TitlePage(const sf::RenderTarget& window, const Faces& faces, Document& document) : Group(window, faces), m_document(document)
{
    background.setPosition(0, 0);
    background.setSize({panelWidth, 980});
    background.setFillColor(panelColour);
    for (std::size_t i = 0; i < titleFieldCount; ++i) {
        const Place& place = places[i];
        m_boxes[i].bind(window, view, faces);
        m_boxes[i].setRect(boxLeft, place.top, boxWidth, place.height);
        sf::Text label;
        if (faces.regular())
            label.setFont(*faces.regular());
        label.setString(fieldOf(i).label);
        label.setCharacterSize(labelSize);
        label.setFillColor(labelColour);
        label.setPosition(boxLeft, place.top - 20);
        m_labels.push_back(label);
    }
    document.subscribe(*this);
    replaced(document);
}

void TitlePage::show(Field field, const sf::String& text)
{
    EditBox& shown = box(field);
    const sf::String boxed = shownLines(fieldOf(static_cast<std::size_t>(field)), text);
    if (shown.text != boxed) // a box's own typing is in it already, its caret where it was
        shown.setText(boxed);
}

void TitlePage::edited(const Document&, const Change& change)
{
    for (const FieldEdit& field : change.edit.fields)
        show(field.field, change.undo ? field.before : field.after);
}

void TitlePage::replaced(const Document& document)
{
    for (std::size_t i = 0; i < titleFieldCount; ++i)
        show(static_cast<Field>(i), document.script().*fieldOf(i).member);
}

void TitlePage::takeTyping()
{
    for (std::size_t i = 0; i < titleFieldCount; ++i) {
        const sf::String typed = typedLines(fieldOf(i), m_boxes[i].text);
        if (typed != m_document.script().*fieldOf(i).member)
            m_document.setField(static_cast<Field>(i), typed);
    }
}

void TitlePage::select(Field field, std::uint32_t begin, std::uint32_t end)
{
    const TitleField& of = fieldOf(static_cast<std::size_t>(field));
    const sf::String& text = m_document.script().*of.member;
    EditBox& shown = box(field);
    shown.selStart = inBox(of, text, begin);
    shown.selEnd = inBox(of, text, end);
    shown.updateSelection();
}

bool TitlePage::focused() const
{
    return std::any_of(m_boxes.begin(), m_boxes.end(), [](const EditBox& box) { return box.focused; });
}

void TitlePage::unfocus()
{
    for (EditBox& box : m_boxes)
        box.unfocus();
}

void TitlePage::handleEvent(const sf::Event& event)
{
    if (ignores(event))
        return;
    if (event.type == sf::Event::MouseButtonPressed) {
        m_wasFocused = nullptr;
        for (EditBox& box : m_boxes)
            m_wasFocused = box.focused ? &box : m_wasFocused;
    }
    for (EditBox& box : m_boxes)
        box.handleEvent(event);
    // The first click into a box that holds the template's words selects them, so that
    // typing replaces them.
    if (event.type == sf::Event::MouseButtonReleased) {
        const TitleLines untouched;
        for (std::size_t i = 0; i < titleFieldCount; ++i) {
            EditBox& box = m_boxes[i];
            if (box.focused && &box != m_wasFocused && !box.text.isEmpty() && box.text == untouched.*fieldOf(i).member)
                box.selectAll();
        }
    }
    if (event.type == sf::Event::Resized) {
        reanchor(event.size.width, event.size.height);
        background.setSize({panelWidth, static_cast<float>(event.size.height)});
    }
    if (focused() && (event.type == sf::Event::TextEntered || event.type == sf::Event::KeyPressed))
        takeTyping(); // typing, Delete, a cut or a paste of a box
}

void TitlePage::draw(sf::RenderTarget& target, sf::RenderStates) const
{
    if (!drawBackground(target))
        return;
    for (const sf::Text& label : m_labels)
        target.draw(label);
    for (const EditBox& box : m_boxes)
        target.draw(box);
}
