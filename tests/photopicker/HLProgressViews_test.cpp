/*
 * Checks the two progress views: the circle with its ring, pie and error cross, and the download
 * badge with its percent label, pulse and closing animation. The fixture's clock and settle()
 * drive time, so animation states can be read at set moments.
 */
#include "photopicker/HLCircleProgressView.h"
#include "photopicker/HLDownloadProgressView.h"

#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/WindowFixture.h"

#include <gtest/gtest.h>

namespace {

class ProgressViews : public orvotest::WindowFixture {};

TEST_F(ProgressViews, CircleKeepsItsOriginAndFiftyPointSide) {
    HLCircleProgressView circle(QRectF(10, 20, 100, 100));
    // The side is fixed at 50 whatever size is asked for; only the origin is kept.
    EXPECT_EQ(circle.frame(), QRectF(10, 20, 50, 50));
    HLCircleProgressView plain;
    EXPECT_EQ(plain.frame(), QRectF(0, 0, 50, 50));
    EXPECT_TRUE(circle.errorLayer()->isHidden());
    // The error layer is turned 45 degrees, so its shape shows as the cross.
    EXPECT_DOUBLE_EQ(circle.errorLayer()->rotation(), 45);
}

TEST_F(ProgressViews, ProgressAfterErrorHidesTheCrossAndDrawsTheRightHalf) {
    HLCircleProgressView circle;
    circle.showError();
    EXPECT_FALSE(circle.errorLayer()->isHidden());
    EXPECT_TRUE(circle.fanshapedLayer()->isHidden());
    circle.setProgress(0.5);
    EXPECT_TRUE(circle.errorLayer()->isHidden());
    EXPECT_FALSE(circle.fanshapedLayer()->isHidden());
    const QPainterPath pie = circle.fanshapedLayer()->path();
    // Half a disc of radius 22.5 on the right of the centre (25, 25).
    EXPECT_TRUE(pie.contains(QPointF(40, 25)));
    EXPECT_FALSE(pie.contains(QPointF(10, 25)));
    // The bounds follow from the half disc: it starts at the centre's x, 25, reaches 25 + 22.5 =
    // 47.5, and spans 2 x 22.5 = 45 high.
    EXPECT_NEAR(pie.boundingRect().left(), 25, 0.01);
    EXPECT_NEAR(pie.boundingRect().right(), 47.5, 0.01);
    EXPECT_NEAR(pie.boundingRect().height(), 45, 0.01);
    // The ring stays in both states.
    EXPECT_FALSE(circle.circleLayer()->isHidden());
    // Zero progress gives a pie with no width.
    EXPECT_TRUE(HLCircleProgressView::piePath(0).boundingRect().width() < 0.01);
}

TEST_F(ProgressViews, BadgeShowsTheWholePercent) {
    HLDownloadProgressView progress(QRectF(0, 0, 90, 90));
    // The percent is cut, not rounded: 0.456 gives 45 and 0.999 gives 99.
    const std::vector<std::pair<double, QString>> cases{{0.456, "45%"}, {0.999, "99%"}, {0, "0%"}};
    for (const auto &[value, text] : cases) {
        progress.setProgress(value);
        EXPECT_EQ(progress.progressLabel()->text(), text) << value;
    }
    progress.layoutIfNeeded();
    // The centre view is 0.6 of the side less 1.5, so 54 - 1.5 = 52.5, centred on the view.
    EXPECT_NEAR(progress.centerView()->frame().width(), 0.6 * 90 - 1.5, 1e-9);
    EXPECT_EQ(progress.centerView()->frame().center(), QPointF(45, 45));
}

TEST_F(ProgressViews, PulseStartedTwiceRunsOnce) {
    HLDownloadProgressView progress(QRectF(0, 0, 90, 90));
    progress.startAnima();
    // A second start adds no second pulse.
    progress.startAnima();
    EXPECT_EQ(platform::animationKeys(progress.centerView()), QStringList{HLDownloadProgressView::kPulseKey});
    const auto pulse = platform::animationForKey(progress.centerView(), HLDownloadProgressView::kPulseKey);
    ASSERT_TRUE(pulse);
    EXPECT_EQ(pulse->values, (QVariantList{0.9, 1.1, 0.95, 1.05}));
    EXPECT_TRUE(pulse->autoreverses);
    EXPECT_TRUE(std::isinf(pulse->totalDuration()));
    // Sixty seconds later the pulse is still the only animation.
    settle(60);
    EXPECT_EQ(platform::animationKeys(progress.centerView()).size(), 1);
}

class Closing : public ProgressViews, public ::testing::WithParamInterface<double> {};

TEST_P(Closing, OneOrMoreClosesAndHidesAfterTheBadgeHasShrunk) {
    HLDownloadProgressView progress(QRectF(0, 0, 90, 90), window.get());
    const QPainterPath start = progress.edgeShapeLayer()->path();
    progress.startAnima();
    // Any value from 1 up closes the badge: the label empties and the pulse stops.
    progress.setProgress(GetParam());
    EXPECT_TRUE(progress.progressLabel()->text().isEmpty());
    EXPECT_FALSE(platform::animationKeys(progress.centerView()).contains(HLDownloadProgressView::kPulseKey));
    EXPECT_EQ(progress.backgroundColor().alpha(), 0);
    // The drawn background fades from the white at 0.2 over 0.3 s.
    EXPECT_NEAR(progress.presentationBackgroundColor().alphaF(), 0.2, 0.01);
    EXPECT_FALSE(progress.isHidden());
    // Halfway through the 0.3 s fade, the alpha is about 0.1.
    clock.advance(0.15);
    EXPECT_NEAR(progress.presentationBackgroundColor().alphaF(), 0.1, 0.02);
    EXPECT_EQ(progress.presentationBackgroundColor().rgb(), QColor(Qt::white).rgb());
    // At 0.29 s the view is still shown; it hides only once the fade has ended, by 0.31 s.
    clock.advance(0.14);
    EXPECT_FALSE(progress.isHidden());
    clock.advance(0.02);
    EXPECT_TRUE(progress.isHidden());
    EXPECT_EQ(progress.edgeShapeLayer()->path(), start);
    EXPECT_EQ(progress.presentationBackgroundColor().alpha(), 0);
}

INSTANTIATE_TEST_SUITE_P(Values, Closing, ::testing::Values(1.0, 1.2));

TEST_F(ProgressViews, RemovedAnimationsDoNotHideTheView) {
    HLDownloadProgressView progress(QRectF(0, 0, 90, 90), window.get());
    progress.setProgress(1.0);
    // With both closing animations removed, nothing finishes them, so the view stays shown.
    platform::removeAnimation(progress.centerView(), QStringLiteral("transform.scale"));
    platform::removeAnimation(progress.edgeShapeLayer(), QStringLiteral("path"));
    settle(1);
    EXPECT_FALSE(progress.isHidden());
}

TEST_F(ProgressViews, HolePathLeavesTheMiddleOpen) {
    HLDownloadProgressView progress(QRectF(0, 0, 100, 80));
    // The radius is half the smaller side: 80 / 2 = 40.
    EXPECT_DOUBLE_EQ(progress.showRadius(), 40);
    QPainterPath hole = progress.bezierWithRadius(40, 0);
    hole.setFillRule(Qt::OddEvenFill);
    EXPECT_FALSE(hole.contains(QPointF(50, 40)));
    // Under the odd-even rule the inner circle is a hole of 0.65 x 40 = 26 points: 25 points out
    // from the centre is empty, and 27 points out is filled.
    EXPECT_FALSE(hole.contains(QPointF(50 + 0.65 * 40 - 1, 40)));
    EXPECT_TRUE(hole.contains(QPointF(50 + 0.65 * 40 + 1, 40)));
    QPainterPath open = progress.bezierWithRadius(40, 1);
    open.setFillRule(Qt::OddEvenFill);
    // At 1 the path leaves even the corner open.
    EXPECT_FALSE(open.contains(QPointF(2, 2)));
}

}  // namespace
