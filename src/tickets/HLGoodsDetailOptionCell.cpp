/*
 * Builds a rounded option chip whose 14-point label is centred with 13 points of margin on each
 * side. configure recolours the chip and its text by the item's selection, and widthForTitle gives
 * the chip width a layout needs.
 */
#include "tickets/HLGoodsDetailOptionCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/HLCalculateHelper.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIColor+Theme.h"

#include <algorithm>

using namespace Qt::StringLiterals;

HLGoodsDetailOptionCell::HLGoodsDetailOptionCell(const QString &reuseIdentifier)
    : platform::CollectionViewCell(reuseIdentifier) {
    setCornerRadius(15);
    setClipsToBounds(true);
    setBorderWidth(1);
    setBorderColor(Qt::transparent);
    titleLabel = new platform::Label;
    titleLabel->setFont(platform::Font::system(14));
    titleLabel->setTextAlignment(Qt::AlignCenter);
    contentView()->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .left(contentView()->anchors().left, 13)
        .right(contentView()->anchors().right, -13)
        .top(contentView()->anchors().top)
        .bottom(contentView()->anchors().bottom);
}

void HLGoodsDetailOptionCell::configure(const OVTicketSaleTicketItem &item) {
    titleLabel->setText(item.title);
    titleLabel->setTextColor(item.isSelected ? QColor(Qt::white) : textBlackColor());
    setBackgroundColor(item.isSelected ? colorWithHexString(u"#18B4ED"_s) : colorWithHexString(u"#F6F6F6"_s));
}

double HLGoodsDetailOptionCell::widthForTitle(const QString &title, double maxWidth) {
    const double text = HLCalculateHelper::calculateTextSize(title, QSizeF(maxWidth, kHeight), 14).width();
    // The label's two 13-point margins make 26 of the added 27. For example, a title measuring 30
    // gives 57, raised to the 70 minimum, and one measuring 60 gives 87.
    return std::max(kMinimumWidth, text + 27);
}
