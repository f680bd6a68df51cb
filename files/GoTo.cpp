/*
 * Turns what the writer typed into a caret. Spaces are dropped and letters put in capitals; a
 * leading "S" then picks a scene heading by its number, and anything else a page by its printed
 * label.
 */
#include "files/GoTo.hpp"

#include "document/Outline.hpp"
#include "files/TextCodec.hpp"

namespace {
// Drops every space and capitalises ASCII letters only, so "s 12a" becomes "S12A".
std::string folded(const std::string& text)
{
    std::string plain;
    for (const char c : text)
        if (c != ' ')
            plain += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
    return plain;
}
} // namespace

std::optional<Caret> goToPlace(const std::string& wanted, const std::vector<Paragraph>& paragraphs,
                               const Pagination& pagination)
{
    const std::string key = folded(wanted);
    if (key.empty() || paragraphs.empty())
        return std::nullopt;
    if (key[0] == 'S') {
        // Each scene number is folded the same way as the key, and its index is the caret's
        // paragraph.
        const std::vector<sf::String> numbers = sceneNumbers(paragraphs);
        for (std::size_t i = 0; i < numbers.size(); ++i)
            if (!numbers[i].isEmpty() && folded(toUtf8(numbers[i])) == key.substr(1))
                return Caret{static_cast<std::uint32_t>(i), 0};
        return std::nullopt;
    }
    // Labels run over one more page than pageStarts holds, because page 0 begins at the script's
    // top and page p begins at pageStarts[p-1].
    for (std::size_t page = 0; page <= pagination.pageStarts.size(); ++page)
        if (folded(pagination.label(page)) == key) {
            if (page == 0)
                return Caret{0, 0};
            const auto [paragraph, index] = pagination.pageStarts[page - 1];
            return Caret{paragraph, index};
        }
    return std::nullopt;
}
