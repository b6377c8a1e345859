#pragma once

namespace platform::system {

// Keeps the display from dimming and locking while a screen needs it on (a scanner gun's screen). On the
// desktop this asks the session's screen-saver service to hold off; without a session bus or that
// service it does nothing. Main thread only.
class DisplayAwake {
public:
    // Repeated calls with the same value change nothing.
    static void setKeepAwake(bool keepAwake);
    static bool keepsAwake();
};

}  // namespace platform::system
