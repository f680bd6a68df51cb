// The live script and its editing.
//
//   script     loading, the saved state, applying edits and telling the listeners
//   caret      placing it, the selection and what it holds
//   commands   typing, deleting, paragraphs, kinds, styles, pairs, fields, undo
#include "document/Document.hpp"

#include "document/Editing.hpp"
#include "document/Outline.hpp"
#include "document/Production.hpp"

#include <algorithm>

namespace {
// Typed characters that become text: no control character, and not DEL (127), which
// the Delete key types.
bool isText(sf::Uint32 code)
{
    return code >= 32 && code != 127;
}

Caret clamped(const std::vector<Paragraph>& paragraphs, Caret at)
{
    at.paragraph = std::min<std::uint32_t>(at.paragraph, static_cast<std::uint32_t>(paragraphs.size() - 1));
    at.index = std::min<std::uint32_t>(at.index, static_cast<std::uint32_t>(paragraphs[at.paragraph].text.getSize()));
    return at;
}
} // namespace

Document::Document()
{
    m_script.paragraphs.push_back({Scene, sf::String()});
    m_savedMark.mark(m_script);
}

// ---- script ----

void Document::load(Script script, bool asSaved)
{
    m_script = std::move(script);
    if (m_script.paragraphs.empty())
        m_script.paragraphs.push_back({Scene, sf::String()});
    const auto last = static_cast<std::uint32_t>(size() - 1);
    m_caret = m_anchor = {last, static_cast<std::uint32_t>(paragraph(last).text.getSize())};
    m_typingStyle.reset();
    m_history.clear();
    if (asSaved)
        m_savedMark.mark(m_script);
    else
        m_savedMark.forget();
    m_saved = asSaved;
    for (DocumentListener* listener : m_listeners)
        listener->replaced(*this);
}

void Document::markSaved()
{
    m_history.seal();
    m_savedMark.mark(m_script);
    m_saved = true;
}

void Document::apply(const ScriptEdit& edit, bool undo, Action action, sf::Uint32 typed)
{
    applyEdit(m_script, edit, undo);
    m_caret = clamped(m_script.paragraphs, m_caret); // listeners may read it between the edits of an undo
    m_anchor = clamped(m_script.paragraphs, m_anchor);
    if (edit.changesParagraphs())
        ++m_paragraphEdits;
    const Change change{edit, undo, action, typed};
    for (DocumentListener* listener : m_listeners)
        listener->edited(*this, change);
}

void Document::noteSaved(const std::vector<ScriptEdit>& edits, bool undo)
{
    m_savedMark.note(edits, undo);
    m_saved = m_savedMark.matches(m_script);
}

// Applies the edits of one action and records them as a step; the caret is the command's
// to place, before, so that the listeners see it where the edit leaves it.
void Document::commit(Action action, std::vector<ScriptEdit> edits, sf::Uint32 typed)
{
    if (edits.empty())
        return;
    for (ScriptEdit& edit : edits) {
        if (action != Action::Production)
            edit = produced(m_script, std::move(edit), action == Action::MoveScene);
        apply(edit, false, action, typed);
    }
    noteSaved(edits, false);
    m_history.record(action, std::move(edits), typed, Clock::now());
}

void Document::commitOne(Action action, ScriptEdit edit, sf::Uint32 typed)
{
    std::vector<ScriptEdit> edits; // moved in: a list to initialise it from would be copied
    edits.push_back(std::move(edit));
    commit(action, std::move(edits), typed);
}

// ---- caret ----

void Document::caretPlaced()
{
    for (DocumentListener* listener : m_listeners)
        listener->caretPlaced(*this);
}

void Document::placeCaret(Caret at, bool extend)
{
    m_caret = clamped(m_script.paragraphs, at);
    if (!extend)
        m_anchor = m_caret;
    caretPlaced();
}

void Document::selectAll()
{
    m_anchor = {0, 0};
    const auto last = static_cast<std::uint32_t>(size() - 1);
    m_caret = {last, static_cast<std::uint32_t>(paragraph(last).text.getSize())};
    caretPlaced();
}

std::pair<Caret, Caret> Document::selection() const
{
    return m_anchor < m_caret ? std::pair{m_anchor, m_caret} : std::pair{m_caret, m_anchor};
}

std::vector<Paragraph> Document::selectedPieces() const
{
    const auto [from, to] = selection();
    return piecesBetween(m_script.paragraphs, from, to);
}

// ---- commands ----

void Document::changeCurrent(Paragraph changed, std::uint32_t index, Action action, sf::Uint32 typed)
{
    const Caret before = m_caret;
    m_caret.index = index;
    m_anchor = m_caret;
    ScriptEdit edit{before.paragraph, {}, {}, before, m_caret, {}};
    edit.before.push_back(currentParagraph());
    edit.after.push_back(std::move(changed)); // moved, where a list to initialise it from would be copied
    commitOne(action, std::move(edit), typed);
}

Paragraph Document::withoutSelection(std::uint32_t& index) const
{
    Paragraph changed = currentParagraph();
    const auto [from, to] = selection();
    eraseText(changed, from.index, to.index);
    index = from.index;
    return changed;
}

void Document::type(sf::Uint32 code)
{
    if (!isText(code) || currentParagraph().kind == PageBreak)
        return; // a page break holds no text
    if (code == '(' && !hasSelection() && currentParagraph().kind == Speech && currentParagraph().text.isEmpty())
        return setKind(Parenthetical); // "(" begins a parenthetical, as in Final Draft: "()" with the caret inside
    if (hasSelection() && m_anchor.paragraph != m_caret.paragraph) {
        replaceSelection({{None, sf::String(code)}}, Action::Typing, code);
        return;
    }
    const std::uint8_t style = typingStyle();
    std::uint32_t index = 0;
    Paragraph changed = withoutSelection(index);
    // A ")" typed just before the closing ")" of a parenthetical steps over it.
    if (code == ')' && changed.kind == Parenthetical && index < changed.text.getSize() && changed.text[index] == ')')
        ++index;
    else
        insertText(changed, index++, sf::String(code), style);
    if (changed == currentParagraph()) {
        placeCaret({m_caret.paragraph, index});
        return;
    }
    changeCurrent(std::move(changed), index, Action::Typing, code);
}

// The selection, the character before (Backspace) or after (Delete) the caret, or an
// empty paragraph: Backspace's not the first, the caret going to the end of the one above.
void Document::erase(bool backward)
{
    const sf::Uint32 typed = backward ? 8 : 0;
    if (hasSelection() && m_anchor.paragraph != m_caret.paragraph)
        return replaceSelection({}, Action::Deleting, typed);
    const Caret before = m_caret;
    if (!hasSelection() && currentParagraph().text.isEmpty() && size() > 1 && (before.paragraph > 0 || !backward)) {
        const std::uint32_t above = before.paragraph > 0 ? before.paragraph - 1 : 0;
        m_caret = m_anchor = {above, before.paragraph > 0 ? static_cast<std::uint32_t>(paragraph(above).text.getSize()) : 0};
        return commitOne(backward ? Action::RemoveParagraph : Action::Deleting,
                         {before.paragraph, {paragraph(before.paragraph)}, {}, before, m_caret, {}});
    }
    if (!hasSelection() && before.index == (backward ? 0 : currentParagraph().text.getSize()))
        return join(backward);
    std::uint32_t index = 0;
    Paragraph changed = withoutSelection(index);
    if (!hasSelection()) {
        if (index == (backward ? 0 : changed.text.getSize()))
            return;
        index -= backward ? 1 : 0;
        eraseText(changed, index, index + 1);
    }
    changeCurrent(std::move(changed), index, Action::Deleting, typed);
}

// Backspace at a paragraph's start joins it to the one before, Delete at its end the one
// after to it, as Enter parted them; an empty one of the two simply goes. The script's
// first paragraph has none before it, its last none after.
void Document::join(bool backward)
{
    const Caret here = m_caret;
    if (backward ? here.paragraph == 0 : here.paragraph + 1 >= size())
        return;
    const std::uint32_t first = backward ? here.paragraph - 1 : here.paragraph;
    const Paragraph& upper = paragraph(first);
    const Paragraph& lower = paragraph(first + 1);
    if (upper.kind == PageBreak || lower.kind == PageBreak || upper.text.isEmpty() || lower.text.isEmpty()) {
        const std::uint32_t gone = upper.text.isEmpty() && upper.kind != PageBreak ? first
                                   : lower.text.isEmpty() || lower.kind == PageBreak ? first + 1 : first;
        m_caret = m_anchor = {first, gone == first ? 0 : static_cast<std::uint32_t>(upper.text.getSize())};
        return commitOne(backward ? Action::RemoveParagraph : Action::Deleting, {gone, {paragraph(gone)}, {}, here, m_caret, {}});
    }
    const Caret end{first, static_cast<std::uint32_t>(upper.text.getSize())};
    ScriptEdit change = replacement(m_script.paragraphs, end, {first + 1, 0}, {}, here);
    m_caret = m_anchor = change.caretAfter;
    commitOne(backward ? Action::RemoveParagraph : Action::Deleting, std::move(change));
}

void Document::newParagraph(KeyChain chain)
{
    if (hasSelection())
        return replaceSelection({{None, sf::String()}, {None, sf::String()}}, Action::NewParagraph);
    const Caret before = m_caret;
    const Paragraph& here = currentParagraph();
    const std::size_t size = here.text.getSize();
    // In a parenthetical, the ")" alone after the caret stays where it is: Enter goes on to the speech.
    const bool closing = here.kind == Parenthetical && before.index + 1 == size && here.text[before.index] == ')';
    if (here.kind == PageBreak || before.index >= size || closing) {
        const DivType kind = here.kind;
        insertParagraph(kind == PageBreak && before.paragraph > 0 ? paragraph(before.paragraph - 1).kind : kindOnEnter(kind, chain));
        return;
    }
    if (before.index == 0) { // an empty paragraph of the kind before it, the caret staying with the text
        m_caret = m_anchor = {before.paragraph + 1, 0};
        commitOne(Action::NewParagraph, {before.paragraph, {}, {{here.kind, sf::String()}}, before, m_caret, {}});
        return;
    }
    // The text after the caret goes into a paragraph of the same kind, the caret at its start.
    Paragraph tail = slice(here, before.index, size);
    tail.dual = false;
    std::vector<Paragraph> parts{slice(here, 0, before.index), std::move(tail)};
    m_caret = m_anchor = {before.paragraph + 1, 0};
    commitOne(Action::NewParagraph, {before.paragraph, {here}, std::move(parts), before, m_caret, {}});
}

void Document::insertParagraph(DivType kind)
{
    const Caret before = m_caret;
    m_caret = m_anchor = {before.paragraph + 1, 0};
    commitOne(Action::NewParagraph, {m_caret.paragraph, {}, {{kind, sf::String()}}, before, m_caret, {}});
}

void Document::setKind(DivType kind, bool around)
{
    const Paragraph& was = currentParagraph();
    Paragraph now = was;
    now.kind = kind;
    now.dual = was.dual && kind == Name;
    now.level = kind != Section ? 0 : was.kind == Section ? static_cast<std::uint8_t>(was.level % 3 + 1) : 1; // again: deeper
    std::uint32_t index = m_caret.index;
    const bool wrapped = was.text.getSize() >= 2 && was.text[0] == '(' && was.text[was.text.getSize() - 1] == ')';
    if (kind == Parenthetical && was.text.isEmpty()) {
        insertText(now, 0, "()", typingStyle());
        index = 1;
    } else if (kind == Parenthetical && around && !wrapped) {
        insertText(now, now.text.getSize(), ")", was.styleAt(was.text.getSize() - 1));
        insertText(now, 0, "(", was.styleAt(0));
        index += 1;
    } else if (kind != Parenthetical && was.kind == Parenthetical && was.text == "()") {
        eraseText(now, 0, 2);
        index = 0;
    }
    if (now == was)
        return;
    const Caret before = m_caret;
    if (now.text != was.text)
        m_anchor = m_caret = {m_caret.paragraph, index};
    commitOne(Action::KindChange, {before.paragraph, {was}, {std::move(now)}, before, m_caret, {}});
}

void Document::replaceSelection(const std::vector<Paragraph>& pieces, Action action, sf::Uint32 typed)
{
    const auto [from, to] = selection();
    ScriptEdit change = replacement(m_script.paragraphs, from, to, pieces, m_caret);
    m_caret = m_anchor = change.caretAfter;
    commitOne(action, std::move(change), typed);
}

void Document::setField(Field field, const sf::String& text)
{
    const sf::String& now = m_script.field(field);
    if (now == text)
        return;
    commitOne(Action::TitlePage, {0, {}, {}, m_caret, m_caret, {{field, now, text}}});
}

void Document::setProduction(const Production& production)
{
    if (production == m_script.production)
        return;
    ScriptEdit edit{0, {}, {}, m_caret, m_caret, {}};
    edit.production = ProductionEdit{m_script.production, production};
    commitOne(Action::Production, std::move(edit));
}

std::uint8_t Document::typingStyle() const
{
    if (m_typingStyle && m_typingAt == m_caret && m_typingEdits == m_paragraphEdits)
        return *m_typingStyle;
    const Paragraph& here = currentParagraph();
    return here.styleAt(m_caret.index > 0 ? m_caret.index - 1 : 0); // the letter before, or at the start the first
}

void Document::toggleStyle(std::uint8_t bits)
{
    if (!hasSelection()) {
        m_typingStyle = static_cast<std::uint8_t>(typingStyle() ^ bits);
        m_typingAt = m_caret;
        m_typingEdits = m_paragraphEdits;
        return;
    }
    const auto [from, to] = selection();
    auto stretch = [&, from = from, to = to](std::uint32_t i) {
        return std::pair<std::size_t, std::size_t>(i == from.paragraph ? from.index : 0,
                                                   i == to.paragraph ? to.index : paragraph(i).text.getSize());
    };
    bool all = true;
    for (std::uint32_t i = from.paragraph; i <= to.paragraph; ++i) {
        const auto [a, b] = stretch(i);
        all = all && (a >= b || hasStyle(paragraph(i), a, b, bits));
    }
    ScriptEdit change{from.paragraph, {}, {}, m_caret, m_caret, {}};
    for (std::uint32_t i = from.paragraph; i <= to.paragraph; ++i) {
        const auto [a, b] = stretch(i);
        Paragraph styled = paragraph(i);
        setStyle(styled, a, b, bits, !all);
        change.before.push_back(paragraph(i));
        change.after.push_back(std::move(styled));
    }
    if (change.before != change.after)
        commitOne(Action::Other, std::move(change));
}

void Document::toggleDual()
{
    auto inBlock = [this](std::size_t i) { return spokenKind(paragraph(i).kind); };
    std::size_t cue = m_caret.paragraph;
    while (cue > 0 && inBlock(cue))
        --cue;
    if (paragraph(cue).kind != Name)
        return; // not in a speech block
    Paragraph changed = paragraph(cue);
    if (!changed.dual) {
        // It pairs with the block just before, which must be a speech block of its own and
        // not the second half of a pair already.
        if (cue == 0 || !inBlock(cue - 1))
            return;
        std::size_t before = cue - 1;
        while (before > 0 && inBlock(before))
            --before;
        if (paragraph(before).kind == Name && paragraph(before).dual)
            return;
    }
    changed.dual = !changed.dual;
    commitOne(Action::Other, {static_cast<std::uint32_t>(cue), {paragraph(cue)}, {std::move(changed)}, m_caret, m_caret, {}});
}

const Step* Document::undo()
{
    const Step* step = m_history.undo();
    if (step)
        takeBack(*step, true);
    return step;
}

const Step* Document::redo()
{
    const Step* step = m_history.redo();
    if (step)
        takeBack(*step, false);
    return step;
}

// Puts the script back as it was before a step (or after it), with the caret where the
// change was; a step of the title page alone leaves the caret where it is.
void Document::takeBack(const Step& step, bool undo)
{
    if (undo) {
        for (auto edit = step.edits.rbegin(); edit != step.edits.rend(); ++edit)
            apply(*edit, true, step.action, step.lastTyped);
    } else {
        for (const ScriptEdit& edit : step.edits)
            apply(edit, false, step.action, step.lastTyped);
    }
    m_caret = m_anchor = clamped(m_script.paragraphs, step.changesParagraphs() ? (undo ? step.caretBefore() : step.caretAfter()) : m_caret);
    noteSaved(step.edits, undo);
}

bool Document::moveScene(std::uint32_t heading, std::uint32_t before)
{
    std::vector<ScriptEdit> edits = sceneMove(m_script.paragraphs, heading, before, m_caret);
    if (edits.empty())
        return false;
    const Caret at = edits.back().caretAfter;
    m_caret = m_anchor = at;
    commit(Action::MoveScene, std::move(edits));
    m_caret = m_anchor = at; // the script was shorter between the two edits
    return true;
}

void Document::setSynopsis(std::uint32_t heading, const sf::String& text)
{
    if (heading >= size())
        return;
    const std::uint32_t under = heading + 1;
    const bool has = under < size() && paragraph(under).kind == Synopsis;
    const sf::String line = singleLine(text);
    if (!has && line.isEmpty())
        return;
    ScriptEdit edit{under, {}, {}, m_caret, {}, {}};
    if (has)
        edit.before.push_back(paragraph(under));
    if (!line.isEmpty()) {
        Paragraph now = has ? paragraph(under) : Paragraph(Synopsis);
        eraseText(now, 0, now.text.getSize());
        insertText(now, 0, line, Plain);
        edit.after.push_back(std::move(now));
    }
    m_caret = m_anchor = edit.caretAfter = {line.isEmpty() ? heading : under, static_cast<std::uint32_t>(line.getSize())};
    commitOne(has && !line.isEmpty() ? Action::Typing : Action::Other, std::move(edit));
}
