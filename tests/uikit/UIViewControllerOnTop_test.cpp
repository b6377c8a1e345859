/*
 * Checks the helpers that open a new screen from an asking screen only while that screen is on top
 * of its stack, and the variant that first closes whatever covers it. The fixture puts one root
 * screen in a navigation stack that is a window's root. Each case disturbs that stack, asks a
 * helper to push or present a fresh screen, and then checks three things: the helper's answer,
 * where the screen ended up, and that a refused screen was destroyed, which a QPointer shows by
 * turning null.
 */
#include "uikit/UIViewController+HLOnTop.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/Window.h"
#include "support/ClockFixture.h"
#include "support/UIDriver.h"
#include "uikit/OVAlertView.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <functional>

using namespace Qt::StringLiterals;
using platform::NavigationController;
using platform::ViewController;

namespace {

// A stack of one asking screen; each case does what the person did while its reply was out, then the reply
// tries to open its screen.
class OnTopTest : public orvotest::ClockFixture {
protected:
    // Builds the window, the asking screen and the stack in this order, so the stack is already
    // the window's root when the driver is pointed at the window.
    void SetUp() override {
        ClockFixture::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        asking = new ViewController;
        stack = new NavigationController(asking);
        window->setRootViewController(stack);
        ui.setWindow(window.get());
        clock.advance(1);
    }
    // The driver lets go of the window before the window is destroyed, because it was handed a raw
    // pointer from window.get().
    void TearDown() override {
        ui.setWindow(nullptr);
        window.reset();
        ClockFixture::TearDown();
    }

    std::unique_ptr<platform::Window> window;
    orvotest::UIDriver ui;
    NavigationController *stack = nullptr;
    ViewController *asking = nullptr;
};

// One disturbance: a name for the trace, the action done to the stack or the asking screen while
// the reply is out, and whether the helper is then expected to open its screen.
struct Meanwhile {
    const char *name;
    std::function<void(NavigationController *, ViewController *)> act;
    bool opens;
};

TEST_F(OnTopTest, AReplyOpensItsScreenOnlyWhileTheAskingScreenIsOnTop) {
    const Meanwhile cases[] = {
        {"nothing", [](NavigationController *, ViewController *) {}, true},
        {"another screen pushed",
         [](NavigationController *stack, ViewController *) {
             stack->pushViewController(new ViewController, false);
         },
         false},
        {"a sheet presented over the screen",
         [](NavigationController *, ViewController *asking) {
             asking->presentViewControllerDirectly(new ViewController, false);
         },
         false},
        {"a screen presented over the stack",
         [](NavigationController *stack, ViewController *) {
             stack->presentViewControllerDirectly(new ViewController, false);
         },
         false},
        {"pushed and come back",
         [](NavigationController *stack, ViewController *) {
             stack->pushViewController(new ViewController, false);
             stack->popViewController(false);
         },
         true},
        // An open question is a newer screen; a list is not, and closes under what comes.
        {"a question open over the screen",
         [](NavigationController *, ViewController *) {
             (new OVAlertView(u"提示"_s, {}, {}, u"取消"_s, {}))->show();
         },
         false},
        {"a list open over the screen",
         [](NavigationController *, ViewController *asking) {
             auto *list = new platform::PopoverList(asking);
             list->numberOfRows = [] { return 1; };
             list->titleForRow = [](int) { return u"一星"_s; };
             list->showFromView(asking->view());
         },
         true},
    };
    // Every case runs twice on the same fixture, once through the push helper and once through the
    // present helper, so each pass must put the stack back to the asking screen alone.
    for (const bool push : {true, false}) {
        for (const Meanwhile &c : cases) {
            SCOPED_TRACE(std::string(push ? "push, " : "present, ") + c.name);
            c.act(stack, asking);
            clock.advance(1);
            // Held by a QPointer so that a refused screen can be seen to have been destroyed
            // rather than left behind.
            QPointer<ViewController> next = new ViewController;
            const bool opened =
                push ? hl_pushIfOnTop(asking, next, false) : hl_presentIfOnTop(asking, next, false);
            clock.advance(1);
            EXPECT_EQ(opened, c.opens);
            if (c.opens) {
                ASSERT_TRUE(next);
                // A pushed screen must be the stack's top; a presented one must hang from the
                // asking screen itself.
                EXPECT_EQ(push ? stack->topViewController() : asking->presentedViewController(), next.data());
            } else {
                EXPECT_TRUE(next.isNull()) << "a dropped screen is not kept";
            }
            EXPECT_FALSE(ui.showsText(u"一星"_s)) << "no list stays over the screen that opened another";
            // Back to the asking screen alone.
            if (OVAlertView *question = OVAlertView::currentAlertView())
                question->dismissWithClickedButtonIndex(0, false);
            if (asking->presentedViewController()) asking->dismissViewController(false);
            stack->popToRootViewController(false);
            clock.advance(1);
            // ASSERT rather than EXPECT: if the reset left anything over, every later case would
            // start from a wrong stack, so the test stops here.
            ASSERT_TRUE(hl_isOnTop(asking));
        }
    }
}

// A reply whose screen must not be lost closes what is open and goes on; only a closed screen drops it.
TEST_F(OnTopTest, AScreenThatMustComeClosesWhatIsOpenOverItsScreen) {
    (new OVAlertView(u"提示"_s, u"是否继续？"_s, {}, u"取消"_s, {}))->show();
    // An alert and a presented screen now both cover the asking screen; the closing helper must
    // clear both, which the checks on the stack's presented screen and the current alert's
    // visibility confirm.
    asking->presentViewControllerDirectly(new ViewController, false);
    clock.advance(1);
    QPointer<ViewController> next = new ViewController;
    EXPECT_TRUE(hl_pushClosingOverlays(asking, next, false));
    clock.advance(1);
    EXPECT_EQ(stack->topViewController(), next.data());
    EXPECT_EQ(stack->presentedViewController(), nullptr);
    EXPECT_FALSE(OVAlertView::currentAlertView() && OVAlertView::currentAlertView()->isVisible());

    // A screen that has closed opens nothing.
    stack->popViewController(false);
    QPointer<ViewController> late = new ViewController;
    EXPECT_FALSE(hl_pushClosingOverlays(next, late, false));
    EXPECT_TRUE(late.isNull());
}

TEST_F(OnTopTest, AScreenOutsideAStackIsNeverOnTop) {
    // Lives on the test's own stack frame and never joins a navigation stack.
    ViewController loose;
    EXPECT_FALSE(hl_isOnTop(&loose));
    // A null screen gets the same answer as a loose one: not on top.
    EXPECT_FALSE(hl_isOnTop(nullptr));
    QPointer<ViewController> next = new ViewController;
    EXPECT_FALSE(hl_pushIfOnTop(&loose, next, false));
    EXPECT_TRUE(next.isNull());
}

}  // namespace
