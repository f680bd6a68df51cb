#include "document/DivType.hpp"

#include <unicode/uchar.h>

const KindNames kinds[kindCount] = {
    {None, "None", ""},
    {Scene, "Scene", "Scene"},
    {Directorial, "Directorial", "Directorial"},
    {Name, "Name", "Name"},
    {Parenthetical, "Parenthetical", "Parenthetical"},
    {Speech, "Speech", "Speech"},
    {Transition, "Transition", "Transition"},
    {Centered, "Directorial Centered", "Centred"},
    {PageBreak, "PageBreak", "Page break"},
};

std::string kindName(std::int32_t kind)
{
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount ? kinds[kind].file : kinds[None].file;
}

std::optional<DivType> kindNamed(std::string_view name)
{
    for (const KindNames& names : kinds)
        if (name == names.file)
            return names.kind;
    return std::nullopt;
}

std::vector<sf::String> kindBarLabels()
{
    std::vector<sf::String> labels;
    for (DivType kind = Scene; kind <= Transition; kind = static_cast<DivType>(kind + 1))
        labels.push_back(kinds[kind].label);
    return labels;
}

DivType kindOnEnter(std::int32_t kind, KeyChain chain)
{
    // After None, Scene, Directorial, Name, Parenthetical, Speech, Transition, Centered, PageBreak.
    static const DivType next[kindCount] = {Scene, Directorial, Name, Speech, Speech, Name, Scene, Directorial, Scene};
    if (chain == KeyChain::FinalDraft && (kind == Directorial || kind == Speech))
        return Directorial;
    return kind >= 0 && static_cast<std::size_t>(kind) < kindCount ? next[kind] : Scene;
}

DivType kindOnTab(std::int32_t kind, bool empty)
{
    switch (kind) {
    case Scene: return Directorial;
    case Directorial: return Name;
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
    return kind == Scene || kind == Name || kind == Transition ? CaseMode::Upper : CaseMode::Mixed;
}

// ICU's simple mapping, one letter for one, so that an index into a text is one into what
// it shows: é shows as É, and ß, which has no capital of its own, stays.
sf::Uint32 shownLetter(std::int32_t kind, sf::Uint32 c)
{
    if (caseModeOf(kind) != CaseMode::Upper || c < 'a')
        return c;
    return c <= 'z' ? c - 32 : static_cast<sf::Uint32>(u_toupper(static_cast<UChar32>(c)));
}

sf::String shownText(std::int32_t kind, const sf::String& text)
{
    if (caseModeOf(kind) != CaseMode::Upper)
        return text;
    sf::String shown = text;
    for (sf::Uint32& c : shown)
        c = shownLetter(kind, c);
    return shown;
}
