#pragma once

#include "support/ClockFixture.h"
#include "support/UIDriver.h"

#include <functional>

namespace orvotest {

// What a screen test drives the UI with: the person's driver, the virtual clock, and the two ways to wait.
class UIFixture : public ClockFixture {
protected:
    // Moves the virtual clock on and delivers what became due.
    void settle(double seconds = 1.0);

    // waitFor: pumps events and flushes the UI until the condition holds, for what sockets and threads
    // bring (false after timeoutMs of real time).
    [[nodiscard]] bool waitFor(const std::function<bool()> &condition, int timeoutMs = 30000);
    // settleWhile: moves the virtual clock on a tenth of a second at a time, pumping events and flushing
    // the UI, while the condition holds, for what timers bring (false if it still holds after `seconds`).
    [[nodiscard]] bool settleWhile(const std::function<bool()> &condition, double seconds = 10.0);

    UIDriver ui;
};

}  // namespace orvotest
