#include "platform/ui/TextField.h"

#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextInputMode.h"
#include "platform/ui/TextLayout.h"

#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <limits>
#include <utility>

namespace platform {

namespace {

constexpr double clearButtonSide = 22;
// The line editor's own gap between its contents edge and the text.
constexpr int editorTextMargin = 2;

// A grey disc with a white cross, drawn at scale 2.
Image clearButtonImage() {
    QImage bitmap(QSize(32, 32), QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0xC7, 0xC7, 0xCC));
    painter.drawEllipse(QRectF(1, 1, 30, 30));
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(11, 11), QPointF(21, 21));
    painter.drawLine(QPointF(21, 11), QPointF(11, 21));
    painter.end();  // a bitmap still painted on is copied, not shared
    return Image(bitmap, 2);
}

// Another window taking the keyboard for a moment does not end editing.
bool changesEditing(Qt::FocusReason reason) {
    return reason != Qt::ActiveWindowFocusReason && reason != Qt::PopupFocusReason;
}

bool endsLine(const QEvent *event) {
    if (event->type() != QEvent::KeyPress) return false;
    const int key = static_cast<const QKeyEvent *>(event)->key();
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

}  // namespace

// The line editor inside the field: marks each event for the edit gate, passes input-method events
// through it and hands focus and the return key to the field.
class TextField::Editor : public QLineEdit {
public:
    explicit Editor(TextField *field) : QLineEdit(field), field_(field) {}

protected:
    bool event(QEvent *event) override {
        if (field_->dropsSpoiledInput(event)) return true;
        field_->gate_.beginEvent();
        const bool handled = QLineEdit::event(event);
        field_->gate_.endEvent();
        return handled;
    }

    void keyPressEvent(QKeyEvent *event) override {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
            field_->returnPressed();
            return;
        }
        QLineEdit::keyPressEvent(event);
    }

    // The line editor draws its placeholder only in its own font, so a placeholder with fonts of its
    // own is drawn here, where and when the editor would draw one.
    void paintEvent(QPaintEvent *event) override {
        QLineEdit::paintEvent(event);
        const std::optional<AttributedString> &placeholder = field_->attributedPlaceholder_;
        if (!placeholder || !text().isEmpty() || field_->hasMarkedText()) return;
        const QRect box =
            contentsRect().marginsRemoved(textMargins()).adjusted(editorTextMargin, 0, -editorTextMargin, 0);
        const TextLayout layout(*placeholder, font(), palette().color(QPalette::PlaceholderText), box.width(),
                                1);
        QPainter painter(this);
        painter.setRenderHint(QPainter::TextAntialiasing);
        layout.draw(painter, QPointF(box.left(), box.top() + (box.height() - layout.size().height()) / 2),
                    box.width(), alignment());
    }

    void inputMethodEvent(QInputMethodEvent *event) override {
        field_->gate_.inputMethodEvent(event,
                                       [this](QInputMethodEvent *e) { QLineEdit::inputMethodEvent(e); });
    }

    void focusInEvent(QFocusEvent *event) override {
        QLineEdit::focusInEvent(event);
        field_->editorFocused(event->reason());
    }

    // Hidden with the focus (its screen or its list cell goes), the editor would hand the focus on to the
    // next editor of the window, which would then begin editing untapped: editing ends here instead.
    void hideEvent(QHideEvent *event) override {
        QLineEdit::hideEvent(event);
        if (!event->spontaneous() && hasFocus()) field_->resignFirstResponder();
    }

    void focusOutEvent(QFocusEvent *event) override {
        QLineEdit::focusOutEvent(event);
        // What was still being composed is not typed text: it goes with the keyboard.
        if (changesEditing(event->reason())) dropComposition();
        field_->editorUnfocused(event->reason());
    }

public:
    // Takes the composition off the editor without it entering the text; true when there was one.
    bool dropComposition() {
        if (!field_->gate_.dropComposition()) return false;
        QInputMethodEvent cleared;
        QLineEdit::inputMethodEvent(&cleared);
        return true;
    }

private:
    TextField *field_;
};

TextField::TextField(QWidget *parent)
    : View(parent),
      editor_(new Editor(this)),
      gate_(
          {[this] {
               return TextEditState{
                   editor_->text(),
                   editor_->hasSelectedText() ? editor_->selectionStart() : editor_->cursorPosition(),
                   editor_->hasSelectedText() ? editor_->selectionEnd() : editor_->cursorPosition()};
           },
           [this](const TextEditState &state) {
               const QSignalBlocker block(editor_);
               editor_->setText(state.text);
               editor_->setSelection(int(state.selectionStart),
                                     int(state.selectionEnd - state.selectionStart));
               if (state.selectionStart == state.selectionEnd)
                   editor_->setCursorPosition(int(state.selectionEnd));
           },
           [this](const QString &replacement) {
               const QSignalBlocker block(editor_);
               editor_->insert(replacement);
           }},
          [this](TextRange range, const QString &replacement) {
              TextFieldDelegate *d = delegate();
              return !d || d->textFieldShouldChangeCharacters(this, range, replacement);
          },
          [this] {
              updateModes();
              Q_EMIT editingChanged();
          },
          [this](const QString &text, TextRange range, const QString &replacement) {
              return typableText(keyboardType_, text, range, replacement);
          }),
      clearButton_(new Button(this)) {
    // Made after this view was shown, the editor would stay hidden without being shown itself.
    editor_->show();
    editor_->setFrame(false);
    editor_->setMaxLength(std::numeric_limits<int>::max());
    editor_->setAttribute(Qt::WA_MacShowFocusRect, false);
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Base, Qt::transparent);
    editor_->setPalette(palette);
    editor_->setContextMenuPolicy(Qt::DefaultContextMenu);
    setFont(Font::system(17));
    setTextColor(Qt::black);
    clearButton_->setImage(clearButtonImage());
    connect(clearButton_, &Button::touchUpInside, this, &TextField::clearTapped);
    updateModes();
}

TextField::~TextField() {
    // A shown accessory sits in the window, out of reach of this field's own children.
    delete inputAccessoryView_.data();
}

QLineEdit *TextField::editor() const {
    return editor_;
}

QString TextField::text() const {
    return editor_->text();
}

void TextField::setText(const QString &text) {
    {
        const QSignalBlocker block(editor_);
        editor_->setText(text);
    }
    gate_.accept();
    updateModes();
}

QString TextField::markedText() const {
    return gate_.markedText();
}

QString TextField::textInputLanguage() const {
    return TextInputMode::primaryLanguage();
}

QString TextField::placeholder() const {
    return attributedPlaceholder_ ? attributedPlaceholder_->string() : editor_->placeholderText();
}

void TextField::setPlaceholder(const QString &placeholder) {
    attributedPlaceholder_.reset();
    editor_->setPlaceholderText(placeholder);
    editor_->update();
}

void TextField::setAttributedPlaceholder(const std::optional<AttributedString> &placeholder) {
    editor_->setPlaceholderText(QString());
    attributedPlaceholder_ = placeholder && !placeholder->isEmpty() ? placeholder : std::nullopt;
    editor_->update();
}

void TextField::setPlaceholderColor(const QColor &color) {
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::PlaceholderText, color);
    editor_->setPalette(palette);
}

QFont TextField::font() const {
    return editor_->font();
}

void TextField::setFont(const QFont &font) {
    editor_->setFont(font);
}

void TextField::setTextColor(const QColor &color) {
    textColor_ = color;
    QPalette palette = editor_->palette();
    palette.setColor(QPalette::Text, color);
    editor_->setPalette(palette);
}

void TextField::setTextAlignment(Qt::Alignment alignment) {
    editor_->setAlignment(alignment | Qt::AlignVCenter);
}

void TextField::setKeyboardType(KeyboardType type) {
    keyboardType_ = type;
    editor_->setInputMethodHints(inputMethodHintsFor(type, isSecureTextEntry()));
}

bool TextField::isSecureTextEntry() const {
    return editor_->echoMode() == QLineEdit::Password;
}

void TextField::setSecureTextEntry(bool secure) {
    editor_->setEchoMode(secure ? QLineEdit::Password : QLineEdit::Normal);
    setKeyboardType(keyboardType_);
}

void TextField::setClearButtonMode(ViewMode mode) {
    clearButtonMode_ = mode;
    updateModes();
}

void TextField::setLeftView(QWidget *view, ViewMode mode) {
    if (leftView_ && leftView_ != view) leftView_->deleteLater();
    leftView_ = view;
    leftViewMode_ = mode;
    if (view) addSubview(view);
    updateModes();
}

void TextField::setRightView(QWidget *view, ViewMode mode) {
    if (rightView_ && rightView_ != view) rightView_->deleteLater();
    rightView_ = view;
    rightViewMode_ = mode;
    if (view) addSubview(view);
    updateModes();
}

void TextField::setInputAccessoryView(View *view) {
    if (inputAccessoryView_ == view) return;
    if (inputAccessoryView_) {
        inputAccessoryView_->hide();
        inputAccessoryView_->deleteLater();
    }
    inputAccessoryView_ = view;
    if (!view) return;
    view->setParent(this);
    view->hide();
    if (editing_) showInputAccessoryView();
}

void TextField::showInputAccessoryView() {
    View *host = rootView(this);
    if (!inputAccessoryView_ || !host || host == this) return;
    // No on-screen keyboard takes room here: its top edge is the bottom of the safe area.
    const QRectF area = host->safeAreaRect();
    const double height = inputAccessoryView_->frame().height();
    inputAccessoryView_->setParent(host);
    inputAccessoryView_->setFrame(QRectF(0, area.bottom() - height, host->bounds().width(), height));
    inputAccessoryView_->show();
    inputAccessoryView_->raise();
}

void TextField::hideInputAccessoryView() {
    if (!inputAccessoryView_) return;
    inputAccessoryView_->setParent(this);
    inputAccessoryView_->hide();
}

bool TextField::becomeFirstResponder() {
    if (isEditing()) return true;
    TextFieldDelegate *d = delegate();
    if (d && !d->textFieldShouldBeginEditing(this)) return false;
    beginAsked_ = true;
    editor_->setFocus(Qt::OtherFocusReason);
    // An inactive window gives no focus event until it is activated; editing begins now anyway.
    if (!editing_) editorFocused(Qt::OtherFocusReason);
    return true;
}

void TextField::resignFirstResponder() {
    if (editor_->hasFocus()) editor_->clearFocus();
    editorUnfocused(Qt::OtherFocusReason);
}

void TextField::editorFocused(Qt::FocusReason reason) {
    if (editing_ || reason == Qt::ActiveWindowFocusReason) return;
    // A tap into the field reaches here without having asked; a refusal gives the focus back.
    const bool asked = std::exchange(beginAsked_, false);
    TextFieldDelegate *d = delegate();
    if (!asked && d && !d->textFieldShouldBeginEditing(this)) {
        editor_->clearFocus();
        return;
    }
    editing_ = true;
    lineHead_ = text();
    updateModes();
    showInputAccessoryView();
    if (TextFieldDelegate *d = delegate()) d->textFieldDidBeginEditing(this);
    Q_EMIT editingDidBegin();
}

void TextField::editorUnfocused(Qt::FocusReason reason) {
    beginAsked_ = false;
    if (!editing_ || !changesEditing(reason)) return;
    editing_ = false;
    // Whatever follows of a spoiled line no longer comes here.
    lineSpoiled_ = false;
    updateModes();
    hideInputAccessoryView();
    if (TextFieldDelegate *d = delegate()) d->textFieldDidEndEditing(this);
    Q_EMIT editingDidEnd();
}

void TextField::returnPressed() {
    TextFieldDelegate *d = delegate();
    if (d) d->textFieldShouldReturn(this);
    lineHead_ = text();
    Q_EMIT returnKeyPressed();
}

void TextField::inputHeldBack(const QEvent *event) {
    if (!typesInto(event)) return;
    // The input method went on without the field (a commit it sent is gone): it no longer holds the
    // composition the field shows.
    bool changed = editor_->dropComposition();
    if (takesWholeLines_) {
        changed = dropUnfinishedLine() || changed;
        // A Return held back ends the line, unseen; anything else leaves its rest to drop.
        lineSpoiled_ = !endsLine(event);
    }
    if (changed) Q_EMIT editingChanged();
}

bool TextField::typesInto(const QEvent *event) const {
    if (event->type() == QEvent::KeyPress)
        return endsLine(event) || !static_cast<const QKeyEvent *>(event)->text().isEmpty();
    if (event->type() != QEvent::InputMethod) return false;
    const auto *input = static_cast<const QInputMethodEvent *>(event);
    return !input->commitString().isEmpty() || !input->preeditString().isEmpty() || hasMarkedText();
}

bool TextField::dropsSpoiledInput(QEvent *event) {
    if (!lineSpoiled_ || !typesInto(event)) return false;
    lineSpoiled_ = !endsLine(event);
    event->accept();
    return true;
}

bool TextField::dropUnfinishedLine() {
    // Edited inside what stood before the line, the field holds nothing known to be whole.
    const QString head = text().startsWith(lineHead_) ? lineHead_ : QString();
    if (text() == head) return false;
    setText(head);
    return true;
}

void TextField::clearTapped() {
    TextFieldDelegate *d = delegate();
    if (d && !d->textFieldShouldClear(this)) return;
    setText(QString());
    Q_EMIT editingChanged();
}

bool TextField::shows(ViewMode mode) const {
    switch (mode) {
        case ViewMode::Never:
            return false;
        case ViewMode::WhileEditing:
            return isEditing();
        case ViewMode::UnlessEditing:
            return !isEditing();
        case ViewMode::Always:
            return true;
    }
    return false;
}

void TextField::updateModes() {
    clearButton_->setVisible(shows(clearButtonMode_) && !text().isEmpty());
    if (leftView_) leftView_->setVisible(shows(leftViewMode_));
    if (rightView_) rightView_->setVisible(shows(rightViewMode_));
    layoutSubviews();
}

void TextField::layoutSubviews() {
    View::layoutSubviews();
    const QRectF box = bounds();
    double left = 0;
    double right = box.width();
    auto sideWidth = [](QWidget *view) { return frameOf(view).width(); };
    auto centred = [&](double x, QSizeF size) {
        return QRectF(x, (box.height() - size.height()) / 2, size.width(), size.height());
    };
    if (leftView_ && !leftView_->isHidden()) {
        const QRectF f = frameOf(leftView_);
        if (auto *v = qobject_cast<View *>(leftView_.data()))
            v->setFrame(centred(0, f.size()));
        else
            leftView_->move(0, qRound((box.height() - f.height()) / 2));
        left = sideWidth(leftView_);
    }
    if (rightView_ && !rightView_->isHidden()) {
        const QRectF f = frameOf(rightView_);
        right -= f.width();
        if (auto *v = qobject_cast<View *>(rightView_.data()))
            v->setFrame(centred(right, f.size()));
        else
            rightView_->move(qRound(right), qRound((box.height() - f.height()) / 2));
    }
    if (!clearButton_->isHidden()) {
        right -= clearButtonSide + 6;
        clearButton_->setFrame(centred(right + 3, QSizeF(clearButtonSide, clearButtonSide)));
    }
    editor_->setGeometry(QRectF(left, 0, std::max(0.0, right - left), box.height()).toRect());
}

}  // namespace platform
