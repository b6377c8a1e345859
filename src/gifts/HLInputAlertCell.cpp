/*
 * Lays out a wrapping 15-point label inset 26 from the left, 36 from the right and 10 above and
 * below, plus a check image 26 from the right that is hidden unless configList marks the row as
 * selected. heightFor measures the text with a throwaway label of the same font and insets, so the
 * height it returns matches the cell's layout.
 */
#include "gifts/HLInputAlertCell.h"

#include "gifts/GiftResources.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"

#include <algorithm>
#include <limits>

using namespace Qt::StringLiterals;

namespace {
constexpr double kMargin = 10;
constexpr double kLeft = 26;
constexpr double kRight = 36;
// A floor on the text's height, so a row with an empty text is still 10 + 20 + 10 = 40 tall.
constexpr double kMinHeight = 20;
}  // namespace

HLInputAlertCell::HLInputAlertCell(Style style, const QString &reuseIdentifier)
    : platform::TableViewCell(style, reuseIdentifier) {
    loadGiftResources();
    setSelectionStyle(SelectionStyle::None);
    platform::View *content = contentView();

    auto *label = new platform::Label();
    label->setFont(platform::Font::system(15));
    label->setTextColor(textBlackColor());
    label->setNumberOfLines(0);
    content->addSubview(label);
    platform::ConstraintMaker::make(label)
        .top(content->anchors().top, kMargin)
        .bottom(content->anchors().bottom, -kMargin)
        .left(content->anchors().left, kLeft)
        .right(content->anchors().right, -kRight);
    titleLabel = label;

    auto *check = new platform::ImageView(platform::Image::named(u"icon_turntocash_check_normal"_s));
    check->setHidden(true);
    content->addSubview(check);
    platform::ConstraintMaker::make(check)
        .right(content->anchors().right, -kLeft)
        .centerY(content->anchors().centerY);
    statusView = check;
}

double HLInputAlertCell::heightFor(const QString &text, double rowWidth) {
    platform::Label measure;
    measure.setFont(platform::Font::system(15));
    measure.setNumberOfLines(0);
    measure.setText(text);
    // Takes the two insets off the row width, e.g. 295 - 26 - 36 = 233, and never goes below 1,
    // even on a row too narrow for the insets.
    const double width = std::max(1.0, rowWidth - kLeft - kRight);
    const double fits = measure.sizeThatFits(QSizeF(width, std::numeric_limits<double>::max())).height();
    // A one-line text measuring 18 tall is raised to 20, giving 40.
    return kMargin + std::max(kMinHeight, fits) + kMargin;
}

void HLInputAlertCell::configList(const QString &text, bool selected) {
    titleLabel->setText(text);
    statusView->setHidden(!selected);
}
