#pragma once

#include <QObject>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

namespace platform {
class Timer;
}

// A timer that does not keep its target alive: it fires only while the target lives, and stops
// when the holder ends.
class HLSafeTimer {
public:
    using Action = std::function<void(HLSafeTimer &timer)>;

    static std::unique_ptr<HLSafeTimer> hl_scheduledTimerWithTimeInterval(double interval, QObject *target,
                                                                          Action selector,
                                                                          const QVariant &userInfo,
                                                                          bool repeats);
    ~HLSafeTimer();
    HLSafeTimer(const HLSafeTimer &) = delete;
    HLSafeTimer &operator=(const HLSafeTimer &) = delete;

    void invalidate();
    bool isValid() const;
    QVariant userInfo() const { return userInfo_; }

private:
    HLSafeTimer() = default;

    QPointer<platform::Timer> aTimer;
    QVariant userInfo_;
};
