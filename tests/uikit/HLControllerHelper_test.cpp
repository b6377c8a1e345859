/*
 * Checks HLControllerHelper's finders against a key window whose root is a navigation stack of two
 * screens, with screens presented over it in some tests. The expectations tell apart the top of
 * the root stack, the topmost presented screen, and the first screen inside a presented stack.
 * Without a key window the finders return null.
 */
#include "uikit/HLControllerHelper.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "support/ClockFixture.h"

#include <gtest/gtest.h>

using platform::NavigationController;
using platform::ViewController;

class HLControllerHelperTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window = std::make_unique<platform::Window>();
        window->makeKeyAndVisible();
        first = new ViewController;
        second = new ViewController;
        stack = new NavigationController(first);
        stack->pushViewController(second, false);
        window->setRootViewController(stack);
        // Advances the fake clock one second after set-up, as present() does after each
        // presentation, before any finder is asked.
        clock.advance(1);
    }
    void TearDown() override {
        // The window goes before the clock fixture's own tear-down.
        window.reset();
        ClockFixture::TearDown();
    }

    void present(ViewController *presenter, ViewController *screen) {
        presenter->presentViewControllerDirectly(screen, false);
        clock.advance(1);
    }

    std::unique_ptr<platform::Window> window;
    NavigationController *stack = nullptr;
    ViewController *first = nullptr;
    ViewController *second = nullptr;
};

TEST_F(HLControllerHelperTest, WithNothingPresentedTheShownScreenIsTheTopOfTheRootStack) {
    EXPECT_EQ(HLControllerHelper::currentRootViewCtl(), stack);
    EXPECT_EQ(HLControllerHelper::getTopPresentCtl(), nullptr);
    EXPECT_EQ(HLControllerHelper::getCurrentDisplayCtl(), second);
    EXPECT_EQ(HLControllerHelper::getTopDisplayCtl(), second);
    // With nothing presented, the first-presented finder falls back to the root stack itself.
    EXPECT_EQ(HLControllerHelper::getFirstPresentCtl(), stack);
}

TEST_F(HLControllerHelperTest, APresentedStackIsReturnedAsTheStackAndChainsFollowItsTop) {
    auto *inner = new ViewController;
    auto *presentedStack = new NavigationController(inner);
    present(second, presentedStack);
    EXPECT_EQ(HLControllerHelper::getTopPresentCtl(), presentedStack);
    EXPECT_EQ(HLControllerHelper::getTopDisplayCtl(), presentedStack);
    // Inside a presented stack the first-presented finder gives its top screen, while
    // getTopDisplayCtl gives the stack.
    EXPECT_EQ(HLControllerHelper::getFirstPresentCtl(), inner);
    EXPECT_EQ(HLControllerHelper::getCurrentDisplayCtl(), second);  // presented screens not counted

    auto *alert = new ViewController;
    present(inner, alert);
    EXPECT_EQ(HLControllerHelper::getTopPresentCtl(), alert);
    // Presenting over inner moves the top presented screen to the new one, but the first-presented
    // finder stays on inner.
    EXPECT_EQ(HLControllerHelper::getFirstPresentCtl(), inner);
}

TEST(HLControllerHelperWithoutWindow, FindersGiveNothing) {
    // Guards the premise, since a key window left over from another test would make these null
    // results meaningless.
    ASSERT_EQ(platform::Window::keyWindow(), nullptr) << "every test starts without a window";
    EXPECT_EQ(HLControllerHelper::getTopDisplayCtl(), nullptr);
    EXPECT_EQ(HLControllerHelper::getFirstPresentCtl(), nullptr);
}
