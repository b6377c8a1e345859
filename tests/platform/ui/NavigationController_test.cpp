/*
 * Checks the navigation controller's stack behaviour through screens that write each lifecycle
 * callback into one shared log. Each test starts from a fixture where root screen "A" is the
 * controller's only screen and is already shown in the window. The tests cover the order of
 * appearance callbacks for animated push and pop, which screen and bar items are visible, and that
 * screens leaving the stack are released, which QPointers detect. They also cover how the bar's
 * opacity and hiding change the screen's frame, custom bar items, and the back swipe.
 */
#include "ScreenRecorder.h"
#include "WindowFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"

using orvotest::RecordingScreen;
using platform::NavigationController;

namespace {

// Every test begins after A's load and appearance callbacks have run, so the first assertion of
// the first test sees those three entries.
class NavigationTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The log is a member, so it outlives every RecordingScreen that writes into it; screens
        // get its address at construction.
        root = new RecordingScreen(QStringLiteral("A"), &log);
        nav = new NavigationController(root);
        window->setRootViewController(nav);
        // The flush runs A's pending load and appearance work so that "A load", "A willAppear" and
        // "A didAppear" are already logged before any test body starts.
        ui.flush();
    }
    // Each call makes a fresh screen on the shared log; the tests leave its release to the
    // controller and check that release through QPointers.
    RecordingScreen *screen(const QString &name) { return new RecordingScreen(name, &log); }

    QStringList log;
    RecordingScreen *root = nullptr;
    NavigationController *nav = nullptr;
};

TEST_F(NavigationTest, PushAndPopRunTheAppearanceCallbacksInOrderWhenTheAnimationEnds) {
    EXPECT_EQ(log, QStringList({"A load", "A willAppear", "A didAppear"}));
    log.clear();
    nav->pushViewController(screen("B"), true);
    // An animated push logs the load and both "will" callbacks at once; the "did" callbacks wait
    // until the transition has run.
    EXPECT_EQ(log, QStringList({"B load", "A willDisappear", "B willAppear"}));
    settle(platform::ViewController::transitionDuration);
    // mid(3) skips the three entries checked just above, leaving only what the end of the
    // animation added.
    EXPECT_EQ(log.mid(3), QStringList({"A didDisappear", "B didAppear"}));
    log.clear();

    // A QPointer goes null when the screen is deleted, so it shows whether the pop released the
    // screen.
    QPointer<platform::ViewController> popped = nav->popViewController(true);
    settle(platform::ViewController::transitionDuration);
    EXPECT_EQ(log, QStringList({"B willDisappear", "A willAppear", "B didDisappear", "A didAppear"}));
    EXPECT_FALSE(popped) << "a popped screen is released once its pop is over";
    EXPECT_EQ(nav->viewControllers(), QList<platform::ViewController *>{root});
    // With only the root left, a pop returns nullptr and leaves the stack unchanged.
    EXPECT_EQ(nav->popViewController(false), nullptr) << "the root stays";
}

TEST_F(NavigationTest, OnlyTheTopScreenIsShownAndTheBarShowsItsItem) {
    auto *b = screen("B");
    nav->pushViewController(b, false);
    // A push without animation is complete at once, so the screen below is already hidden.
    EXPECT_TRUE(root->view()->isHidden());
    EXPECT_TRUE(b->view()->isVisible());
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "B");
    EXPECT_FALSE(nav->navigationBar()->backButton()->isHidden()) << "a pushed screen gets a way back";

    // Tapping back pops B; settle() runs the pending work so the checks see the finished pop.
    ui.tap(nav->navigationBar()->backButton());
    settle();
    EXPECT_EQ(nav->topViewController(), root);
    EXPECT_TRUE(nav->navigationBar()->backButton()->isHidden());
    EXPECT_EQ(nav->navigationBar()->titleLabel()->text(), "A");
}

TEST_F(NavigationTest, PopToRootAndReplacingTheStackReleaseTheScreensThatLeave) {
    QPointer<platform::ViewController> b = screen("B"), c = screen("C");
    nav->pushViewController(b, false);
    nav->pushViewController(c, false);
    // The popped screens come back topmost first: C, then B.
    const QList<platform::ViewController *> popped = nav->popToRootViewController(false);
    EXPECT_EQ(popped, (QList<platform::ViewController *>{c, b}));
    // The QPointers are checked only after a flush, so the release may wait for the event loop.
    ui.flush();
    EXPECT_FALSE(b);
    EXPECT_FALSE(c);

    QPointer<platform::ViewController> oldRoot = root;
    QPointer<platform::ViewController> d = screen("D");
    // Replacing the whole stack with just D also drops the old root.
    nav->setViewControllers({d}, false);
    ui.flush();
    EXPECT_EQ(nav->topViewController(), d);
    EXPECT_FALSE(oldRoot) << "the old root left the stack";
}

TEST_F(NavigationTest, AnOpaqueBarPutsTheScreenBelowItAndAHiddenBarGivesItTheWholeWindow) {
    // The bar's bottom edge is the window's top safe inset plus the bar height; the 812-tall,
    // 375-wide window below follows from the frames asserted.
    const double barBottom = window->safeAreaInsets().top() + platform::NavigationBar::height;
    nav->navigationBar()->setTranslucent(false);
    nav->setNavigationBarHidden(false);
    // An opaque bar pushes the screen down: it starts at barBottom and keeps the rest of the 812
    // points.
    EXPECT_EQ(root->view()->frame(), QRectF(0, barBottom, 375, 812 - barBottom));
    nav->setNavigationBarHidden(true);
    EXPECT_EQ(root->view()->frame(), window->bounds());
    EXPECT_TRUE(nav->navigationBar()->isHidden());
}

TEST_F(NavigationTest, BarItemsTakeTheSidesAndReplaceTheBackButton) {
    auto *b = screen("B");
    auto *done = new platform::BarButtonItem(QStringLiteral("完成"));
    int taps = 0;
    // The counter is captured by reference, and the lambda fires only during this test, while taps
    // is alive.
    QObject::connect(done, &platform::BarButtonItem::triggered, [&] { ++taps; });
    b->navigationItem()->setRightBarButtonItem(done);
    nav->pushViewController(b, false);
    ui.tap(QStringLiteral("完成"));
    EXPECT_EQ(taps, 1);
    // The item's custom view is the one on screen; its right edge should lie one edge spacing in
    // from the window's right edge at 375, within half a point.
    const QRectF right = platform::rectInAncestor(done->customView(), window.get());
    EXPECT_NEAR(right.right(), 375 - platform::NavigationBar::itemEdgeSpacing(), 0.5);

    // Setting a left item takes the place of the back button that the pushed screen would
    // otherwise show.
    b->navigationItem()->setLeftBarButtonItem(new platform::BarButtonItem(QStringLiteral("关闭")));
    EXPECT_TRUE(nav->navigationBar()->backButton()->isHidden());
    EXPECT_TRUE(ui.showsText(QStringLiteral("关闭")));

    // A later change of the item (a title arriving) keeps both items on the bar and tappable.
    b->setTitle(QStringLiteral("标题"));
    // The flush lets the title change rebuild the bar before both items are checked again.
    ui.flush();
    EXPECT_TRUE(ui.showsText(QStringLiteral("关闭")));
    EXPECT_TRUE(done->customView()->isVisible());
    ui.tap(QStringLiteral("完成"));
    EXPECT_EQ(taps, 2);
}

// The back swipe: a drag to the right over a third of the screen pops, unless the screen says no.
TEST_F(NavigationTest, BackSwipePopsUnlessTheScreenSwitchesItOff) {
    // Each case is one swipe: whether the screen allows the back swipe, how far the finger
    // travels, and whether the pop should happen.
    struct Case {
        const char *name;
        bool enabled;
        double distance;
        bool pops;
    };
    // A third of the 375-point screen is 125 points, so 200 pops and 60 does not; the third case
    // swipes far enough but the screen turns the swipe off.
    for (const Case &c : {Case{"long swipe", true, 200, true}, Case{"short swipe", true, 60, false},
                          Case{"switched off", false, 200, false}}) {
        SCOPED_TRACE(c.name);
        auto *b = screen("B");
        b->setBackSwipeEnabled(c.enabled);
        nav->pushViewController(b, false);
        // The swipe starts 20 points from the left edge and drifts 10 points down, so it is a
        // mostly horizontal drag.
        ui.swipe(QPointF(20, 400), QPointF(20 + c.distance, 410));
        settle();
        EXPECT_EQ(nav->topViewController() == root, c.pops);
        // Going back to the root means each case pushes a fresh B onto a stack that holds only the
        // root.
        nav->popToRootViewController(false);
    }
}

// With only the root on the stack there is nothing to pop, so even a long swipe leaves the root on
// top.
TEST_F(NavigationTest, ASwipeOnTheRootDoesNothing) {
    ui.swipe(QPointF(20, 400), QPointF(300, 400));
    settle();
    EXPECT_EQ(nav->topViewController(), root);
}

}  // namespace
