/*
 * Builds an order row of the announce tab: a choice mark on the left, the brand name beside it
 * wrapping within a capped width, a status badge right after the name, and the order number below.
 * heightFor and configOrderCell both take the name's size from HLRedeemRowLayout with the same
 * reserve, so the height the table gets matches what is laid out.
 */
#include "gifts/HLRedeemChooseOrderCell.h"

#include "gifts/GiftResources.h"
#include "gifts/HLRedeemRowLayout.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {
// Passed to HLRedeemRowLayout::nameCap by both heightFor and configOrderCell, so one value sets
// the name width for measuring and for layout.
constexpr double kNameReserve = 125;
}

HLRedeemChooseOrderCell::HLRedeemChooseOrderCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

double HLRedeemChooseOrderCell::heightFor(const HLRedeemOrderItem &order) {
    return HLRedeemRowLayout::rowHeight(order.brandName, HLRedeemRowLayout::nameCap(kNameReserve));
}

void HLRedeemChooseOrderCell::createUI() {
    // loadGiftResources runs before any image is looked up by name.
    loadGiftResources();
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    chooseStatusView = new platform::ImageView(platform::Image::named(u"icon_gift_change_IOU_normal"_s));
    content->addSubview(chooseStatusView);
    platform::ConstraintMaker::make(chooseStatusView)
        .left(content->anchors().left, 15)
        .centerY(content->anchors().centerY)
        .size({15, 15});

    nameLabel = new platform::Label();
    nameLabel->setFont(platform::Font::boldSystem(15));
    nameLabel->setTextColor(textBlackColor());
    nameLabel->setNumberOfLines(0);
    content->addSubview(nameLabel);

    statusView = new platform::ImageView(platform::Image::named(u"icon_redeem_order_status_yijiejiang"_s));
    content->addSubview(statusView);

    numLabel = new platform::Label();
    numLabel->setFont(platform::Font::system(13));
    numLabel->setTextColor(textBlackColor());
    content->addSubview(numLabel);
}

void HLRedeemChooseOrderCell::configOrderCell(const HLRedeemOrderRef &order, quint64) {
    // Keeps the order reference itself, so the row's order can be read back through orderItem.
    orderItem = order;
    platform::View *content = contentView();
    nameLabel->setText(order->brandName);
    platform::ConstraintMaker::remake(nameLabel)
        .top(content->anchors().top, HLRedeemRowLayout::kNameTop)
        .left(chooseStatusView->anchors().right, 9)
        .size(HLRedeemRowLayout::nameSize(order->brandName, HLRedeemRowLayout::nameCap(kNameReserve)));
    // The badge follows the name's right edge, so a short name pulls it left.
    platform::ConstraintMaker::remake(statusView)
        .left(nameLabel->anchors().right, 2)
        .centerY(nameLabel->anchors().centerY)
        .size({40, 15});
    numLabel->setText(u"订单编号:%1"_s.arg(order->orderNum));
    platform::ConstraintMaker::remake(numLabel)
        .top(nameLabel->anchors().bottom, HLRedeemRowLayout::kNumberGap)
        .left(nameLabel->anchors().left)
        .height(HLRedeemRowLayout::kNumberHeight);
    // The badge and the mark are both set on every call, since a reused row would otherwise still
    // show the previous order's state.
    statusView->setHidden(!order->isJieJiangDone);
    chooseStatusView->setImage(platform::Image::named(order->isSelected ? u"icon_gift_change_IOU_selected"_s
                                                                        : u"icon_gift_change_IOU_normal"_s));
    content->setNeedsLayout();
}
