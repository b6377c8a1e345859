#pragma once

#include <QSizeF>
#include <QString>

namespace platform {
class Label;
}

// The measures the redemption rows share: a bold name that wraps within a cap and sets the row's
// height (the table has no self-sizing rows, so the list asks here).
class HLRedeemRowLayout {
public:
    static constexpr double kNameTop = 11;
    static constexpr double kNameMinHeight = 19;
    static constexpr double kNumberGap = 5;
    static constexpr double kNumberHeight = 17;
    static constexpr double kBottom = 10;

    // The screen's width less the room the row keeps beside its name.
    static double nameCap(double reserved);
    // The name's size, wrapped at the cap, at least one line high.
    static QSizeF nameSize(const QString &name, double cap);
    // Name, number line and margins.
    static double rowHeight(const QString &name, double cap);
    // A one-line label's natural width, cut at the cap.
    static double cappedWidth(const platform::Label *label, double cap);
};
