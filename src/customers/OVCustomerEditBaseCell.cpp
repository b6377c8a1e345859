/*
 * Sets up the grey title that every maintenance row shares and places it with constraints.
 * Subclasses hang their value views on it in placeValueViews, which placeTitle calls after each
 * re-layout. The title starts 80 wide and is refitted to its text only when a row asks for that.
 */
#include "customers/OVCustomerEditBaseCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "uikit/PXBaseStringHelper.h"

using platform::ConstraintMaker;

namespace {
constexpr double kTitleFont = 15;
constexpr double kTitleHeight = 25;
constexpr double kUnfittedTitleWidth = 80;
}  // namespace

OVCustomerEditBaseCell::OVCustomerEditBaseCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    titleLabel = new platform::Label(contentView());
    titleLabel->setTextColor(QColor(128, 128, 128));
    titleLabel->setFont(platform::Font::system(kTitleFont));
    // In a constructor, virtual dispatch reaches only the base placeValueViews, which does
    // nothing.
    placeTitle(kUnfittedTitleWidth);
}

void OVCustomerEditBaseCell::placeTitle(double width) {
    ConstraintMaker::remake(titleLabel)
        .left(contentView()->anchors().left, 15)
        .centerY(contentView()->anchors().centerY)
        .height(kTitleHeight)
        .width(width);
    placeValueViews();
}

void OVCustomerEditBaseCell::showTitle(const OVCustomerEditCellModel &model, bool fitted) {
    cellModel = model;
    titleLabel->setText(model.titleS);
    if (!fitted) return;
    const QSizeF room(platform::DeviceInfo::screenSize().width() - 100, kTitleHeight);
    // The text is measured at the title font within the screen width less 100, and one point is
    // added to that width.
    const double width = PXBaseStringHelper::calculateTextSize(model.titleS, room, kTitleFont).width() + 1;
    placeTitle(width);
}

platform::Label *OVCustomerEditBaseCell::makeValueLabel(double fontSize, const QColor &color) {
    auto *label = new platform::Label(contentView());
    label->setTextColor(color);
    label->setFont(platform::Font::system(fontSize));
    return label;
}
