#include "platform/ui/EditGate.h"

#include <algorithm>

namespace platform {

TextChange textChangeBetween(const TextEditState &before, const QString &after) {
    const QString &old = before.text;
    const qsizetype selStart =
        std::clamp<qsizetype>(std::min(before.selectionStart, before.selectionEnd), 0, old.size());
    const qsizetype selEnd =
        std::clamp<qsizetype>(std::max(before.selectionStart, before.selectionEnd), 0, old.size());
    const qsizetype shorter = std::min(old.size(), after.size());

    qsizetype prefix = 0;
    while (prefix < shorter && prefix < selStart && old[prefix] == after[prefix]) ++prefix;
    qsizetype suffix = 0;
    const qsizetype suffixLimit = std::min(shorter - prefix, old.size() - selEnd);
    while (suffix < suffixLimit && old[old.size() - 1 - suffix] == after[after.size() - 1 - suffix]) ++suffix;

    qsizetype start = prefix;
    qsizetype oldEnd = old.size() - suffix;
    qsizetype newEnd = after.size() - suffix;
    if (start > 0 && start < old.size() && old[start].isLowSurrogate()) --start;
    if (oldEnd < old.size() && old[oldEnd].isLowSurrogate()) {
        ++oldEnd;
        ++newEnd;
    }
    return {{start, oldEnd - start}, after.mid(start, newEnd - start)};
}

EditGate::EditGate(Editor editor, Question shouldChange, std::function<void()> changed)
    : editor_(std::move(editor)), shouldChange_(std::move(shouldChange)), changed_(std::move(changed)) {}

void EditGate::beginEvent() {
    if (depth_++ == 0) before_ = editor_.state();
}

void EditGate::endEvent() {
    if (--depth_ > 0) return;
    const TextEditState original = before_;
    const TextEditState after = editor_.state();
    if (after.text == original.text) {
        before_ = after;
        return;
    }
    const TextChange change = textChangeBetween(original, after.text);
    // The question sees the text as it was before the edit.
    editor_.restore(original);
    ++depth_;
    const bool allowed = shouldChange_(change.range, change.replacement);
    --depth_;
    if (allowed) {
        if (editor_.state().text == original.text)
            editor_.restore(after);
        else
            editor_.insert(change.replacement);
    }
    before_ = editor_.state();
    if (allowed) changed_();
}

void EditGate::accept() {
    before_ = editor_.state();
}

bool EditGate::allowsComposition(const QString &composing) {
    const TextEditState now = editor_.state();
    const qsizetype start = std::min(now.selectionStart, now.selectionEnd);
    return shouldChange_({start, std::abs(now.selectionEnd - now.selectionStart)}, composing);
}

}  // namespace platform
