/*
 * Lets a screen test pass time: settle moves the virtual clock and then flushes the UI, waitFor
 * flushes before each check under real time, and settleWhile steps the clock in tenths while its
 * condition holds.
 */
#include "support/UIFixture.h"

#include "support/EventLoop.h"

#include <QCoreApplication>

namespace orvotest {

void UIFixture::settle(double seconds) {
    clock.advance(seconds);
    ui.flush();
}

bool UIFixture::waitFor(const std::function<bool()> &condition, int timeoutMs) {
    return waitUntil(
        [&] {
            ui.flush();
            return condition();
        },
        timeoutMs);
}

bool UIFixture::settleWhile(const std::function<bool()> &condition, double seconds) {
    constexpr double kStep = 0.1;
    for (double waited = 0; condition(); waited += kStep) {
        // The limit is checked before each step, so with seconds = 0.25 the clock moves at 0, 0.1
        // and 0.2, and the call gives up at 0.3.
        if (waited >= seconds) return false;
        QCoreApplication::processEvents();
        settle(kStep);
    }
    return true;
}

}  // namespace orvotest
