/*
 * Builds and fills the table row for one order: a wrapping bold brand name, up to three state
 * marks beside it, an order-number line beneath and a delete button at the right. createUI makes
 * the subviews once and places them. configOrderCell sets the texts and marks for each order, then
 * calls placeMarks again so the name's measured size and the marks' gaps follow the new text.
 * heightFor measures with the same HLRedeemRowLayout cap as placeMarks, so the height the table
 * reserves matches the name as laid out.
 */
#include "gifts/HLRedeemOrderCell.h"

#include "gifts/GiftResources.h"
#include "gifts/HLRedeemRowLayout.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {

// Room kept beside the name; the name wraps at the screen width less this, and heightFor and
// placeMarks both use it so height and layout agree, e.g. a 375-wide screen wraps the name at 250.
constexpr double kNameReserve = 125;

// The mark gets no image or place here; placeMarks positions it and configOrderCell sets its
// image.
platform::ImageView *markView(platform::View *content) {
    auto *mark = new platform::ImageView();
    content->addSubview(mark);
    return mark;
}

}  // namespace

HLRedeemOrderCell::HLRedeemOrderCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

// Only brandName decides the height; even an empty name keeps one line, so a row is at least 11 +
// 19 + 5 + 17 + 10 = 62.
double HLRedeemOrderCell::heightFor(const HLRedeemOrderItem &order) {
    return HLRedeemRowLayout::rowHeight(order.brandName, HLRedeemRowLayout::nameCap(kNameReserve));
}

void HLRedeemOrderCell::createUI() {
    loadGiftResources();
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    // Zero lines lets the name wrap; its size is given outright in placeMarks from the measured
    // text.
    nameLabel = new platform::Label();
    nameLabel->setFont(platform::Font::boldSystem(15));
    nameLabel->setTextColor(textBlackColor());
    nameLabel->setNumberOfLines(0);
    content->addSubview(nameLabel);

    statusView = markView(content);
    inputStatusView = markView(content);
    jiejiangStatusView = markView(content);
    // This mark's image never changes; configOrderCell only shows or hides it.
    jiejiangStatusView->setImage(platform::Image::named(u"icon_redeem_order_status_yijiejiang"_s));

    numLabel = new platform::Label();
    numLabel->setFont(platform::Font::system(13));
    numLabel->setTextColor(textBlackColor());
    content->addSubview(numLabel);

    deleteBtn = new platform::Button(platform::Button::Type::System);
    deleteBtn->setImage(platform::Image::named(u"icon_redeem_ticket_delete"_s));
    content->addSubview(deleteBtn);
    // The delete button sits 15 in from the right and is centred on the row; placeMarks never
    // moves it.
    platform::ConstraintMaker::make(deleteBtn)
        .right(content->anchors().right, -15)
        .centerY(content->anchors().centerY)
        .size({45, 44});
    connect(deleteBtn, &platform::Button::touchUpInside, this, &HLRedeemOrderCell::didClickDeleteBtn);
    // Starts with the gap used when the status mark shows.
    placeMarks(46);
}

// The marks hang on the name, so they follow it whenever the name is placed again.
void HLRedeemOrderCell::placeMarks(double inputGap) {
    platform::View *content = contentView();
    // Measures the label's current text, so it must run after the name is set.
    const QSizeF name =
        HLRedeemRowLayout::nameSize(nameLabel->text(), HLRedeemRowLayout::nameCap(kNameReserve));
    platform::ConstraintMaker::remake(nameLabel)
        .top(content->anchors().top, HLRedeemRowLayout::kNameTop)
        .left(content->anchors().left, 15)
        .size(name);
    // The status mark spans 2 to 42 past the name's right edge; a gap of 46 puts the input mark 4
    // after it, and a gap of 2 puts the input mark where the status mark would be.
    platform::ConstraintMaker::remake(statusView)
        .left(nameLabel->anchors().right, 2)
        .centerY(nameLabel->anchors().centerY)
        .size({40, 15});
    platform::ConstraintMaker::remake(inputStatusView)
        .left(nameLabel->anchors().right, inputGap)
        .centerY(nameLabel->anchors().centerY)
        .size({40, 15});
    // The done mark follows the input mark, not the name, so it moves along with the input mark's
    // gap.
    platform::ConstraintMaker::remake(jiejiangStatusView)
        .left(inputStatusView->anchors().right, 4)
        .centerY(nameLabel->anchors().centerY)
        .size({40, 15});
    platform::ConstraintMaker::remake(numLabel)
        .top(nameLabel->anchors().bottom, HLRedeemRowLayout::kNumberGap)
        .left(nameLabel->anchors().left)
        .height(HLRedeemRowLayout::kNumberHeight);
    // Asks for a layout pass so the new constraints take effect on screen.
    content->setNeedsLayout();
}

void HLRedeemOrderCell::configOrderCell(const HLRedeemOrderRef &order, quint64) {
    orderItem = order;
    nameLabel->setText(order->brandName);
    numLabel->setText(u"订单编号:%1"_s.arg(order->orderNum));

    // Only statuses 1 and 2 have a mark; e.g. status 0 hides it and placeMarks(2) pulls the input
    // mark up against the name.
    const bool stated = order->orderStatus == 1 || order->orderStatus == 2;
    statusView->setHidden(!stated);
    if (stated)
        statusView->setImage(platform::Image::named(order->orderStatus == 1
                                                        ? u"icon_redeem_order_status_redeem"_s
                                                        : u"icon_redeem_order_status_chargeback"_s));
    // Exactly 1 shows the old-order image; every other value shows the new-order image.
    inputStatusView->setImage(platform::Image::named(
        order->isOrderInput == 1 ? u"icon_redeem_order_input_old"_s : u"icon_redeem_order_input_new"_s));
    jiejiangStatusView->setHidden(!order->isJieJiangDone);
    // Runs after the name's text is set, so the row is placed for this order's name.
    placeMarks(stated ? 46 : 2);
}

void HLRedeemOrderCell::didClickDeleteBtn() {
    // Does nothing until the owner sets the block and an order has been configured; the block gets
    // the order stored at configure time.
    if (didClickDeleteBtnBlock && orderItem) didClickDeleteBtnBlock(orderItem);
}
