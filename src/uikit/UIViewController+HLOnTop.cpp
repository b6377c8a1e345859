/*
 * Opens a follow-up screen only where it can still be seen, and otherwise deletes it and logs why.
 * The two on-top variants share dropUnlessOnTop, which asks the overlay state; the closing variant
 * checks only that screen has a stack and has not left, then closes what lies over it and pushes.
 */
#include "uikit/UIViewController+HLOnTop.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Logger.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Overlay.h"

namespace {

// Class names only: what the screens show stays out of the log.
bool dropUnlessOnTop(platform::ViewController *screen, platform::ViewController *next) {
    if (hl_isOnTop(screen)) return false;
    platform::log::logger()->info("{} not opened: the person has left {} for another screen",
                                  next->metaObject()->className(),
                                  screen ? screen->metaObject()->className() : "a closed screen");
    // next was never shown, so it is deleted here; after a false return the caller must not use
    // it.
    delete next;
    return true;
}

}  // namespace

bool hl_isOnTop(const platform::ViewController *screen) {
    return platform::overlay::isOnTop(screen);
}

bool hl_pushIfOnTop(platform::ViewController *screen, platform::ViewController *next, bool animated) {
    if (dropUnlessOnTop(screen, next)) return false;
    screen->navigationController()->pushViewController(next, animated);
    return true;
}

bool hl_presentIfOnTop(platform::ViewController *screen, platform::ViewController *next, bool animated) {
    if (dropUnlessOnTop(screen, next)) return false;
    screen->presentViewController(next, animated);
    return true;
}

bool hl_pushClosingOverlays(platform::ViewController *screen, platform::ViewController *next, bool animated) {
    platform::NavigationController *stack = screen ? screen->navigationController() : nullptr;
    if (!stack || platform::hasLeft(screen)) {
        platform::log::logger()->info("{} not opened: its screen has closed",
                                      next->metaObject()->className());
        delete next;
        return false;
    }
    // Overlays are closed before the push so next lands directly over screen.
    platform::overlay::closeOver(screen);
    stack->pushViewController(next, animated);
    return true;
}
