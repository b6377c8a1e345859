/*
 * Builds the white, rounded card of the order-amount alert and gives it a fixed frame. The
 * constructor calls its builders in a set order: each row is anchored to the view above it, from
 * the title to the order label, the amount rows, the confirm row and the close button. The frame's
 * height is summed from the same gaps and row heights, plus the order label's measured height. The
 * card only sets up its controls; the owner reads the fields and buttons through the public
 * pointers and wires their actions.
 */
#include "gifts/HLOrderAmountCard.h"

#include "gifts/GiftResources.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/HLTextField.h"
#include "uikit/UIButton+HLEdgeInsets.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLColorImage.h"

#include <limits>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Fields and choice buttons start 108 points from the left, leaving room for the required labels
// placed at 17.
constexpr double kFieldLeft = 108;
constexpr double kRowHeight = 49;

// "*" in red before the row's name.
platform::Label *requiredLabel(const QString &name) {
    // Builds a label reading a red "*" followed by the name in black, both at 16 points.
    auto *label = new platform::Label();
    platform::AttributedString text(
        u"*"_s, {.font = platform::Font::system(16), .color = colorWithHexString(u"E31E32"_s)});
    text.append(
        platform::AttributedString(name, {.font = platform::Font::system(16), .color = textBlackColor()}));
    label->setAttributedText(text);
    return label;
}

}  // namespace

HLOrderAmountCard::HLOrderAmountCard(const HLRedeemOrderItem &order, QWidget *parent)
    : platform::View(parent) {
    loadGiftResources();
    // The card is 43 points narrower than the screen; a 375-point screen gives 332.
    const double width = platform::DeviceInfo::screenSize().width() - 43;
    setBackgroundColor(Qt::white);
    setCornerRadius(10);
    setClipsToBounds(true);

    // The builders must run in this order, because addOrder hangs below the title, the amount rows
    // below the order label, and the confirm row below the order amount field.
    platform::Label *title = addTitle();
    const auto [about, aboutHeight] = addOrder(order, title, width);
    addAmountRows(about);
    addConfirmRow();
    addCloseButton();

    // Title top 20, title 21, gap 19, order text, gap 21, paid row 49, gap 16, choice row 49,
    // order field 49, gap 28, button 45; an order text 40 tall gives 357.
    const double height =
        20 + 21 + 19 + aboutHeight + 21 + kRowHeight + 16 + kRowHeight + kRowHeight + 28 + 45;
    setFrame(QRectF(0, 0, width, height));
}

platform::Label *HLOrderAmountCard::addTitle() {
    auto *title = new platform::Label(u"订单金额"_s);
    title->setFont(platform::Font::boldSystem(17));
    title->setTextColor(textBlackColor());
    title->setTextAlignment(Qt::AlignHCenter);
    addSubview(title);
    platform::ConstraintMaker::make(title).top(anchors().top, 20).centerX(anchors().centerX).size({200, 21});
    return title;
}

// The brand and the order number in red, as tall as their lines need.
std::pair<platform::Label *, double> HLOrderAmountCard::addOrder(const HLRedeemOrderItem &order,
                                                                 platform::View *above, double width) {
    const QColor red = colorWithHexString(u"#E31E32"_s);
    platform::AttributedString about(
        order.brandName, {.font = platform::Font::boldSystem(16), .color = red, .lineSpacing = 5});
    // The order number goes on a second line, in a smaller regular font and in the same red.
    about.append(platform::AttributedString(u"\n"_s + u"订单编号:%1"_s.arg(order.orderNum),
                                            {.font = platform::Font::system(13), .color = red}));
    auto *orderLabel = new platform::Label();
    orderLabel->setNumberOfLines(0);
    orderLabel->setAttributedText(about);
    addSubview(orderLabel);
    // The text is measured at the card's width less the two 17-point insets, and the label is
    // pinned to that height, so the frame can add it in.
    const double aboutHeight =
        orderLabel->sizeThatFits(QSizeF(width - 34, std::numeric_limits<double>::max())).height();
    platform::ConstraintMaker::make(orderLabel)
        .top(above->anchors().bottom, 19)
        .left(anchors().left, 17)
        .right(anchors().right, -17)
        .height(aboutHeight);
    return {orderLabel, aboutHeight};
}

// The paid amount, whether the order amount is known, and the order amount.
void HLOrderAmountCard::addAmountRows(platform::View *above) {
    payInputTextField = amountField(2);
    platform::ConstraintMaker::make(payInputTextField)
        .top(above->anchors().bottom, 21)
        .left(anchors().left, kFieldLeft)
        .right(anchors().right, -23)
        .height(kRowHeight);
    platform::Label *paid = requiredLabel(u"实付金额"_s);
    addSubview(paid);
    platform::ConstraintMaker::make(paid)
        .left(anchors().left, 17)
        .centerY(payInputTextField->anchors().centerY);

    knowBtn = choiceButton(u"已知"_s);
    // "已知" starts selected; nothing in the card switches the pair.
    knowBtn->setSelected(true);
    platform::ConstraintMaker::make(knowBtn)
        .top(payInputTextField->anchors().bottom, 16)
        .left(anchors().left, kFieldLeft)
        .size({80, kRowHeight});
    unKnowBtn = choiceButton(u"未知"_s);
    platform::ConstraintMaker::make(unKnowBtn)
        .top(knowBtn->anchors().top)
        .left(knowBtn->anchors().right, 10)
        .size({80, kRowHeight});
    platform::Label *ordered = requiredLabel(u"订单金额"_s);
    addSubview(ordered);
    platform::ConstraintMaker::make(ordered).left(anchors().left, 17).centerY(knowBtn->anchors().centerY);

    // The order amount field sits right under the choice row with no gap, matching the frame's
    // sum.
    orderInputTextField = amountField(3);
    platform::ConstraintMaker::make(orderInputTextField)
        .top(knowBtn->anchors().bottom)
        .left(anchors().left, kFieldLeft)
        .right(anchors().right, -23)
        .height(kRowHeight);
}

// "确定" across the foot of the card, under a hairline; off until an amount is typed.
void HLOrderAmountCard::addConfirmRow() {
    orderInputRightBtn = new platform::Button(platform::Button::Type::Custom);
    orderInputRightBtn->setTitle(u"确定"_s);
    orderInputRightBtn->setTitleColor(Qt::white);
    // A disabled "确定" keeps its white title, and only its background fades to 30% alpha.
    orderInputRightBtn->setTitleColor(Qt::white, platform::Button::Disabled);
    orderInputRightBtn->titleLabel()->setFont(platform::Font::system(16));
    orderInputRightBtn->setBackgroundImage(hl_imageWithColor(colorWithHexString(u"#18B4ED"_s)));
    orderInputRightBtn->setBackgroundImage(hl_imageWithColor(colorWithHexString(u"#18B4ED"_s, 0.3)),
                                           platform::Button::Disabled);
    orderInputRightBtn->setEnabled(false);
    addSubview(orderInputRightBtn);
    platform::ConstraintMaker::make(orderInputRightBtn)
        .top(orderInputTextField->anchors().bottom, 28)
        .left(anchors().left)
        .right(anchors().right)
        .height(45);
    auto *line = new platform::View();
    line->setBackgroundColor(colorWithHexString(u"#F3F3F3"_s));
    addSubview(line);
    // The hairline lies along the button's top edge and is added after it, so it is drawn over the
    // button.
    platform::ConstraintMaker::make(line)
        .top(orderInputRightBtn->anchors().top)
        .left(anchors().left)
        .right(anchors().right)
        .height(0.5);
}

void HLOrderAmountCard::addCloseButton() {
    closeBtn = new platform::Button(platform::Button::Type::System);
    closeBtn->setImage(platform::Image::named(u"OV_CT_AlertView_Cancel"_s));
    // Hidden at first; only the owner shows it.
    closeBtn->setHidden(true);
    addSubview(closeBtn);
    platform::ConstraintMaker::make(closeBtn).top(anchors().top, 4).right(anchors().right, -4).size({40, 40});
}

HLTextField *HLOrderAmountCard::amountField(int tag) {
    auto *field = new HLTextField();
    field->setTextFieldType(3);
    field->maxPrice = 9999999.99999999;
    field->setFont(platform::Font::boldSystem(21));
    field->setTag(tag);
    auto *yuan = new platform::Label(u"¥"_s);
    yuan->setFont(platform::Font::boldSystem(21));
    yuan->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // The "¥" sign is a 30-point, right-aligned left view, and a blank 10-point right view pads
    // the other end; both are always shown.
    yuan->setFrame(QRectF(0, 0, 30, kRowHeight));
    field->setLeftView(yuan, platform::ViewMode::Always);
    field->setRightView(new platform::View(QRectF(0, 0, 10, kRowHeight)), platform::ViewMode::Always);
    field->setBorderWidth(0.5);
    field->setBorderColor(colorWithHexString(u"#DDDDDD"_s));
    field->setCornerRadius(3);
    addSubview(field);
    return field;
}

platform::Button *HLOrderAmountCard::choiceButton(const QString &title) {
    auto *button = new platform::Button(platform::Button::Type::Custom);
    button->setTitle(title);
    button->setTitleColor(textBlackColor());
    button->titleLabel()->setFont(platform::Font::system(16));
    button->setImage(platform::Image::named(u"icon_gift_change_IOU_normal"_s));
    button->setImage(platform::Image::named(u"icon_gift_change_IOU_selected"_s), platform::Button::Selected);
    setImagePositionWithType(button, 0, 7);
    addSubview(button);
    return button;
}
