#pragma once

#include <QObject>
#include <QPointer>
#include <functional>

namespace platform {

class Timer;

// A value moving over scheduler time, for what animate() does not carry (a scroll view's offset or
// zoom): step runs on every display frame with the eased progress, the last time with exactly 1, and
// then the completion. Starting again, stop() or the context's end drop the run in progress and its
// completion. A duration of 0 or less steps to 1 and completes at once.
class FrameAnimation {
public:
    static constexpr double kFrameInterval = 1.0 / 60;

    FrameAnimation() = default;
    FrameAnimation(const FrameAnimation &) = delete;
    FrameAnimation &operator=(const FrameAnimation &) = delete;
    ~FrameAnimation();

    void start(QObject *context, double duration, std::function<void(double progress)> step,
               std::function<void()> completion = {});
    void stop();
    bool isRunning() const;

private:
    QPointer<Timer> timer_;
};

}  // namespace platform
