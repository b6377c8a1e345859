#pragma once

#include <QString>
#include <functional>

namespace platform {

// A stretch of text in UTF-16 units.
struct TextRange {
    qsizetype location = 0;
    qsizetype length = 0;
    bool operator==(const TextRange &) const = default;
};

// An editor's text with its selection (start == end: the cursor).
struct TextEditState {
    QString text;
    qsizetype selectionStart = 0;
    qsizetype selectionEnd = 0;
};

struct TextChange {
    TextRange range;
    QString replacement;
};

// The one edit that turns `before` into `after`, placed at the selection where the texts allow it
// (typing "a" into "ab" at 1 inserts at 1, not 0), never splitting a surrogate pair.
TextChange textChangeBetween(const TextEditState &before, const QString &after);

// Routes every user edit of an editor through one should-change question. The editor marks the
// start and end of each event it handles; whatever the event did to the text (keys, paste, cut,
// undo, drop, input-method commit) is then taken back, put to the question as a range of the
// old text and its replacement, and applied only when allowed. Composing text is asked about
// before it is shown.
class EditGate {
public:
    struct Editor {
        std::function<TextEditState()> state;
        std::function<void(const TextEditState &)> restore;
        // Replaces the selection at the cursor (used when the question itself changed the text).
        std::function<void(const QString &)> insert;
    };
    using Question = std::function<bool(TextRange range, const QString &replacement)>;

    EditGate(Editor editor, Question shouldChange, std::function<void()> changed);

    void beginEvent();
    void endEvent();
    // The text was set by the program: nothing to ask about.
    void accept();
    // Composing text about to replace the selection; false keeps the old composition.
    bool allowsComposition(const QString &composing);

private:
    Editor editor_;
    Question shouldChange_;
    std::function<void()> changed_;
    TextEditState before_;
    int depth_ = 0;
};

}  // namespace platform
