#include "platform/foundation/PoolWork.h"

#include "platform/foundation/TsanHandOff.h"

#include <atomic>

namespace platform {

namespace {

// What the threads of one runEachIndex share. It lives on the caller's stack: the caller leaves only once
// every helper has.
struct Shares {
    Shares(const std::function<void(size_t)> &work, size_t count) : work(work), count(count) {}

    const std::function<void(size_t)> &work;
    const size_t count;
    std::atomic<size_t> next{0};
    std::mutex mutex;
    std::condition_variable left;
    size_t helpers = 0;  // under mutex

    void takeAll() {
        for (size_t i = next++; i < count; i = next++) work(i);
    }

    void leave() {
        const std::lock_guard locker(mutex);
        --helpers;
        // Under the lock: once it is let go, the caller may be gone.
        left.notify_one();
    }
};

}  // namespace

void runEachIndex(QThreadPool &pool, size_t count, const std::function<void(size_t)> &work) {
    Shares shares(work, count);
    // Only threads free now help, as many as there are items beside the caller's first.
    for (size_t helper = 1; helper < count; ++helper) {
        {
            const std::lock_guard locker(shares.mutex);
            ++shares.helpers;
        }
        if (pool.tryStart(handedOver([&shares] {
                shares.takeAll();
                shares.leave();
            })))
            continue;
        const std::lock_guard locker(shares.mutex);
        --shares.helpers;
        break;
    }
    shares.takeAll();
    std::unique_lock locker(shares.mutex);
    shares.left.wait(locker, [&] { return shares.helpers == 0; });
}

std::shared_ptr<PoolTask> PoolTask::start(QThreadPool &pool, std::function<void()> work) {
    auto task = std::make_shared<PoolTask>(std::move(work));
    pool.start(handedOver([task] {
        if (task->claim()) task->run();
    }));
    return task;
}

void PoolTask::wait() {
    if (claim()) {
        run();
        return;
    }
    std::unique_lock locker(mutex_);
    done_.wait(locker, [this] { return finished_; });
}

bool PoolTask::claim() {
    const std::lock_guard locker(mutex_);
    return !std::exchange(claimed_, true);
}

void PoolTask::run() {
    work_();
    work_ = nullptr;  // what it holds goes here, not on whichever thread lets the task go last
    const std::lock_guard locker(mutex_);
    finished_ = true;
    done_.notify_all();
}

}  // namespace platform
