#pragma once
// Every key the program takes, in one table: a key with the left Control key and Shift
// held or not gives a command. The README's table of keys is this one, word for word.
//
// A command acts where its scope says: on the sheet only while the sheet has the keys
// (moving the caret, typing commands), on the script wherever the keys are (kinds, undo),
// on the program (files, panels), or on the index cards while they show. The dialogs and boxes keep their own keys (Return,
// Escape, Tab between boxes), as does the offer of a completion while it shows.

#include <SFML/Window/Keyboard.hpp>

#include <cstddef>
#include <string>

enum class Command {
    // The caret on the sheet; with Shift the selection stretches.
    Left, Right, Up, Down, LineStart, LineEnd, PageUp, PageDown,
    // Editing on the sheet.
    NewParagraph, ControlEnter, DeleteBackward, DeleteForward, NextKind, PreviousKind,
    Bold, Italic, Underline, NoteStyle, Dual, Copy, Cut, Paste, SelectAll,
    // The script, wherever the keys are.
    ScriptStart, ScriptEnd, KindScene, KindDirectorial, KindName, KindParenthetical, KindSpeech, KindTransition,
    KindNote, KindSection, KindSynopsis, PageBreak, Undo, Redo,
    // The program.
    Save, Open, Export, Print, TitlePage, KindBar, Find, SceneList, Preferences, Production, SpellingMenu, NextMisspelling,
    FindNext, FindPrevious, StopExport, IndexCards, GoTo,
    // On the index cards.
    CardLeft, CardRight, CardUp, CardDown, CardOpen, MoveSceneBack, MoveSceneOn,
};

enum class Scope { Sheet, Script, Program, Cards };

// Whether a modifier must be held, must not be, or may be either.
enum class Held { No, Yes, Either };

struct Binding {
    sf::Keyboard::Key key;
    Held control; // the left Control key
    Held shift;
    Command command;
    Scope scope;
    const char* does; // what the README says of it
};

extern const Binding keymap[];
extern const std::size_t keymapSize;

// The binding of a key pressed with the modifiers as held; none for a key the table lacks.
// While the index cards show, the cards' keys come first and the sheet's are not taken;
// otherwise the cards' are not.
const Binding* bindingFor(sf::Keyboard::Key key, bool control, bool shift, bool cards = false);
// The keys of a binding as the README writes them: "Left Control + Shift + Z",
// "(Shift +) Home" for a Shift that may be held.
std::string keysOf(const Binding& binding);
