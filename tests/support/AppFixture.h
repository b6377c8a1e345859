#pragma once

#include "support/ClockFixture.h"
#include "support/UIDriver.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <functional>
#include <memory>

namespace orvotest {

// A phone window with the app's navigation stack around the screen under test, the app's
// presentation rule and keyboard behaviour, on the virtual clock (animations, HUD timers).
class AppFixture : public ClockFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Puts the screen as the root of a new stack in the window and lets it appear.
    template <typename Screen>
    Screen *show(Screen *screen) {
        showRoot(screen);
        return screen;
    }
    void showRoot(platform::ViewController *screen);

    platform::NavigationController &navigation() const;
    template <typename T>
    T *top() const {
        return qobject_cast<T *>(navigation().topViewController());
    }
    // What the stack (or what it presents) shows on top.
    template <typename T>
    T *presented() const {
        platform::ViewController *vc = navigation().presentedViewController();
        while (vc && vc->presentedViewController()) vc = vc->presentedViewController();
        return qobject_cast<T *>(vc);
    }
    // Moves the virtual clock on and delivers what became due.
    void settle(double seconds = 1.0);

    // The two waits of a screen test. waitFor: pumps events and flushes the UI until the condition
    // holds, for what sockets and threads bring (false after timeoutMs of real time).
    bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);
    // settleWhile: moves the virtual clock on a tenth of a second at a time, pumping events and flushing
    // the UI, while the condition holds, for what timers bring (false if it still holds after `seconds`).
    bool settleWhile(const std::function<bool()> &condition, double seconds = 10.0);

    std::unique_ptr<platform::Window> window;
    UIDriver ui;
};

}  // namespace orvotest
