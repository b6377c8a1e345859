#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/EditGate.h"
#include "platform/ui/KeyboardType.h"
#include "platform/ui/View.h"

#include <memory>

class QLineEdit;

namespace platform {

class Button;
class TextField;

// What a field asks and tells its delegate; a delegate overrides only what it cares about.
class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField *) { return true; }
    virtual void textFieldDidBeginEditing(TextField *) {}
    virtual void textFieldDidEndEditing(TextField *) {}
    // Every edit by the user passes here first: typed keys, deletions, pastes, cuts, undo, drops,
    // input-method commits and composing text. The range is in the text as it stands; the field's
    // markedText() tells a composition (already the proposed one) from an edit of the text.
    virtual bool textFieldShouldChangeCharacters(TextField *, TextRange, const QString &) { return true; }
    virtual bool textFieldShouldClear(TextField *) { return true; }
    virtual bool textFieldShouldReturn(TextField *) { return true; }
};

// When a side view or the clear button shows.
enum class ViewMode { Never = 0, WhileEditing = 1, UnlessEditing = 2, Always = 3 };

// A single-line text input: [left view][text][clear button][right view].
class TextField : public View {
    Q_OBJECT
public:
    explicit TextField(QWidget *parent = nullptr);
    ~TextField() override;

    QString text() const;
    // Set by the program: the delegate is not asked and editingChanged is not sent.
    void setText(const QString &text);
    // Composing (marked) text: what an input method shows at the caret before the person picks what
    // to commit, such as pinyin before its character. It is never part of text(); each change of it
    // sends editingChanged, and editing that ends drops it.
    QString markedText() const;
    bool hasMarkedText() const { return !markedText().isEmpty(); }
    // The primary language of the input method in use: "zh-Hans" for simplified Chinese.
    QString textInputLanguage() const;
    QString placeholder() const;
    void setPlaceholder(const QString &placeholder);
    void setPlaceholderColor(const QColor &color);
    // A placeholder in fonts and colours of its own; what it leaves unset comes from the field's
    // font and placeholder colour. A plain placeholder replaces it; nullopt or an empty text removes it.
    const std::optional<AttributedString> &attributedPlaceholder() const { return attributedPlaceholder_; }
    void setAttributedPlaceholder(const std::optional<AttributedString> &placeholder);
    QFont font() const;
    void setFont(const QFont &font);
    QColor textColor() const { return textColor_; }
    void setTextColor(const QColor &color);
    void setTextAlignment(Qt::Alignment alignment);

    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType type);
    bool isSecureTextEntry() const;
    void setSecureTextEntry(bool secure);
    ViewMode clearButtonMode() const { return clearButtonMode_; }
    void setClearButtonMode(ViewMode mode);
    Button *clearButton() const { return clearButton_; }

    // Shown along the bottom of the window, where the keyboard's top edge is, while the field edits;
    // the field takes ownership.
    View *inputAccessoryView() const { return inputAccessoryView_; }
    void setInputAccessoryView(View *view);

    // The field takes ownership of its side views.
    QWidget *leftView() const { return leftView_; }
    void setLeftView(QWidget *view, ViewMode mode = ViewMode::Always);
    QWidget *rightView() const { return rightView_; }
    void setRightView(QWidget *view, ViewMode mode = ViewMode::Always);

    // Held weakly (a field may be its own).
    void setDelegate(TextFieldDelegate *delegate) { delegate_.set(delegate); }
    TextFieldDelegate *delegate() const { return delegate_.get(); }

    // A field for codes that come whole, each ended by Return, as a scanner gun types them: a line cut by
    // a card is dropped whole, so that no piece of one code joins another. Off unless set.
    bool takesWholeLines() const { return takesWholeLines_; }
    void setTakesWholeLines(bool whole) { takesWholeLines_ = whole; }
    // A card held back this event on its way to the field (see overlay). A held key or typed text takes the
    // composition the field shows, which the input method has gone on from. In a field of whole lines it
    // also spoils its line: what the field holds of the line goes, and the rest of it, up to its Return, is
    // dropped even once the card has gone.
    void inputHeldBack(const QEvent *event);

    bool isEditing() const { return editing_; }
    // Asks the delegate first; false when it refuses.
    bool becomeFirstResponder();
    void resignFirstResponder();
    QLineEdit *editor() const;

    void layoutSubviews() override;

Q_SIGNALS:
    void editingDidBegin();
    void editingChanged();
    void editingDidEnd();
    void returnKeyPressed();

private:
    class Editor;
    friend class Editor;
    void editorFocused(Qt::FocusReason reason);
    void editorUnfocused(Qt::FocusReason reason);
    void returnPressed();
    void clearTapped();
    void updateModes();
    bool shows(ViewMode mode) const;
    void showInputAccessoryView();
    void hideInputAccessoryView();
    // Whether the event types into the field: a key with text, a Return, an input method's text, or an
    // input-method event that ends the composition shown.
    bool typesInto(const QEvent *event) const;
    // Swallows what is typed of a spoiled line, its Return included; true when it did.
    bool dropsSpoiledInput(QEvent *event);
    // Takes what the field holds of the line being typed; true when it held any.
    bool dropUnfinishedLine();

    Editor *editor_;
    EditGate gate_;
    Button *clearButton_;
    QPointer<QWidget> leftView_, rightView_;
    std::optional<AttributedString> attributedPlaceholder_;
    // The field's child while hidden, the window's while shown.
    QPointer<View> inputAccessoryView_;
    ViewMode leftViewMode_ = ViewMode::Always, rightViewMode_ = ViewMode::Always;
    ViewMode clearButtonMode_ = ViewMode::Never;
    KeyboardType keyboardType_ = KeyboardType::Default;
    bool beginAsked_ = false;
    bool editing_ = false;
    bool takesWholeLines_ = false;
    bool lineSpoiled_ = false;
    // What the field held when the line being typed began: editing began or a Return ended the last one.
    QString lineHead_;
    QColor textColor_ = Qt::black;
    WeakDelegate<TextFieldDelegate> delegate_;
};

}  // namespace platform
