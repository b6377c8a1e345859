/*
 * Builds the redemption and welfare alerts out of plain views laid out by constraints. The
 * redemption kinds share makeRedeemFrame (a clear container with a rounded white card as wide as
 * the screen less 43 at each side), addRedeemButtons (two buttons with hairlines, returning the
 * card's height) and redeemAlert. The welfare kinds share makeWelfareBody, which lays out heading,
 * voucher card, question and buttons in a white container 320 high, and welfareAlert. Each caller
 * then fills the card's badge. Every builder sets the container's frame itself from sums of its
 * fixed heights, and connects a button tap to `target` only when an action is given.
 */
#include "uikit/OVAlertFactory.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Json.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/HLDateHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLColorImage.h"
#include "uikit/UIView+HLDashLine.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "uikit/WidgetResources.h"

using namespace Qt::StringLiterals;
using platform::Button;
using platform::ConstraintMaker;
using platform::CustomAlertController;
using platform::Font;
using platform::ImageView;
using platform::Label;
using platform::View;

namespace {

// Gap the redemption alerts keep from each screen edge; the card width is the screen width less
// twice this.
constexpr double kRedeemEdgeDistance = 43;
// Edge gap of the welfare alerts; the welfare container is the screen width less twice this.
constexpr double kWelfareEdgeDistance = 30;
// Height of each redemption button; addRedeemButtons adds it to the card's height.
constexpr double kButtonHeight = 45;

QColor blue() {
    return colorWithHexString(u"#18B4ED"_s);
}

double screenWidth() {
    return platform::DeviceInfo::screenSize().width();
}

// Labels start in the theme's black text colour; callers change only what differs.
Label *makeLabel(const QString &text, const QFont &font, View *parent) {
    auto *label = new Label(text, parent);
    label->setFont(font);
    label->setTextColor(textBlackColor());
    return label;
}

// An invalid background colour, such as a default QColor, leaves the button without a background
// image. An empty action leaves the tap unconnected, so a caller can pass none.
Button *makeButton(Button::Type type, const QString &title, const QColor &titleColor,
                   const QColor &background, View *parent, QObject *target,
                   const OVAlertFactory::Action &action) {
    auto *button = new Button(type, parent);
    button->setTitle(title);
    button->setTitleColor(titleColor);
    button->titleLabel()->setFont(Font::system(16));
    if (background.isValid()) button->setBackgroundImage(hl_imageWithColor(background));
    if (action) QObject::connect(button, &Button::touchUpInside, target, action);
    return button;
}

// The clear container of a redemption alert and the white card in it.
struct RedeemFrame {
    View *container = nullptr;
    View *card = nullptr;
    double width = 0;
};

// Only the width is fixed here. The container's frame and the card's placement are set by each
// caller once its content height is known.
RedeemFrame makeRedeemFrame() {
    RedeemFrame frame;
    // The card asks for the screen's width less 43, but the alert keeps 43 from both edges: the
    // narrower width wins, and the title wraps at the width it is shown at.
    frame.width = screenWidth() - 2 * kRedeemEdgeDistance;
    frame.container = new View;
    frame.container->setBackgroundColor(QColor());
    frame.card = new View(frame.container);
    frame.card->setBackgroundColor(Qt::white);
    frame.card->setCornerRadius(10);
    // Clipping keeps the buttons' square bottom corners inside the card's rounded ones.
    frame.card->setClipsToBounds(true);
    frame.card->setBorderColor(QColor());
    return frame;
}

// Buttons `gap` below `above`; returns the card's height.
double addRedeemButtons(const RedeemFrame &frame, Label *above, double aboveBottom, double gap, Button *left,
                        Button *right, const QColor &horizontalLine, const QColor &verticalLine) {
    View *card = frame.card;
    // The left button takes exactly half the card's width and the right one fills the rest up to
    // the card's right edge.
    ConstraintMaker::make(left)
        .top(above->anchors().bottom, gap)
        .left(card->anchors().left)
        .width(frame.width / 2)
        .height(kButtonHeight);
    ConstraintMaker::make(right)
        .top(left->anchors().top)
        .left(left->anchors().right)
        .right(card->anchors().right)
        .height(kButtonHeight);
    // The horizontal line runs along the buttons' top edge across the whole card, between the text
    // and the buttons.
    auto *hLine = new View(card);
    hLine->setBackgroundColor(horizontalLine);
    ConstraintMaker::make(hLine)
        .top(left->anchors().top)
        .left(card->anchors().left)
        .right(card->anchors().right)
        .height(0.5);
    // The vertical line starts at the right button's left edge and runs from the horizontal line
    // down to the card's bottom, between the two buttons.
    auto *vLine = new View(card);
    vLine->setBackgroundColor(verticalLine);
    ConstraintMaker::make(vLine)
        .left(right->anchors().left)
        .top(hLine->anchors().top)
        .bottom(card->anchors().bottom)
        .width(0.5);
    // The height is summed, not measured. With the remind alert's title bottom of 54 and gap 36,
    // the card is 54 + 36 + 45 = 135.
    return aboveBottom + gap + kButtonHeight;
}

// Shared presentation of the redemption kinds: shrink animation, custom modal style, 43 kept from
// the edges, and a tap outside the card never closes it.
CustomAlertController *redeemAlert(View *container) {
    CustomAlertController *alert =
        CustomAlertController::alertWithCustomView(container, CustomAlertController::Animation::Shrink);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(kRedeemEdgeDistance);
    return alert;
}

// The finished redemption and the reminder: one line of title, card down to the container's bottom.
CustomAlertController *redeemDone(bool withPicture, const QString &title, const QString &leftTitle,
                                  const QString &rightTitle, QObject *target,
                                  const OVAlertFactory::Action &leftAction,
                                  const OVAlertFactory::Action &rightAction) {
    // Loaded first so that the named images below, such as the success icon, can be found.
    loadWidgetResources();
    const RedeemFrame frame = makeRedeemFrame();
    // With the picture, the title sits under it: a 28 top margin, a 69 picture and an 11 gap give
    // 108. Without the picture, the title starts at 28.
    const double titleTop = withPicture ? 28 + 69 + 11 : 28;
    // Here the card fills the container, so the container's frame set at the end decides the
    // card's size.
    ConstraintMaker::make(frame.card).edges(frame.container->anchors());
    // The picture is a child of the container, not the card, but it is constrained to the card's
    // centre and top.
    if (withPicture) {
        auto *picture =
            new ImageView(platform::Image::named(u"icon_common_alert_success"_s), frame.container);
        ConstraintMaker::make(picture)
            .size({69, 69})
            .centerX(frame.card->anchors().centerX)
            .top(frame.card->anchors().top, 28);
    }
    Label *titleLabel = makeLabel(title, Font::boldSystem(23), frame.card);
    titleLabel->setTextAlignment(Qt::AlignCenter);
    // A fixed height of 26 suits a one-line title, and the same 26 enters the card height as
    // titleTop + 26.
    ConstraintMaker::make(titleLabel)
        .top(frame.card->anchors().top, titleTop)
        .left(frame.card->anchors().left, 25)
        .right(frame.card->anchors().right, -25)
        .height(26);
    Button *left = makeButton(Button::Type::System, leftTitle, textBlackColor(), Qt::white, frame.card,
                              target, leftAction);
    Button *right =
        makeButton(Button::Type::System, rightTitle, Qt::white, blue(), frame.card, target, rightAction);
    // The horizontal hairline is light grey and the vertical one transparent, so only the blue
    // fill of the right button marks the split. With the picture, the card is 108 + 26 + 36 + 45 =
    // 215 high.
    const double height = addRedeemButtons(frame, titleLabel, titleTop + 26, 36, left, right,
                                           colorWithHexString(u"#F3F3F3"_s), QColor(Qt::transparent));
    // The width comes from makeRedeemFrame and the height is the sum returned above.
    frame.container->setFrame(QRectF(0, 0, frame.width, height));
    return redeemAlert(frame.container);
}

// The body both welfare confirmations share; the badge's content is the caller's.
struct WelfareBody {
    View *container = nullptr;
    ImageView *badge = nullptr;
};

// The voucher's card under `above`: the badge on the left, its title, a dashed line and its validity.
View *addWelfareCard(WelfareBody &body, View *above, const HLWelfareItem &item, bool gift) {
    View *container = body.container;
    auto *card = new View(container);
    card->setBackgroundColor(commonBackgroundColor());
    card->setCornerRadius(10);
    card->setClipsToBounds(true);
    card->setBorderColor(QColor());
    // The card is 108 high, the same as the square badge at its left, so the badge fills the
    // card's full height.
    ConstraintMaker::make(card)
        .top(above->anchors().bottom, 16)
        .left(container->anchors().left, 16)
        .right(container->anchors().right, -16)
        .height(108);
    // Green background for a gift, red for a coupon.
    ImageView *badge = body.badge = new ImageView(
        platform::Image::named(gift ? u"icon_welfare_list_bg_green"_s : u"icon_welfare_list_bg_red"_s), card);
    ConstraintMaker::make(badge).top(card->anchors().top).left(card->anchors().left).size({108, 108});

    Label *title = makeLabel(item.title, Font::boldSystem(16), card);
    ConstraintMaker::make(title)
        .top(card->anchors().top, 15)
        .left(badge->anchors().right, 13)
        .right(card->anchors().right, -10)
        .height(20);
    auto *dashLine = new ImageView(card);
    // A frame is set before the dashes are drawn, because the constraints below have not yet sized
    // the view.
    dashLine->setFrame(QRectF(0, 0, screenWidth() - 166, 1));
    hl_drawDashLine(dashLine, 1, 2, tableViewSeparatorColor(), 1);
    ConstraintMaker::make(dashLine)
        .left(badge->anchors().right, 13)
        .right(card->anchors().right)
        .height(1)
        .bottom(card->anchors().bottom, -30);
    // Both dates go through the shared display format with its second flag off, joined by a hyphen
    // after the validity prefix.
    const QString validity = u"有效期%1-%2"_s.arg(HLDateHelper::commonDisplayTime(item.use_start_time, false),
                                                  HLDateHelper::commonDisplayTime(item.use_end_time, false));
    Label *validityLabel = makeLabel(validity, Font::boldSystem(10), card);
    // The dash line ends 30 above the card's bottom, and this 30-high label fills exactly that
    // strip.
    ConstraintMaker::make(validityLabel)
        .left(badge->anchors().right, 13)
        .right(card->anchors().right, -10)
        .height(30)
        .bottom(card->anchors().bottom);
    return card;
}

// "取消" outlined and "确认" filled, side by side under the question.
void addWelfareButtons(View *container, View *question, double width, QObject *target,
                       const OVAlertFactory::Action &leftAction, const OVAlertFactory::Action &rightAction) {
    // Both buttons use the theme's normal button green: cancel as outline and text, confirm as
    // fill.
    const QColor green = buttonNormalBackgroundColor();
    Button *cancel =
        makeButton(Button::Type::System, u"取消"_s, green, QColor(), container, target, leftAction);
    cancel->setBorderWidth(0.5);
    cancel->setBorderColor(green);
    cancel->setCornerRadius(22);
    cancel->setClipsToBounds(true);
    // Two equal buttons across the width less the two 16 margins and the 13 gap. On a 375-wide
    // screen the container is 315, so each button is (315 - 45) / 2 = 135.
    const double buttonWidth = (width - 16 - 13 - 16) / 2;
    ConstraintMaker::make(cancel)
        .top(question->anchors().bottom, 20)
        .left(container->anchors().left, 16)
        .width(buttonWidth)
        .height(44);
    Button *confirm =
        makeButton(Button::Type::Custom, u"确认"_s, Qt::white, green, container, target, rightAction);
    // The highlighted state gets the same green image, so pressing keeps the filled look.
    confirm->setBackgroundImage(hl_imageWithColor(green), Button::Highlighted);
    confirm->setCornerRadius(22);
    confirm->setClipsToBounds(true);
    confirm->setBorderWidth(0.5);
    confirm->setBorderColor(QColor());
    // Confirm is centred vertically on cancel rather than given its own top, so the two stay
    // level.
    ConstraintMaker::make(confirm)
        .left(cancel->anchors().right, 13)
        .width(buttonWidth)
        .height(44)
        .centerY(cancel->anchors().centerY);
}

// Builds the body the two welfare alerts share. The returned badge is still empty, left for the
// gift or coupon builder.
WelfareBody makeWelfareBody(const HLWelfareItem &item, bool gift, QObject *target,
                            const OVAlertFactory::Action &leftAction,
                            const OVAlertFactory::Action &rightAction) {
    loadWidgetResources();
    // The same width the alert leaves after keeping 30 from each side.
    const double width = screenWidth() - 2 * kWelfareEdgeDistance;
    WelfareBody body;
    View *container = body.container = new View;
    container->setBackgroundColor(Qt::white);

    Label *heading = makeLabel(u"核销确认"_s, Font::boldSystem(17), container);
    heading->setTextAlignment(Qt::AlignCenter);
    ConstraintMaker::make(heading)
        .top(container->anchors().top, 18)
        .centerX(container->anchors().centerX)
        .height(23);
    Label *leadIn =
        makeLabel(gift ? u"当前核销的产品为："_s : u"当前核销的优惠券为："_s, Font::system(16), container);
    ConstraintMaker::make(leadIn)
        .top(heading->anchors().bottom, 27)
        .left(container->anchors().left, 16)
        .height(19);
    // The card goes under the lead-in line, and its bottom anchors the question below.
    View *card = addWelfareCard(body, leadIn, item, gift);

    Label *question = makeLabel(u"是否确认核销？"_s, Font::system(12), container);
    ConstraintMaker::make(question)
        .top(card->anchors().bottom, 16)
        .left(container->anchors().left, 16)
        .height(19);
    addWelfareButtons(container, question, width, target, leftAction, rightAction);
    // 18 + 23 + 27 + 19 + 16 + 108 + 16 + 19 + 20 + 44 + 10: the cancel button's bottom 10 above the end.
    container->setFrame(QRectF(0, 0, width, 320));
    return body;
}

// Unlike the redemption kinds, the container is passed as a header view. The automatic modal-style
// setting is turned off before the custom style is set.
CustomAlertController *welfareAlert(View *container) {
    CustomAlertController *alert =
        CustomAlertController::alertWithHeaderView(container, CustomAlertController::Animation::Shrink);
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(kWelfareEdgeDistance);
    return alert;
}

}  // namespace

// Unlike the one-line alerts, this title may wrap to any number of lines. Its height is therefore
// measured and fed into the card's height, and a close button hangs below the card.
CustomAlertController *OVAlertFactory::giftChooseStyleWithTitle(const platform::AttributedString &title,
                                                                const QString &leftTitle,
                                                                const QString &rightTitle, QObject *target,
                                                                Action leftAction, Action rightAction,
                                                                Action cancelAction) {
    loadWidgetResources();
    const RedeemFrame frame = makeRedeemFrame();
    auto *titleLabel = new Label(frame.card);
    titleLabel->setFont(Font::system(17));
    titleLabel->setTextColor(textBlackColor());
    titleLabel->setNumberOfLines(0);
    titleLabel->setAttributedText(title);
    ConstraintMaker::make(titleLabel)
        .top(frame.card->anchors().top, 23)
        .left(frame.card->anchors().left, 25)
        .right(frame.card->anchors().right, -25);
    // Measured at the card width less the 25 margins on both sides, with a practically unbounded
    // height. For example, a 40-high title gives a card of 23 + 40 + 23 + 45 = 131.
    const double titleHeight = titleLabel->sizeThatFits(QSizeF(frame.width - 50, 1e6)).height();
    Button *left =
        makeButton(Button::Type::System, leftTitle, blue(), Qt::white, frame.card, target, leftAction);
    Button *right =
        makeButton(Button::Type::System, rightTitle, Qt::white, blue(), frame.card, target, rightAction);
    // Both hairlines are blue, matching the left button's text.
    const double cardHeight =
        addRedeemButtons(frame, titleLabel, 23 + titleHeight, 23, left, right, blue(), blue());
    // Here the card is only the top part of the container, since the close button sits 25 below
    // it, outside the card.
    ConstraintMaker::make(frame.card)
        .top(frame.container->anchors().top)
        .left(frame.container->anchors().left)
        .right(frame.container->anchors().right)
        .height(cardHeight);
    auto *close = new Button(Button::Type::System, frame.container);
    close->setImage(platform::Image::named(u"OV_CT_AlertView_Cancel"_s));
    // Without a cancel action the close button still shows, but a tap does nothing.
    if (cancelAction) QObject::connect(close, &Button::touchUpInside, target, cancelAction);
    ConstraintMaker::make(close)
        .size({40, 40})
        .centerX(frame.container->anchors().centerX)
        .top(frame.card->anchors().bottom, 25);
    // The container's height adds the 25 gap and the 40 close button to the card: 131 + 65 = 196
    // for the example above.
    frame.container->setFrame(QRectF(0, 0, frame.width, cardHeight + 25 + 40));
    return redeemAlert(frame.container);
}

CustomAlertController *OVAlertFactory::redeemDoneStyleWithTitle(const QString &title,
                                                                const QString &leftTitle,
                                                                const QString &rightTitle, QObject *target,
                                                                Action leftAction, Action rightAction) {
    // Finished redemption: the success picture above the title, so the title starts at 108.
    return redeemDone(true, title, leftTitle, rightTitle, target, leftAction, rightAction);
}

CustomAlertController *OVAlertFactory::redeemRemindStyleWithTitle(const QString &title,
                                                                  const QString &leftTitle,
                                                                  const QString &rightTitle, QObject *target,
                                                                  Action leftAction, Action rightAction) {
    // Reminder: the same layout without the picture, so the title starts at 28.
    return redeemDone(false, title, leftTitle, rightTitle, target, leftAction, rightAction);
}

CustomAlertController *OVAlertFactory::factoryWelfareGiftConfirmAlert(const HLWelfareItem &item,
                                                                      QObject *target, Action leftAction,
                                                                      Action rightAction) {
    const WelfareBody body = makeWelfareBody(item, true, target, leftAction, rightAction);
    // A plain tile in the card's background colour shows until the gift picture loads, and stays
    // if it never does.
    const platform::Image placeholder = hl_imageWithColor(commonBackgroundColor());
    // Placed inside the badge as a 59 square, 15 from its top and centred, with the label 8 below
    // it.
    auto *picture = new ImageView(placeholder, body.badge);
    picture->setContentMode(platform::ContentMode::ScaleAspectFit);
    picture->setCornerRadius(6);
    picture->setClipsToBounds(true);
    picture->setBorderColor(QColor());
    ConstraintMaker::make(picture)
        .size({59, 59})
        .top(body.badge->anchors().top, 15)
        .centerX(body.badge->anchors().centerX);
    // Through the one loader, so the picture is decoded under the pixel cap; the placeholder stays for an
    // address that is not a web one and for an answer that is no picture it may show.
    platform::net::ImageLoader::shared().loadInto(picture, item.gift_img, placeholder, {});
    auto *label = new Label(u"礼品福利"_s, body.badge);
    label->setFont(Font::system(12));
    label->setTextColor(Qt::white);
    ConstraintMaker::make(label).centerX(body.badge->anchors().centerX).top(picture->anchors().bottom, 8);
    return welfareAlert(body.container);
}

CustomAlertController *OVAlertFactory::factoryWelfareCouponConfirmAlert(const HLWelfareItem &item,
                                                                        QObject *target, Action leftAction,
                                                                        Action rightAction) {
    const WelfareBody body = makeWelfareBody(item, false, target, leftAction, rightAction);
    // The threshold sits 25 above the badge's bottom, and the amount sits 7 above the threshold.
    auto *threshold = new Label(thresholdText(item.full_money), body.badge);
    threshold->setFont(Font::system(12));
    threshold->setTextColor(Qt::white);
    auto *amount = new Label(body.badge);
    amount->setTextAlignment(Qt::AlignCenter);
    amount->setTextColor(Qt::white);
    // The amount shrinks to fit the badge less 5 on each side, so a long amount still shows whole.
    amount->setAdjustsFontSizeToFitWidth(true);
    amount->setAttributedText(couponAmountText(item.coupon_money));
    ConstraintMaker::make(threshold)
        .centerX(body.badge->anchors().centerX)
        .bottom(body.badge->anchors().bottom, -25);
    ConstraintMaker::make(amount)
        .left(body.badge->anchors().left, 5)
        .right(body.badge->anchors().right, -5)
        .bottom(threshold->anchors().top, -7);
    return welfareAlert(body.container);
}

// Only the integer value of the text is shown. For example, "50" gives ¥ at 16 points followed by
// 50 in bold at 34, both white and centred.
platform::AttributedString OVAlertFactory::couponAmountText(const QString &couponMoney) {
    platform::AttributedString text(u"¥"_s, {Font::system(16), Qt::white, {}, Qt::AlignCenter});
    text.append(platform::AttributedString(QString::number(platform::longLongValue(couponMoney)),
                                           {Font::boldSystem(34), Qt::white, {}, Qt::AlignCenter}));
    return text;
}

// A positive amount gives the minimum-spend line with the text as given. Zero or a negative amount
// gives the no-threshold text.
QString OVAlertFactory::thresholdText(const QString &fullMoney) {
    return platform::doubleValue(fullMoney) > 0 ? u"满%1可用"_s.arg(fullMoney) : u"无门槛"_s;
}
