#pragma once
// A production draft: the revision set that marks changes, locked scene numbers and
// pages, and what a print holds, all chosen in the production panel and each one step of
// the document's history. The marks, the numbers of new scenes and the pages' own
// numbering are the document's and pagination's; this feature only sets them going.

#include "app/Status.hpp"
#include "document/Document.hpp"
#include "ui/ProductionPanel.hpp"

#include <functional>
#include <string>

class ProductionDraft : public DocumentListener {
public:
    ProductionDraft(const sf::RenderTarget& window, const Faces& faces, Document& document, Status& status);

    void open();
    // The revision set to mark with, by its place among the panel's (0: none, marking stops).
    void chooseRevision(std::size_t choice);
    void lockNumbers(bool locked);
    void lockPages(bool locked);
    void printRevisedOnly(bool revisedOnly);
    void clearMarks();
    // The panel's choices as the script has them.
    ProductionChoices choices() const;

    void edited(const Document& document, const Change& change) override;
    void replaced(const Document& document) override;

    ProductionPanel panel;
    std::function<std::string()> today; // "2026-12-13"

private:
    void follow();
    // The edits as one step of production, the caret kept where it is.
    void commit(std::vector<ScriptEdit> edits, const Production& production);

    Document& m_document;
    Status& m_status;
};
