/*
 * Counts entries under one mutex; once the count is zero and notify has set a block, the block is
 * taken out and handed to dispatch::main for the owner. Since both leave and notify check, it
 * fires in either order.
 */
#include "platform/foundation/WaitGroup.h"

#include "platform/foundation/Scheduler.h"

namespace platform {

void WaitGroup::enter() {
    std::lock_guard locker(mutex_);
    ++count_;
}

void WaitGroup::leave() {
    std::unique_lock locker(mutex_);
    // Extra leaves stop at zero, so the count never goes negative.
    if (count_ > 0) --count_;
    fireIfDone(locker);
}

void WaitGroup::notify(QObject *owner, std::function<void()> block) {
    std::unique_lock locker(mutex_);
    owner_ = owner;
    block_ = std::move(block);
    fireIfDone(locker);
}

void WaitGroup::fireIfDone(std::unique_lock<std::mutex> &locker) {
    if (count_ > 0 || !block_) return;
    // Taking the block out under the lock fires it at most once per notify.
    auto block = std::exchange(block_, {});
    QObject *owner = owner_.data();
    locker.unlock();
    if (owner) dispatch::main(owner, std::move(block));
}

}  // namespace platform
