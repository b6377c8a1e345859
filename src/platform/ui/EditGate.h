#pragma once

#include <QString>
#include <functional>

class QInputMethodEvent;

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

// `text` with `range` replaced: the caret after the replacement.
TextEditState textReplacing(const QString &text, TextRange range, const QString &replacement);

// The one edit that turns `before` into `after`, placed at the selection where the texts allow it
// (typing "a" into "ab" at 1 inserts at 1, not 0), never splitting a surrogate pair.
TextChange textChangeBetween(const TextEditState &before, const QString &after);

// Routes every user edit of an editor through one should-change question. The editor marks the
// start and end of each event it handles; whatever the event did to the text (keys, paste, cut,
// undo, drop, input-method commit) is then taken back, put to the question as a range of the
// old text and its replacement, and applied only when allowed. Composing (marked) text is asked
// about before it is shown; it never enters the text, and a change of it counts as an edit. A
// filter, when given, first takes out of the replacement what the keyboard could not have typed:
// the question hears what is left, and an edit with nothing left is no edit.
class EditGate {
public:
    struct Editor {
        std::function<TextEditState()> state;
        std::function<void(const TextEditState &)> restore;
        // Replaces the selection at the cursor (used when the question itself changed the text).
        std::function<void(const QString &)> insert;
    };
    using Question = std::function<bool(TextRange range, const QString &replacement)>;
    // The part of the replacement that may go into `text` at `range`.
    using Filter = std::function<QString(const QString &text, TextRange range, const QString &replacement)>;

    EditGate(Editor editor, Question shouldChange, std::function<void()> changed, Filter filter = {});

    void beginEvent();
    void endEvent();
    // The text was set by the program: nothing to ask about.
    void accept();
    // Hands an input-method event to the editor's own handling (`apply`). A commit and a new
    // composition in one event become two edits, the commit asked about first; composing text the
    // question refuses is not shown and the old composition stays.
    void inputMethodEvent(QInputMethodEvent *event, const std::function<void(QInputMethodEvent *)> &apply);
    // The composition the editor shows; while the question is asked about a new one, that one.
    const QString &markedText() const { return marked_; }
    // Editing ended: the composition goes without entering the text; true when there was one.
    bool dropComposition();

private:
    bool proposeComposition(const QString &composing);

    Editor editor_;
    Question shouldChange_;
    std::function<void()> changed_;
    Filter filter_;
    TextEditState before_;
    QString marked_;
    bool markedChanged_ = false;
    int depth_ = 0;
};

}  // namespace platform
