#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/EditGate.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/View.h"

class QTextEdit;

namespace platform {

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual bool textViewShouldBeginEditing(TextView *) { return true; }
    virtual void textViewDidBeginEditing(TextView *) {}
    virtual void textViewDidEndEditing(TextView *) {}
    // Every edit by the user passes here first, composing text included, as in a text field.
    virtual bool textViewShouldChangeText(TextView *, TextRange, const QString &) { return true; }
    // After every change of the text or of the composing text.
    virtual void textViewDidChange(TextView *) {}
};

// Multi-line text input that scrolls when the text outgrows it.
class TextView : public View {
    Q_OBJECT
public:
    explicit TextView(QWidget *parent = nullptr);
    ~TextView() override;

    QString text() const;
    // Set by the program: the delegate is neither asked nor told.
    void setText(const QString &text);
    // Composing (marked) text, as in a text field: never part of text(), and what the view is asked
    // about while a new composition is proposed.
    QString markedText() const;
    bool hasMarkedText() const { return !markedText().isEmpty(); }
    // The primary language of the input method in use: "zh-Hans" for simplified Chinese.
    QString textInputLanguage() const;
    QFont font() const;
    void setFont(const QFont &font);
    void setTextColor(const QColor &color);
    bool isEditable() const;
    void setEditable(bool editable);
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type);

    // Held weakly.
    void setDelegate(TextViewDelegate *delegate) { delegate_.set(delegate); }
    TextViewDelegate *delegate() const { return delegate_.get(); }

    bool isEditing() const { return editing_; }
    bool becomeFirstResponder();
    void resignFirstResponder();
    QTextEdit *editor() const;
    // Told by the card rule that input meant for the editor went nowhere.
    void inputHeldBack(const QEvent *event);

    void layoutSubviews() override;

Q_SIGNALS:
    void textChanged();

private:
    class Editor;
    friend class Editor;
    void editorFocused(Qt::FocusReason reason);
    void editorUnfocused(Qt::FocusReason reason);

    Editor *editor_;
    EditGate gate_;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool editing_ = false;
    WeakDelegate<TextViewDelegate> delegate_;
};

}  // namespace platform
