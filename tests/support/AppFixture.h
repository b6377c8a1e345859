#pragma once

#include "support/UIFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

#include <memory>

namespace orvotest {

// A phone window with the app's navigation stack around the screen under test, the app's
// presentation rule and keyboard behaviour, on the virtual clock (animations, HUD timers).
class AppFixture : public UIFixture {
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
    std::unique_ptr<platform::Window> window;
};

}  // namespace orvotest
