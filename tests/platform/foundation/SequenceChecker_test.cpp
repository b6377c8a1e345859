/*
 * Tests SequenceChecker in debug builds. The first thread to check binds the checker; other
 * threads are refused and do not take it over; detach frees it for whichever thread checks next. A
 * check() from a second thread aborts with a message containing "second thread". Release builds
 * skip both tests.
 */
#include "platform/foundation/SequenceChecker.h"

#include <gtest/gtest.h>
#include <thread>

using platform::SequenceChecker;

namespace {

bool checkedOnAnotherThread(const SequenceChecker &checker) {
    bool onSequence = true;
    // The check runs on a new thread that is joined before returning, so onSequence is read only
    // after it has been written.
    std::thread other([&] { onSequence = checker.isOnSequence(); });
    other.join();
    return onSequence;
}

}  // namespace

TEST(SequenceChecker, TheFirstThreadToCheckOwnsItUntilDetached) {
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "release builds check nothing";
#endif
    SequenceChecker checker;
    EXPECT_TRUE(checker.isOnSequence());
    EXPECT_TRUE(checker.isOnSequence()) << "the same thread again";
    EXPECT_FALSE(checkedOnAnotherThread(checker));
    EXPECT_TRUE(checker.isOnSequence()) << "a refused thread does not take it over";

    checker.detach();
    EXPECT_TRUE(checkedOnAnotherThread(checker)) << "after a detach the next thread owns it";
    // Once the other thread has claimed it, the test's own thread is refused.
    EXPECT_FALSE(checker.isOnSequence());
}

TEST(SequenceCheckerDeathTest, ACheckFromASecondThreadStopsADebugBuild) {
#ifdef QT_NO_DEBUG
    GTEST_SKIP() << "release builds check nothing";
#endif
    // The threadsafe death-test style runs the death statement in a newly started copy of the test
    // program, the style gtest advises when threads are in use.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    SequenceChecker checker;
    // The main thread claims the checker first, so the check on the new thread is the second.
    checker.check();
    EXPECT_DEATH(
        {
            std::thread other([&] { checker.check(); });
            other.join();
        },
        "second thread");
}
