#pragma once

#include <SFML/System/String.hpp>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The kind of a paragraph. A script file gives each paragraph's kind by its name; the
// journal by its value, so new kinds go at the end. The kind bar offers Scene to
// Transition; centred text, a forced page break (a paragraph without text) and the
// elements of television and other formats complete what a printed script holds. Notes,
// sections, synopses and the boneyard are the writer's own: kept with the script, shown on
// the sheet and in the outline, never printed (notes only when the writer asks).
enum DivType : std::int32_t {
    None = 0,
    Scene = 1,
    Directorial = 2,
    Name = 3,
    Parenthetical = 4,
    Speech = 5,
    Transition = 6,
    Centered = 7,  // centred direction, "> THE END <" in Fountain
    PageBreak = 8, // the next paragraph begins a new printed page
    Note = 9,      // a note of the writer's standing as a paragraph of its own
    Section = 10,  // a heading of the outline at its level (Paragraph::level)
    Synopsis = 11, // what the scene or section above is about
    Boneyard = 12, // a line set aside: kept, not part of the script
    NewAct = 13,   // "ACT ONE": centred, underlined, on a new page
    EndOfAct = 14,
    ColdOpening = 15,
    Shot = 16,     // "CLOSE ON THE KNIFE", a heading that starts no scene
    General = 17,  // text at the action's indent with no space before it
    Lyric = 18,    // a sung line of dialogue
    CastList = 19,
    ShowTitle = 20, // "Show/Ep. Title"
};

// How a paragraph shows its letters: Upper shows every small letter as its capital. The case is the kind's
// style, never an edit: a paragraph keeps its letters as they were typed, and Scene and
// Name show, save, print and export them in capitals.
enum class CaseMode : std::int32_t { Mixed, Upper };

// How a kind prints: where (the column of another kind, `Column` below), whether
// centred, underlined, and whether it begins a new page.
enum class KindColumn : std::uint8_t { Action, Name, Parenthetical, Dialogue, Transition };

// The one table of the kinds, in the order of their values: the name a script file gives
// a paragraph's kind, the label of its button on the kind bar (which offers the kinds
// from Scene to Transition in this order) and of its key, Final Draft's name for it, and
// how it prints.
struct KindNames {
    DivType kind;
    const char* file;
    const char* label;
    const char* finalDraft; // the Type of its paragraph in an FDX file
    bool printed;           // part of the printed script (a note prints only when asked)
    bool capitals;          // shown in capitals
    KindColumn column;
    bool centred;
    bool underlined;
    bool newPage;           // begins a printed page (but the first)
};
constexpr std::size_t kindCount = 21;
extern const KindNames kinds[kindCount];
// A kind's name in a script file; "None" for a value beyond the kinds.
std::string kindName(std::int32_t kind);
// The kind a script file names, exactly as written; none for a name of no kind.
std::optional<DivType> kindNamed(std::string_view name);
// The kind bar's labels, Scene to Transition.
std::vector<sf::String> kindBarLabels();

// Which kind Enter gives: this program's chain (Scene, Directorial, Name, Speech, Name …;
// after a parenthetical speech, after a transition a heading, after centred text action)
// or Final Draft's, where action and speech are followed by action.
enum class KeyChain { Quillmere, FinalDraft };
DivType kindOnEnter(std::int32_t kind, KeyChain chain);

// Tab and Shift+Tab as screenwriters know them: Tab goes Scene, Directorial, Name,
// Parenthetical, Speech, and from Speech back to Parenthetical; Shift+Tab goes back along
// the chain (Speech and Parenthetical to Name, Name to Directorial, Directorial to Scene).
// An empty Name tabs to a Transition, a Transition on to Scene and back to Directorial,
// centred text to Directorial. Scene stays under Shift+Tab, a page break under both; None
// goes to Scene either way.
DivType kindOnTab(std::int32_t kind, bool empty = false);
DivType kindOnShiftTab(std::int32_t kind);

// The writer's own kinds: notes, sections, synopses and the boneyard.
inline bool printedKind(std::int32_t kind)
{
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount && kinds[kind].printed;
}

// Scene, Name, Transition, Shot and the act marks are shown in capitals; the others as typed.
CaseMode caseModeOf(std::int32_t kind);
// A character or a text as a paragraph of the kind shows it.
sf::Uint32 shownLetter(std::int32_t kind, sf::Uint32 c);
sf::String shownText(std::int32_t kind, const sf::String& text);
