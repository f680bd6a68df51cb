/*
 * Holds the one table of paragraph kinds, indexed by their values, and answers every question
 * about a kind from it: its name in a script file, the kind bar's labels, and whether it shows in
 * capitals. Value lookups check the range first and fall back to None or Scene, so a kind read
 * from a journal or file never indexes past the table. Enter, Tab and Shift+Tab choose the next
 * kind from a second table and two switches. Display in capitals maps one letter to one, so a
 * caret index into the typed text stays valid in the shown text.
 */
#include "document/DivType.hpp"

#include <unicode/uchar.h>

namespace {
// The column most kinds print in; it keeps the table's rows short.
constexpr KindColumn action = KindColumn::Action;
}

// Final Draft's own element types where it has one; the writer's kinds print nowhere.
const KindNames kinds[kindCount] = {
    {None, "None", "", "Action", true, false, action, false, false, false},
    {Scene, "Scene", "Scene", "Scene Heading", true, true, action, false, false, false},
    {Directorial, "Directorial", "Directorial", "Action", true, false, action, false, false, false},
    {Name, "Name", "Name", "Character", true, true, KindColumn::Name, false, false, false},
    {Parenthetical, "Parenthetical", "Parenthetical", "Parenthetical", true, false, KindColumn::Parenthetical, false, false, false},
    {Speech, "Speech", "Speech", "Dialogue", true, false, KindColumn::Dialogue, false, false, false},
    {Transition, "Transition", "Transition", "Transition", true, true, KindColumn::Transition, false, false, false},
    {Centered, "Directorial Centered", "Centred", "Action", true, false, action, true, false, false},
    {PageBreak, "PageBreak", "Page break", "General", true, false, action, false, false, true},
    {Note, "Note", "Note", "", false, false, action, false, false, false},
    {Section, "Section", "Section", "", false, false, action, false, false, false},
    {Synopsis, "Synopsis", "Synopsis", "", false, false, action, false, false, false},
    {Boneyard, "Boneyard", "Boneyard", "", false, false, action, false, false, false},
    {NewAct, "NewAct", "New act", "New Act", true, true, action, true, true, true},
    {EndOfAct, "EndOfAct", "End of act", "End of Act", true, true, action, true, true, false},
    {ColdOpening, "ColdOpening", "Cold opening", "Cold Opening", true, true, action, true, true, false},
    {Shot, "Shot", "Shot", "Shot", true, true, action, false, false, false},
    {General, "General", "General", "General", true, false, action, false, false, false},
    {Lyric, "Lyric", "Lyric", "Lyric", true, false, KindColumn::Dialogue, false, false, false},
    {CastList, "CastList", "Cast list", "Cast List", true, false, action, false, false, false},
    {ShowTitle, "ShowTitle", "Show title", "Show/Ep. Title", true, true, action, true, false, false},
};

std::string kindName(std::int32_t kind)
{
    // A value outside 0 to 20, such as -1 or 21, gets "None", the file name of kind 0.
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount ? kinds[kind].file : kinds[None].file;
}

std::optional<DivType> kindNamed(std::string_view name)
{
    // Compares against each row's file name in table order, case and spaces included, so "Scene
    // Heading" or "scene" finds nothing.
    for (const KindNames& names : kinds)
        if (name == names.file)
            return names.kind;
    return std::nullopt;
}

std::vector<sf::String> kindBarLabels()
{
    std::vector<sf::String> labels;
    // Steps through the values 1 to 6, so this gives six labels and relies on Scene to Transition
    // staying consecutive in the enum.
    for (DivType kind = Scene; kind <= Transition; kind = static_cast<DivType>(kind + 1))
        labels.push_back(kinds[kind].label);
    return labels;
}

DivType kindOnEnter(std::int32_t kind, KeyChain chain)
{
    // After None, Scene, Directorial, Name, Parenthetical, Speech, Transition, Centered,
    // PageBreak; Note, Section, Synopsis, Boneyard; NewAct, EndOfAct, ColdOpening, Shot,
    // General, Lyric, CastList, ShowTitle.
    static const DivType next[kindCount] = {Scene, Directorial, Name, Speech, Speech, Name, Scene, Directorial, Scene,
                                            Directorial, Synopsis, Scene, Boneyard,
                                            Scene, NewAct, Scene, Directorial, General, Lyric, CastList, Scene};
    // The Final Draft chain is checked before the table, so after Speech Enter gives Directorial
    // where the table gives Name.
    if (chain == KeyChain::FinalDraft && (kind == Directorial || kind == Speech))
        return Directorial;
    // Otherwise indexed by the kind's value: Name (3) gives next[3], Speech. Out of range falls
    // back to Scene.
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount ? next[kind] : Scene;
}

DivType kindOnTab(std::int32_t kind, bool empty)
{
    switch (kind) {
    case Scene: return Directorial;
    case Directorial: return Name;
    // An empty cue has no speaker yet, so Tab turns it into a transition instead.
    case Name: return empty ? Transition : Parenthetical;
    case Parenthetical: return Speech;
    case Speech: return Parenthetical;
    case Centered: return Directorial;
    case PageBreak: return PageBreak;
    default: return Scene;
    }
}

DivType kindOnShiftTab(std::int32_t kind)
{
    switch (kind) {
    case Directorial:
    case Scene: return Scene;
    case Name:
    case Centered: return Directorial;
    case Transition: // back to the empty name that Tab made it from
    case Parenthetical:
    case Speech: return Name;
    case PageBreak: return PageBreak;
    default: return Scene;
    }
}

CaseMode caseModeOf(std::int32_t kind)
{
    // Out-of-range values show mixed case, as None does.
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount && kinds[kind].capitals ? CaseMode::Upper : CaseMode::Mixed;
}

// ICU's simple mapping, one letter for one, so that an index into a text is one into what
// it shows: é shows as É, and ß, which has no capital of its own, stays.
sf::Uint32 shownLetter(std::int32_t kind, sf::Uint32 c)
{
    // Below 'a' lie the capitals, digits and punctuation, which never change.
    if (caseModeOf(kind) != CaseMode::Upper || c < 'a')
        return c;
    // ASCII letters shift by 32, so 'q' (113) becomes 'Q' (81). Anything above 'z' goes to ICU's
    // one-for-one mapping.
    return c <= 'z' ? c - 32 : static_cast<sf::Uint32>(u_toupper(static_cast<UChar32>(c)));
}

sf::String shownText(std::int32_t kind, const sf::String& text)
{
    // Mixed kinds return the text itself, without a copy of each letter.
    if (caseModeOf(kind) != CaseMode::Upper)
        return text;
    // The copy keeps its length, so an index into the typed text points at the same letter in the
    // shown one.
    sf::String shown = text;
    for (sf::Uint32& c : shown)
        c = shownLetter(kind, c);
    return shown;
}
