/*
 * Keeps the undo history as a list of steps with a position that splits the done steps from the
 * redoable ones. record drops whatever could be redone, then either grows the top step, when the
 * writer keeps typing, deleting or filling a field in the same place, or pushes a new step. undo
 * and redo move the position and seal the top, so the next change starts its own step. A rough
 * byte count per step lets the oldest steps go when the history grows large.
 */
#include "document/History.hpp"

#include <algorithm>

namespace {
std::size_t bytesOf(const std::vector<Paragraph>& paragraphs)
{
    // An estimate: the vector's slots and each paragraph's code points; anything else a paragraph
    // holds is not counted.
    std::size_t bytes = paragraphs.capacity() * sizeof(Paragraph);
    for (const Paragraph& paragraph : paragraphs)
        bytes += paragraph.text.getSize() * sizeof(sf::Uint32);
    return bytes;
}

std::size_t bytesOf(const Step& step)
{
    std::size_t bytes = sizeof(Step) + step.edits.capacity() * sizeof(ScriptEdit);
    for (const ScriptEdit& edit : step.edits) {
        bytes += bytesOf(edit.before) + bytesOf(edit.after);
        for (const FieldEdit& field : edit.fields)
            bytes += sizeof(FieldEdit) + (field.before.getSize() + field.after.getSize()) * sizeof(sf::Uint32);
    }
    return bytes;
}

// An edit that changed one paragraph's text in place.
bool inPlace(const ScriptEdit& edit)
{
    // One paragraph before and after, the same kind and no field: the only edits that can grow a
    // step.
    return edit.before.size() == 1 && edit.after.size() == 1 && edit.before[0].kind == edit.after[0].kind && edit.fields.empty();
}

// An edit that changed one title-page field and nothing else.
bool oneField(const ScriptEdit& edit)
{
    return !edit.changesParagraphs() && edit.fields.size() == 1;
}
} // namespace

bool Step::changesParagraphs() const
{
    return std::any_of(edits.begin(), edits.end(), [](const ScriptEdit& edit) { return edit.changesParagraphs(); });
}

void History::clear()
{
    steps.clear();
    position = 0;
    sealed = false;
    heldBytes = 0;
}

void History::record(Action action, std::vector<ScriptEdit> edits, sf::Uint32 typed, Clock::time_point when)
{
    if (edits.empty())
        return;
    // A new change makes whatever was undone no longer redoable; after this the position is the
    // step count, so `steps.back()` is the step just made.
    dropRedoable();
    if (position > 0 && merges(steps.back(), action, edits, typed, when)) {
        Step& top = steps.back();
        heldBytes -= top.bytes;
        // A merged edit keeps the first keystroke's `before` and takes the newest `after` and
        // caret, so one undo restores the text as it was before the run began.
        ScriptEdit& last = top.edits.back();
        if (action == Action::TitlePage)
            last.fields[0].after = std::move(edits.back().fields[0].after);
        else
            last.after = std::move(edits.back().after);
        last.caretAfter = edits.back().caretAfter;
        top.last = when;
        top.lastTyped = typed;
        top.bytes = bytesOf(top);
        heldBytes += top.bytes;
        return;
    }
    Step step;
    step.action = action;
    step.edits = std::move(edits);
    step.last = when;
    step.lastTyped = typed;
    step.bytes = bytesOf(step);
    heldBytes += step.bytes;
    steps.push_back(std::move(step));
    position = steps.size();
    sealed = false;
    keepWithinMemory();
}

// Typing, deleting and title-page typing merge into the step before while the writer
// keeps going in the same place: same action, no pause, the caret (or the field) where
// the last change left it, and for typing no new word begun after a space.
bool History::merges(const Step& top, Action action, const std::vector<ScriptEdit>& edits, sf::Uint32 typed,
                     Clock::time_point when) const
{
    const bool completes = action == Action::Complete && top.action == Action::Typing;
    // Sealing follows an undo or a redo: after them, new typing never grows the step that now
    // stands at the top. A completion counts as typing and may grow a typing step.
    if (sealed || (top.action != action && !completes) || when - top.last > pause)
        return false;
    if (edits.size() != 1 || top.edits.empty())
        return false;
    const ScriptEdit& last = top.edits.back();
    if (action == Action::TitlePage)
        return oneField(edits[0]) && oneField(last) && edits[0].fields[0].field == last.fields[0].field;
    if (action != Action::Typing && action != Action::Deleting && !completes)
        return false;
    if (!inPlace(edits[0]) || !inPlace(last))
        return false;
    if (last.at != edits[0].at || !(last.caretAfter == edits[0].caretBefore))
        return false;
    // A space always joins the run, but a letter after a space starts a new step. Typing "the cat"
    // thus makes "the " and then "cat" as two steps.
    return action != Action::Typing || typed == ' ' || top.lastTyped != ' ';
}

const Step* History::undo()
{
    if (position == 0)
        return nullptr;
    // The step returned is the one to take back; the position now stands before it.
    sealed = true;
    return &steps[--position];
}

const Step* History::redo()
{
    if (position == steps.size())
        return nullptr;
    sealed = true;
    return &steps[position++];
}

void History::dropRedoable()
{
    while (steps.size() > position) {
        heldBytes -= steps.back().bytes;
        steps.pop_back();
    }
}

// The oldest steps go first, but the newest thousand always stay.
void History::keepWithinMemory()
{
    while (steps.size() > fewestSteps && heldBytes > mostBytes) {
        heldBytes -= steps.front().bytes;
        steps.pop_front();
        // The position falls with each step dropped, so it still stands just past the same step.
        --position;
    }
}
