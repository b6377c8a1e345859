/*
 * Builds the SMS code form and runs its count-down. A repeating one-second timer calls updateTime,
 * which lowers timeCount; at zero it stops the timer and enables the count-down button with a
 * request-again title. The owner sets the three block fields to react to the buttons, and a block
 * left empty makes its button do nothing. The code field caps its length through the delegate
 * method.
 */
#include "account/OVLoginVerifyInputView.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+XXKit.h"

using namespace Qt::StringLiterals;

namespace {

constexpr qint32 kCountDown = 60;
constexpr int kCodeLength = 8;

QString secondsText(qint32 seconds) {
    return u"%1S"_s.arg(seconds);
}

platform::Button *makeBottomButton(platform::View *parent, const QRectF &frame, const QString &title) {
    auto *button = new platform::Button(platform::Button::Type::System, parent);
    button->setFrame(frame);
    button->setBackgroundColor(Qt::white);
    button->titleLabel()->setFont(platform::Font::system(16));
    button->setTitle(title);
    button->setTitleColor(colorWithHexString(u"BF153D"_s));
    addCornerWithCornerRadius(button, 5, Qt::transparent);
    return button;
}

}  // namespace

OVLoginVerifyInputView::OVLoginVerifyInputView(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    // The timer starts before the buttons exist; its first tick comes a second later, after
    // createUI has made them.
    resetTimeCount();
    createUI();
}

void OVLoginVerifyInputView::createUI() {
    setBackgroundColor(QColor());
    const double width = frame().width();
    const double height = frame().height();
    const double screenWidth = platform::DeviceInfo::screenSize().width();

    topView = new platform::View(QRectF(24, 0, width - 48, 43), this);
    topView->setBackgroundColor(Qt::white);
    addCornerWithCornerRadius(topView, 5, Qt::lightGray);
    const double boxWidth = topView->frame().width();

    timeCountBtn = new platform::Button(platform::Button::Type::Custom, topView);
    // The count-down button takes the right 120 points of the box, and the code field runs from 15
    // points in up to the button's left edge.
    timeCountBtn->setFrame(QRectF(boxWidth - 120, 0, 120, 43));
    timeCountBtn->setBackgroundColor(colorWithHexString(u"EAEAEA"_s));
    timeCountBtn->setTitle(secondsText(kCountDown));
    timeCountBtn->titleLabel()->setFont(platform::Font::system(15));
    timeCountBtn->setTitleColor(QColor(128, 128, 128));
    timeCountBtn->setEnabled(false);
    connect(timeCountBtn, &platform::Button::touchUpInside, this,
            &OVLoginVerifyInputView::didClickTimeCountBtn);

    codeTextField = new platform::TextField(topView);
    codeTextField->setFrame(QRectF(15, 2, boxWidth - 135, 41));
    codeTextField->setPlaceholder(u"验证码"_s);
    codeTextField->setFont(platform::Font::system(16));
    codeTextField->setKeyboardType(platform::KeyboardType::NumberPad);
    codeTextField->setClearButtonMode(platform::ViewMode::WhileEditing);
    codeTextField->setDelegate(this);

    // Both buttons are measured from the screen width, not this view's: on a 375-point screen each
    // is 157.5 wide, at x 24 and 193.5, leaving 12 points between them and 24 on the right.
    const double buttonWidth = screenWidth / 2 - 30;
    doneBtn = makeBottomButton(this, QRectF(24, height - 43, buttonWidth, 43), u"确认登录"_s);
    connect(doneBtn, &platform::Button::touchUpInside, this, &OVLoginVerifyInputView::didClickDoneBtn);
    cancelBtn = makeBottomButton(this, QRectF(screenWidth / 2 + 6, height - 43, buttonWidth, 43), u"返回"_s);
    connect(cancelBtn, &platform::Button::touchUpInside, this, &OVLoginVerifyInputView::didClickCancelBtn);
}

void OVLoginVerifyInputView::startTimer() {
    countTimer = platform::Timer::repeating(1.0, this, [this] { updateTime(); });
}

void OVLoginVerifyInputView::stopTimer() {
    // Invalidated before the pointer is dropped, so the old timer never ticks alongside a new one.
    if (countTimer) countTimer->invalidate();
    countTimer = nullptr;
}

void OVLoginVerifyInputView::resetTimeCount() {
    stopTimer();
    timeCount = kCountDown;
    startTimer();
}

void OVLoginVerifyInputView::resetTimeCountWithTotalTime(qint32 totalTime) {
    stopTimer();
    // Anything under 2 becomes 1: a code with 0 seconds left shows "1S", and the button is enabled
    // on the next tick.
    timeCount = totalTime < 2 ? 1 : totalTime;
    timeCountBtn->setTitle(secondsText(timeCount));
    startTimer();
}

void OVLoginVerifyInputView::updateTime() {
    timeCount -= 1;
    if (timeCount <= 0) {
        stopTimer();
        timeCountBtn->setEnabled(true);
        timeCountBtn->setTitle(u"重新获取验证码"_s);
        return;
    }
    timeCountBtn->setEnabled(false);
    // The count goes on the disabled-state title, the one shown while the button is disabled.
    timeCountBtn->setTitle(secondsText(timeCount), platform::Button::Disabled);
}

void OVLoginVerifyInputView::setFirstResponse() {
    codeTextField->becomeFirstResponder();
}

QString OVLoginVerifyInputView::getSmsCode() const {
    return codeTextField->text();
}

void OVLoginVerifyInputView::didClickTimeCountBtn() {
    if (didClickTimeCountBtnBlock) didClickTimeCountBtnBlock();
}

void OVLoginVerifyInputView::didClickDoneBtn() {
    if (didClickDoneBtnBlock) didClickDoneBtnBlock();
}

void OVLoginVerifyInputView::didClickCancelBtn() {
    if (didClickCancelBtnBlock) didClickCancelBtnBlock();
}

bool OVLoginVerifyInputView::textFieldShouldChangeCharacters(platform::TextField *textField,
                                                             platform::TextRange, const QString &string) {
    // As in the account field, the whole text plus the replacement is measured: 7 digits and a
    // pasted "12" make 9, so the field keeps the first 8 and the edit is refused.
    const QString candidate = textField->text() + string;
    if (candidate.size() <= kCodeLength) return true;
    textField->setText(candidate.left(kCodeLength));
    return false;
}
