#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <functional>

namespace orvotest {

// Runs the Qt event loop until cond holds or timeoutMs of real time pass; returns cond's last value.
// For real I/O (sockets, pool threads), never for durations the virtual clock can run.
inline bool waitUntil(const std::function<bool()> &cond, int timeoutMs = 30000) {
    const QDeadlineTimer deadline(timeoutMs);
    while (!cond()) {
        if (deadline.hasExpired()) return cond();
        // Sleeps in the event loop until something arrives, or 5 ms at most, then looks again.
        QEventLoop loop;
        QTimer::singleShot(5, &loop, &QEventLoop::quit);
        loop.exec();
    }
    return true;
}

}  // namespace orvotest
