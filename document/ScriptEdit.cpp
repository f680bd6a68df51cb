/*
 * Applies a recorded change to a script or takes it back: the paragraph form swaps the `before`
 * and `after` runs at `at`, and the script form calls it only when paragraphs change, then sets
 * each listed field and the production state from the chosen side.
 */
#include "document/ScriptEdit.hpp"

#include <algorithm>

void applyEdit(std::vector<Paragraph>& paragraphs, const ScriptEdit& edit, bool undo)
{
    const std::vector<Paragraph>& removed = undo ? edit.after : edit.before;
    const std::vector<Paragraph>& inserted = undo ? edit.before : edit.after;
    const std::size_t at = std::min<std::size_t>(edit.at, paragraphs.size());
    const std::size_t gone = std::min(removed.size(), paragraphs.size() - at);
    // With two paragraphs removed and three inserted, two are overwritten and one is inserted
    // after them; with three removed and one inserted, one is overwritten and two are erased.
    const std::size_t kept = std::min(gone, inserted.size()); // replaced in place, no move of the rest
    std::copy(inserted.begin(), inserted.begin() + kept, paragraphs.begin() + at);
    if (gone > kept)
        paragraphs.erase(paragraphs.begin() + at + kept, paragraphs.begin() + at + gone);
    else
        paragraphs.insert(paragraphs.begin() + at + kept, inserted.begin() + kept, inserted.end());
    if (paragraphs.empty())
        paragraphs.push_back({Scene, sf::String()});
}

void applyEdit(Script& script, const ScriptEdit& edit, bool undo)
{
    if (edit.changesParagraphs())
        applyEdit(script.paragraphs, edit, undo);
    for (const FieldEdit& field : edit.fields)
        script.field(field.field) = undo ? field.before : field.after;
    if (edit.production)
        script.production = undo ? edit.production->before : edit.production->after;
}
