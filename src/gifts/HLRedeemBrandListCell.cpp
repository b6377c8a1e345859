/*
 * Lays out a brand row whose name wraps over as many lines as it needs, with a one-line category
 * beneath. The same height is measured ahead of layout, so the height the table is given matches
 * the constraints. heightFor and configCell share the constants and the nameHeight measurement, so
 * a change to either must go to both.
 */
#include "gifts/HLRedeemBrandListCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

#include <algorithm>
#include <limits>

namespace {

// A row's vertical spacing: with a one-line name measured at 18, a row is 14 + 18 + 3 + 14 + 13 =
// 62 points tall.
constexpr double kTop = 14;
constexpr double kNameMinHeight = 18;
constexpr double kGap = 3;
constexpr double kCategoryHeight = 14;
constexpr double kBottom = 13;

// The screen width less the 15-point insets that configCell pins on both sides; a 375-wide screen
// gives 345.
double nameWidth() {
    return platform::DeviceInfo::screenSize().width() - 30;
}

// Measures with a throwaway label set up like nameLabel (system 15, unlimited lines), never below
// one 18-point line, so an empty name keeps that height.
double nameHeight(const QString &name) {
    platform::Label measure;
    measure.setFont(platform::Font::system(15));
    measure.setNumberOfLines(0);
    measure.setText(name);
    const double fits =
        measure.sizeThatFits(QSizeF(nameWidth(), std::numeric_limits<double>::max())).height();
    return std::max(kNameMinHeight, fits);
}

}  // namespace

HLRedeemBrandListCell::HLRedeemBrandListCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();
    nameLabel = new platform::Label();
    nameLabel->setFont(platform::Font::system(15));
    nameLabel->setTextColor(textBlackColor());
    nameLabel->setNumberOfLines(0);
    content->addSubview(nameLabel);

    categoryLabel = new platform::Label();
    categoryLabel->setFont(platform::Font::system(12));
    categoryLabel->setTextColor(textDarkGrayColor());
    content->addSubview(categoryLabel);
}

double HLRedeemBrandListCell::heightFor(const HLRedeemBrandListItem &brand) {
    return kTop + nameHeight(brand.brandName) + kGap + kCategoryHeight + kBottom;
}

void HLRedeemBrandListCell::configCell(const HLRedeemBrandListItem &brand) {
    platform::View *content = contentView();
    nameLabel->setText(brand.brandName);
    categoryLabel->setText(brand.name);
    // remake rather than make, because a reused cell still carries the constraints of its previous
    // brand.
    platform::ConstraintMaker::remake(nameLabel)
        .top(content->anchors().top, kTop)
        .left(content->anchors().left, 15)
        .right(content->anchors().right, -15)
        .height(nameHeight(brand.brandName));
    platform::ConstraintMaker::remake(categoryLabel)
        .top(nameLabel->anchors().bottom, kGap)
        .left(nameLabel->anchors().left)
        .right(content->anchors().right, -15)
        .height(kCategoryHeight);
    content->setNeedsLayout();
}
