/*
 * Derives the camera area's size and the scan overlay's look from the screen width and device. It
 * decides whether a bottom safe area counts, which sets the frame's proportions and offset.
 */
#include "gifts/HLRedeemScannerMetrics.h"

#include "platform/device/DeviceInfo.h"

#include <QVersionNumber>
#include <cmath>

using namespace Qt::StringLiterals;

double HLRedeemScannerMetrics::scannerHeight(double screenWidth) {
    // 234/375 of the width, rounded up and computed in float: 375 gives 234, 414 gives 258.3 and
    // so 259.
    return std::ceil(float(screenWidth) * 234.0f / 375.0f);
}

bool HLRedeemScannerMetrics::hasBottomSafeArea(const QString &machine, const QString &systemVersion,
                                               double bottomInset) {
    // iPads and systems below 11 never count as having a bottom safe area; otherwise any positive
    // inset does.
    if (machine.startsWith(u"iPad"_s)) return false;
    if (QVersionNumber::fromString(systemVersion).majorVersion() < 11) return false;
    return bottomInset > 0;
}

bool HLRedeemScannerMetrics::hasBottomSafeArea() {
    return hasBottomSafeArea(platform::DeviceInfo::machine(), platform::DeviceInfo::systemVersion(),
                             platform::DeviceInfo::safeAreaInsets().bottom());
}

platform::scan::ScanOverlayStyle HLRedeemScannerMetrics::overlayStyle(bool bottomSafeArea) {
    platform::scan::ScanOverlayStyle style;
    style.sideInset = 0;
    // With a bottom safe area the frame is relatively shorter: 375/146 against 375/170 for the
    // same width.
    style.widthToHeightRatio = bottomSafeArea ? 375.0 / 146.0 : 375.0 / 170.0;
    style.wholePointHeight = true;
    // Below the middle: the frame starts under the tab bar.
    style.centerUpOffset = bottomSafeArea ? -44 : -32;
    // No corners, frame rectangle or dimming, so the sweeping line alone shows over the camera.
    style.cornerLineWidth = 0;
    style.cornerWidth = 0;
    style.cornerHeight = 0;
    style.drawsFrameRect = false;
    style.animation = platform::scan::ScanOverlayStyle::Animation::LineSweep;
    style.lineImageName = u"icon_scanner_line"_s;
    style.lineImageSize = QSizeF(245, 2);
    style.dimColor = Qt::transparent;
    return style;
}

// The overlay covers exactly the camera area, with the same height as the scanner.
QRectF HLRedeemScannerMetrics::overlayFrame(double screenWidth) {
    return {0, 0, screenWidth, scannerHeight(screenWidth)};
}
