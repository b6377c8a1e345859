/*
 * Finds screens of the key window for presenting or inspecting: the root, the top screen of a
 * navigation stack, and the chain of presented screens. Each finder starts again from
 * rootScreen(), so nothing is cached and the answers follow the window as it changes.
 * getTopDisplayCtl() combines the presented chain with the root's shown screen.
 */
#include "uikit/HLControllerHelper.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

using platform::NavigationController;
using platform::ViewController;

namespace {

// The application has one window: it is both the delegate's window and the key window.
ViewController *rootScreen() {
    platform::Window *window = platform::Window::keyWindow();
    return window ? window->rootViewController() : nullptr;
}

}  // namespace

ViewController *HLControllerHelper::currentRootViewCtl() {
    return rootScreen();
}

ViewController *HLControllerHelper::getCurrentDisplayCtl() {
    ViewController *root = rootScreen();
    // A root that is not a navigation stack is itself the shown screen.
    if (auto *stack = qobject_cast<NavigationController *>(root)) return stack->topViewController();
    return root;
}

ViewController *HLControllerHelper::getFirstPresentCtl() {
    ViewController *root = rootScreen();
    if (!root) return nullptr;
    ViewController *presented = root->presentedViewController();
    if (!presented) return root;
    if (auto *stack = qobject_cast<NavigationController *>(presented)) return stack->topViewController();
    return presented;
}

ViewController *HLControllerHelper::getTopPresentCtl() {
    ViewController *result = nullptr;
    // Walks up the chain: each step takes the screen presented over the current one, then
    // continues from its top screen, since the stack's top screen is the one that presents
    // further.
    for (ViewController *screen = rootScreen(); screen && screen->presentedViewController();) {
        result = screen->presentedViewController();
        screen = _topPresentViewController(result);
    }
    return result;
}

ViewController *HLControllerHelper::getTopDisplayCtl() {
    ViewController *top = getTopPresentCtl();
    return top ? top : getCurrentDisplayCtl();
}

ViewController *HLControllerHelper::_topViewController(ViewController *screen) {
    if (auto *stack = qobject_cast<NavigationController *>(screen))
        return _topViewController(stack->topViewController());
    return screen;
}

// The two finders differ only for tab controllers, which this application has none of.
ViewController *HLControllerHelper::_topPresentViewController(ViewController *screen) {
    return _topViewController(screen);
}
