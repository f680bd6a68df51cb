#pragma once

#include "document/Script.hpp"

#include <cstdint>
#include <optional>
#include <vector>

// Where the caret stands: a paragraph and an index into its text.
struct Caret {
    std::uint32_t paragraph = 0;
    std::uint32_t index = 0;

    bool operator==(const Caret& other) const { return paragraph == other.paragraph && index == other.index; }
    bool operator!=(const Caret& other) const { return !(*this == other); }
    bool operator<(const Caret& other) const
    {
        return paragraph < other.paragraph || (paragraph == other.paragraph && index < other.index);
    }
};

// A title-page field's text before and after a change.
struct FieldEdit {
    Field field = Field::Title;
    sf::String before, after;
};

// How the script is kept in production before and after a change of it.
struct ProductionEdit {
    Production before, after;
};

// One change of a script: its paragraphs from `at` on, `before`, became `after`, the
// title-page fields in `fields` changed, and so did `production` when it is given. Typing changes one paragraph; Enter inserts one
// (before is empty); removing a paragraph leaves after empty; typing on the title page
// changes a field and no paragraph.
struct ScriptEdit {
    std::uint32_t at = 0;
    std::vector<Paragraph> before;
    std::vector<Paragraph> after;
    Caret caretBefore = {};
    Caret caretAfter = {};
    std::vector<FieldEdit> fields = {};
    std::optional<ProductionEdit> production = std::nullopt;

    bool changesParagraphs() const { return !before.empty() || !after.empty(); }
};

// Makes the edit on the script, or takes it back. A script keeps at least one paragraph:
// taking the last one away leaves an empty scene heading.
void applyEdit(Script& script, const ScriptEdit& edit, bool undo = false);
// The same on the paragraphs alone.
void applyEdit(std::vector<Paragraph>& paragraphs, const ScriptEdit& edit, bool undo = false);
