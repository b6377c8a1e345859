/*
 * Tests for View: which view a tap reaches, tap forwarding to a superview, tag lookup, fractional
 * frames, and how model values differ from drawn values during an animation. Each test builds
 * views on the fixture's window and drives them through `ui` (taps, flush) and the virtual clock
 * via `settle`.
 */
#include "WindowFixture.h"

#include "platform/ui/Animation.h"
#include "platform/ui/Label.h"

using platform::View;

namespace {

class ViewTest : public orvotest::WindowFixture {};

// A view takes a tap unless it is hidden, switched off or all but transparent; then the view
// behind it gets the tap.
TEST_F(ViewTest, TouchesPassThroughViewsThatDoNotTakeThem) {
    // `coverTakesIt` says which of the two views should count the tap; in every case exactly one
    // counter ends at 1 and the other at 0.
    const struct {
        const char *name;
        std::function<void(View *)> setUp;
        bool coverTakesIt;
    } cases[] = {
        {"plain", [](View *) {}, true},
        {"hidden", [](View *v) { v->setHidden(true); }, false},
        {"interaction off", [](View *v) { v->setUserInteractionEnabled(false); }, false},
        {"alpha 0.005", [](View *v) { v->setAlpha(0.005); }, false},
        {"alpha 0.5", [](View *v) { v->setAlpha(0.5); }, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        int behind = 0, cover = 0;
        auto *back = new View(QRectF(0, 0, 375, 400), window.get());
        back->addTapHandler([&] { ++behind; });
        // `front` is created after `back` as a sibling with the same frame, so it is stacked above
        // it at the tapped point.
        auto *front = new View(QRectF(0, 0, 375, 400), window.get());
        front->addTapHandler([&] { ++cover; });
        c.setUp(front);
        ui.tapAt(QPointF(100, 100));
        EXPECT_EQ(cover, c.coverTakesIt ? 1 : 0);
        EXPECT_EQ(behind, c.coverTakesIt ? 0 : 1);
        // Both views are deleted in each pass so the next case starts on an empty window.
        delete front;
        delete back;
    }
}

TEST_F(ViewTest, ATapWithoutAHandlerReachesTheSuperviewsHandler) {
    int taps = 0;
    auto *card = new View(QRectF(20, 20, 200, 200), window.get());
    card->addTapHandler([&] { ++taps; });
    auto *label = new platform::Label(QStringLiteral("点我"), card);
    label->setFrame(QRectF(10, 10, 100, 30));
    // The label has no tap handler of its own; enabling interaction makes it the view hit, so the
    // tap has to climb to `card`'s handler.
    label->setUserInteractionEnabled(true);
    ui.tap(label);
    EXPECT_EQ(taps, 1);
}

TEST_F(ViewTest, TagsAreFoundDepthFirstAndRemovedViewsAreReleased) {
    auto *outer = new View(window.get());
    auto *a = new View(outer);
    auto *b = new View(a);
    b->setTag(201708030);
    auto *c = new View(outer);
    c->setTag(201708030);
    // `b` and `c` carry the same tag, and `b` wins because the search goes down into `a` before it
    // reaches `c`.
    EXPECT_EQ(outer->viewWithTag(201708030), b);
    EXPECT_EQ(window->viewWithTag(201708030), b);
    QPointer<View> gone = b;
    b->removeFromSuperview();
    EXPECT_EQ(outer->viewWithTag(201708030), c);
    // The removed view is released only once the UI is flushed, so `gone` is checked after the
    // flush.
    ui.flush();
    EXPECT_FALSE(gone);
}

TEST_F(ViewTest, FractionalFramesReadBackExactly) {
    auto *view = new View(QRectF(10.25, 20.5, 142.5, 0.5), window.get());
    EXPECT_EQ(view->frame(), QRectF(10.25, 20.5, 142.5, 0.5));
    EXPECT_EQ(view->bounds(), QRectF(0, 0, 142.5, 0.5));
    view->setCenter(QPointF(100, 100));
    EXPECT_EQ(view->frame().center(), QPointF(100, 100));
}

TEST_F(ViewTest, AnimatedChangesReadBackAtOnceWhileTheDrawingCatchesUpOnTheClock) {
    auto *view = new View(QRectF(0, 0, 100, 100), window.get());
    bool done = false;
    platform::animate(
        view, 1.0, [&] { view->setAlpha(0); }, [&](bool finished) { done = finished; });
    // `alpha()` reads the target at once, while `presentationAlpha()` follows the clock; the
    // completion reports `finished` only after the full second.
    EXPECT_EQ(view->alpha(), 0);
    EXPECT_EQ(view->presentationAlpha(), 1);
    settle(0.5);
    EXPECT_NEAR(view->presentationAlpha(), 0.5, 0.05);
    EXPECT_FALSE(done);
    settle(0.5);
    EXPECT_EQ(view->presentationAlpha(), 0);
    EXPECT_TRUE(done);

    view->setAlpha(1);
    EXPECT_EQ(view->presentationAlpha(), 1) << "a change outside an animation is drawn at once";
}

}  // namespace
