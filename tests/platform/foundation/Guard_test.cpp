/*
 * Tests guard and guardOnce, which wrap a callable so it runs with its arguments only while a
 * receiver QObject lives. The once form shares a single run across all its copies. A null receiver
 * runs nothing, and debug builds abort a call made off the receiver's thread.
 */
#include "platform/foundation/Guard.h"

#include <QString>
#include <functional>
#include <thread>
#include <gtest/gtest.h>

using platform::guard;
using platform::guardOnce;

TEST(Guard, RunsWithItsArgumentsOnlyWhileTheReceiverLives) {
    QStringList seen;
    auto receiver = std::make_unique<QObject>();
    std::function<void(bool, const QString &)> finish =
        guard(receiver.get(), [&](bool ok, const QString &message) { seen << QString::number(ok) + message; });
    finish(true, QStringLiteral("a"));
    finish(false, QStringLiteral("b"));
    receiver.reset();
    finish(true, QStringLiteral("gone"));
    EXPECT_EQ(seen, QStringList({"1a", "0b"}));
}

TEST(Guard, OnceRunsOneTimeAcrossCopiesAndNeverAfterTheReceiverDies) {
    int runs = 0;
    QObject receiver;
    std::function<void()> block = guardOnce(&receiver, [&] { ++runs; });
    // The copy shares the used-up state with the original, so only the first of the three calls
    // runs.
    std::function<void()> copy = block;
    block();
    copy();
    block();
    EXPECT_EQ(runs, 1);

    int late = 0;
    auto doomed = std::make_unique<QObject>();
    std::function<void(int)> pending = guardOnce(doomed.get(), [&](int n) { late += n; });
    doomed.reset();
    pending(5);
    EXPECT_EQ(late, 0) << "a receiver gone before the first call drops it";
}

TEST(Guard, ANullReceiverRunsNothing) {
    int runs = 0;
    auto block = guard(nullptr, [&] { ++runs; });
    block();
    EXPECT_EQ(runs, 0);
}

#ifndef QT_NO_DEBUG
TEST(GuardDeathTest, DebugBuildsStopACallOffTheReceiversThread) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QObject receiver;
    auto block = guard(&receiver, [] {});
    EXPECT_DEATH(
        {
            std::thread other(block);
            other.join();
        },
        "receiver's thread");
}
#endif
