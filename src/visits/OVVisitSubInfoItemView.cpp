/*
 * Builds a one-line row: a 17-point title 15 points from the left and a grey 15-point value 15
 * points from the right, both centred vertically, over a half-point hairline at the bottom.
 * Neither label has a width constraint. configForTitle just sets the two texts and leaves
 * placement to these constraints.
 */
#include "visits/OVVisitSubInfoItemView.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+HLHexString.h"

using namespace Qt::StringLiterals;

OVVisitSubInfoItemView::OVVisitSubInfoItemView(QWidget *parent) : platform::View(parent) {
    setupViews();
}

void OVVisitSubInfoItemView::setupViews() {
    titleLabel = new platform::Label();
    titleLabel->setFont(platform::Font::system(17));
    titleLabel->setTextColor(colorWithHexString(u"#333333"_s));
    addSubview(titleLabel);
    platform::ConstraintMaker::make(titleLabel).left(anchors().left, 15).centerY(anchors().centerY);

    subTitleLabel = new platform::Label();
    subTitleLabel->setFont(platform::Font::system(15));
    subTitleLabel->setTextColor(colorWithHexString(u"#999999"_s));
    addSubview(subTitleLabel);
    platform::ConstraintMaker::make(subTitleLabel).right(anchors().right, -15).centerY(anchors().centerY);

    auto *line = new platform::View();
    line->setBackgroundColor(colorWithHexString(u"#F8F8F8"_s));
    addSubview(line);
    platform::ConstraintMaker::make(line)
        .left(anchors().left)
        .right(anchors().right)
        .bottom(anchors().bottom)
        .height(0.5);
}

void OVVisitSubInfoItemView::configForTitle(const QString &title, const QString &subTitle) {
    // Both labels are set on every call; an empty subtitle clears the right side.
    titleLabel->setText(title);
    subTitleLabel->setText(subTitle);
}
