#pragma once

#include "platform/scan/ScanOverlayStyle.h"

#include <QRectF>
#include <QString>

// The redemption screen's scanner geometry, from the device's screen width and safe area, so that it
// can be checked for any phone.
struct HLRedeemScannerMetrics {
    // The scanner area's height: width × 234 / 375, in single precision, up to the next whole point.
    static double scannerHeight(double screenWidth);
    // A phone (not a tablet) on system 11 or later whose window has a bottom safe-area inset.
    static bool hasBottomSafeArea(const QString &machine, const QString &systemVersion, double bottomInset);
    // The device this runs on.
    static bool hasBottomSafeArea();
    // The overlay's look: a full-width frame from under the tab bar to the scanner's bottom, no corner
    // marks, no outline, an undimmed surround and the line picture sweeping.
    static platform::scan::ScanOverlayStyle overlayStyle(bool bottomSafeArea);
    // The overlay's frame over the scanner area.
    static QRectF overlayFrame(double screenWidth);
};
