/*
 * Builds the shared chooser row: a 16-point label filling the content view inside its margins, and
 * a hidden check image on the right edge.
 */
#include "welfare/HLWelfareChooserCell.h"

#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"
#include "welfare/WelfareResources.h"

using platform::ConstraintMaker;

HLWelfareChooserCell::HLWelfareChooserCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    commonInit();
}

void HLWelfareChooserCell::commonInit() {
    // Runs before the check image is looked up by name below.
    loadWelfareResources();
    auto *label = new platform::Label(contentView());
    label->setFont(platform::Font::system(16));
    label->setTextColor(textBlackColor());
    // The right margin of 60 keeps the text clear of the check image, which sits 16 from the right
    // edge.
    ConstraintMaker::make(label).edges(contentView()->anchors(), QMarginsF(16, 20, 60, 20));
    titleLabel = label;

    auto *check = new platform::ImageView(
        platform::Image::named(QStringLiteral("icon_turntocash_check_normal")), contentView());
    ConstraintMaker::make(check)
        .right(contentView()->anchors().right, -16)
        .centerY(contentView()->anchors().centerY);
    check->setHidden(true);
    statusView = check;
}
