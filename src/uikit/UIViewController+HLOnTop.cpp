#include "uikit/UIViewController+HLOnTop.h"

#include "platform/foundation/Logger.h"
#include "platform/ui/NavigationController.h"

namespace {

// Class names only: what the screens show stays out of the log.
bool dropUnlessOnTop(platform::ViewController *screen, platform::ViewController *next) {
    if (hl_isOnTop(screen)) return false;
    platform::log::logger()->info("{} not opened: the person has left {} for another screen",
                                  next->metaObject()->className(),
                                  screen ? screen->metaObject()->className() : "a closed screen");
    delete next;
    return true;
}

}  // namespace

bool hl_isOnTop(const platform::ViewController *screen) {
    const platform::NavigationController *stack = screen ? screen->navigationController() : nullptr;
    // A screen asks its presentation host, the stack's or its container's, what is presented.
    return stack && stack->topViewController() == screen && !screen->presentedViewController();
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
