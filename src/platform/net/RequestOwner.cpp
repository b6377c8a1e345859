/*
 * Keeps weak references to requests and cancels those still running when the owner leaves or the
 * holder is destroyed; own() prunes the ended ones each time it is called.
 */
#include "platform/net/RequestOwner.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/SequenceChecker.h"

#include <algorithm>

namespace platform::net {

RequestOwner::RequestOwner(QObject *owner) : owner_(owner), leaveWatch_(std::make_unique<QObject>()) {
    onLeave(owner, leaveWatch_.get(), [this] { cancelAll(); });
}

RequestOwner::~RequestOwner() {
    cancelAll();
}

TaskPtr RequestOwner::own(TaskPtr task) {
    platform::checkMainSequence();
    // Ended requests are forgotten here, so a long-lived screen holds no more than it has running.
    std::erase_if(tasks_, [](const std::weak_ptr<Task> &held) {
        const TaskPtr running = held.lock();
        return !running || running->isFinished();
    });
    if (!task) return task;
    // An owner that has already left cancels the task at once instead of holding it.
    if (hasLeft(owner_))
        task->cancel();
    else
        tasks_.push_back(task);
    return task;
}

void RequestOwner::cancelAll() {
    platform::checkMainSequence();
    // The list is swapped out first, so tasks_ is empty afterwards and the loop walks a copy that
    // nothing else touches.
    for (const std::weak_ptr<Task> &held : std::exchange(tasks_, {})) {
        if (const TaskPtr running = held.lock()) running->cancel();
    }
}

int RequestOwner::runningCount() const {
    return int(std::count_if(tasks_.begin(), tasks_.end(), [](const std::weak_ptr<Task> &held) {
        const TaskPtr running = held.lock();
        return running && !running->isFinished();
    }));
}

}  // namespace platform::net
