/*
 * Bounds each scene with sceneEnd. sceneNumbers labels headings, and sceneMove uses the same bound
 * to refuse a move into or just past the scene, and to cut the block out and put it back as two
 * edits.
 */
#include "document/Outline.hpp"

std::size_t sceneEnd(const std::vector<Paragraph>& paragraphs, std::size_t heading)
{
    // The scan starts past the heading itself, so a heading followed directly by another makes a
    // one-paragraph scene.
    std::size_t end = heading + 1;
    while (end < paragraphs.size() && paragraphs[end].kind != Scene && paragraphs[end].kind != Section)
        ++end;
    return end;
}

std::vector<sf::String> sceneNumbers(const std::vector<Paragraph>& paragraphs)
{
    std::vector<sf::String> numbers(paragraphs.size());
    std::size_t count = 0;
    for (std::size_t i = 0; i < paragraphs.size(); ++i)
        if (const Paragraph& p = paragraphs[i]; p.kind == Scene) {
            ++count;
            // The count takes in every heading: an unnumbered heading that follows one numbered
            // "12A" is still the second and shows "2".
            numbers[i] = p.number.isEmpty() ? sf::String(std::to_string(count)) : p.number;
        }
    return numbers;
}

std::vector<ScriptEdit> sceneMove(const std::vector<Paragraph>& paragraphs, std::size_t heading, std::size_t before,
                                  Caret caret)
{
    if (heading >= paragraphs.size() || paragraphs[heading].kind != Scene || before > paragraphs.size())
        return {};
    const std::size_t end = sceneEnd(paragraphs, heading);
    if (before >= heading && before <= end)
        return {};
    const std::vector<Paragraph> block(paragraphs.begin() + static_cast<std::ptrdiff_t>(heading),
                                       paragraphs.begin() + static_cast<std::ptrdiff_t>(end));
    const auto length = static_cast<std::uint32_t>(end - heading);
    // Taking the block out shifts what follows down by its length: a scene at paragraphs 2 to 4
    // (length 3) moved before 8 goes back in at 5.
    const auto to = static_cast<std::uint32_t>(before > heading ? before - length : before);
    const auto from = static_cast<std::uint32_t>(heading);
    const Caret between{from < paragraphs.size() - length ? from : from - 1, 0}; // a paragraph once it is out
    std::vector<ScriptEdit> edits(2);
    edits[0] = {from, block, {}, caret, between, {}};
    edits[1] = {to, {}, block, between, {to, 0}, {}};
    return edits;
}
