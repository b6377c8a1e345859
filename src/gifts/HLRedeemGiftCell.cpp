/*
 * Shows one gift row of a redemption list. createUI builds four labels and a button once,
 * placeLabels sizes them from their current text, and configGiftCell fills the texts for the
 * gift's group type and then places them again. heightFor uses the same name width cap
 * (kNameReserve) as placeLabels, so the table's row height agrees with the laid-out name. The
 * group type decides what shows: type 3 shows the redeemed/returned pair and hides the delete
 * button, type 8 uses the give-back icon, and both hide the stock. A tap on the button reports the
 * stored gift together with the group type.
 */
#include "gifts/HLRedeemGiftCell.h"

#include "gifts/GiftResources.h"
#include "gifts/HLRedeemRowLayout.h"
#include "platform/device/DeviceInfo.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

using namespace Qt::StringLiterals;

namespace {

// The width kept free beside the name. It is passed to nameCap both when measuring the height and
// when laying out the label.
constexpr double kNameReserve = 120;
// These group numbers are the types listed in HLRedeemGroupItem. Group 8 is also defined
// separately in HLRedeemGroupItem.cpp.
constexpr quint64 kRedeemedGroup = 3;
constexpr quint64 kIouGroup = 8;

// Only creates the label and adds it to the content view. Its constraints come later, from
// placeLabels.
platform::Label *lineLabel(platform::View *content, const QFont &font, const QColor &color) {
    auto *label = new platform::Label();
    label->setFont(font);
    label->setTextColor(color);
    content->addSubview(label);
    return label;
}

// "[redeemed/returned]" with the redeemed count in red.
platform::AttributedString redeemedPair(const HLRedeemGiftItem &gift) {
    // Joins three runs, and only the middle one (getCount) gets its own colour. For example,
    // getCount "2" and refundCount "1" give "[2/1]".
    const QFont bold = platform::Font::boldSystem(15);
    platform::AttributedString text(u"["_s, {.font = bold, .color = textBlackColor()});
    text.append(
        platform::AttributedString(gift.getCount, {.font = bold, .color = colorWithHexString(u"#E31E32"_s)}));
    text.append(platform::AttributedString(u"/%1]"_s.arg(gift.refundCount),
                                           {.font = bold, .color = textBlackColor()}));
    return text;
}

}  // namespace

HLRedeemGiftCell::HLRedeemGiftCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    createUI();
}

double HLRedeemGiftCell::heightFor(const HLRedeemGiftItem &gift) {
    // Depends only on the gift's name, so rows of every group type have the same height for the
    // same name.
    return HLRedeemRowLayout::rowHeight(gift.giftName, HLRedeemRowLayout::nameCap(kNameReserve));
}

void HLRedeemGiftCell::createUI() {
    loadGiftResources();
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    nameLabel = lineLabel(content, platform::Font::boldSystem(15), textBlackColor());
    // With zero lines the name wraps, and nameSize supplies the wrapped height.
    nameLabel->setNumberOfLines(0);
    countLabel = lineLabel(content, platform::Font::boldSystem(15), textBlackColor());
    numLabel = lineLabel(content, platform::Font::system(13), textBlackColor());
    useableCountLabel = lineLabel(content, platform::Font::system(13), colorWithHexString(u"#5B6A91"_s));

    deleteBtn = new platform::Button(platform::Button::Type::System);
    content->addSubview(deleteBtn);
    platform::ConstraintMaker::make(deleteBtn)
        .right(content->anchors().right, -15)
        .centerY(content->anchors().centerY)
        .size({45, 44});
    connect(deleteBtn, &platform::Button::touchUpInside, this, &HLRedeemGiftCell::didClickDeleteBtn);
    // Placed once with empty texts so every label has constraints before the first configGiftCell.
    placeLabels();
}

void HLRedeemGiftCell::placeLabels() {
    platform::View *content = contentView();
    // Half the screen width is the cap for the code label (minus 15) and for the stock label
    // (minus 30).
    const double half = platform::DeviceInfo::screenSize().width() / 2;
    // remake replaces the previous constraints. Each configuration changes the text and therefore
    // the sizes.
    platform::ConstraintMaker::remake(nameLabel)
        .top(content->anchors().top, HLRedeemRowLayout::kNameTop)
        .left(content->anchors().left, 15)
        .size(HLRedeemRowLayout::nameSize(nameLabel->text(), HLRedeemRowLayout::nameCap(kNameReserve)));
    // No width is set, so the count takes its natural width right after the name.
    platform::ConstraintMaker::remake(countLabel)
        .left(nameLabel->anchors().right)
        .centerY(nameLabel->anchors().centerY)
        .height(20);
    platform::ConstraintMaker::remake(numLabel)
        .top(nameLabel->anchors().bottom, HLRedeemRowLayout::kNumberGap)
        .left(nameLabel->anchors().left)
        .width(HLRedeemRowLayout::cappedWidth(numLabel, half - 15))
        .height(HLRedeemRowLayout::kNumberHeight);
    platform::ConstraintMaker::remake(useableCountLabel)
        .left(numLabel->anchors().right, 15)
        .centerY(numLabel->anchors().centerY)
        .width(HLRedeemRowLayout::cappedWidth(useableCountLabel, half - 30))
        .height(HLRedeemRowLayout::kNumberHeight);
    content->setNeedsLayout();
}

void HLRedeemGiftCell::configGiftCell(const HLRedeemGiftRef &gift, quint64 type) {
    giftItem = gift;
    groupType = type;
    nameLabel->setText(gift->giftName);
    numLabel->setText(u"礼品编号:%1"_s.arg(gift->giftCode));
    const bool redeemed = type == kRedeemedGroup;
    // In the redeemed group the button is hidden, so its icon chosen below does not show.
    deleteBtn->setHidden(redeemed);
    if (redeemed) {
        countLabel->setAttributedText(redeemedPair(*gift));
    } else {
        // Shows pieces, not entries. For example, a gift added three times under one code shows
        // "×3".
        countLabel->setText(u"×%1"_s.arg(gift->currentCount));
    }
    useableCountLabel->setText(u"当前库存:%1个"_s.arg(gift->useableNum));
    // The stock text is always set but is visible only outside groups 3 and 8.
    useableCountLabel->setHidden(redeemed || type == kIouGroup);
    deleteBtn->setImage(platform::Image::named(type == kIouGroup ? u"icon_redeem_ticket_back"_s
                                                                 : u"icon_redeem_ticket_delete"_s));
    // Must run after the texts are set, because the sizes are measured from them.
    placeLabels();
}

void HLRedeemGiftCell::didClickDeleteBtn() {
    // Forwards the group type saved at configuration, so the owner knows which group to change.
    if (didClickDeleteBtnBlock && giftItem) didClickDeleteBtnBlock(giftItem, groupType);
}
