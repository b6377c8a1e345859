/*
 * Reduces whatever an editor event did to the text into one range-and-replacement edit, and asks
 * about it before it stays. beginEvent and endEvent nest through depth_; only the outermost pair
 * takes the snapshot and settles it. Settling diffs the snapshot against the new text, filters the
 * replacement, restores the snapshot, asks the question, and then reapplies the edit if allowed.
 * Compositions go through proposeComposition instead: marked_ holds the shown composition, and
 * markedChanged_ makes the outermost endEvent report its change.
 */
#include "platform/ui/EditGate.h"

#include <QInputMethodEvent>
#include <algorithm>
#include <utility>

namespace platform {

// The caret goes after the replacement: "hello" with {1, 3} replaced by "a" gives "hao", with the
// caret at 2.
TextEditState textReplacing(const QString &text, TextRange range, const QString &replacement) {
    const qsizetype end = range.location + replacement.size();
    return {text.left(range.location) + replacement + text.mid(range.location + range.length), end, end};
}

TextChange textChangeBetween(const TextEditState &before, const QString &after) {
    const QString &old = before.text;
    // The selection is ordered and clamped to the old text, so a reversed or stale selection still
    // bounds the search.
    const qsizetype selStart =
        std::clamp<qsizetype>(std::min(before.selectionStart, before.selectionEnd), 0, old.size());
    const qsizetype selEnd =
        std::clamp<qsizetype>(std::max(before.selectionStart, before.selectionEnd), 0, old.size());
    const qsizetype shorter = std::min(old.size(), after.size());

    qsizetype prefix = 0;
    while (prefix < shorter && prefix < selStart && old[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    // The suffix may neither overlap the prefix nor reach into the selection, so the start never
    // passes either end.
    const qsizetype suffixLimit = std::min(shorter - prefix, old.size() - selEnd);
    while (suffix < suffixLimit && old[old.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;

    qsizetype start = prefix;
    qsizetype oldEnd = old.size() - suffix;
    qsizetype newEnd = after.size() - suffix;
    // A low surrogate here means the prefix ended inside a pair, so the start steps back to take
    // in the high half.
    if (start > 0 && start < old.size() && old[start].isLowSurrogate()) --start;
    // The suffix matched the same unit in both texts, so both ends grow by one to keep the pair
    // whole.
    if (oldEnd < old.size() && old[oldEnd].isLowSurrogate()) {
        ++oldEnd;
        ++newEnd;
    }
    return {{start, oldEnd - start}, after.mid(start, newEnd - start)};
}

EditGate::EditGate(Editor editor, Question shouldChange, std::function<void()> changed, Filter filter)
    : editor_(std::move(editor)),
      shouldChange_(std::move(shouldChange)),
      changed_(std::move(changed)),
      filter_(std::move(filter)) {}

void EditGate::beginEvent() {
    // Only the outermost begin takes the snapshot; nested events share it.
    if (depth_++ == 0) before_ = editor_.state();
}

void EditGate::endEvent() {
    if (--depth_ > 0) return;
    // Taken and cleared here, so a composition change is reported once per outermost event.
    const bool composed = std::exchange(markedChanged_, false);
    const TextEditState original = before_;
    const TextEditState after = editor_.state();
    // Same text means only the selection or the composition moved, so the snapshot just follows.
    if (after.text == original.text) {
        before_ = after;
        if (composed) changed_();
        return;
    }
    const TextChange change = textChangeBetween(original, after.text);
    const QString replacement =
        filter_ ? filter_(original.text, change.range, change.replacement) : change.replacement;
    // The question sees the text as it was before the edit.
    editor_.restore(original);
    // Nothing the keyboard could type is no edit, not even of a selection it would have replaced.
    if (replacement.isEmpty() && !change.replacement.isEmpty()) {
        before_ = original;
        if (composed) changed_();
        return;
    }
    // While the question runs, depth_ stays above zero, so events it causes in the editor return
    // early from endEvent instead of being gated.
    ++depth_;
    const bool allowed = shouldChange_(change.range, replacement);
    --depth_;
    if (allowed) {
        // If the question changed the text, the replacement goes in at the editor's cursor. If
        // nothing was filtered, the event's own result and selection come back. Otherwise the
        // filtered text replaces the range, with the caret after it.
        if (editor_.state().text != original.text)
            editor_.insert(replacement);
        else if (replacement == change.replacement)
            editor_.restore(after);
        else
            editor_.restore(textReplacing(original.text, change.range, replacement));
    }
    before_ = editor_.state();
    // changed_ is called only when an edit went in or the composition changed.
    if (allowed || composed) changed_();
}

void EditGate::accept() {
    before_ = editor_.state();
}

void EditGate::inputMethodEvent(QInputMethodEvent *event,
                                const std::function<void(QInputMethodEvent *)> &apply) {
    const QString composing = event->preeditString();
    const bool commits = !event->commitString().isEmpty() || event->replacementLength() != 0;
    // Splitting happens only inside the outermost event, where endEvent and beginEvent really
    // settle and snapshot.
    if (commits && !composing.isEmpty() && depth_ == 1) {
        QInputMethodEvent commit;
        // This event carries no preedit, so the call below clears any composition and applies the
        // commit alone.
        commit.setCommitString(event->commitString(), event->replacementStart(), event->replacementLength());
        inputMethodEvent(&commit, apply);
        // The commit is settled as an edit of its own before the new composition is asked about.
        endEvent();
        // A fresh snapshot for the composition part; the caller's own endEvent settles it.
        beginEvent();
        QInputMethodEvent composition(composing, event->attributes());
        inputMethodEvent(&composition, apply);
        return;
    }
    if (proposeComposition(composing)) apply(event);
}

bool EditGate::proposeComposition(const QString &composing) {
    // A composition sent again unchanged is applied without asking, and no change is flagged.
    if (composing == marked_) return true;
    if (!composing.isEmpty()) {
        const TextEditState now = editor_.state();
        const qsizetype start = std::min(now.selectionStart, now.selectionEnd);
        // The composition stands in for the selection, or sits at the caret when nothing is
        // selected.
        const TextRange range{start, std::abs(now.selectionEnd - now.selectionStart)};
        // A keyboard that cannot type the composition cannot compose it either.
        if (filter_ && filter_(now.text, range, composing) != composing) return false;
        // Set while the question runs, so markedText() shows it the proposal; put back on refusal.
        const QString previous = std::exchange(marked_, composing);
        if (!shouldChange_(range, composing)) {
            marked_ = previous;
            return false;
        }
    }
    // An empty composition, which ends composing, is accepted without asking.
    marked_ = composing;
    markedChanged_ = true;
    return true;
}

bool EditGate::dropComposition() {
    // Clears the composition without flagging a change or calling changed_.
    if (marked_.isEmpty()) return false;
    marked_.clear();
    return true;
}

}  // namespace platform
