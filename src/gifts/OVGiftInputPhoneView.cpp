/*
 * Builds a white panel from the top down: title and close, phone field, a box with the code field
 * and send button, then the confirm button, each anchored under the one before.
 * intrinsicContentSize adds up the same gaps so the owner can size the panel. User edits to the
 * phone field cap it at 11 characters, clear the code, and enable send only at exactly 11. Send
 * and confirm forward the texts to their handles only when their checks pass. Close hides the
 * panel; resetToDefault does not show it again.
 */
#include "gifts/OVGiftInputPhoneView.h"

#include "gifts/GiftResources.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"
#include "uikit/HLTextField.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

#include <QPainter>

using namespace Qt::StringLiterals;

namespace {

// Used by the layout and by intrinsicContentSize alike, so a change here keeps the two in step.
constexpr double kTitleTop = 22;
constexpr double kFieldHeight = 30;
constexpr double kSureHeight = 36;

// The picture as a template: its shape filled with one colour.
platform::Image templateImage(const platform::Image &image, const QColor &color) {
    // A null picture is returned unchanged.
    if (image.isNull()) return image;
    QImage tinted = image.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&tinted);
    // SourceIn keeps each pixel's alpha and replaces its colour, so the picture's shape, soft
    // edges included, becomes light grey. The bitmap is converted first to a premultiplied ARGB
    // format QPainter can paint on.
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(tinted.rect(), color);
    painter.end();
    // The original scale is kept, so the tinted picture shows at the same point size.
    return platform::Image(tinted, image.scale());
}

void outline(platform::View *view) {
    view->setBorderColor(colorWithHexString(u"#eeeeee"_s));
    view->setBorderWidth(0.5);
}

}  // namespace

OVGiftInputPhoneView::OVGiftInputPhoneView(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    createUI();
}

void OVGiftInputPhoneView::createUI() {
    loadGiftResources();
    setBackgroundColor(Qt::white);
    createHeader();
    createPhoneField();
    // The order matters: the code box anchors to phoneField, so that field must exist first, and
    // the confirm button is placed under the box createCodeBox returns.
    createSureButton(createCodeBox());
}

void OVGiftInputPhoneView::createHeader() {
    titleLabel = new platform::Label(u"输入手机号"_s);
    titleLabel->setFont(platform::Font::boldSystem(17));
    titleLabel->setTextAlignment(Qt::AlignCenter);
    addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel).centerX(anchors().centerX).top(anchors().top, kTitleTop);

    closeBtn = new platform::Button(platform::Button::Type::Custom);
    closeBtn->setImage(templateImage(platform::Image::named(u"btn_circle_close"_s), Qt::lightGray));
    addSubview(closeBtn);
    platform::ConstraintMaker::make(closeBtn).top(anchors().top, 10).right(anchors().right, -10);
    connect(closeBtn, &platform::Button::touchUpInside, this, &OVGiftInputPhoneView::closeBtnClicked);
}

void OVGiftInputPhoneView::createPhoneField() {
    phoneField = new platform::TextField();
    outline(phoneField);
    phoneField->setCornerRadius(4);
    phoneField->setKeyboardType(platform::KeyboardType::NumberPad);
    phoneField->setPlaceholder(u"请输入手机号"_s);
    // An empty 8-point-wide left view pads the typed text away from the outlined edge.
    phoneField->setLeftView(new platform::View(QRectF(0, 0, 8, kFieldHeight)), platform::ViewMode::Always);
    addSubview(phoneField);
    platform::ConstraintMaker::make(phoneField)
        .top(titleLabel->anchors().bottom, 25)
        .left(anchors().left, 20)
        .right(anchors().right, -20)
        .height(kFieldHeight);
    // Sent for the user's edits only: texts the panel or its owner set do not run the rule.
    connect(phoneField, &platform::TextField::editingChanged, this, &OVGiftInputPhoneView::phoneTextChanged);
}

// The code field and "发送验证码" share one outlined box.
platform::View *OVGiftInputPhoneView::createCodeBox() {
    auto *codeBox = new platform::View();
    codeBox->setCornerRadius(4);
    codeBox->setClipsToBounds(true);
    outline(codeBox);
    addSubview(codeBox);
    platform::ConstraintMaker::make(codeBox)
        .top(phoneField->anchors().bottom, 10)
        .left(anchors().left, 20)
        .right(anchors().right, -20)
        .height(kFieldHeight);

    sendBtn = new platform::Button(platform::Button::Type::Custom);
    sendBtn->setTitle(u"发送验证码"_s);
    sendBtn->setTitleColor(textBlackColor());
    sendBtn->setTitleColor(colorWithHexString(u"#cfcfcf"_s), platform::Button::Disabled);
    sendBtn->setBackgroundColor(Qt::white);
    sendBtn->setClipsToBounds(true);
    outline(sendBtn);
    // Starts off; phoneTextChanged turns it on once the number has exactly 11 characters.
    sendBtn->setEnabled(false);
    codeBox->addSubview(sendBtn);
    platform::ConstraintMaker::make(sendBtn)
        .top(codeBox->anchors().top)
        .bottom(codeBox->anchors().bottom)
        .right(codeBox->anchors().right)
        .width(100);
    connect(sendBtn, &platform::Button::touchUpInside, this, &OVGiftInputPhoneView::sendBtnClicked);

    // Typed from what the homeowner reads out: digits only, six at most.
    codeField = new HLTextField();
    codeField->setTextFieldType(1);
    codeField->maxLength = kCodeMaxLength;
    codeBox->addSubview(codeField);
    platform::ConstraintMaker::make(codeField)
        .top(codeBox->anchors().top)
        .bottom(codeBox->anchors().bottom)
        .left(codeBox->anchors().left, 6)
        .right(sendBtn->anchors().left);
    return codeBox;
}

void OVGiftInputPhoneView::createSureButton(platform::View *above) {
    sureBtn = new platform::Button(platform::Button::Type::Custom);
    sureBtn->setTitle(u"确定"_s);
    sureBtn->setTitleColor(Qt::white);
    sureBtn->setBackgroundColor(colorWithHexString(u"#e25454"_s));
    sureBtn->setCornerRadius(4);
    addSubview(sureBtn);
    platform::ConstraintMaker::make(sureBtn)
        .top(above->anchors().bottom, 25)
        .left(anchors().left, 20)
        .right(anchors().right, -20)
        .height(kSureHeight);
    connect(sureBtn, &platform::Button::touchUpInside, this, &OVGiftInputPhoneView::sureBtnClicked);
}

QSizeF OVGiftInputPhoneView::intrinsicContentSize() const {
    // The sum is 22 + title height + 25 + 30 + 10 + 30 + 25 + 36 + 15, which is 193 plus the
    // title's height; a 20-point title gives 213. The width is -1, so only a height is reported.
    const double height = kTitleTop + titleLabel->intrinsicContentSize().height() + 25 + kFieldHeight + 10 +
                          kFieldHeight + 25 + kSureHeight + 15;
    return {-1, height};
}

void OVGiftInputPhoneView::phoneTextChanged() {
    const QString phone = phoneField->text();
    // A pasted 12-character "138001380001" is cut to "13800138000". The setText call does not run
    // this handler again, since the signal comes from user edits only.
    if (phone.size() > kPhoneLength) phoneField->setText(phone.left(kPhoneLength));
    // Every edit of the number clears the code, so a code is never sent with a different number
    // than it was asked for.
    codeField->setText(QString());
    // Only the length is checked; the number pad keeps entry to digits.
    sendBtn->setEnabled(phoneField->text().size() == kPhoneLength);
}

void OVGiftInputPhoneView::resetToDefault() {
    phoneField->setText(QString());
    codeField->setText(QString());
    sendBtn->setEnabled(false);
    // The keyboard comes up last, on an already emptied phone field.
    phoneField->becomeFirstResponder();
}

void OVGiftInputPhoneView::resignFirstResponder() {
    phoneField->resignFirstResponder();
    codeField->resignFirstResponder();
}

void OVGiftInputPhoneView::sendBtnClicked() {
    const QString phone = phoneField->text();
    // The length is checked again because the owner can set the phone text directly, and that does
    // not run phoneTextChanged or update the button.
    if (phone.size() == kPhoneLength && sendHandle_) sendHandle_(phone);
}

void OVGiftInputPhoneView::sureBtnClicked() {
    const QString phone = phoneField->text();
    const QString code = codeField->text();
    // Confirm requires only that both fields are non-empty; the lengths are not checked here.
    if (!phone.isEmpty() && !code.isEmpty() && sureHandle_) sureHandle_(phone, code);
}

void OVGiftInputPhoneView::closeBtnClicked() {
    resignFirstResponder();
    // The panel goes to the back of its superview, if it has one, before it is hidden.
    if (platform::View *parent = superview()) parent->sendSubviewToBack(this);
    setHidden(true);
}
