/*
 * Tests the wait group's notify: its block runs once, on the main thread, after every enter has
 * been matched by a leave. It runs at once when nothing has entered, and never when the QObject it
 * was tied to has died first.
 */
#include "platform/foundation/WaitGroup.h"

#include "platform/foundation/Scheduler.h"
#include "support/EventLoop.h"

#include <gtest/gtest.h>
#include <atomic>
#include <thread>

TEST(WaitGroup, NotifiesOnceOnTheMainQueueAfterTheLastLeave) {
    QObject owner;
    platform::WaitGroup group;
    constexpr int kJobs = 8;
    for (int i = 0; i < kJobs; ++i) group.enter();
    std::atomic<int> runs{0};
    bool onMain = false;
    group.notify(&owner, [&] {
        onMain = platform::dispatch::isMainThread();
        ++runs;
    });
    std::vector<std::thread> threads;
    for (int i = 0; i < kJobs; ++i) threads.emplace_back([&group] { group.leave(); });
    for (std::thread &thread : threads) thread.join();
    // All leaving threads have joined, yet the block has not run, because it is queued for the
    // main thread rather than run by whichever thread left last.
    EXPECT_EQ(runs, 0);  // never in the leaving thread
    ASSERT_TRUE(orvotest::waitUntil([&] { return runs > 0; }));
    // A zero wait spins pending events once more, so a second queued run would show in the count
    // below.
    orvotest::waitUntil([] { return false; }, 0);
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(onMain);
}

TEST(WaitGroup, EmptyGroupNotifiesAtOnceAndADeadOwnerDropsTheBlock) {
    QObject owner;
    platform::WaitGroup empty;
    int runs = 0;
    empty.notify(&owner, [&] { ++runs; });
    ASSERT_TRUE(orvotest::waitUntil([&] { return runs == 1; }));

    platform::WaitGroup group;
    group.enter();
    {
        QObject gone;
        // gone dies while the group still has one enter open, so the leave below finds the block's
        // owner dead and drops it.
        group.notify(&gone, [&] { ++runs; });
    }
    group.leave();
    orvotest::waitUntil([] { return false; }, 0);
    EXPECT_EQ(runs, 1);
}
