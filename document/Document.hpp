#pragma once
// The live script and its editing: the one place where the script changes. The document
// owns the script, the caret and the selection (as places in the script), the history of
// undo and redo and whether the script still equals its file. Every change is a
// ScriptEdit it applies itself and tells its listeners of, one edit at a time, in the
// order made (or taken back): the views lay out what changed, and the features (counts
// of names, scenes and pages, spelling, find, the recovery journal) follow it.
//
// The commands are the writer's: typing, deleting, new paragraphs, kinds, styles, pairs,
// the clipboard's pieces, the title page's fields, undo and redo. Each makes one step of
// the history (typing and deleting grow theirs while the writer keeps going). Nothing
// here knows a window, a key or a file.

#include "document/DivType.hpp"
#include "document/History.hpp"
#include "document/SavedMark.hpp"
#include "document/ScriptEdit.hpp"

#include <chrono>
#include <optional>
#include <utility>
#include <vector>

// One edit as the listeners are told of it.
struct Change {
    const ScriptEdit& edit;
    bool undo;          // taken back (by undo) rather than made
    Action action;      // the writer's action of the step it belongs to
    sf::Uint32 typed;   // the character a typing step took, else 0
};

class Document;

// What follows a document's changes. Each is told in the order of subscription.
class DocumentListener {
public:
    virtual ~DocumentListener() = default;
    // One edit was applied to the script (which already holds it).
    virtual void edited(const Document& document, const Change& change) = 0;
    // The script was replaced as a whole: opened, or started anew.
    virtual void replaced(const Document& document) = 0;
    // The caret or the selection was placed anew by a command that changed no text.
    virtual void caretPlaced(const Document&) {}
};

class Document {
public:
    using Clock = History::Clock;

    Document();
    Document(const Document&) = delete;
    Document& operator=(const Document&) = delete;

    void subscribe(DocumentListener& listener) { m_listeners.push_back(&listener); }

    const Script& script() const { return m_script; }
    std::size_t size() const { return m_script.paragraphs.size(); }
    const Paragraph& paragraph(std::size_t i) const { return m_script.paragraphs[i]; }
    const Paragraph& currentParagraph() const { return paragraph(m_caret.paragraph); }
    std::uint32_t current() const { return m_caret.paragraph; }
    // Counts the applied edits that changed a paragraph: whether an event changed any is
    // told by comparing them.
    std::uint64_t paragraphEdits() const { return m_paragraphEdits; }

    // Puts a script in place of the one edited, as a fresh start: no history, the caret at
    // its end, equal to its file (`asSaved`) or to none. A script without paragraphs gets
    // one empty scene heading.
    void load(Script script, bool asSaved = true);
    // The script now stands as its file holds it.
    void markSaved();
    // No unsaved changes: the script equals what its file holds.
    bool saved() const { return m_saved; }
    const History& history() const { return m_history; }

    // ---- the caret and the selection ----
    Caret caret() const { return m_caret; }
    Caret anchor() const { return m_anchor; }
    // Puts the caret at a place, clamped to the script; with `extend` the selection
    // stretches to it, otherwise it collapses there.
    void placeCaret(Caret at, bool extend = false);
    void selectAll();
    bool hasSelection() const { return m_anchor != m_caret; }
    // The selection's ends in order.
    std::pair<Caret, Caret> selection() const;
    // The selected stretch of each paragraph it touches, with the kinds, as shown.
    std::vector<Paragraph> selectedPieces() const;

    // ---- commands, each a step of the history ----
    // A typed character at the caret, over the selection. A page break takes none; "(" in
    // an empty speech makes it a parenthetical, "()" with the caret inside.
    void type(sf::Uint32 code);
    // Backspace: the selection, the character before the caret, or an empty paragraph
    // that is not the first (the caret going to the end of the one above); at a
    // paragraph's start it joins the paragraph to the one above.
    void deleteBackward() { erase(true); }
    // Delete: the selection, the character after the caret, or an empty paragraph; at a
    // paragraph's end it joins the next to it.
    void deleteForward() { erase(false); }
    // Enter: at a paragraph's end a new paragraph of the kind the chain gives (after a page
    // break, the kind before it; in a parenthetical, before its closing ")" too); in its
    // middle the text after the caret becomes a paragraph of the same kind; at the start
    // of a paragraph with text an empty one of its kind goes before it. A selection goes first.
    void newParagraph(KeyChain chain);
    // An empty paragraph of the kind (a page break too) after the current one, the caret in it.
    void insertParagraph(DivType kind);
    // The current paragraph takes the kind; an empty one becoming a parenthetical gets
    // "()" with the caret between (with `around`, a text gets them around it), and a bare
    // "()" leaving that kind goes.
    void setKind(DivType kind, bool around = false);
    // Replaces the selection (or inserts at the caret) with pieces, as `replacement` does.
    void replaceSelection(const std::vector<Paragraph>& pieces, Action action, sf::Uint32 typed = 0);
    // Edits made elsewhere (find's replacements, a spelling suggestion), as one step; the
    // caret goes where the last leaves it. Every edit of the text is marked, numbered and
    // kept to its locked pages as production asks (`produced`), but one of production's
    // own (locking, clearing marks), which is taken as it is.
    void commit(Action action, std::vector<ScriptEdit> edits, sf::Uint32 typed = 0);
    // A title-page field's new text.
    void setField(Field field, const sf::String& text);
    // How the script is kept in production: its revision sets, the current one, locks.
    void setProduction(const Production& production);
    // Moves the scene whose heading is at `heading` to stand before paragraph `before` (a
    // heading, a section or the end), as one step, the caret at its heading; false when it
    // would not move.
    bool moveScene(std::uint32_t heading, std::uint32_t before);
    // The synopsis of the scene or section at `heading` becomes `text`: the one under it
    // changed (gone when `text` is empty), or one put in under it. Steps of typing.
    void setSynopsis(std::uint32_t heading, const sf::String& text);
    // Bold, italic or underline over the selection (on when any selected letter lacks it,
    // off when all have it), or, with nothing selected, for the letters typed next.
    void toggleStyle(std::uint8_t bits);
    // The style the next typed letter takes.
    std::uint8_t typingStyle() const;
    // Pairs the caret's speech block with the block before it, spoken at once, or splits
    // the pair it stands in.
    void toggleDual();
    // Takes back the last step, or makes the last one taken back again; the step, or none.
    const Step* undo();
    const Step* redo();

private:
    void erase(bool backward);
    void join(bool backward);
    // The current paragraph with the selection in it taken out; `index` gets where it began.
    Paragraph withoutSelection(std::uint32_t& index) const;
    void changeCurrent(Paragraph changed, std::uint32_t index, Action action, sf::Uint32 typed = 0);
    void commitOne(Action action, ScriptEdit edit, sf::Uint32 typed = 0);
    // Applies one edit and tells the listeners.
    void apply(const ScriptEdit& edit, bool undo, Action action, sf::Uint32 typed);
    void takeBack(const Step& step, bool undo);
    void noteSaved(const std::vector<ScriptEdit>& edits, bool undo);
    void caretPlaced();

    Script m_script;
    Caret m_caret, m_anchor;
    std::optional<std::uint8_t> m_typingStyle; // chosen for the letters typed next at the caret,
    Caret m_typingAt;                          // while it stands here
    std::uint64_t m_typingEdits = 0;           // and nothing was edited since
    History m_history;
    SavedMark m_savedMark;
    bool m_saved = true;
    std::uint64_t m_paragraphEdits = 0;
    std::vector<DocumentListener*> m_listeners;
};
