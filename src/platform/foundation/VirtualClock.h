#pragma once

#include "platform/foundation/Scheduler.h"

#include <QMutex>
#include <map>

namespace platform {

// A scheduler whose time moves only when advance() is called. Tasks due in the advanced span run
// in time order on the calling (main) thread, with posted events delivered after each one.
class VirtualClock : public Scheduler {
public:
    explicit VirtualClock(TimePoint start = defaultStart());
    ~VirtualClock() override;

    TimePoint now() const override;
    TaskId schedule(double delaySeconds, std::function<void()> task) override;
    void cancel(TaskId id) override;

    void advance(double seconds);
    void setNow(TimePoint t);
    int pendingCount() const;

    // 2026-12-13 10:00:00 in Asia/Shanghai.
    static TimePoint defaultStart() { return 1797127200.0; }

private:
    mutable QMutex mutex_;
    TimePoint now_;
    TaskId nextId_ = 1;
    // Keyed by (due time, id) so equal times run in the order they were scheduled.
    std::map<std::pair<TimePoint, TaskId>, std::function<void()>> tasks_;
};

}  // namespace platform
