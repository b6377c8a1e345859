/*
 * Builds the header of one group in a redemption list: a title on the left, an arrow image on the
 * right, and a transparent button over the right-hand 200 points that reports taps.
 * configGroupItem stores the shared group, takes the title and colour from HLRedeemGroupStyle for
 * the tab, and picks the arrow from the group's isExpand flag. A tap only passes the stored group
 * to didClickExpandBtnBlock, so the owner must flip isExpand and call configGroupItem again to
 * change the arrow.
 */
#include "gifts/HLRedeemExpandHeader.h"

#include "gifts/GiftResources.h"
#include "gifts/HLRedeemGroupStyle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

HLRedeemExpandHeader::HLRedeemExpandHeader(const QRectF &frame, QWidget *parent)
    : platform::View(frame, parent) {
    createUI();
}

void HLRedeemExpandHeader::createUI() {
    // Called before any image in this view is looked up by name.
    loadGiftResources();
    setBackgroundColor(commonBackgroundColor());

    titleLabel = new platform::Label();
    titleLabel->setFont(platform::Font::boldSystem(15));
    titleLabel->setTextColor(textBlackColor());
    addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel).left(anchors().left, 15).centerY(anchors().centerY);

    // Starts as the up arrow, which matches a new group's isExpand default of true.
    stateView = new platform::ImageView(platform::Image::named(u"icon_redeem_header_up"_s));
    addSubview(stateView);
    platform::ConstraintMaker::make(stateView)
        .right(anchors().right, -15)
        .centerY(anchors().centerY)
        .size({11, 6});

    expandBtn = new platform::Button(platform::Button::Type::System);
    expandBtn->setBackgroundColor(Qt::transparent);
    addSubview(expandBtn);
    // The button spans the full height at the right edge, so a tap on the arrow or the right part
    // of the header counts. It does not cover the left part.
    platform::ConstraintMaker::make(expandBtn)
        .right(anchors().right)
        .top(anchors().top)
        .bottom(anchors().bottom)
        .width(200);
    connect(expandBtn, &platform::Button::touchUpInside, this, &HLRedeemExpandHeader::didClickExpandBtn);
}

void HLRedeemExpandHeader::configGroupItem(const HLRedeemGroupRef &group, quint64 listType) {
    groupItem = group;
    // The group must not be null. For a listType above 6 no style comes back, and the title keeps
    // whatever text and colour it had.
    if (const auto style = HLRedeemGroupStyle::forGroup(listType, *group)) {
        titleLabel->setText(style->title);
        titleLabel->setTextColor(style->color);
    }
    stateView->setImage(
        platform::Image::named(group->isExpand ? u"icon_redeem_header_up"_s : u"icon_redeem_header_down"_s));
    setNeedsLayout();
}

void HLRedeemExpandHeader::didClickExpandBtn() {
    // A tap before configGroupItem, or with no block set, does nothing.
    if (didClickExpandBtnBlock && groupItem) didClickExpandBtnBlock(groupItem);
}
