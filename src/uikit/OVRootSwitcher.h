#pragma once

#include <functional>

// The window's two roots, the login screen and the home screen. The application delegate registers how
// each is put up; screens ask for a root here and never reach the delegate. Main thread only.
class OVRootSwitcher {
public:
    using Handler = std::function<void()>;

    // Set once at start-up by the application delegate; empty handlers unregister.
    static void setHandlers(Handler showLoginRoot, Handler showHomeRoot);

    // Put up the login screen (signing out) or the home screen; nothing happens while no handler is set.
    // The switch releases the old root's screens: a caller on that stack touches nothing of itself after.
    static void showLoginRoot();
    static void showHomeRoot();
};
