#include "platform/ui/TextView.h"

#include "platform/ui/Font.h"
#include "platform/ui/TextInputMode.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QTextEdit>

namespace platform {

namespace {

// Another window taking the keyboard for a moment does not end editing.
bool changesEditing(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

}  // namespace

class TextView::Editor : public QTextEdit {
public:
    explicit Editor(TextView *view) : QTextEdit(view), view_(view) {}

protected:
    bool event(QEvent *event) override {
        view_->gate_.beginEvent();
        const bool handled = QTextEdit::event(event);
        view_->gate_.endEvent();
        return handled;
    }

    void inputMethodEvent(QInputMethodEvent *event) override {
        view_->gate_.inputMethodEvent(event,
                                      [this](QInputMethodEvent *e) { QTextEdit::inputMethodEvent(e); });
    }

    void focusInEvent(QFocusEvent *event) override {
        QTextEdit::focusInEvent(event);
        view_->editorFocused(event->reason());
    }

    // As a field's editor: hidden with the focus, editing ends rather than passing the focus on.
    void hideEvent(QHideEvent *event) override {
        QTextEdit::hideEvent(event);
        if (!event->spontaneous() && hasFocus()) view_->resignFirstResponder();
    }

    void focusOutEvent(QFocusEvent *event) override {
        QTextEdit::focusOutEvent(event);
        // What was still being composed is not typed text: it goes with the keyboard.
        if (changesEditing(event->reason())) dropComposition();
        view_->editorUnfocused(event->reason());
    }

public:
    // Takes the composition off the editor without it entering the text.
    void dropComposition() {
        if (!view_->gate_.dropComposition()) return;
        QInputMethodEvent cleared;
        QTextEdit::inputMethodEvent(&cleared);
    }

private:
    TextView *view_;
};

TextView::TextView(QWidget *parent)
    : View(parent),
      editor_(new Editor(this)),
      gate_(
          {[this] {
               const QTextCursor cursor = editor_->textCursor();
               return TextEditState{editor_->toPlainText(), cursor.selectionStart(), cursor.selectionEnd()};
           },
           [this](const TextEditState &state) {
               const QSignalBlocker block(editor_);
               editor_->setPlainText(state.text);
               QTextCursor cursor = editor_->textCursor();
               cursor.setPosition(int(state.selectionStart));
               cursor.setPosition(int(state.selectionEnd), QTextCursor::KeepAnchor);
               editor_->setTextCursor(cursor);
               // Setting the text scrolled back to the top: the caret comes back into sight.
               editor_->ensureCursorVisible();
           },
           [this](const QString &replacement) {
               const QSignalBlocker block(editor_);
               editor_->textCursor().insertText(replacement);
               editor_->ensureCursorVisible();
           }},
          [this](TextRange range, const QString &replacement) {
              TextViewDelegate *d = delegate();
              return !d || d->textViewShouldChangeText(this, range, replacement);
          },
          [this] {
              if (TextViewDelegate *d = delegate()) d->textViewDidChange(this);
              Q_EMIT textChanged();
          },
          [this](const QString &text, TextRange range, const QString &replacement) {
              return typableText(keyboardType_, text, range, replacement);
          }) {
    editor_->show();
    editor_->setFrameShape(QFrame::NoFrame);
    // Plain text only, scrolled by the point (a box lower than a line with its margins still shows the
    // caret's line), to the caret, without desktop scroll bars, as on a phone.
    editor_->setAcceptRichText(false);
    editor_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    editor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(palette);
    editor_->document()->setDocumentMargin(4);
    setFont(Font::system(12));
    setBackgroundColor(Qt::white);
}

TextView::~TextView() = default;

QTextEdit *TextView::editor() const {
    return editor_;
}

QString TextView::text() const {
    return editor_->toPlainText();
}

void TextView::setText(const QString &text) {
    {
        const QSignalBlocker block(editor_);
        editor_->setPlainText(text);
        editor_->moveCursor(QTextCursor::End);
    }
    gate_.accept();
}

QString TextView::markedText() const {
    return gate_.markedText();
}

QString TextView::textInputLanguage() const {
    return TextInputMode::primaryLanguage();
}

QFont TextView::font() const {
    return editor_->font();
}

void TextView::setFont(const QFont &font) {
    editor_->setFont(font);
}

void TextView::setTextColor(const QColor &color) {
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, color);
    editor_->setPalette(palette);
}

bool TextView::isEditable() const {
    return !editor_->isReadOnly();
}

void TextView::setEditable(bool editable) {
    editor_->setReadOnly(!editable);
}

void TextView::setKeyboardType(KeyboardType type) {
    keyboardType_ = type;
    editor_->setInputMethodHints(inputMethodHintsFor(type));
}

bool TextView::becomeFirstResponder() {
    if (editing_) return true;
    editor_->setFocus(Qt::OtherFocusReason);
    if (!editing_) editorFocused(Qt::OtherFocusReason);
    return editing_;
}

void TextView::resignFirstResponder() {
    if (editor_->hasFocus()) editor_->clearFocus();
    editorUnfocused(Qt::OtherFocusReason);
}

void TextView::inputHeldBack(const QEvent *event) {
    // The input method went on without the view (a commit it sent is gone): it no longer holds the
    // composition the view shows.
    if (event->type() == QEvent::InputMethod) editor_->dropComposition();
}

void TextView::editorFocused(Qt::FocusReason reason) {
    if (editing_ || reason == Qt::ActiveWindowFocusReason) return;
    TextViewDelegate *d = delegate();
    if (!isEditable() || (d && !d->textViewShouldBeginEditing(this))) {
        editor_->clearFocus();
        return;
    }
    editing_ = true;
    if (d) d->textViewDidBeginEditing(this);
}

void TextView::editorUnfocused(Qt::FocusReason reason) {
    if (!editing_ || !changesEditing(reason)) return;
    editing_ = false;
    if (TextViewDelegate *d = delegate()) d->textViewDidEndEditing(this);
}

void TextView::layoutSubviews() {
    View::layoutSubviews();
    editor_->setGeometry(rect());
}

}  // namespace platform
