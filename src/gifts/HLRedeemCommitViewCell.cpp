/*
 * A chip cell whose bold, centred title fills its 52-point height, with a 1×21 divider centred on
 * its right edge. configGroupItem takes the title and colour from the group's style for the given
 * list type, and hides the divider on the last chip.
 */
#include "gifts/HLRedeemCommitViewCell.h"

#include "gifts/HLRedeemGroupStyle.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

HLRedeemCommitViewCell::HLRedeemCommitViewCell(const QString &reuseIdentifier)
    : platform::CollectionViewCell(reuseIdentifier) {
    platform::View *content = contentView();
    titleLabel = new platform::Label();
    titleLabel->setFont(platform::Font::boldSystem(16));
    titleLabel->setTextColor(textBlackColor());
    titleLabel->setTextAlignment(Qt::AlignHCenter);
    content->addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel)
        .top(content->anchors().top)
        .left(content->anchors().left)
        .right(content->anchors().right)
        .height(52);

    lineView = new platform::View();
    lineView->setBackgroundColor(tableViewSeparatorColor());
    content->addSubview(lineView);
    platform::ConstraintMaker::make(lineView)
        .right(content->anchors().right)
        .centerY(content->anchors().centerY)
        .size({1, 21});
}

void HLRedeemCommitViewCell::configGroupItem(const HLRedeemGroupRef &group, quint64 listType, bool isLast) {
    // group is dereferenced, so it must not be null. When no style is found, the label keeps its
    // earlier text and colour, which on a reused cell belong to another group.
    if (const auto style = HLRedeemGroupStyle::forGroup(listType, *group)) {
        titleLabel->setText(style->title);
        titleLabel->setTextColor(style->color);
    }
    lineView->setHidden(isLast);
}
