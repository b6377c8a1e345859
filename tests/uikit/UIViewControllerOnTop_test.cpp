#include "uikit/UIViewController+HLOnTop.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/ClockFixture.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <functional>

using platform::NavigationController;
using platform::ViewController;

namespace {

// A stack of one asking screen; each case does what the person did while its reply was out, then the reply
// tries to open its screen.
class OnTopTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        asking = new ViewController;
        stack = new NavigationController(asking);
        window->setRootViewController(stack);
        clock.advance(1);
    }
    void TearDown() override {
        window.reset();
        ClockFixture::TearDown();
    }

    std::unique_ptr<platform::Window> window;
    NavigationController *stack = nullptr;
    ViewController *asking = nullptr;
};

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
    };
    for (const bool push : {true, false}) {
        for (const Meanwhile &c : cases) {
            SCOPED_TRACE(std::string(push ? "push, " : "present, ") + c.name);
            c.act(stack, asking);
            clock.advance(1);
            QPointer<ViewController> next = new ViewController;
            const bool opened =
                push ? hl_pushIfOnTop(asking, next, false) : hl_presentIfOnTop(asking, next, false);
            clock.advance(1);
            EXPECT_EQ(opened, c.opens);
            if (c.opens) {
                ASSERT_TRUE(next);
                EXPECT_EQ(push ? stack->topViewController() : asking->presentedViewController(), next.data());
            } else {
                EXPECT_TRUE(next.isNull()) << "a dropped screen is not kept";
            }
            // Back to the asking screen alone.
            if (asking->presentedViewController()) asking->dismissViewController(false);
            stack->popToRootViewController(false);
            clock.advance(1);
            ASSERT_TRUE(hl_isOnTop(asking));
        }
    }
}

TEST_F(OnTopTest, AScreenOutsideAStackIsNeverOnTop) {
    ViewController loose;
    EXPECT_FALSE(hl_isOnTop(&loose));
    EXPECT_FALSE(hl_isOnTop(nullptr));
    QPointer<ViewController> next = new ViewController;
    EXPECT_FALSE(hl_pushIfOnTop(&loose, next, false));
    EXPECT_TRUE(next.isNull());
}

}  // namespace
