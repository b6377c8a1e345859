/*
 * Tests NotificationCenter: observers keyed by an owner QObject and a name, synchronous post
 * carrying a QVariant, removal by name or by owner, and removal when the owner is destroyed. It
 * also covers an observer that removes itself and posts from inside its own callback, and
 * postOnMain, which queues a delivery from another thread for the main thread. ClockFixture
 * supplies the clock; advancing it lets queued deliveries run.
 */
#include "platform/foundation/NotificationCenter.h"

#include "support/ClockFixture.h"

#include <gtest/gtest.h>
#include <QThread>

using platform::NotificationCenter;

class NotificationCenterTest : public orvotest::ClockFixture {
protected:
    NotificationCenter center;
};

TEST_F(NotificationCenterTest, PostReachesObserversOfThatNameSynchronouslyWithTheObject) {
    QObject a, b;
    QStringList heard;
    center.addObserver(&a, "refund", [&](const QVariant &object) { heard << "a:" + object.toString(); });
    center.addObserver(&b, "refund", [&](const QVariant &) { heard << "b"; });
    center.addObserver(&b, "sale", [&](const QVariant &) { heard << "b-sale"; });
    center.post("refund", QStringLiteral("T1"));
    // Only the two "refund" observers hear the post, in the order they were added; b's "sale"
    // observer stays silent.
    EXPECT_EQ(heard, QStringList({"a:T1", "b"}));
}

TEST_F(NotificationCenterTest, ObserversEndWithTheirObjectOrWhenRemoved) {
    int heard = 0;
    auto doomed = std::make_unique<QObject>();
    QObject kept;
    center.addObserver(doomed.get(), "n", [&](const QVariant &) { heard += 100; });
    center.addObserver(&kept, "n", [&](const QVariant &) { heard += 1; });
    center.addObserver(&kept, "m", [&](const QVariant &) { heard += 10; });
    // Destroying the owner drops its observer without any removeObserver call, so the +100 never
    // happens.
    doomed.reset();
    center.post("n");
    EXPECT_EQ(heard, 1);

    center.removeObserver(&kept, "n");
    center.post("n");
    center.post("m");
    // After "n" is removed for kept, only its "m" observer adds 10, for 1 + 10.
    EXPECT_EQ(heard, 11);
    // removeObserver without a name drops every observer of that owner, so the later "m" post adds
    // nothing.
    center.removeObserver(&kept);
    center.post("m");
    EXPECT_EQ(heard, 11);
}

TEST_F(NotificationCenterTest, AnObserverMayRemoveItselfOrPostWhileBeingNotified) {
    QObject observer;
    int first = 0, second = 0;
    center.addObserver(&observer, "once", [&](const QVariant &) {
        ++first;
        center.removeObserver(&observer, "once");
        center.post("chained");
    });
    center.addObserver(&observer, "chained", [&](const QVariant &) { ++second; });
    // "chained" is delivered inside the first callback, and the second "once" finds no observer
    // left, so each counter ends at 1.
    center.post("once");
    center.post("once");
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 1);
}

TEST_F(NotificationCenterTest, PostOnMainDeliversOnTheMainThreadAtTheNextTurn) {
    QObject observer;
    QThread *deliveredOn = nullptr;
    center.addObserver(&observer, "later", [&](const QVariant &) { deliveredOn = QThread::currentThread(); });
    std::thread poster([&] { center.postOnMain("later"); });
    poster.join();
    // postOnMain only queues the delivery: once the posting thread has finished, nothing has run
    // yet.
    EXPECT_EQ(deliveredOn, nullptr);
    // Advancing by zero runs what was queued, on the thread driving the clock.
    clock.advance(0);
    EXPECT_EQ(deliveredOn, QThread::currentThread());
}
