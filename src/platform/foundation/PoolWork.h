#pragma once

#include <QThreadPool>
#include <condition_variable>
#include <functional>
#include <iterator>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>

// Work shared out to a thread pool and waited for. The waits use the standard library's locks, which the
// thread sanitizer sees; what is handed to the pool's threads is marked once, here.

namespace platform {

// Runs work(i) for every i below count on the pool's free threads and on the caller's, and returns once
// every call has returned. The caller takes its share too: a pool with no thread free never stalls it.
void runEachIndex(QThreadPool &pool, size_t count, const std::function<void(size_t)> &work);

// Runs work on each element of items, as runEachIndex does.
template <typename Items, typename Work>
void runEach(QThreadPool &pool, Items &items, const Work &work) {
    runEachIndex(pool, size_t(std::size(items)),
                 [&](size_t i) { work(*std::next(std::begin(items), std::ptrdiff_t(i))); });
}

// One block on the pool, run once: by a pool thread, or by whoever waits for it before a thread has.
class PoolTask {
public:
    static std::shared_ptr<PoolTask> start(QThreadPool &pool, std::function<void()> work);
    explicit PoolTask(std::function<void()> work) : work_(std::move(work)) {}
    // Returns once the block has run; runs it here if no thread has started it.
    void wait();

private:
    bool claim();
    void run();

    std::mutex mutex_;
    std::condition_variable done_;
    bool claimed_ = false;        // under mutex_
    bool finished_ = false;       // under mutex_
    std::function<void()> work_;  // read by the one that claimed it
};

// A value made on the pool. A result never taken is still waited for: its block may use what the caller
// holds.
template <typename T>
class PoolResult {
public:
    template <typename Work>
    PoolResult(QThreadPool &pool, Work work) : value_(std::make_shared<std::optional<T>>()) {
        task_ = PoolTask::start(
            pool, [value = value_, work = std::move(work)]() mutable { value->emplace(work()); });
    }
    PoolResult(PoolResult &&) = default;
    PoolResult &operator=(PoolResult &&) = delete;
    ~PoolResult() {
        if (task_) task_->wait();
    }

    T take() {
        std::exchange(task_, {})->wait();
        const auto value = std::exchange(value_, {});
        return std::move(**value);
    }

private:
    std::shared_ptr<std::optional<T>> value_;
    std::shared_ptr<PoolTask> task_;
};

}  // namespace platform
