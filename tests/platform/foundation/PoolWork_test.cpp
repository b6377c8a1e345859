/*
 * Tests runEach, which applies a callable to every item of a vector using a QThreadPool's free
 * threads together with the calling thread and returns once all items are done. It also tests
 * PoolResult, which computes a value on a pool and hands it over through take(). HeldPool occupies
 * every thread of a pool, so the tests can show that work falls back to the caller whenever no
 * pool thread is free.
 */
#include "platform/foundation/PoolWork.h"

#include <gtest/gtest.h>
#include <QDeadlineTimer>
#include <QThread>
#include <algorithm>
#include <atomic>
#include <future>
#include <numeric>
#include <vector>

namespace {

using platform::PoolResult;
using platform::runEach;

// A pool whose every thread waits until released: work given to it can only run on the caller's thread.
class HeldPool {
public:
    // One blocking task per thread is started, then the constructor spins until all of them are
    // active, so every pool thread is taken before the test hands the pool any work.
    explicit HeldPool(int threads) {
        pool.setMaxThreadCount(threads);
        for (int i = 0; i < threads; ++i) pool.start([this] { released.wait(); });
        while (pool.activeThreadCount() < threads) QThread::yieldCurrentThread();
    }
    // The promise must be set before waitForDone; waiting first would block forever on tasks that
    // are still held.
    ~HeldPool() {
        release.set_value();
        pool.waitForDone();
    }

    QThreadPool pool;

private:
    std::promise<void> release;
    // Declared after release, so it is built from the promise once that exists; the shared_future
    // lets every held task wait on the same promise.
    std::shared_future<void> released = release.get_future().share();
};

TEST(PoolWork, RunEachVisitsEveryItemOnceBeforeItReturns) {
    struct Case {
        int threads;
        size_t items;
    };
    // The cases cover no items, fewer items than threads, many items, and a pool with a single
    // thread.
    const Case cases[] = {{4, 0}, {4, 1}, {4, 3}, {4, 5000}, {1, 5000}};
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.threads << " threads, " << c.items << " items");
        QThreadPool pool;
        pool.setMaxThreadCount(c.threads);
        std::vector<int> items(c.items);
        std::iota(items.begin(), items.end(), 0);
        std::vector<int> seen(c.items, 0);  // each slot written by one thread only
        runEach(pool, items, [&](int item) { ++seen[size_t(item)]; });
        // Every slot must be exactly 1: a missed item would leave a 0 and a repeated one a 2.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), 1), std::ptrdiff_t(c.items));
    }
}

TEST(PoolWork, RunEachSpreadsOverThePoolsFreeThreads) {
    QThreadPool pool;
    pool.setMaxThreadCount(3);
    // Every item waits until four threads are in at once: the caller and the pool's three.
    std::atomic<int> inside{0};
    std::vector<int> items(4);
    // The 10-second deadline keeps a runEach that fails to spread the items from hanging: each
    // item gives up once it passes, and the count below 4 then fails the test.
    const QDeadlineTimer deadline(10000);
    runEach(pool, items, [&](int) {
        ++inside;
        while (inside < 4 && !deadline.hasExpired()) QThread::yieldCurrentThread();
    });
    EXPECT_EQ(inside, 4);
}

TEST(PoolWork, RunEachDoesAllTheWorkItselfWhenNoThreadIsFree) {
    HeldPool held(2);
    std::vector<Qt::HANDLE> ranOn(64);
    runEach(held.pool, ranOn, [](Qt::HANDLE &thread) { thread = QThread::currentThreadId(); });
    // Both pool threads are held, so all 64 items must have run on the caller's thread.
    for (Qt::HANDLE thread : ranOn) EXPECT_EQ(thread, QThread::currentThreadId());
}

TEST(PoolWork, RunEachFromThePoolsOwnThreadEnds) {
    QThreadPool pool;
    pool.setMaxThreadCount(1);
    std::atomic<int> done{0};
    // runEach is called from the pool's only thread, with no free thread left; the bounded
    // waitForDone turns a deadlock into a failure rather than a hang.
    pool.start([&] {
        std::vector<int> items(100);
        runEach(pool, items, [&](int) { ++done; });
    });
    ASSERT_TRUE(pool.waitForDone(10000));
    EXPECT_EQ(done, 100);
}

TEST(PoolWork, AResultIsMadeOnThePool) {
    QThreadPool pool;
    PoolResult<std::vector<int>> result(pool, [] { return std::vector<int>{1, 2, 3}; });
    // take() hands over the vector the job returned.
    EXPECT_EQ(result.take(), (std::vector<int>{1, 2, 3}));
}

TEST(PoolWork, AResultNoThreadStartedIsMadeByTheOneWhoTakesIt) {
    HeldPool held(1);
    PoolResult<Qt::HANDLE> result(held.pool, [] { return QThread::currentThreadId(); });
    // The held pool never starts the job, so take() runs it on the thread that takes it.
    EXPECT_EQ(result.take(), QThread::currentThreadId());
}

TEST(PoolWork, AResultNeverTakenIsStillMadeBeforeItGoes) {
    HeldPool held(1);
    int made = 0;
    {
        // The result is destroyed without take(); since the pool is held, its job must run during
        // destruction so that made is 7 afterwards.
        const PoolResult<int> result(held.pool, [&made] { return made = 7; });
    }
    EXPECT_EQ(made, 7);
}

}  // namespace
