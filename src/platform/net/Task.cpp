/*
 * Cancels a request from any thread: the flag is set under the state's mutex, and a runner that
 * has already started is told on the main thread.
 */
#include "platform/net/Task.h"

#include "platform/foundation/Scheduler.h"
#include "platform/net/TaskRunner.h"

namespace platform::net {

Task::Task() : d(std::make_shared<State>()) {}

Task::~Task() = default;

void Task::cancel() {
    {
        QMutexLocker lock(&d->mutex);
        // A second cancel, or a cancel after the end, does nothing.
        if (d->finished || d->cancelRequested) return;
        d->cancelRequested = true;
        // Not started yet: begin() sees the flag and ends the task as cancelled.
        if (!d->started) return;
    }
    std::weak_ptr<State> weak = d;
    // The closure holds the state weakly, so a queued cancel whose state is already gone does
    // nothing.
    auto cancelRunner = [weak] {
        auto state = weak.lock();
        if (!state) return;
        QPointer<TaskRunner> runner;
        {
            QMutexLocker lock(&state->mutex);
            runner = state->runner;
        }
        if (runner) runner->cancel();
    };
    if (dispatch::isMainThread()) {
        cancelRunner();
    } else {
        dispatch::mainQueue(cancelRunner);
    }
}

bool Task::isFinished() const {
    QMutexLocker lock(&d->mutex);
    return d->finished;
}

}  // namespace platform::net
