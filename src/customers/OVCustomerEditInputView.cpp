/*
 * Builds a pop-up single-line editor: a dimmed layer with a white box holding a rounded field and
 * two buttons. setEditModel loads a row into the field, and done hands back that row together with
 * the field's current text. Every edit passes through textFieldDidChange, which trims the text to
 * the row's maxCount.
 */
#include "customers/OVCustomerEditInputView.h"

#include "customers/OVCustomerLayout.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/Font.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;

namespace {

constexpr double kBoxHeight = 152;
const QString kComposingLanguage = u"zh-Hans"_s;

// The first `limit` UTF-16 units, one fewer when the cut would split a surrogate pair.
QString cutTo(const QString &text, qsizetype limit) {
    // A high surrogate just before the cut would be left half a pair, so the cut steps back one
    // unit; for "ab😀" with limit 3 the result is "ab". limit must be at least 1, which the only
    // caller ensures.
    if (limit < text.size() && text.at(limit - 1).isHighSurrogate()) --limit;
    return text.left(limit);
}

}  // namespace

OVCustomerEditInputView::OVCustomerEditInputView(QWidget *parent) : platform::View(parent) {
    createUI();
}

void OVCustomerEditInputView::createUI() {
    setBackgroundColor(QColor(0, 0, 0, 102));  // black at 0.4 over the screen, the box stays opaque
    const QSizeF screen = platform::DeviceInfo::screenSize();
    const double boxWidth = screen.width() - 30;
    // For example, with a 667-high screen and a 64-point top bar the box starts at 333.5 - 152 -
    // 64 - 30 = 87.5.
    const double boxTop = screen.height() / 2 - kBoxHeight - OVCustomerLayout::topBarHeight() - 30;
    alertView = new platform::View(QRectF(15, boxTop, boxWidth, kBoxHeight), this);
    alertView->setBackgroundColor(Qt::white);

    auto *fieldBackground = new platform::View(QRectF(25, 27, boxWidth - 50, 42), alertView);
    addCornerWithCornerRadius(fieldBackground, 5, QColor(222, 223, 225));
    textField = new platform::TextField(fieldBackground);
    textField->setFrame(QRectF(5, 6, fieldBackground->frame().width() - 10, 30));
    textField->setFont(platform::Font::system(16));
    textField->setClearButtonMode(platform::ViewMode::WhileEditing);
    textField->setDelegate(this);
    connect(textField, &platform::TextField::editingChanged, this,
            &OVCustomerEditInputView::textFieldDidChange);

    // For boxWidth 345 the buttons span 25–157.5 and 197.5–330.
    const double buttonWidth = boxWidth / 2 - 40;
    const double buttonTop = kBoxHeight - 75;
    cancelButton = makeButton(u"取消"_s, QColor(128, 128, 128));
    cancelButton->setFrame(QRectF(25, buttonTop, buttonWidth, 42));
    connect(cancelButton, &platform::Button::touchUpInside, this, [this] {
        if (didClickCancelBtnBlock) didClickCancelBtnBlock();
    });
    doneButton = makeButton(u"确定"_s, QColor(24, 180, 237));
    doneButton->setFrame(QRectF(boxWidth / 2 + 25, buttonTop, buttonWidth, 42));
    connect(doneButton, &platform::Button::touchUpInside, this, [this] {
        // The row passed is the one last set and is unchanged by typing; the edited text travels
        // separately.
        if (didClickDoneBtnBlock) didClickDoneBtnBlock(editModel, textField->text());
    });
}

platform::Button *OVCustomerEditInputView::makeButton(const QString &title, const QColor &color) {
    auto *button = new platform::Button(platform::Button::Type::Custom, alertView);
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setBackgroundColor(color);
    button->setCornerRadius(5);
    button->setClipsToBounds(true);
    return button;
}

void OVCustomerEditInputView::setEditModel(const OVCustomerEditCellModel &model) {
    editModel = model;
    textField->setText(model.contentS);
    textField->setPlaceholder(model.titleS);
}

void OVCustomerEditInputView::showKeyboard() {
    textField->becomeFirstResponder();
}

void OVCustomerEditInputView::hideKeyboard() {
    textField->resignFirstResponder();
}

void OVCustomerEditInputView::textFieldDidChange() {
    const qsizetype limit = editModel.maxCount;
    if (limit <= 0) return;
    // While a zh-Hans composition still shows marked text, the length check waits until that text
    // is committed.
    if (textField->textInputLanguage() == kComposingLanguage && textField->hasMarkedText()) return;
    const QString text = textField->text();
    if (text.size() > limit) textField->setText(cutTo(text, limit));
}
