// Long runs of random but valid events through App::handleEvent and render, checking the
// program's invariants after every event. QUILLMERE_SEED and QUILLMERE_EVENTS choose the
// run; the seed is printed with any failure.
#include "TestSupport.hpp"
#include "WrapCheck.hpp"
#include "files/TextCodec.hpp"


#include <algorithm>
#include <cstdlib>
#include <random>
#include <sys/stat.h>

namespace {
// Reads an unsigned decimal number from the environment. An unset variable gives the fallback, but
// a set value with no leading digits reads as 0, not as the fallback.
unsigned long fromEnvironment(const char* name, unsigned long fallback)
{
    const char* value = std::getenv(name);
    return value ? std::strtoul(value, nullptr, 10) : fallback;
}

// Makes events one at a time from a 64-bit Mersenne Twister seeded once. A given seed therefore
// replays the same events, and the same dialog answers drawn through chance and pick.
class EventSource {
public:
    explicit EventSource(unsigned long seed) : random(seed) {}

    sf::Event next()
    {
        // kind runs from 0 to 99, so each range below is a share of all events: 8% modifiers, 22%
        // text, 25% key presses, 13% mouse presses, 10% releases, 12% moves, 6% wheel turns, 3%
        // resizes and 1% quitting.
        const int kind = pick(100);
        if (kind < 8) { // Control and Shift go down and up among the other events
            const sf::Keyboard::Key which = chance(50) ? sf::Keyboard::LControl : sf::Keyboard::LShift;
            return chance(50) ? ev::keyPressed(which) : ev::keyReleased(which);
        }
        if (kind < 30)
            return ev::textEntered(character());
        if (kind < 55) {
            sf::Event event = ev::keyPressed(key());
            // About one key press in four carries Shift, on top of any Shift still held down by
            // the modifier events above.
            event.key.shift = chance(25);
            return event;
        }
        if (kind < 68)
            return ev::pressed(pick(1920), pick(980), static_cast<sf::Mouse::Button>(pick(3)));
        if (kind < 78)
            return ev::released(pick(1920), pick(980));
        if (kind < 90)
            return ev::moved(pick(1920), pick(980));
        if (kind < 96)
            return ev::wheel(static_cast<float>(pick(7) - 3), pick(1920), pick(980));
        if (kind < 99)
            return ev::resized(200 + pick(2300), 200 + pick(1200));
        // Of the last 1%, one in five is a window close and the rest are Escape presses, so
        // quitting stays rare and the restart path below still runs.
        return chance(20) ? ev::closed() : ev::keyPressed(sf::Keyboard::Escape);
    }
    bool chance(int percent) { return pick(100) < percent; }
    // Needs n > 0 and returns a value from 0 to n-1; for example, pick(3) gives 0, 1 or 2.
    int pick(int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); }

private:
    sf::Uint32 character()
    {
        // Cases 0 to 5 each come up one time in ten. The default, ASCII letters with 30% of them
        // in capitals, takes the other four in ten.
        switch (pick(10)) {
        case 0: return static_cast<sf::Uint32>(pick(32)); // control characters, Backspace among them
        // 8 is also sent on its own, so Backspace as a character comes up more often than the 1 in
        // 32 that case 0 gives it.
        case 1: return 8;
        case 2: return 0xA0 + pick(0x60);                 // Latin-1
        // 0x400 plus at most 0xFAFF gives code points from 0x400 up to 0xFEFF.
        case 3: return 0x400 + pick(0xFB00);              // the rest of the BMP
        // 0x10000 plus at most 0xFFFFF ends at 0x10FFFF, the last Unicode code point.
        case 4: return 0x10000 + pick(0x100000);          // beyond U+FFFF
        case 5: return ' ';
        default: return 'a' + pick(26) - (chance(30) ? 32 : 0);
        }
    }
    sf::Keyboard::Key key()
    {
        // Keys listed twice (Z, Tab, Enter and Escape) are drawn twice as often as the others.
        static const sf::Keyboard::Key keys[] = {
            sf::Keyboard::Enter, sf::Keyboard::BackSpace, sf::Keyboard::Left, sf::Keyboard::Right, sf::Keyboard::Up,
            sf::Keyboard::Down, sf::Keyboard::Escape, sf::Keyboard::Num1, sf::Keyboard::Num2, sf::Keyboard::Num3,
            sf::Keyboard::Num4, sf::Keyboard::Num5, sf::Keyboard::C, sf::Keyboard::X, sf::Keyboard::V,
            sf::Keyboard::E, sf::Keyboard::F, sf::Keyboard::G, sf::Keyboard::O, sf::Keyboard::S, sf::Keyboard::Tab,
            sf::Keyboard::Delete, sf::Keyboard::Home, sf::Keyboard::End, sf::Keyboard::PageUp, sf::Keyboard::PageDown,
            sf::Keyboard::A, sf::Keyboard::Z, sf::Keyboard::Z, sf::Keyboard::Y, sf::Keyboard::Tab, sf::Keyboard::Enter,
            sf::Keyboard::Escape};
        // The array's byte size divided by one element's size gives its count, so a key added to
        // the list needs no other change.
        return keys[pick(sizeof keys / sizeof keys[0])];
    }
    std::mt19937_64 random;
};

// Every invariant the program keeps; an empty string when all hold.
std::string brokenInvariant(const App& app)
{
    // The checks run from cheapest to costliest and the first broken one is returned, so each
    // later check can assume the earlier ones hold.
    const Page& page = app.page();
    const std::vector<Paragraph>& paragraphs = app.script().paragraphs;
    if (paragraphs.empty() || page.size() != paragraphs.size())
        return "the page does not show the script's paragraphs";
    // The caret and the anchor may stand one past the last letter (an index equal to the text
    // size), but no further.
    for (const Caret& end : {page.caret(), page.anchor()})
        if (end.paragraph >= paragraphs.size() || end.index > paragraphs[end.paragraph].text.getSize())
            return "the caret or the selection's start lies beyond the script";
    // Each paragraph's expected top is Page::firstTop plus the heights of the paragraphs above it.
    // A height is the layout's height for the line count that the kind's width and hang give the
    // text, so a stale stored height shows up here.
    double top = Page::firstTop;
    for (std::size_t i = 0; i < paragraphs.size(); ++i) {
        const SheetLayout& sheet = page.layout();
        const double height =
            sheet.height(paragraphs[i].kind, countLines(paragraphs[i].text, sheet.lineChars(paragraphs[i].kind), sheet.hangOf(paragraphs[i])));
        // Tops and bottoms are compared as exact doubles, so the page must add up the same heights
        // in the same order for the check to pass.
        if (page.paragraphTop(i) != top || page.paragraphBottom(i) != top + height)
            return "paragraph " + std::to_string(i) + " is not stacked where its lines put it";
        top += height;
        // What shows (and what the caret stands in) is laid out from the text as it is.
        const bool inView = page.paragraphBottom(i) >= page.viewTop() && page.paragraphTop(i) <= page.viewTop() + page.viewHeight();
        // Only paragraphs overlapping the view, and the caret's paragraph, have their wrapping
        // checked, which also keeps the per-event cost down.
        if (inView || i == page.current()) {
            const std::string wrap = wrapProblem(page.shown(i), paragraphs[i]);
            if (!wrap.empty())
                return wrap + " in paragraph " + std::to_string(i);
        }
    }
    const std::int32_t selected = app.kindBar().selected;
    // -1 passes, and so does any index of an existing button; nothing else does.
    if (selected < -1 || selected >= static_cast<std::int32_t>(app.kindBar().buttons.size()))
        return "the selector's choice is out of range";
    return {};
}

// Makes a step's edits (or takes them back) on plain data.
void replay(Script& script, const Step& step, bool undo)
{
    // For an undo the roles swap: the edit's after list is taken out and its before list is put
    // back.
    auto apply = [&](const ScriptEdit& edit) {
        const auto& removed = undo ? edit.after : edit.before;
        const auto& inserted = undo ? edit.before : edit.after;
        auto& list = script.paragraphs;
        if (removed.empty() && inserted.empty())
            return; // the title page's alone
        // A one-for-one change is assigned in place; at() throws if edit.at lies outside the list.
        if (removed.size() == 1 && inserted.size() == 1) {
            list.at(edit.at) = inserted[0];
            return;
        }
        // Any other change removes and then inserts at the same index. For example, with at 1,
        // before {A, B} and after {C}, a redo erases two paragraphs from 1 and inserts C, and an
        // undo erases C and inserts A and B.
        list.erase(list.begin() + edit.at, list.begin() + edit.at + removed.size());
        list.insert(list.begin() + edit.at, inserted.begin(), inserted.end());
    };
    auto applyFields = [&](const ScriptEdit& edit) {
        for (const FieldEdit& field : edit.fields)
            script.field(field.field) = undo ? field.before : field.after;
    };
    // An undo walks the edits from last to first, so each edit meets the list as its own redo left
    // it. In both directions every paragraph change is replayed before any field is set.
    if (undo) {
        std::for_each(step.edits.rbegin(), step.edits.rend(), apply);
        std::for_each(step.edits.rbegin(), step.edits.rend(), applyFields);
    } else {
        std::for_each(step.edits.begin(), step.edits.end(), apply);
        std::for_each(step.edits.begin(), step.edits.end(), applyFields);
    }
}

// Undoing every step done brings back the script as it was opened; doing them again
// gives the script as it is.
std::string brokenHistory(const App& app, const Script& opened)
{
    const Script now = app.script();
    Script script = now;
    // i-- > 0 runs i from done()-1 down to 0, and not at all when no step is done.
    for (std::size_t i = app.document().history().done(); i-- > 0;)
        replay(script, app.document().history().step(i), true);
    // The work is done on a copy of the current script: undoing every done step must give the
    // opened script, and redoing them must give the copy back.
    if (!(script == opened))
        return "undoing everything does not give the opened script";
    for (std::size_t i = 0; i < app.document().history().done(); ++i)
        replay(script, app.document().history().step(i), false);
    if (!(script == now))
        return "redoing everything does not give the script as it is";
    return {};
}
} // namespace

class RobustnessTest : public AppTest {
protected:
    void SetUp() override
    {
        AppTest::SetUp();
        // Any export dialog the run opens is answered with the export path in the test folder. The
        // loop below varies only the filter and the overwrite answer.
        desktop.choice = {(folder / "export").string(), ExportFilter::pdfLetter};
    }
};

TEST_F(RobustnessTest, RandomEventsKeepEveryInvariant)
{
    const unsigned long seed = fromEnvironment("QUILLMERE_SEED", 20261207);
    const unsigned long count = fromEnvironment("QUILLMERE_EVENTS", 30000);
    // render() runs on the first event and then on every eighth event after it, since n starts at
    // 0.
    const unsigned long renderEvery = fromEnvironment("QUILLMERE_RENDER_EVERY", 8);
    EventSource source(seed);
    unsigned long restarts = 0;
    Script opened = app->script();
    // As last opened or written (none for an import or a recovered copy): "Unsaved" shows
    // whenever the script differs.
    std::optional<Script> saved = opened;
    // The inode tells that a save happened even when the bytes would be the same, because each
    // save puts a new file in place; 0 means there is no such file.
    auto writtenNow = [&] { // each save writes a new file in the old one's place
        struct stat file {};
        return stat(("user/" + app->files().fileName() + ".html").c_str(), &file) == 0 ? file.st_ino : 0;
    };
    ino_t written = writtenNow();
    for (unsigned long n = 0; n < count; ++n) {
        sf::Event event = source.next();
        // The dialog answers are drawn before each event, so they belong to the seed's sequence
        // like the events do.
        desktop.choice.filter = source.pick(5);
        desktop.overwrite = source.chance(50);
        app->handleEvent(event);
        if (n % renderEvery == 0)
            app->render();
        // An empty history marks a fresh start, so the opened and saved scripts are taken again.
        // saved stays empty when the document does not count as saved, so no later script can
        // match it.
        if (app->document().history().size() == 0) { // just opened, or nothing changed since
            opened = app->script();
            saved = app->document().saved() ? std::optional<Script>(opened) : std::nullopt;
        }
        // A new inode means this event saved the file, so the script as it now stands is what was
        // saved.
        if (writtenNow() != written) {
            written = writtenNow();
            saved = app->script();
        }
        std::string broken = brokenInvariant(*app);
        if (broken.empty())
            broken = brokenHistory(*app, opened);
        // "Unsaved" is right only when saved() is true exactly when a saved copy exists and equals
        // the current script.
        if (broken.empty() && app->document().saved() != (saved && app->script() == *saved))
            broken = app->document().saved() ? "\"Unsaved\" is not shown for changed work" : "\"Unsaved\" is shown for saved work";
        // ASSERT stops the run at the first broken event, and the message carries the event's
        // index, its type and the seed needed to replay it.
        ASSERT_TRUE(broken.empty()) << broken << " after event " << n << " (type " << event.type
                                    << "), seed " << seed;
        // After a quit, a new App is built on the same desktop, and tracking starts over from its
        // script.
        if (!app->window().isOpen()) { // the writer quit: start the program again
            app.reset();
            app = std::make_unique<App>(desktop.platform());
            opened = app->script();
            saved = opened;
            written = writtenNow();
            ++restarts;
        }
        // Opening an empty script every 500 events, or as soon as the page passes 400 paragraphs,
        // bounds the cost of brokenInvariant and brokenHistory, which walk every paragraph and
        // every step.
        if (app->page().size() > 400 || n % 500 == 499) { // keep each check cheap
            openScript("");
            opened = app->script();
            saved = opened;
            written = writtenNow();
        }
    }
    std::cout << count << " events, seed " << seed << ", " << restarts << " restarts\n";
}
