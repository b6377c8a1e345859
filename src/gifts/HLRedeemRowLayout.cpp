/*
 * Measures redemption-row names with an unshown bold 15 label, the cell's name font, and adds up
 * row heights from the shared constants.
 */
#include "gifts/HLRedeemRowLayout.h"

#include "platform/device/DeviceInfo.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

#include <algorithm>
#include <limits>

double HLRedeemRowLayout::nameCap(double reserved) {
    return platform::DeviceInfo::screenSize().width() - reserved;
}

QSizeF HLRedeemRowLayout::nameSize(const QString &name, double cap) {
    platform::Label measure;
    measure.setFont(platform::Font::boldSystem(15));
    measure.setNumberOfLines(0);
    measure.setText(name);
    // The height is left unbounded so only the width wraps the text.
    const QSizeF fits = measure.sizeThatFits(QSizeF(cap, std::numeric_limits<double>::max()));
    // The width never exceeds the cap, and the height never drops below one line: an empty name
    // still measures 19 high.
    return {std::clamp(fits.width(), 0.0, cap), std::max(kNameMinHeight, fits.height())};
}

double HLRedeemRowLayout::rowHeight(const QString &name, double cap) {
    return kNameTop + nameSize(name, cap).height() + kNumberGap + kNumberHeight + kBottom;
}

double HLRedeemRowLayout::cappedWidth(const platform::Label *label, double cap) {
    return std::min(cap, std::max(0.0, label->intrinsicContentSize().width()));
}
