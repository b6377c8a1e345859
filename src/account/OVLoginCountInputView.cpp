/*
 * Builds the login form as two stacked 42-point fields split by a hairline. It fills them from the
 * remembered account and password on request, and caps the account field's length through the
 * delegate method. The password field also has this view as its delegate, but the tag check lets
 * every edit there through.
 */
#include "account/OVLoginCountInputView.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Font.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kAccountLength = 11;

platform::TextField *makeField(platform::View *form, const QRectF &frame, const QString &placeholder,
                               int tag) {
    auto *field = new platform::TextField(form);
    field->setFrame(frame);
    field->setPlaceholder(placeholder);
    field->setFont(platform::Font::system(15));
    field->setTag(tag);
    return field;
}

}  // namespace

OVLoginCountInputView::OVLoginCountInputView(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    createUI(frame);
    setBackgroundColor(Qt::white);
    addCornerWithCornerRadius(this, 5, Qt::lightGray);
}

void OVLoginCountInputView::createUI(const QRectF &frame) {
    // 15 points of inset on each side: a 321-point form gives 291-point fields.
    const double fieldWidth = frame.width() - 30;
    accountField = makeField(this, QRectF(15, 0, fieldWidth, 42), u"帐号"_s, kAccountTag);
    accountField->setKeyboardType(platform::KeyboardType::NumberPad);
    accountField->setClearButtonMode(platform::ViewMode::WhileEditing);
    accountField->setDelegate(this);

    // The hairline sits at y 42, just under the account field, and the password field starts at
    // 43, below it.
    addSubview(initLineViewWithFrame(QRectF(0, 42, frame.width(), 0.5)));

    passwordField = makeField(this, QRectF(15, 43, fieldWidth, 42), u"密码"_s, kPasswordTag);
    passwordField->setSecureTextEntry(true);
    passwordField->setDelegate(this);
}

void OVLoginCountInputView::readLoginRecord() {
    const platform::UserDefaults &defaults = platform::UserDefaults::standard();
    // Both keys are read from the app-wide defaults, not from per-account keys.
    accountField->setText(defaults.string(u"OVUserDefaultsKeyOfUserAccount"_s));
    passwordField->setText(defaults.string(u"OVUserDefaultsKeyOfUserPassword"_s));
}

QString OVLoginCountInputView::getUsercount() const {
    return accountField->text();
}

QString OVLoginCountInputView::getPassword() const {
    return passwordField->text();
}

bool OVLoginCountInputView::textFieldShouldChangeCharacters(platform::TextField *textField,
                                                            platform::TextRange, const QString &string) {
    if (textField->tag() != kAccountTag) return true;
    // The whole text and the replacement, wherever the edit is: a deletion never grows the text.
    const QString candidate = textField->text() + string;
    // For example, 10 digits plus a pasted "123" make 13: the field is set to the first 11 and the
    // edit is refused.
    if (candidate.size() <= kAccountLength) return true;
    textField->setText(candidate.left(kAccountLength));
    return false;
}
