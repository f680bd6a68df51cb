#pragma once

#include "document/Document.hpp"
#include "document/Find.hpp"
#include "document/Spelling.hpp"
#include "editor/Clipboard.hpp"
#include "editor/CompletionOffer.hpp"
#include "editor/Keymap.hpp"
#include "editor/ShownParagraph.hpp"
#include "platform/Keyboard.hpp"
#include "ui/Group.hpp"
#include "ui/ScrollBar.hpp"

#include <SFML/System/Vector2.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// The view's top at which a line from lineTop to lineBottom shows with `margin` pixels
// around it, below an inset at the view's top: the least move from viewTop, never above
// `highest` (0, the script's top, unless a bar covers the sheet).
double scrollToShow(double viewTop, double viewHeight, double lineTop, double lineBottom, double insetTop, double margin,
                    double highest = 0);

// The sheet: a view of the document's paragraphs stacked down one white sheet, with its
// caret and selection, the completion offered after the caret, and the scroll bar at the
// window's edge. It turns typing, the sheet's keys and the mouse into commands on the
// document, and lays out and draws what the document holds; it changes nothing itself.
//
// Only what is seen is laid out. Each paragraph keeps its line count, from the wrap alone,
// for the stacking and the scroll bar; its shown lines are made when it comes into view
// (or when the caret, the selection or a mark needs them), kept until it changes and
// dropped when it lies far out of view.
//
// Positions down the script are pixels from its top, as doubles: a long script is taller
// than a float counts exactly. The page draws in a view whose top is the window's top,
// each paragraph moved up by viewTop.
class Page : public Group, public DocumentListener {
public:
    using Point = sf::Vector2<double>;
    using PageStarts = std::vector<std::pair<std::uint32_t, std::uint32_t>>;
    static constexpr float sheetLeft = Sheet::left;
    static constexpr float sheetWidth = Sheet::width;
    static constexpr float firstTop = 120; // y of the first paragraph's top
    static constexpr float wheelStep = 32; // pixels per wheel notch

    // What the page marks over the text, asked of others as it draws.
    struct Marks {
        // The misspelled words of a paragraph, underlined with a red wave.
        std::function<std::vector<WordSpan>(std::size_t paragraph)> misspelled;
        // The matches of a search (`text` is the paragraph), in order.
        std::function<const std::vector<Match>&()> matches;
        // Where each printed page after the first begins: the paragraph and the index in its text.
        std::function<const PageStarts&()> pageStarts;
        // The number a printed page (from 0) prints, "10A" while pages are locked.
        std::function<std::string(std::size_t page)> pageLabel;
    };

    Page(const sf::RenderTarget& window, const Faces& faces, Document& document, const Modifiers& modifiers);

    void edited(const Document& document, const Change& change) override;
    void replaced(const Document& document) override;

    // The layout of the kinds on the sheet; every paragraph is laid out again in a new one.
    void setLayout(SheetLayout layout);
    const SheetLayout& layout() const { return m_layout; }
    void layOutAgain();
    // Enter's chain of kinds.
    void setKeyChain(KeyChain chain) { m_chain = chain; }
    void setMarks(Marks marks) { m_marks = std::move(marks); }
    // Where the desktop's clipboard is read when the window's own reading finds nothing.
    void setDesktopClipboard(std::function<std::string()> read) { m_clipboard.fromDesktop = std::move(read); }
    // Told what a paste could not do.
    std::function<void(const std::string&)> onNotice;

    // What the page shows of the document.
    std::size_t size() const { return m_document.size(); }
    const Paragraph& paragraph(std::size_t i) const { return m_document.paragraph(i); }
    const Paragraph& currentParagraph() const { return m_document.currentParagraph(); }
    std::uint32_t current() const { return m_document.current(); }
    Caret caret() const { return m_document.caret(); }
    Caret anchor() const { return m_document.anchor(); }
    bool hasSelection() const { return m_document.hasSelection(); }
    std::pair<Caret, Caret> selection() const { return m_document.selection(); }
    std::vector<Paragraph> selectedPieces() const { return m_document.selectedPieces(); }

    // Commands on the sheet and the script (the keymap's Sheet and Script scopes).
    void run(Command command, bool shift);
    // The caret at a place, the sheet taking the keys.
    void placeCaret(Caret at, bool extend = false);
    // The current paragraph takes a kind, the sheet taking the keys.
    void setKind(DivType kind, bool around = false);
    // The sheet has the keys: typing goes to the caret, which is drawn.
    bool focused() const { return m_focused; }
    void focus() { m_focused = true; }
    void unfocus() override;
    // Takes the keys from the sheet and leaves the selection shown (find's match).
    void blur() { m_focused = false; }
    // The completion offered after the caret, drawn in grey; empty for none.
    sf::String ghost() const { return m_completion.shown(); }

    // Where things stand, in script pixels.
    double viewTop() const { return m_viewTop; }
    double viewHeight() const { return view.getSize().y; }
    // Scrolls so that the view's top is at `top`, never above the script's (or the room
    // kept above it).
    void scrollTo(double top);
    // Pixels the view may stand above the script's top, so that a bar over the sheet's
    // top hides none of it.
    void setTopRoom(float room);
    // Scrolls as little as shows the caret's line with two lines around it, below an inset
    // at the view's top (the kind bar).
    void showCaret(float insetTop);
    // Back to the top of the script, keeping the view's size.
    void resetView() { m_viewTop = 0; }
    double paragraphTop(std::size_t i) const { return m_tops[i]; }
    double paragraphBottom(std::size_t i) const { return m_bottoms[i]; }
    // Where the script ends.
    double scriptHeight() const { return m_reach.back(); }
    // Where a paragraph stands across the sheet: its whole width or a half of a pair.
    Column columnOf(std::size_t i) const { return m_slots[i].column; }
    // The top-left of the caret.
    Point caretPoint() const;
    // The place in the text under a window pixel, when it lies on a paragraph's lines.
    std::optional<Caret> textAt(int x, int y) const;
    // Where a character of a paragraph shows, in the view's pixels (its top-left).
    sf::Vector2f pointInView(Caret at) const;
    // A paragraph's lines as shown, laid out now if they are not.
    const ShownParagraph& shown(std::size_t i) const;
    // How many paragraphs hold their shown lines.
    std::size_t laidOut() const { return m_laidOut; }
    // A printed page's end on the sheet: its y in script pixels and the number of the page
    // that begins there; those of the paragraphs from first to last.
    struct PageEnd {
        double y;
        std::uint32_t page;
    };
    std::vector<PageEnd> pageEnds(std::size_t first, std::size_t last) const;

    // The scroll bar takes presses and drags on it before anything else.
    bool onScrollBar(const sf::Event& event);
    const ScrollBar& scrollBar() const { return m_scrollBar; }
    void handleEvent(const sf::Event& event) override;
    void setActive(bool on) override
    {
        Group::setActive(on);
        m_scrollBar.setActive(on);
    }

private:
    struct Slot {
        std::uint32_t lines = 1;                       // from the wrap alone
        Column column = Column::Whole;
        bool dual = false;                             // the paragraph's flag when it was stacked
        mutable std::unique_ptr<ShownParagraph> shown; // while laid out
    };

    void draw(sf::RenderTarget& target, sf::RenderStates states) const override;
    void drawParagraph(sf::RenderTarget& target, std::size_t i, float y) const;
    void drawMatches(sf::RenderTarget& target, std::size_t first, std::size_t last) const;
    void drawWaves(sf::RenderTarget& target, const ShownParagraph& lines, const std::vector<WordSpan>& words,
                   const sf::RenderStates& at) const;
    void drawPageEnds(sf::RenderTarget& target, std::size_t first, std::size_t last) const;
    // Drops the shown lines of paragraphs far from [first, last) once many are held.
    void dropFarLayouts(std::size_t first, std::size_t last) const;

    void onKeyPressed(const sf::Event::KeyEvent& key);
    void onTextEntered(sf::Uint32 code);
    void onMousePressed(const sf::Event::MouseButtonEvent& press);
    void onMouseMoved(const sf::Event::MouseMoveEvent& move);
    // Whether the completion offer took the key; Enter takes it and goes on.
    bool offerTakes(sf::Keyboard::Key key);
    void runEditing(Command command);
    void runMoving(Command command, bool shift);
    void paste();
    // The caret moved by a key within the script: to the neighbouring paragraph past
    // either end, nowhere past the script's ends.
    Caret moved(Command command) const;
    // Where the last Up or Down left the caret, and the column it keeps while they repeat.
    mutable std::optional<std::pair<Caret, std::uint32_t>> m_goal;
    // The script's paragraphs from `at` changed: `removed` of them gave way to `inserted`.
    void relayout(std::size_t at, std::size_t removed, std::size_t inserted);
    // Stacks the paragraphs from `from` on (from the start of its run of dialogue, where
    // pairs are found) and places each across the sheet.
    void restack(std::size_t from);
    // Gives a paragraph its place across the sheet and down from `top`; its bottom.
    double place(std::size_t i, Column column, double top);
    // The paragraph under a point of the script, or the nearest one above or below it; in
    // a pair, on the point's side.
    std::uint32_t paragraphNear(float x, double y) const;
    // The place on the line at a point of the script, in the paragraph there or the
    // nearest one, at the column nearest to x.
    Caret caretNear(float x, double y) const;
    // A window pixel as a point of the script.
    Point toScript(int x, int y) const;

    Document& m_document;
    const Modifiers& m_modifiers;
    CompletionOffer m_completion;
    Clipboard m_clipboard;
    mutable ScrollBar m_scrollBar; // placed as it is drawn
    Marks m_marks;
    KeyChain m_chain = KeyChain::Quillmere;
    SheetLayout m_layout;
    std::vector<Slot> m_slots;
    std::vector<double> m_tops, m_bottoms; // each paragraph's
    std::vector<double> m_reach;          // the lowest bottom of the paragraphs up to each
    bool m_focused = true;
    bool m_dragging = false; // the left button went down on the sheet and is held
    double m_viewTop = 0;
    float m_topRoom = 0;
    mutable std::size_t m_laidOut = 0;
};
