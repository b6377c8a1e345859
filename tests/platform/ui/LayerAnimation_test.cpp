/*
 * Checks platform LayerAnimation against the fixture's test clock: key-frame scale animations,
 * replacing and removing an animation under a key, blending a ShapeLayer's path, a key path that
 * only runs its time, and background colour blends. Each test adds an animation with
 * platform::addAnimation, advances the clock, and compares the presentation value (what is drawn)
 * with the model value, which the animation never changes. didStop reports true when an animation
 * finishes and false when it is removed. By then the own value is already drawn again.
 */
#include "WindowFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ShapeLayer.h"

#include <QPainterPath>

using platform::LayerAnimation;
using platform::ShapeLayer;
using platform::View;

namespace {

// Shared helpers build a square with a round hole and measure that hole back from a drawn path.
class LayerAnimationTest : public orvotest::WindowFixture {
protected:
    // A square with a round hole, the hole `radius` wide.
    static QPainterPath holed(double radius) {
        QPainterPath path;
        path.addRect(QRectF(0, 0, 100, 100));
        path.addEllipse(QPointF(50, 50), radius, radius);
        return path;
    }
    // The hole is the last subpath that holed adds, so half its bounding width is the radius;
    // holed(40) gives a box 80 wide and so 40.
    static double holeRadius(const QPainterPath &path) {
        return path.toSubpathPolygons().last().boundingRect().width() / 2;
    }
};

// Each case gives the key frames, repetition and a list of checkpoints at which the drawn scale is
// expected.
struct ScaleCase {
    const char *name;
    QVariantList values;
    bool autoreverses;
    double repeatCount;
    std::vector<std::pair<double, double>> drawn;  // seconds after the start, drawn scale
};

class DrawnScale : public LayerAnimationTest, public ::testing::WithParamInterface<ScaleCase> {};

// Key frames over 1 s: the drawn scale runs straight from frame to frame, back again when the
// animation reverses, and returns to the view's own scale once it ends.
TEST_P(DrawnScale, FollowsTheKeyFramesOnTheClock) {
    const ScaleCase c = GetParam();
    auto *view = new View(QRectF(0, 0, 40, 40), window.get());
    LayerAnimation pulse;
    pulse.keyPath = QStringLiteral("transform.scale");
    pulse.values = c.values;
    pulse.duration = 1;
    pulse.autoreverses = c.autoreverses;
    pulse.repeatCount = c.repeatCount;
    platform::addAnimation(view, pulse, QStringLiteral("pulse"));
    // clock.advance takes a step, not an absolute time, so `at` keeps the elapsed time and each
    // step moves only to the next checkpoint.
    double at = 0;
    for (const auto &[seconds, scale] : c.drawn) {
        clock.advance(seconds - at);
        at = seconds;
        EXPECT_NEAR(view->presentationScale(), scale, 0.02) << seconds << " s";
    }
    EXPECT_DOUBLE_EQ(view->scale(), 1) << "the view's own scale never moves";
}

INSTANTIATE_TEST_SUITE_P(
    Animations, DrawnScale,
    ::testing::Values(
        ScaleCase{"Pulse",
                  {0.9, 1.1, 0.95, 1.05},
                  true,
                  LayerAnimation::kForever,
                  {{0, 0.9},
                   {1.0 / 6, 1.0},
                   {1.0 / 3, 1.1},
                   {0.5, 1.025},
                   {1, 1.05},
                   {1.5, 1.025},
                   {2, 0.9},
                   {2.5, 1.025},
                   {60.5, 1.025}}},
        ScaleCase{
            "OnceThenTheViewsOwn", {0.5, 1.5}, false, 1, {{0, 0.5}, {0.5, 1.0}, {0.75, 1.25}, {1.01, 1}}},
        ScaleCase{
            "ReversedOnceThenTheViewsOwn", {0.5, 1.5}, true, 1, {{0.5, 1}, {1, 1.5}, {1.5, 1}, {2.01, 1}}}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(LayerAnimationTest, AShrinkStartsFromWhatIsDrawnAndRemovalDrawsTheOwnValueAgain) {
    auto *view = new View(QRectF(0, 0, 40, 40), window.get());
    LayerAnimation pulse;
    pulse.keyPath = QStringLiteral("transform.scale");
    pulse.values = {0.5, 1.5};
    pulse.duration = 1;
    pulse.repeatCount = LayerAnimation::kForever;
    platform::addAnimation(view, pulse, QStringLiteral("pulse"));
    // Halfway through 0.5 to 1.5, the pulse draws 1.0.
    clock.advance(0.5);
    EXPECT_NEAR(view->presentationScale(), 1.0, 0.02);

    // Replaced under the same key: from the pulse's drawn 1.0 to 0 over 0.4 s.
    std::vector<bool> stops;
    LayerAnimation shrink;
    shrink.keyPath = QStringLiteral("transform.scale");
    shrink.toValue = 0.0;
    shrink.duration = 0.4;
    shrink.didStop = [&](bool finished) {
        stops.push_back(finished);
        EXPECT_DOUBLE_EQ(view->presentationScale(), 1) << "the own scale is back before it is told";
    };
    // Added under the same key, the shrink replaces the pulse and, having no from value, starts at
    // the drawn 1.0; after 0.2 of its 0.4 s it is halfway to 0, at 0.5.
    platform::addAnimation(view, shrink, QStringLiteral("pulse"));
    clock.advance(0.2);
    EXPECT_NEAR(view->presentationScale(), 0.5, 0.05);
    // Removal stops the shrink unfinished and calls didStop once with false; advancing the clock
    // afterwards brings no second call.
    platform::removeAnimation(view, QStringLiteral("pulse"));
    EXPECT_EQ(stops, std::vector<bool>{false});
    EXPECT_DOUBLE_EQ(view->presentationScale(), 1);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(view->presentationScale(), 1);
    EXPECT_EQ(stops, std::vector<bool>{false});
}

TEST_F(LayerAnimationTest, AShapeLayersPathBlendsToTheNewPathAndTheLayerKeepsItsOwn) {
    auto *shape = new ShapeLayer(window.get());
    shape->setFrame(QRectF(0, 0, 100, 100));
    shape->setPath(holed(10));
    bool finished = false;
    LayerAnimation open;
    open.keyPath = QStringLiteral("path");
    open.toValue = QVariant::fromValue(holed(40));
    open.duration = 0.8;
    open.didStop = [&](bool done) { finished = done; };
    platform::addAnimation(shape, open, QStringLiteral("path"));
    EXPECT_NEAR(holeRadius(shape->presentationPath()), 10, 0.5);
    // The radius runs straight from 10 to 40 over 0.8 s: 10 + 30 * t / 0.8 gives 17.5, 25 and 32.5
    // at 0.2, 0.4 and 0.6 s, while the model path stays holed(10).
    for (const auto &[seconds, radius] :
         std::vector<std::pair<double, double>>{{0.2, 17.5}, {0.4, 25}, {0.6, 32.5}}) {
        clock.advance(0.2);
        EXPECT_NEAR(holeRadius(shape->presentationPath()), radius, 1) << seconds << " s";
        EXPECT_EQ(shape->path(), holed(10));
    }
    // Adding 0.21 s to 0.6 s gives 0.81 s, just past the 0.8 s duration.
    clock.advance(0.21);
    EXPECT_TRUE(finished);
    EXPECT_EQ(shape->presentationPath(), holed(10)) << "after the end the layer draws its own path";

    // A path of another shape cannot blend: the old one is drawn until the end.
    QPainterPath line(QPointF(0, 0));
    line.lineTo(100, 100);
    open.toValue = QVariant::fromValue(line);
    // Clearing didStop keeps the second run from touching the `finished` flag of the first.
    open.didStop = nullptr;
    // The two-point line has a different structure from the holed square, so no blend is drawn and
    // the old path stays for the whole run.
    platform::addAnimation(shape, open, QStringLiteral("path"));
    clock.advance(0.4);
    EXPECT_EQ(shape->presentationPath(), holed(10));
}

// For a key path such as cornerRadius, the animation only counts its 0.3 s: the drawn scale is
// untouched, the key leaves animationKeys once it finishes, and the model radius stays 10.
TEST_F(LayerAnimationTest, OtherKeyPathsOnlyRunTheirTime) {
    auto *view = new View(QRectF(0, 0, 40, 40), window.get());
    view->setCornerRadius(10);
    bool finished = false;
    LayerAnimation round;
    round.keyPath = QStringLiteral("cornerRadius");
    round.toValue = 0.0;
    round.duration = 0.3;
    round.didStop = [&](bool done) { finished = done; };
    platform::addAnimation(view, round, QStringLiteral("cornerRadius"));
    EXPECT_DOUBLE_EQ(view->presentationScale(), 1);
    clock.advance(0.31);
    EXPECT_TRUE(finished);
    EXPECT_TRUE(platform::animationKeys(view).isEmpty());
    EXPECT_DOUBLE_EQ(view->cornerRadius(), 10);
}

// halfway is the colour expected at 0.205 s, just past half of the 0.4 s fade.
struct ColorCase {
    const char *name;
    QColor own;
    QVariant fromValue;
    QColor toValue;
    QColor halfway;
};

class DrawnBackground : public LayerAnimationTest, public ::testing::WithParamInterface<ColorCase> {};

// Over 0.4 s each channel, alpha too, runs straight from the start to the end; the view keeps its
// own colour and draws it again once the animation has ended.
TEST_P(DrawnBackground, BlendsChannelByChannelThenDrawsTheOwnColour) {
    const ColorCase c = GetParam();
    auto *view = new View(QRectF(0, 0, 40, 40), window.get());
    view->setBackgroundColor(c.own);
    bool finished = false;
    LayerAnimation fade;
    fade.keyPath = QStringLiteral("backgroundColor");
    fade.fromValue = c.fromValue;
    fade.toValue = c.toValue;
    fade.duration = 0.4;
    fade.didStop = [&](bool done) {
        finished = done;
        EXPECT_EQ(view->presentationBackgroundColor(), c.own) << "the own colour is back before it is told";
    };
    platform::addAnimation(view, fade, QStringLiteral("fade"));
    // Just past a frame: the frames come every 1/60 s.
    clock.advance(0.205);
    const QColor drawn = view->presentationBackgroundColor();
    EXPECT_NEAR(drawn.redF(), c.halfway.redF(), 0.02);
    EXPECT_NEAR(drawn.greenF(), c.halfway.greenF(), 0.02);
    EXPECT_NEAR(drawn.blueF(), c.halfway.blueF(), 0.02);
    EXPECT_NEAR(drawn.alphaF(), c.halfway.alphaF(), 0.02);
    EXPECT_EQ(view->backgroundColor(), c.own);
    // Adding 0.2 s to 0.205 s gives 0.405 s, past the end, so didStop has run with true.
    clock.advance(0.2);
    EXPECT_TRUE(finished);
    EXPECT_EQ(view->presentationBackgroundColor(), c.own);
}

// FromTheOwnColour: red runs 255 to 0 and blue 0 to 255, both about 128 halfway, while alpha runs
// 255 to 51 and so 153 halfway. FadeOut: alpha runs 51 to 0, about 26 halfway. FromClear: green
// and alpha both run 0 to 255, so both are 128 halfway.
INSTANTIATE_TEST_SUITE_P(Colours, DrawnBackground,
                         ::testing::Values(
                             // No from value: from what is drawn, the view's own colour.
                             ColorCase{"FromTheOwnColour", QColor(255, 0, 0), QVariant(),
                                       QColor(0, 0, 255, 51), QColor(128, 0, 128, 153)},
                             ColorCase{"FadeOut", QColor(255, 255, 255, 51), QVariant(),
                                       QColor(255, 255, 255, 0), QColor(255, 255, 255, 26)},
                             // A clear (invalid) own colour blends as transparent black.
                             ColorCase{"FromClear", QColor(), QVariant(), QColor(0, 255, 0),
                                       QColor(0, 128, 0, 128)},
                             ColorCase{"FromAGivenColour", QColor(Qt::black), QVariant(QColor(0, 0, 0, 0)),
                                       QColor(0, 0, 255), QColor(0, 0, 128, 128)}),
                         [](const auto &info) { return std::string(info.param.name); });

// Checks the painted pixels, not only the presentation colour.
TEST_F(LayerAnimationTest, TheDrawnBackgroundIsPaintedAndRemovalPaintsTheOwnAgain) {
    auto *view = new View(QRectF(0, 0, 40, 40), window.get());
    view->setBackgroundColor(Qt::red);
    std::vector<bool> stops;
    LayerAnimation fade;
    fade.keyPath = QStringLiteral("backgroundColor");
    fade.toValue = QColor(Qt::blue);
    fade.duration = 1;
    fade.didStop = [&](bool finished) { stops.push_back(finished); };
    platform::addAnimation(view, fade, QStringLiteral("fade"));
    // At 0.505 s of a 1 s fade, red 255 to 0 and blue 0 to 255 have both reached about 128 at the
    // centre pixel.
    clock.advance(0.505);
    const QColor painted = view->grab().toImage().pixelColor(20, 20);
    EXPECT_NEAR(painted.red(), 128, 3);
    EXPECT_NEAR(painted.blue(), 128, 3);
    // Removal calls didStop with false and the next grab paints pure red again at once.
    platform::removeAnimation(view, QStringLiteral("fade"));
    EXPECT_EQ(stops, std::vector<bool>{false});
    EXPECT_EQ(view->grab().toImage().pixelColor(20, 20), QColor(Qt::red));
    clock.advance(1);
    EXPECT_EQ(view->presentationBackgroundColor(), QColor(Qt::red));
}

}  // namespace
