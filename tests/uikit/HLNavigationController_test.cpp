/*
 * Checks the kit's navigation controller as the fixture shows it: SetUp shows a root screen, then
 * each test pushes, replaces or pops screens through navigation() and settles animations before
 * reading the result. The tests cover the custom back button that screens added after the root
 * get, the bar's fixed colours, font and spacing, and the status bar style and rotations taken
 * from the top screen. They also check that a per-screen hidden-bar preference is restored on pop.
 * backButtonOf reads the button back from the left bar item's custom view, so a screen without one
 * gives null.
 */
#include "support/AppFixture.h"

#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "uikit/HLNavigationController.h"

using platform::ViewController;

namespace {

// Returns values unlike a plain screen's, so a test can tell that the navigation controller's
// answers came from this screen once it is on top.
class LightScreen : public ViewController {
public:
    int preferredStatusBarStyle() const override { return 1; }
    int supportedInterfaceOrientations() const override { return 30; }
};

class HLNavigationTest : public orvotest::AppFixture {
protected:
    // Runs the fixture's own SetUp first, then shows the root, so every test starts with exactly
    // one screen in the stack.
    void SetUp() override {
        AppFixture::SetUp();
        root = show(new ViewController);
        root->setTitle(QStringLiteral("首页"));
    }
    // Gives null both when there is no left item and when its custom view is not a Button, so the
    // callers cannot tell these two cases apart.
    static platform::Button *backButtonOf(ViewController *screen) {
        platform::BarButtonItem *item = screen->navigationItem()->leftBarButtonItem();
        return item ? qobject_cast<platform::Button *>(item->customView()) : nullptr;
    }

    ViewController *root = nullptr;
};

TEST_F(HLNavigationTest, PushedScreensGetTheKitsBackButtonAndTheRootNone) {
    EXPECT_EQ(backButtonOf(root), nullptr);
    EXPECT_FALSE(root->hidesBottomBarWhenPushed());
    auto *second = new ViewController;
    second->setTitle(QStringLiteral("设置"));
    // The push is animated, so settle() must let it finish before the button or the bar is read.
    navigation().pushViewController(second, true);
    settle();
    platform::Button *back = backButtonOf(second);
    ASSERT_TRUE(back);
    EXPECT_TRUE(second->hidesBottomBarWhenPushed());
    EXPECT_EQ(back->frame(), QRectF(platform::NavigationBar::itemEdgeSpacing(), 0, 40, 44))
        << "40 wide and 44 high, at the bar's edge spacing";
    EXPECT_FALSE(back->image().isNull());
    EXPECT_FALSE(back->image(platform::Button::Highlighted).isNull());
    EXPECT_TRUE(navigation().navigationBar()->backButton()->isHidden())
        << "the kit's button replaces the platform's";
    // Tapping the kit's button must pop back to the root, which shows that the button is wired to
    // navigation and is not only drawn.
    ui.tap(back);
    settle();
    EXPECT_EQ(navigation().topViewController(), root);
}

TEST_F(HLNavigationTest, ReplacingTheStackGivesEveryNewScreenTheBackButtonTheFirstIncluded) {
    auto *first = new ViewController;
    auto *second = new ViewController;
    // Without animation the stack is replaced at once, so the buttons can be read with no settle.
    navigation().setViewControllers({root, first, second}, false);
    EXPECT_EQ(backButtonOf(root), nullptr) << "already in the stack, it keeps what it had";
    EXPECT_TRUE(backButtonOf(first));
    EXPECT_TRUE(backButtonOf(second));
    auto *fresh = new ViewController;
    navigation().setViewControllers({fresh}, false);
    EXPECT_TRUE(backButtonOf(fresh));
}

TEST_F(HLNavigationTest, TheBarIsWhiteOpaqueAndDark) {
    platform::NavigationBar *bar = navigation().navigationBar();
    EXPECT_FALSE(bar->isTranslucent());
    EXPECT_EQ(bar->barTintColor(), QColor(Qt::white));
    EXPECT_EQ(bar->tintColor(), QColor(0x1C, 0x19, 0x19));
    EXPECT_EQ(bar->titleLabel()->textColor(), QColor(0x1C, 0x19, 0x19));
    EXPECT_EQ(bar->titleLabel()->font().pixelSize(), 18);
    EXPECT_EQ(bar->titleLabel()->font().weight(), QFont::Bold);
    EXPECT_EQ(bar->hairlineColor(), QColor(Qt::white)) << "no visible hairline";
    EXPECT_EQ(platform::NavigationBar::itemEdgeSpacing(), 4);
    // With an opaque bar, the root's view starts at the safe-area top plus the bar height rather
    // than under the bar.
    EXPECT_EQ(root->view()->frame().top(), window->safeAreaInsets().top() + platform::NavigationBar::height);
}

TEST_F(HLNavigationTest, RotationAndStatusBarComeFromTheScreenOnTop) {
    auto *light = new LightScreen;
    navigation().pushViewController(light, false);
    EXPECT_EQ(navigation().preferredStatusBarStyle(), 1);
    EXPECT_EQ(navigation().supportedInterfaceOrientations(), 30);
    auto *alert =
        new platform::AlertController(QStringLiteral("提示"), {}, platform::AlertController::Style::Alert);
    // Once an alert is presented on the top screen, the orientations no longer follow that
    // screen's 30.
    light->presentViewController(alert, false);
    EXPECT_EQ(navigation().supportedInterfaceOrientations(), 2) << "portrait only under an alert";
}

TEST_F(HLNavigationTest, EachScreenKeepsItsOwnBarState) {
    // The preference belongs to the root: a pushed screen without it shows the bar, and popping
    // back restores the root's hidden bar.
    root->setPrefersNavigationBarHidden(true);
    EXPECT_TRUE(navigation().isNavigationBarHidden());
    navigation().pushViewController(new ViewController, false);
    EXPECT_FALSE(navigation().isNavigationBarHidden());
    navigation().popViewController(false);
    EXPECT_TRUE(navigation().isNavigationBarHidden());
}

}  // namespace
