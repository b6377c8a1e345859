/*
 * Drives the scanner overlay on a hand-advanced clock inside a black window. The tests check where
 * its frame falls for a given style and size, how the dimming is drawn, and how the readying text
 * and the sweep animation start and stop. SetUp fixes one style, so each expected rectangle
 * follows from its inset, width-to-height ratio and upward offset. Tests that change the style
 * apply it with setStyle before acting.
 */
#include "support/ClockFixture.h"
#include "support/UIDriver.h"

#include "platform/scan/ScanOverlayView.h"
#include "platform/ui/Window.h"

using platform::scan::ScanOverlayStyle;
using platform::scan::ScanOverlayView;

namespace {

class OverlayTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.makeKeyAndVisible();
        window.setBackgroundColor(Qt::black);  // as the scanner screen is
        ui.setWindow(&window);
        style.centerUpOffset = 20;
        style.sideInset = 50;
        style.widthToHeightRatio = 5.0 / 3;
        style.cornerPlacement = ScanOverlayStyle::CornerPlacement::OnLine;
        style.cornerColor = QColor(24, 180, 237);
        style.cornerLineWidth = 2;
        style.cornerWidth = 2;
        style.cornerHeight = 20;
        style.animation = ScanOverlayStyle::Animation::GridSweep;
        style.dimColor = QColor(0, 0, 0, 102);
        overlay = new ScanOverlayView(window.bounds(), style, &window);
    }

    platform::Window window;
    orvotest::UIDriver ui;
    ScanOverlayStyle style;
    ScanOverlayView *overlay = nullptr;
};

TEST_F(OverlayTest, TheFrameSitsAboveTheCentreWithTheStylesInsetAndShape) {
    // The width is the window's width less two insets of 50, which gives 275, and the height is
    // 275 × 3/5 = 165. The centre sits 20 above the window's middle, so the top is that centre
    // less 82.5.
    EXPECT_EQ(overlay->frameRect(), QRectF(50, 303.5, 275, 165));
    // Over a white picture the surround is dimmed and the frame's inside is not.
    window.setBackgroundColor(Qt::white);
    const QImage picture = window.grab().toImage();
    // A dim alpha of 102 over white leaves 255 − 102 = 153 grey. Point (187, 386) is the frame's
    // centre: 50 + 137.5 and 303.5 + 82.5.
    EXPECT_EQ(qGray(picture.pixel(20, 20)), 153);
    EXPECT_EQ(qGray(picture.pixel(187, 386)), 255);
    window.setBackgroundColor(Qt::black);
    // A landscape inset of half the longer side minus a sixth of the shorter: a third of it wide.
    style.sideInset = 812.0 / 2 - 375.0 / 6;
    overlay->setFrame({0, 0, 812, 375});
    overlay->setStyle(style);
    overlay->redraw();
    // Traced: the inset is 406 − 62.5 = 343.5, the width is 812 − 687 = 125 and the height is 125
    // × 3/5 = 75. The centre is 187.5 − 20 = 167.5, so the top is 167.5 − 37.5 = 130.
    EXPECT_EQ(overlay->frameRect(), QRectF(343.5, 130, 125, 75));
    ui.snapshot(QStringLiteral("scan_overlay_landscape"));
}

TEST_F(OverlayTest, TheReadyingStateShowsItsTextUntilItEnds) {
    overlay->startDeviceReadying(QStringLiteral("正在加载..."));
    EXPECT_TRUE(overlay->isDeviceReadying());
    EXPECT_TRUE(ui.showsText(QStringLiteral("正在加载...")));
    ui.snapshot(QStringLiteral("scan_overlay_readying"));
    overlay->stopDeviceReadying();
    EXPECT_FALSE(ui.showsText(QStringLiteral("正在加载...")));
    EXPECT_TRUE(overlay->readyingText().isEmpty());
}

TEST_F(OverlayTest, TheSweepRunsOnTheSchedulerUntilStopped) {
    overlay->startScanAnimation();
    EXPECT_TRUE(overlay->isScanAnimating());
    clock.advance(ScanOverlayView::kSweepSeconds / 2);
    EXPECT_NEAR(overlay->sweepProgress(), 0.5, 0.05);
    // Progress is the elapsed fraction of kSweepSeconds and wraps at 1, so 0.5 + 0.6 = 1.1 leaves
    // 0.1.
    clock.advance(ScanOverlayView::kSweepSeconds * 0.6);  // past the bottom: from the top again
    EXPECT_NEAR(overlay->sweepProgress(), 0.1, 0.05);
    ui.snapshot(QStringLiteral("scan_overlay_sweep"));

    overlay->stopScanAnimation();
    const double stoppedAt = overlay->sweepProgress();
    clock.advance(1);
    EXPECT_FALSE(overlay->isScanAnimating());
    // Stopping freezes the progress where it was instead of resetting it. Only a restart brings it
    // back to 0.
    EXPECT_EQ(overlay->sweepProgress(), stoppedAt);

    // A restart begins at the top; a closed overlay leaves no timer behind.
    overlay->startScanAnimation();
    EXPECT_EQ(overlay->sweepProgress(), 0);
    delete overlay;
    // This advance comes after the delete, so it checks that no sweep tick reaches the destroyed
    // overlay.
    clock.advance(1);
}

TEST_F(OverlayTest, AnOverlayWithoutAnimationNeverAnimates) {
    style.animation = ScanOverlayStyle::Animation::None;
    overlay->setStyle(style);
    overlay->startScanAnimation();
    // With Animation::None the start call does nothing, so isScanAnimating stays false.
    EXPECT_FALSE(overlay->isScanAnimating());
}

}  // namespace
