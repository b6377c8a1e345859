#pragma once

namespace platform {
class ViewController;
}

// Finders of the screen currently shown. All give nullptr when there is no window or root screen.
class HLControllerHelper {
public:
    static platform::ViewController *currentRootViewCtl();
    // The shown screen of the window's root (its top screen when it is a navigation stack),
    // presented screens not counted.
    static platform::ViewController *getCurrentDisplayCtl();
    // The first screen presented over the root (its top screen for a stack), or the root.
    static platform::ViewController *getFirstPresentCtl();
    // The last screen of the chain of presented screens, as presented; none when nothing is.
    static platform::ViewController *getTopPresentCtl();
    // The screen to present from: getTopPresentCtl(), else getCurrentDisplayCtl().
    static platform::ViewController *getTopDisplayCtl();

    static platform::ViewController *_topViewController(platform::ViewController *screen);
    static platform::ViewController *_topPresentViewController(platform::ViewController *screen);
};
