#pragma once

#include <QObject>
#include <QPointer>
#include <functional>
#include <mutex>

namespace platform {

// Counts running jobs; once every entry has left after notify() was set, the block runs once on the
// main queue while its owner lives. Enter and leave from any thread.
class WaitGroup {
public:
    void enter();
    void leave();
    void notify(QObject *owner, std::function<void()> block);

private:
    void fireIfDone(std::unique_lock<std::mutex> &locker);

    std::mutex mutex_;
    int count_ = 0;                // under mutex_
    QPointer<QObject> owner_;      // under mutex_
    std::function<void()> block_;  // under mutex_
};

}  // namespace platform
