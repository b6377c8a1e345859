/*
 * Runs a timed animation on a repeating frame timer owned by the given context. On each tick the
 * timer turns elapsed clock time into progress, and stop() invalidates the timer so no further
 * step or completion runs.
 */
#include "platform/ui/FrameAnimation.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/Animation.h"

#include <algorithm>

namespace platform {

FrameAnimation::~FrameAnimation() {
    stop();
}

void FrameAnimation::start(QObject *context, double duration, std::function<void(double)> step,
                           std::function<void()> completion) {
    stop();
    if (duration <= 0) {
        step(1);
        if (completion) completion();
        return;
    }
    const TimePoint start = Clock::now();
    timer_ = Timer::repeating(kFrameInterval, context, [this, start, duration, step, completion] {
        // Progress comes from elapsed time, not frames counted, so late frames skip ahead: half
        // the duration gone gives 0.5 before easing.
        const double progress = std::min(1.0, (Clock::now() - start) / duration);
        if (progress < 1) {
            step(easeInOut(progress));
            return;
        }
        // The last frame: the run is over before its owner hears of it, so it may start another.
        stop();
        // stop() has already run, so a start() from inside step or completion sets up its own
        // fresh timer.
        step(1);
        if (completion) completion();
    });
}

void FrameAnimation::stop() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
}

bool FrameAnimation::isRunning() const {
    return timer_ && timer_->isValid();
}

}  // namespace platform
