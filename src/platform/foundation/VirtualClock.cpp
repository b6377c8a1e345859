/*
 * A scheduler for tests whose time moves only through advance(). schedule() files each task in a
 * map ordered by due time, then by id. advance() repeatedly takes out the earliest task due within
 * the span under the mutex, runs it unlocked and delivers posted events, until no task in the span
 * is left.
 */
#include "platform/foundation/VirtualClock.h"

#include <QCoreApplication>

namespace platform {

VirtualClock::VirtualClock(TimePoint start) : now_(start) {}

VirtualClock::~VirtualClock() {
    // Uninstalls itself only while it is current, so current() falls back to Qt timers instead of
    // a destroyed clock.
    if (&Scheduler::current() == this) Scheduler::install(nullptr);
}

TimePoint VirtualClock::now() const {
    QMutexLocker lock(&mutex_);
    return now_;
}

Scheduler::TaskId VirtualClock::schedule(double delaySeconds, std::function<void()> task) {
    QMutexLocker lock(&mutex_);
    const TaskId id = nextId_++;
    tasks_.emplace(std::make_pair(now_ + std::max(0.0, delaySeconds), id), std::move(task));
    return id;
}

void VirtualClock::cancel(TaskId id) {
    QMutexLocker lock(&mutex_);
    // The map is keyed by time, so finding an id means a linear search; an unknown id changes
    // nothing.
    for (auto it = tasks_.begin(); it != tasks_.end(); ++it) {
        if (it->first.second == id) {
            tasks_.erase(it);
            return;
        }
    }
}

void VirtualClock::advance(double seconds) {
    TimePoint end;
    {
        QMutexLocker lock(&mutex_);
        end = now_ + std::max(0.0, seconds);
    }
    QCoreApplication::sendPostedEvents();
    for (;;) {
        std::function<void()> task;
        {
            QMutexLocker lock(&mutex_);
            auto it = tasks_.begin();
            // The 1e-9 slack keeps a task from being skipped when floating-point sums put it a
            // hair past end.
            if (it == tasks_.end() || it->first.first > end + 1e-9) break;
            // The clock jumps to each task's due time before the task runs; max keeps it from
            // moving back after setNow().
            now_ = std::max(now_, it->first.first);
            task = std::move(it->second);
            tasks_.erase(it);
        }
        // The task runs without the lock, so it may schedule more tasks, and those due by end run
        // in this same advance.
        task();
        QCoreApplication::sendPostedEvents();
    }
    QMutexLocker lock(&mutex_);
    now_ = end;
}

void VirtualClock::setNow(TimePoint t) {
    QMutexLocker lock(&mutex_);
    now_ = t;
}

int VirtualClock::pendingCount() const {
    QMutexLocker lock(&mutex_);
    return int(tasks_.size());
}

}  // namespace platform
