#include "support/ClockFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/ZoomingScrollView.h"

#include <QApplication>
#include <QNativeGestureEvent>
#include <QPointingDevice>
#include <QWheelEvent>
#include <cmath>
#include <vector>

using platform::ImageView;
using platform::ZoomingScrollView;

namespace {

// A 375 x 750 page showing a picture fitted to it, as a previewer's page does: the picture's view at
// scale 1 has the fitted size and sits in the middle of the page.
class ZoomingScrollViewTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, 375, 750));
        window.show();
        page = new ZoomingScrollView(QRectF(0, 0, 375, 750), &window);
        picture = new ImageView(page);
        page->zoomDelegate.viewForZooming = [this](ZoomingScrollView *) { return picture; };
        page->zoomDelegate.didZoom = [this](ZoomingScrollView *view) { scales.push_back(view->zoomScale()); };
    }

    void fit(const QSizeF &size, double maximum) {
        page->setMaximumZoomScale(maximum);
        page->setContentSize(page->bounds().size());
        picture->setFrame(QRectF(QPointF(0, 0), size));
        picture->setCenter(QPointF(375.0 / 2, 750.0 / 2));
    }

    void pinch(Qt::NativeGestureType type, double value = 0) {
        QNativeGestureEvent event(type, QPointingDevice::primaryPointingDevice(), 2, pinchPoint, pinchPoint,
                                  window.mapToGlobal(pinchPoint), value, QPointF(), 1);
        QApplication::sendEvent(page, &event);
    }
    void wheel(int notches, Qt::ScrollPhase phase) {
        QWheelEvent event(pinchPoint, window.mapToGlobal(pinchPoint), QPoint(), QPoint(0, 120 * notches),
                          Qt::NoButton, Qt::ControlModifier, phase, false);
        QApplication::sendEvent(page, &event);
    }

    const QPointF pinchPoint{150, 300};
    platform::View window;
    ZoomingScrollView *page = nullptr;
    ImageView *picture = nullptr;
    std::vector<double> scales;
};

TEST_F(ZoomingScrollViewTest, ZoomingToARectangleRunsOnTheClockAndCentresTheRectangle) {
    fit(QSizeF(250, 750), 2.0);  // a tall picture: fitted to the height
    // A rectangle of a half page around the point (50, 300) of the picture.
    page->zoomToRect(QRectF(50 - 375.0 / 4, 300 - 750.0 / 4, 375.0 / 2, 750.0 / 2), true);
    EXPECT_TRUE(page->isZoomAnimating());
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);

    clock.advance(ZoomingScrollView::kZoomDuration / 2);
    EXPECT_GT(page->zoomScale(), 1);
    EXPECT_LT(page->zoomScale(), 2);
    clock.advance(ZoomingScrollView::kZoomDuration);
    EXPECT_FALSE(page->isZoomAnimating());
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2);
    EXPECT_GT(scales.size(), 3u);  // told on every frame
    EXPECT_DOUBLE_EQ(scales.back(), 2);

    // 500 x 1500: wider than the page, so it sits at the content's left; the point (50, 300) would be
    // at (100, 600) and wants the middle of the page, but the content's left end stops it at 0.
    EXPECT_EQ(picture->frame(), QRectF(0, 0, 500, 1500));
    EXPECT_EQ(page->contentSize(), QSizeF(500, 1500));
    EXPECT_EQ(page->contentOffset(), QPointF(0, 600 - 375));

    // Back to 1 at once: the picture is in the middle again.
    page->setZoomScale(1);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 1);
    EXPECT_EQ(picture->frame(), QRectF(62.5, 0, 250, 750));
    EXPECT_EQ(page->contentOffset(), QPointF(0, 0));
}

struct ScaleCase {
    QSizeF fitted;
    double asked;
    double scale;
    QRectF frame;
};

class ZoomScaleCases : public ZoomingScrollViewTest, public ::testing::WithParamInterface<ScaleCase> {};

TEST_P(ZoomScaleCases, TheScaleStaysInItsLimitsAndASmallerPictureStaysCentred) {
    const ScaleCase c = GetParam();
    fit(c.fitted, 2.5);
    page->setZoomScale(c.asked);
    EXPECT_DOUBLE_EQ(page->zoomScale(), c.scale);
    EXPECT_EQ(picture->frame(), c.frame);
    EXPECT_EQ(page->contentSize(), c.frame.size());
    ASSERT_FALSE(scales.empty());
    EXPECT_DOUBLE_EQ(scales.back(), c.scale);
}

INSTANTIATE_TEST_SUITE_P(
    Pictures, ZoomScaleCases,
    ::testing::Values(
        // A wide picture filling the width: centred up and down until it is taller than the page.
        ScaleCase{{375, 250}, 1.2, 1.2, {0, 225, 450, 300}},
        ScaleCase{{375, 250}, 2.5, 2.5, {0, 62.5, 937.5, 625}},
        ScaleCase{{375, 250}, 9, 2.5, {0, 62.5, 937.5, 625}},  // at most the maximum
        ScaleCase{{375, 250}, 0.5, 1, {0, 250, 375, 250}},     // at least the minimum
        ScaleCase{{250, 750}, 1.4, 1.4, {12.5, 0, 350, 1050}}));

TEST_F(ZoomingScrollViewTest, AZoomedPictureScrollsOverItsWholeSize) {
    fit(QSizeF(375, 750), 3);
    page->setZoomScale(2);
    // The middle of the picture stays in the middle of the page.
    EXPECT_EQ(page->contentOffset(), QPointF(375.0 / 2, 750.0 / 2));
    EXPECT_EQ(page->maximumContentOffset(), QPointF(375, 750));
    page->setContentOffset(QPointF(375, 750));
    EXPECT_EQ(picture->geometry().topLeft(), QPoint(-375, -750));
}

TEST_F(ZoomingScrollViewTest, ControlAndTheWheelZoomAroundThePointer) {
    fit(QSizeF(375, 750), 2.5);
    const QPointF at(100, 200);
    QWheelEvent wheel(at, window.mapToGlobal(at), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::ControlModifier,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(page, &wheel);
    EXPECT_GT(page->zoomScale(), 1.1);
    // The picture's point under the pointer is still under it.
    EXPECT_NEAR(page->mapFromGlobal(picture->mapToGlobal(QPointF(100, 200) * page->zoomScale())).x(), 100, 1);

    // Without a view to zoom nothing zooms.
    page->zoomDelegate.viewForZooming = nullptr;
    page->setZoomScale(1);
    EXPECT_GT(page->zoomScale(), 1.1);
}

// How a person zooms past a limit: a pinch on a touchpad (the gesture's steps), or Control with a
// touchpad's scrolling (notches in phases); the picture may go a little past while the fingers are
// down and springs back to the limit when they lift.
struct BounceCase {
    const char *name;
    bool wheel;
    std::vector<double> steps;
    double during;  // 0: within the limits all along
    double settled;
};

class ZoomBounce : public ZoomingScrollViewTest, public ::testing::WithParamInterface<BounceCase> {};

TEST_P(ZoomBounce, PastALimitWhileZoomingAndBackToItAfterwards) {
    const BounceCase c = GetParam();
    fit(QSizeF(375, 750), 2.5);
    if (c.wheel) {
        wheel(0, Qt::ScrollBegin);
        for (double notches : c.steps) wheel(int(notches), Qt::ScrollUpdate);
    } else {
        pinch(Qt::BeginNativeGesture);
        for (double value : c.steps) pinch(Qt::ZoomNativeGesture, value);
    }
    if (c.during > 2.5) {
        EXPECT_GT(page->zoomScale(), 2.5);
        EXPECT_LT(page->zoomScale(), 2.5 * ZoomingScrollView::kBounceReach);
    } else if (c.during > 0) {
        EXPECT_LT(page->zoomScale(), 1);
        EXPECT_GT(page->zoomScale(), 1 / ZoomingScrollView::kBounceReach);
    }
    if (c.during > 0) {
        EXPECT_NEAR(page->zoomScale(), c.during, 0.01);
    }
    const QSizeF shown = picture->frame().size();
    EXPECT_NEAR(shown.width(), 375 * page->zoomScale(), 1e-6);

    c.wheel ? wheel(0, Qt::ScrollEnd) : pinch(Qt::EndNativeGesture);
    EXPECT_EQ(page->isZoomAnimating(), c.during > 0);
    clock.advance(ZoomingScrollView::kZoomDuration / 2);
    if (c.during > 0) {
        EXPECT_NE(page->zoomScale(), c.settled) << "springs back over time";
    }
    clock.advance(ZoomingScrollView::kZoomDuration);
    EXPECT_FALSE(page->isZoomAnimating());
    EXPECT_DOUBLE_EQ(page->zoomScale(), c.settled);
    EXPECT_DOUBLE_EQ(scales.back(), c.settled);
    EXPECT_EQ(picture->frame().size(), QSizeF(375, 750) * c.settled);
}

// During: the limit times e^(r·p/(r+p)), p the logarithm of how far past the limit the fingers asked,
// r the logarithm of the reach.
double banded(double limit, double asked) {
    const double r = std::log(ZoomingScrollView::kBounceReach);
    const double p = std::abs(std::log(asked / limit));
    const double factor = std::exp(r * p / (r + p));
    return asked > limit ? limit * factor : limit / factor;
}

INSTANTIATE_TEST_SUITE_P(
    Zooms, ZoomBounce,
    ::testing::Values(
        BounceCase{"PinchPastTheMaximum", false, {0.5, 0.5, 0.5}, banded(2.5, 3.375), 2.5},
        BounceCase{"PinchFarPastTheMaximum", false, {9, 9}, banded(2.5, 100), 2.5},
        BounceCase{"PinchBelowTheMinimum", false, {-0.3}, banded(1, 0.7), 1},
        BounceCase{"PinchWithinTheLimits", false, {0.5, 0.2}, 0, 1.8},
        BounceCase{"TouchpadScrollPastTheMaximum", true, {3, 3, 3}, banded(2.5, std::pow(1.0015, 1080)), 2.5},
        BounceCase{"TouchpadScrollBelowTheMinimum", true, {-2}, banded(1, std::pow(1.0015, -240)), 1}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(ZoomingScrollViewTest, TheSpringBackKeepsThePinchedPointInPlaceAndAWheelNotchStaysInTheLimits) {
    fit(QSizeF(375, 750), 2.5);
    page->setZoomScale(2);
    pinch(Qt::BeginNativeGesture);
    pinch(Qt::ZoomNativeGesture, 0.6);
    const QPointF under =
        (page->contentOffset() + pinchPoint - picture->frame().topLeft()) / page->zoomScale();
    pinch(Qt::EndNativeGesture);
    clock.advance(2 * ZoomingScrollView::kZoomDuration);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.5);
    const QPointF nowUnder = (page->contentOffset() + pinchPoint - picture->frame().topLeft()) / 2.5;
    EXPECT_NEAR(nowUnder.x(), under.x(), 0.5);
    EXPECT_NEAR(nowUnder.y(), under.y(), 0.5);

    // A mouse wheel's notch has no phase and no fingers to lift: it never goes past.
    wheel(5, Qt::NoScrollPhase);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.5);
    EXPECT_FALSE(page->isZoomAnimating());
    // A zoom asked in code stays within the limits even while a pinch lasts.
    pinch(Qt::BeginNativeGesture);
    page->setZoomScale(4);
    EXPECT_DOUBLE_EQ(page->zoomScale(), 2.5);
    pinch(Qt::EndNativeGesture);
    EXPECT_FALSE(page->isZoomAnimating());
}

}  // namespace
