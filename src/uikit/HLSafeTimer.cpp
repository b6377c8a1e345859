#include "uikit/HLSafeTimer.h"

#include "platform/foundation/Scheduler.h"

std::unique_ptr<HLSafeTimer> HLSafeTimer::hl_scheduledTimerWithTimeInterval(double interval, QObject *target,
                                                                            Action selector,
                                                                            const QVariant &userInfo,
                                                                            bool repeats) {
    std::unique_ptr<HLSafeTimer> holder(new HLSafeTimer);
    holder->userInfo_ = userInfo;
    HLSafeTimer *self = holder.get();
    // The timer is owned by the target's object tree, so it ends with the target; the holder stops
    // it when the holder ends first.
    holder->aTimer =
        platform::Timer::repeating(interval, target, [self, repeats, selector = std::move(selector)] {
            if (!repeats) self->invalidate();
            selector(*self);
        });
    return holder;
}

HLSafeTimer::~HLSafeTimer() {
    invalidate();
}

void HLSafeTimer::invalidate() {
    if (aTimer) aTimer->invalidate();
    aTimer = nullptr;
}

bool HLSafeTimer::isValid() const {
    return aTimer && aTimer->isValid();
}
