/*
 * Tests dispatch::after, Timer::repeating, Clock and SerialQueue against the virtual clock of
 * ClockFixture, which moves time forward and runs whatever falls due. Delayed blocks and timers
 * are tied to an owner QObject and dropped when it is destroyed. A SerialQueue runs its blocks one
 * at a time, in order, on its own thread, and drain waits until what has been handed to it is
 * done. cancelPreviousPerformRequests drops the delayed calls still pending for one object.
 */
#include "support/ClockFixture.h"

#include "platform/foundation/Scheduler.h"

#include <QCoreApplication>
#include <atomic>
#include <memory>
#include <thread>

using platform::Clock;
using platform::Timer;
namespace dispatch = platform::dispatch;

class SchedulerTest : public orvotest::ClockFixture {};

TEST_F(SchedulerTest, DelayedBlocksRunInTimeOrderOnlyWhileTheirOwnerLives) {
    QStringList ran;
    QObject owner;
    auto *doomed = new QObject;
    dispatch::after(2.0, &owner, [&] { ran << "2s"; });
    dispatch::after(1.0, &owner, [&] { ran << "1s"; });
    dispatch::after(1.0, doomed, [&] { ran << "doomed"; });
    // The owner is deleted before its block falls due, so "doomed" never runs.
    delete doomed;
    clock.advance(1.5);
    // After 1.5 seconds only the 1-second block has run; the 2-second block runs once the clock
    // reaches 2.
    EXPECT_EQ(ran, QStringList({"1s"}));
    clock.advance(0.5);
    EXPECT_EQ(ran, QStringList({"1s", "2s"}));
}

TEST_F(SchedulerTest, RepeatingTimerTicksUntilInvalidatedOrItsOwnerDies) {
    int ticks = 0;
    auto owner = std::make_unique<QObject>();
    // A QPointer lets the callback reach its own timer; on the 60th tick the timer invalidates
    // itself, so 100 seconds of clock give exactly 60 ticks.
    QPointer<Timer> timer = Timer::repeating(1.0, owner.get(), [&] {
        if (++ticks == 60) timer->invalidate();
    });
    clock.advance(100);
    EXPECT_EQ(ticks, 60);

    int others = 0;
    // This timer is not kept anywhere, so only its owner bounds it: 3 ticks come before the owner
    // goes and none after.
    Timer::repeating(1.0, owner.get(), [&] { ++others; });
    clock.advance(3);
    owner.reset();
    clock.advance(3);
    EXPECT_EQ(others, 3);
}

TEST_F(SchedulerTest, ClockReadsVirtualTime) {
    const double start = Clock::now();
    clock.advance(45);
    EXPECT_DOUBLE_EQ(Clock::now() - start, 45);
    // currentDateTime follows the same virtual clock, counted in whole seconds.
    EXPECT_EQ(Clock::currentDateTime().toSecsSinceEpoch(), qint64(start) + 45);
}

TEST(SerialQueueTest, RunsBlocksOneAfterAnotherInOrder) {
    dispatch::SerialQueue queue("com.example.test");
    std::vector<int> seen;
    std::atomic<int> concurrent{0}, maxConcurrent{0};
    for (int i = 0; i < 50; ++i) {
        queue.async([&, i] {
            // A maxConcurrent above 1 would mean two blocks overlapped.
            maxConcurrent = std::max(maxConcurrent.load(), ++concurrent);
            seen.push_back(i);
            --concurrent;
        });
    }
    // drain waits for all 50 blocks, so seen is read only after the queue's thread has finished
    // writing it.
    queue.drain();
    ASSERT_EQ(seen.size(), 50u);
    EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
    EXPECT_EQ(maxConcurrent.load(), 1);
}

// The queue's thread starts with its first block, a delayed one too; a queue gone drops what was still waiting.
TEST_F(SchedulerTest, SerialQueueRunsDelayedBlocksOnItsThreadWhileItLives) {
    // A queue that is given no block can be drained and destroyed.
    dispatch::SerialQueue("com.example.unused").drain();
    auto queue = std::make_unique<dispatch::SerialQueue>("com.example.later");
    std::atomic<int> ran{0};
    std::thread::id ranOn;
    queue->after(2.0, [&] {
        ranOn = std::this_thread::get_id();
        ++ran;
    });
    clock.advance(1);
    // After 1 second the 2-second block is not due yet, and drain does not run it early.
    queue->drain();
    EXPECT_EQ(ran.load(), 0);
    clock.advance(1);
    queue->drain();
    EXPECT_EQ(ran.load(), 1);
    // The block ran on the queue's own thread, not on the test's.
    EXPECT_NE(ranOn, std::this_thread::get_id());
    queue->after(1.0, [&] { ++ran; });
    // Destroying the queue drops the 1-second block still waiting, so advancing the clock
    // afterwards runs nothing.
    queue.reset();
    clock.advance(1);
    EXPECT_EQ(ran.load(), 1);
}

TEST_F(SchedulerTest, CancellingOneObjectsDelayedCallsLeavesOthersAndLaterOnes) {
    QStringList ran;
    QObject screen, hud;
    dispatch::after(1.0, &screen, [&] { ran << "poll"; });
    dispatch::after(5.0, &screen, [&] { ran << "late poll"; });
    dispatch::after(1.0, &hud, [&] { ran << "hide"; });
    // Only screen's pending calls are dropped; hud's call and calls added after the cancel still
    // run.
    dispatch::cancelPreviousPerformRequests(&screen);
    dispatch::after(2.0, &screen, [&] { ran << "new poll"; });
    clock.advance(10);
    EXPECT_EQ(ran, QStringList({"hide", "new poll"}));
    // A call that has run is no longer in the group.
    dispatch::cancelPreviousPerformRequests(&screen);
    // The clock holds nothing more, so cancelling after the run found nothing left of screen's to
    // drop.
    EXPECT_EQ(clock.pendingCount(), 0);
}
