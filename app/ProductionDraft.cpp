/*
 * Turns the production panel's rows into document edits. Each choice builds a new Production value
 * or paragraph edits, and `commit` adds a production edit when the value changed and keeps the
 * caret, making one Production step. `follow`, run on production edits and whole replacements,
 * refreshes the revision in the status band and the open panel.
 */
#include "app/ProductionDraft.hpp"

#include "document/Production.hpp"
#include "files/Pagination.hpp"
#include "files/ScriptLayout.hpp"
#include "files/TextCodec.hpp"

#include <algorithm>

#include <ctime>

namespace {
std::string isoToday()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    // localtime_r is the POSIX thread-safe form; the buffer holds "YYYY-MM-DD" and its terminator.
    localtime_r(&now, &local);
    char text[11];
    std::strftime(text, sizeof text, "%Y-%m-%d", &local);
    return text;
}

// The sets the panel offers: "None", the script's own sets of other names, the standard order.
std::vector<sf::String> offered(const Production& production)
{
    // A script's set named like a standard set is not listed twice; the standard names end the
    // list, which chooseRevision counts back from.
    std::vector<sf::String> names{"None"};
    for (const RevisionSet& set : production.sets)
        if (std::none_of(std::begin(standardSets), std::end(standardSets), [&](const StandardSet& s) { return set.name == s.name; }))
            names.push_back(set.name);
    for (const StandardSet& set : standardSets)
        names.push_back(set.name);
    return names;
}
} // namespace

ProductionDraft::ProductionDraft(const sf::RenderTarget& window, const Faces& faces, Document& document, Status& status)
    : panel(window, faces), today(isoToday), m_document(document), m_status(status)
{
    document.subscribe(*this);
    // For the yes/no rows, choice 1 turns the option on.
    panel.onChoose = [this](ProductionPanel::Row row, std::size_t choice) {
        switch (row) {
        case ProductionPanel::Revision: chooseRevision(choice); break;
        case ProductionPanel::SceneNumbers: lockNumbers(choice == 1); break;
        case ProductionPanel::Pages: lockPages(choice == 1); break;
        case ProductionPanel::Print: printRevisedOnly(choice == 1); break;
        case ProductionPanel::Clear: clearMarks(); break;
        }
    };
}

ProductionChoices ProductionDraft::choices() const
{
    const Script& script = m_document.script();
    const Production& production = script.production;
    ProductionChoices shown;
    shown.revisions = offered(production);
    // Without a current set the index is left at its default.
    if (const RevisionSet* current = production.set(production.current))
        shown.revision = static_cast<std::size_t>(std::find(shown.revisions.begin(), shown.revisions.end(), current->name) -
                                                  shown.revisions.begin());
    shown.numbersLocked = production.numbersLocked;
    shown.pagesLocked = pagesLocked(script.paragraphs);
    shown.revisedOnly = production.revisedPagesOnly;
    return shown;
}

void ProductionDraft::open()
{
    panel.openWith(choices());
}

void ProductionDraft::commit(std::vector<ScriptEdit> edits, const Production& production)
{
    const Caret caret = m_document.caret();
    // The production edit is added only when something in it changed, and it goes first.
    if (production != m_document.script().production)
        edits.insert(edits.begin(), ScriptEdit{0, {}, {}, caret, caret, {}, ProductionEdit{m_document.script().production, production}});
    // Every edit keeps the caret where it is, before and after, so undo and redo do not move it.
    for (ScriptEdit& edit : edits)
        edit.caretBefore = edit.caretAfter = caret;
    m_document.commit(Action::Production, std::move(edits));
}

void ProductionDraft::chooseRevision(std::size_t choice)
{
    const std::vector<sf::String> names = offered(m_document.script().production);
    Production production = m_document.script().production;
    // Choice 0, or any out of range, leaves no current set.
    production.current = 0;
    if (choice > 0 && choice < names.size()) {
        const auto found = std::find_if(production.sets.begin(), production.sets.end(),
                                        [&](const RevisionSet& set) { return set.name == names[choice]; });
        // A name the script already has, a standard one begun earlier included, reuses that set.
        if (found != production.sets.end()) {
            production.current = found->id;
        } else {
            // With "None", one set of the script's own and five standard sets, names.size() is 7;
            // choice 3 gives 3 - (7 - 5) = 1, the second standard set.
            const std::size_t standard = choice - (names.size() - standardSetCount);
            production.sets.push_back(beginSet(production, standard, today()));
            production.current = production.sets.back().id;
        }
    }
    commit({}, production);
}

// Locking numbers gives each heading without one the number it shows (its count, or,
// among numbers of its own, one between its neighbours'); unlocking keeps every number.
void ProductionDraft::lockNumbers(bool locked)
{
    const Script& script = m_document.script();
    Production production = script.production;
    production.numbersLocked = locked;
    std::vector<ScriptEdit> edits;
    if (locked) {
        std::vector<Paragraph> paragraphs = script.paragraphs;
        // When any heading has its own number, new numbers are fitted between neighbours;
        // otherwise each heading gets its count.
        const bool own = std::any_of(paragraphs.begin(), paragraphs.end(), [](const Paragraph& p) { return p.kind == Scene && !p.number.isEmpty(); });
        // Every number in use is taken, so a new one does not repeat it.
        std::vector<sf::String> taken;
        for (const Paragraph& p : paragraphs)
            if (p.kind == Scene && !p.number.isEmpty())
                taken.push_back(p.number);
        sf::String previous;
        // `count` counts every heading, numbered or not: the third heading gets "3".
        for (std::uint32_t i = 0, count = 0; i < paragraphs.size(); ++i) {
            Paragraph& heading = paragraphs[i];
            if (heading.kind != Scene)
                continue;
            ++count;
            if (heading.number.isEmpty()) {
                sf::String next;
                // The next number is that of the nearest following heading with one, looking past
                // headings still without.
                for (std::size_t k = i + 1; k < paragraphs.size() && next.isEmpty(); ++k)
                    if (paragraphs[k].kind == Scene)
                        next = paragraphs[k].number;
                heading.number = own ? numberBetween(previous, next, taken) : sf::String(std::to_string(count));
                // The new number is taken too and becomes `previous` for the next heading.
                taken.push_back(heading.number);
                edits.push_back({i, {script.paragraphs[i]}, {heading}, {}, {}, {}});
            }
            previous = heading.number;
        }
    }
    commit(std::move(edits), production);
}

void ProductionDraft::lockPages(bool locked)
{
    const Script& script = m_document.script();
    // Locking pins the pages pagination gives now; the production value is passed unchanged, so no
    // production edit is added.
    commit(locked ? lockingPages(script, paginate(script.paragraphs, false, layoutFor(script))) : unlockingPages(script), script.production);
}

void ProductionDraft::printRevisedOnly(bool revisedOnly)
{
    Production production = m_document.script().production;
    production.revisedPagesOnly = revisedOnly;
    commit({}, production);
}

void ProductionDraft::clearMarks()
{
    const Script& script = m_document.script();
    std::vector<ScriptEdit> edits;
    for (std::uint32_t i = 0; i < script.paragraphs.size(); ++i)
        if (!script.paragraphs[i].revisions.empty()) {
            Paragraph cleared = script.paragraphs[i];
            cleared.revisions.clear();
            edits.push_back({i, {script.paragraphs[i]}, {std::move(cleared)}, {}, {}, {}});
        }
    commit(std::move(edits), script.production);
}

void ProductionDraft::follow()
{
    const Production& production = m_document.script().production;
    const RevisionSet* current = production.set(production.current);
    // The band shows the current set's slug, or nothing without one, and is redrawn only when that
    // changes.
    const std::string said = current ? toUtf8(revisionSlug(*current, {})) : std::string();
    if (said != m_status.revision) {
        m_status.revision = said;
        m_status.changed = true;
    }
    if (panel.isOpen())
        panel.show(choices());
}

void ProductionDraft::edited(const Document&, const Change& change)
{
    // Only edits that touch production, or its own steps, refresh the status and the panel.
    if (change.edit.production || change.action == Action::Production)
        follow();
}

void ProductionDraft::replaced(const Document&)
{
    follow();
}
