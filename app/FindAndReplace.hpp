#pragma once
// Find and replace: the find bar, the matches of its text in the title page's fields and
// the paragraphs (the title page's first, then the paragraphs in order), and which one is
// current. The current match is selected on the sheet (the keys staying in the bar) or
// in its box on the title page; replacements are edits of the document, one step each.

#include "document/Document.hpp"
#include "document/Find.hpp"
#include "editor/Page.hpp"
#include "ui/FindBar.hpp"
#include "ui/TitlePage.hpp"

#include <optional>
#include <vector>

class FindAndReplace : public DocumentListener {
public:
    // The searched texts begin with the title page's fields; a match's `text` counts them.
    static constexpr std::uint32_t fieldCount = static_cast<std::uint32_t>(titleFieldCount);

    FindAndReplace(const sf::RenderTarget& window, const Faces& faces, Document& document, Page& page, TitlePage& titlePage);

    void edited(const Document&, const Change&) override { m_stale = true; }
    void replaced(const Document&) override { m_stale = true; }

    // Opens the bar with the selection (within a paragraph) sought, or the last text, and
    // shows the first match from the caret on.
    void open();
    void close();
    bool isOpen() const { return bar.isOpen(); }
    // F3 and Shift+F3: the next or the previous match, shown.
    void go(bool forward);
    // After every event: the matches follow the edits.
    void follow();

    // Searches again. With `move` the current match becomes the first at or after where
    // the search goes on from (the first of all after the last); otherwise it stays.
    void search(bool move);
    // The next or the previous match, wrapping; none when there is no match.
    std::optional<Match> step(bool forward);
    std::optional<Match> current() const;
    // The search goes on from there after a replacement or a move of the caret.
    void goOnFrom(Caret from) { m_from = from; }

    // What replacing the current match, or every match, makes: the edits of the title
    // page's fields and the paragraphs; none when there is nothing to replace.
    struct Replacement {
        std::vector<ScriptEdit> edits;
        std::size_t count = 0;
        std::optional<Caret> after; // just after the last replacement in a paragraph
    };
    Replacement replacement(bool all, Caret caret) const;
    // "3 of 768", "No match", or nothing while the box is empty.
    void showStatus();

    // The paragraphs' matches, for the marks on the sheet (`text` is the paragraph).
    const std::vector<Match>& sheetMatches() const { return m_sheetMatches; }

    FindBar bar;

private:
    void onCommand(FindBar::Command command);
    void show(const Match& match);
    void replaceFound(bool all);

    Document& m_document;
    Page& m_page;
    TitlePage& m_titlePage;
    bool m_stale = false; // the script changed since the last search
    std::vector<Match> m_found; // in the title page's fields and then the paragraphs
    std::vector<Match> m_sheetMatches;
    std::size_t m_at = 0;       // the current one
    Caret m_from;               // where the search for the current match begins
};
