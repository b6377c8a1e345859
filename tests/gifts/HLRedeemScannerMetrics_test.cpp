// The redemption scanner's geometry on phones of several widths, with and without a bottom safe area.
#include "gifts/HLRedeemScannerMetrics.h"
#include "platform/scan/ScanOverlayView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each expected height is the next whole point at or above the width times 234/375. For example,
// 375 gives exactly 234, 414 gives 258.34 and so 259, and 320 gives 199.68 and so 200.
TEST(RedeemScannerMetrics, ScannerHeightIsTheWidthScaledUpToAWholePoint) {
    const struct {
        double width;
        double height;
    } cases[] = {{375, 234}, {414, 259}, {320, 200}, {390, 244}, {428, 268}};
    for (const auto &c : cases) EXPECT_EQ(HLRedeemScannerMetrics::scannerHeight(c.width), c.height) << c.width;
}

// Only the first call returns true. The next two each change one input from it: a zero inset, then
// an earlier system version. The last uses another model prefix with a nonzero inset.
TEST(RedeemScannerMetrics, OnlyPhonesFromSystem11WithABottomInsetHaveABottomSafeArea) {
    EXPECT_TRUE(HLRedeemScannerMetrics::hasBottomSafeArea(u"iPhone10,3"_s, u"13.0"_s, 34));
    EXPECT_FALSE(HLRedeemScannerMetrics::hasBottomSafeArea(u"iPhone10,3"_s, u"13.0"_s, 0));
    EXPECT_FALSE(HLRedeemScannerMetrics::hasBottomSafeArea(u"iPhone10,3"_s, u"10.3"_s, 34));
    EXPECT_FALSE(HLRedeemScannerMetrics::hasBottomSafeArea(u"iPad8,1"_s, u"13.0"_s, 20));
}

// On the 375-point overlay the frame always ends at the overlay's bottom, so its height is 234
// minus its top: 234 − 88 = 146 with the bottom safe area and 234 − 64 = 170 without.
TEST(RedeemScannerMetrics, TheFrameRunsFromUnderTheTabBarToTheScannerBottomOnA375PointPhone) {
    for (const bool safe : {true, false}) {
        SCOPED_TRACE(safe ? "bottom safe area" : "none");
        const QRectF overlay = HLRedeemScannerMetrics::overlayFrame(375);
        EXPECT_EQ(overlay, QRectF(0, 0, 375, 234));
        const platform::scan::ScanOverlayStyle style = HLRedeemScannerMetrics::overlayStyle(safe);
        const QRectF frame = platform::scan::ScanOverlayView::frameRect(overlay.size(), style);
        EXPECT_EQ(frame.left(), 0);
        EXPECT_EQ(frame.width(), 375);
        EXPECT_EQ(frame.height(), safe ? 146 : 170);
        EXPECT_EQ(frame.top(), safe ? 88 : 64) << "the tab bar's bottom";
        EXPECT_EQ(frame.bottom(), 234);
        EXPECT_EQ(style.dimColor.alpha(), 0) << "the picture is not dimmed";
        EXPECT_FALSE(style.drawsFrameRect);
        EXPECT_EQ(style.cornerLineWidth, 0);
        EXPECT_EQ(style.lineImageName, u"icon_scanner_line"_s);
    }
    // Only the height is checked here, on an overlay 259 points tall.
    const QRectF wide = platform::scan::ScanOverlayView::frameRect(
        HLRedeemScannerMetrics::overlayFrame(414).size(), HLRedeemScannerMetrics::overlayStyle(true));
    EXPECT_EQ(wide.height(), 161) << "cut to whole points";
}

}  // namespace
