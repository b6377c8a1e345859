/*
 * Exercises the spring timing curve and the animate() calls that use it, on a window fixture whose
 * clock the tests advance by hand. springCurve maps a fraction of the duration to a fraction of
 * the distance. animate sets model values at once, while the presentation values follow the curve
 * frame by frame until the completion runs with finished set. Button title insets take the same
 * path, and setting them outside an animation replaces the one running.
 */
#include "WindowFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

using platform::Button;
using platform::EdgeInsets;
using platform::Spring;
using platform::View;

namespace {

// One spring setup: the Spring's damping and starting velocity, the duration in seconds, and
// whether the curve must rise above 1 on its way.
struct CurveCase {
    const char *name;
    Spring spring;
    double duration;
    bool overshoots;
};

class SpringCurve : public ::testing::TestWithParam<CurveCase> {};

// Sampled every 1 % of the duration: the largest value reached, and the value just before the end.
TEST_P(SpringCurve, StartsAtZeroEndsAtOneAndOvershootsOnlyBelowCriticalDamping) {
    const CurveCase c = GetParam();
    EXPECT_DOUBLE_EQ(platform::springCurve(c.spring, c.duration, 0), 0);
    EXPECT_DOUBLE_EQ(platform::springCurve(c.spring, c.duration, 1), 1);
    // Progress past 1 is clamped, so the curve stays at 1.
    EXPECT_DOUBLE_EQ(platform::springCurve(c.spring, c.duration, 1.5), 1);
    double largest = 0;
    for (int step = 1; step < 100; ++step)
        largest = std::max(largest, platform::springCurve(c.spring, c.duration, step / 100.0));
    if (c.overshoots)
        EXPECT_GT(largest, 1.1);
    else
        EXPECT_LE(largest, 1.0);
    // At rest by the end: the last step onto 1 is too small to see.
    EXPECT_NEAR(platform::springCurve(c.spring, c.duration, 0.999), 1, 0.005);
    // It moves at once: a tenth of the way in it has come a good part of the distance.
    EXPECT_GT(platform::springCurve(c.spring, c.duration, 0.1), 0.1);
}

// Damping of 1 and 2 is critical and overdamped and must stay at or below 1. Damping of 0.4 or 0
// overshoots whatever the starting velocity.
INSTANTIATE_TEST_SUITE_P(Springs, SpringCurve,
                         ::testing::Values(CurveCase{"Pop", {0.4, 0.4}, 0.7, true},
                                           CurveCase{"PopWithoutVelocity", {0.4, 0}, 0.7, true},
                                           CurveCase{"Critical", {1, 0.4}, 0.7, false},
                                           CurveCase{"Overdamped", {2, 0}, 0.7, false},
                                           CurveCase{"Undamped", {0, 0}, 1, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(SpringCurve, TheInitialVelocityIsTheStartingSpeedInDistancesASecond) {
    const double dt = 1e-6;
    for (double velocity : {0.0, 0.4, 3.0}) {
        const Spring spring{0.4, velocity};
        // The curve's argument is a fraction of the 0.7 s duration, so dt seconds is dt / 0.7 of
        // it. The value divided by dt is then the speed in distances per second.
        EXPECT_NEAR(platform::springCurve(spring, 0.7, dt / 0.7) / dt, velocity, 1e-3) << velocity;
    }
}

class SpringAnimation : public orvotest::WindowFixture {};

TEST_F(SpringAnimation, TheDrawnScalePassesItsTargetAndSettlesAtTheEnd) {
    auto *view = new View(QRectF(0, 0, 20, 20), window.get());
    view->setScale(0.1);
    bool done = false;
    platform::animate(
        view, 0.7, Spring{0.4, 0.4}, [&] { view->setScale(1); }, [&](bool finished) { done = finished; });
    EXPECT_DOUBLE_EQ(view->scale(), 1);
    EXPECT_DOUBLE_EQ(view->presentationScale(), 0.1);
    double largest = 0, smallestAfterPeak = 2;
    // 34 frames of 0.02 s reach 0.68 s, just short of the 0.7 s duration, so the completion has
    // not run yet.
    for (int frame = 0; frame < 34; ++frame) {
        clock.advance(0.02);
        largest = std::max(largest, view->presentationScale());
        if (largest > 1) smallestAfterPeak = std::min(smallestAfterPeak, view->presentationScale());
    }
    EXPECT_GT(largest, 1.1);
    EXPECT_LT(smallestAfterPeak, 1) << "it swings back below before settling";
    EXPECT_FALSE(done);
    // Another 0.03 s passes the end, where the drawn scale lands exactly on 1 and finished is
    // true.
    settle(0.03);
    EXPECT_DOUBLE_EQ(view->presentationScale(), 1);
    EXPECT_TRUE(done);
}

TEST_F(SpringAnimation, AnOvershootingAlphaIsDrawnWithinItsRange) {
    auto *view = new View(QRectF(0, 0, 20, 20), window.get());
    view->setAlpha(0);
    platform::animate(view, 0.7, Spring{0.4, 0.4}, [&] { view->setAlpha(1); });
    for (int frame = 0; frame < 34; ++frame) {
        clock.advance(0.02);
        // The curve overshoots here just as it does for scale, yet the drawn alpha must stay
        // clamped within 0 to 1 on every frame.
        ASSERT_GE(view->presentationAlpha(), 0);
        ASSERT_LE(view->presentationAlpha(), 1);
    }
}

class ButtonAnimation : public orvotest::WindowFixture {};

// The title insets read back their new value at once, while the drawn title moves there along the
// curve (eased: halfway at half the time) and sits on the new insets at the end.
TEST_F(ButtonAnimation, TheDrawnTitleInsetsFollowTheCurve) {
    auto *button = new Button(window.get());
    button->setFrame(QRectF(0, 0, 78, 30));
    button->setTitle(QStringLiteral("Send"));
    button->setTitleEdgeInsets({0, 0, 0, -20});
    // A right inset of −20 widens the title's box by 20 and shifts its centre 10 to the right.
    // Subtracting 10 gives the x of a centred title.
    const double centred = button->titleLabel()->frame().x() - 10;
    bool done = false;
    platform::animate(
        button, 0.4, [&] { button->setTitleEdgeInsets({}); }, [&](bool finished) { done = finished; });
    EXPECT_EQ(button->titleEdgeInsets(), EdgeInsets{});
    EXPECT_EQ(button->presentationTitleEdgeInsets(), (EdgeInsets{0, 0, 0, -20}));
    // Just past a frame: the frames come every 1/60 s.
    clock.advance(0.205);
    // Frames come every 1/60 s, so 0.2 s is frame 12. Halfway from −20 to 0 is −10, which leaves
    // the title 5 right of centred.
    EXPECT_NEAR(button->presentationTitleEdgeInsets().right, -10, 0.3);
    EXPECT_NEAR(button->titleLabel()->frame().x(), centred + 5, 0.2) << "the title is laid out where drawn";
    // 0.405 s in all is past the 0.4 s duration, so the completion has run.
    clock.advance(0.2);
    EXPECT_TRUE(done);
    EXPECT_EQ(button->presentationTitleEdgeInsets(), EdgeInsets{});
    EXPECT_NEAR(button->titleLabel()->frame().x(), centred, 1e-9);
}

TEST_F(ButtonAnimation, InsetsSetOutsideAnAnimationEndTheOneRunning) {
    auto *button = new Button(window.get());
    button->setFrame(QRectF(0, 0, 78, 30));
    button->setTitle(QStringLiteral("Send"));
    platform::animate(button, 0.4, [&] { button->setTitleEdgeInsets({0, 0, 0, -20}); });
    clock.advance(0.1);
    ASSERT_NE(button->presentationTitleEdgeInsets(), EdgeInsets{});
    button->setTitleEdgeInsets({0, 4, 0, 0});
    // The direct set cancels the running animation. The drawn insets jump to the new value at once
    // and stay there as time passes.
    EXPECT_EQ(button->presentationTitleEdgeInsets(), (EdgeInsets{0, 4, 0, 0}));
    clock.advance(0.5);
    EXPECT_EQ(button->presentationTitleEdgeInsets(), (EdgeInsets{0, 4, 0, 0}));

    // A zero duration draws the new insets at once.
    platform::animate(button, 0, [&] { button->setTitleEdgeInsets({}); });
    EXPECT_EQ(button->presentationTitleEdgeInsets(), EdgeInsets{});
}

}  // namespace
