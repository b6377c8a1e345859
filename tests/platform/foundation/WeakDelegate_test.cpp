#include "platform/foundation/WeakDelegate.h"

#include <gtest/gtest.h>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <thread>

namespace {

using platform::WeakDelegate;

class Listener {
public:
    virtual void heard(int n) = 0;

protected:
    ~Listener() = default;
};

// Not a QObject: held as given until cleared.
class Plain : public Listener {
public:
    void heard(int n) override { last = n; }
    int last = -1;
};

class Owner : public QObject, public Listener {
public:
    void heard(int n) override {
        last = n;
        ++count;
        onMain = onMain && QThread::currentThread() == qApp->thread();
    }
    int last = -1;
    int count = 0;
    bool onMain = true;
};

// Spins the event loop until done() holds, for ten seconds at most: a stalled caller fails the test
// instead of hanging the run.
template <typename Done>
bool spinUntil(Done done) {
    const QDeadlineTimer deadline(10'000);
    while (!done()) {
        if (deadline.hasExpired()) return false;
        QCoreApplication::processEvents();
    }
    return true;
}

// Run under the sanitizers: a delegate dying on the main thread while another thread keeps calling it.
TEST(WeakDelegate, CallsFromAnotherThreadRunOnTheOwnersThreadAndStopWhenItGoes) {
    WeakDelegate<Listener> delegate;
    auto *owner = new Owner;
    delegate.set(owner, owner);
    std::atomic<bool> stop = false;
    std::atomic<int> sent = 0;
    std::thread caller([&] {
        for (int n = 0; !stop; ++n) {
            delegate.call([n](Listener &listener) { listener.heard(n); });
            sent = n + 1;
        }
    });
    EXPECT_TRUE(spinUntil([&] { return owner->count >= 100; }));
    EXPECT_TRUE(owner->onMain);
    delete owner;
    const int sentWhenGone = sent;
    EXPECT_TRUE(spinUntil([&] { return sent >= sentWhenGone + 1000; }));
    stop = true;
    caller.join();
    QCoreApplication::processEvents();

    // Cleared or replaced, a delegate hears nothing that was queued for it before.
    Owner second;
    delegate.set(&second, &second);
    std::thread([&] { delegate.call([](Listener &listener) { listener.heard(1); }); }).join();
    delegate.set(nullptr, nullptr);
    QCoreApplication::processEvents();
    EXPECT_EQ(second.count, 0);
    delegate.set(&second, &second);
    delegate.callHere([](Listener &listener) { listener.heard(2); });
    EXPECT_EQ(second.last, 2);
}

// The class of the delegate is found from its interface: a QObject goes when it dies, and only then.
TEST(WeakDelegate, AQObjectHandedInThroughItsInterfaceIsForgottenAsItDies) {
    auto *owner = new Owner;
    Listener *asListener = owner;
    WeakDelegate<Listener> delegate;
    delegate.set(asListener);
    WeakDelegate<Listener> copy = delegate;
    EXPECT_EQ(delegate.get(), asListener);
    EXPECT_EQ(copy.get(), asListener);
    copy.call([](Listener &listener) { listener.heard(3); });
    EXPECT_EQ(owner->last, 3);

    delete owner;
    EXPECT_EQ(delegate.get(), nullptr);
    EXPECT_EQ(copy.get(), nullptr);
    int reached = 0;
    delegate.call([&](Listener &) { ++reached; });
    delegate.callHere([&](Listener &) { ++reached; });
    EXPECT_EQ(reached, 0);
}

TEST(WeakDelegate, APlainDelegateIsHeldUntilClearedAndACopyLivesOnItsOwn) {
    Plain plain;
    WeakDelegate<Listener> delegate(&plain);
    WeakDelegate<Listener> copy(delegate);
    delegate.call([](Listener &listener) { listener.heard(4); });
    EXPECT_EQ(plain.last, 4);

    delegate.set(nullptr);
    EXPECT_EQ(delegate.get(), nullptr);
    EXPECT_EQ(copy.get(), &plain);
}

// An owner other than the delegate: the delegate goes with it.
TEST(WeakDelegate, ADelegateHeldForAnotherOwnerGoesWithThatOwner) {
    Plain plain;
    auto *owner = new QObject;
    WeakDelegate<Listener> delegate;
    delegate.set(owner, &plain);
    EXPECT_EQ(delegate.get(), &plain);
    delete owner;
    EXPECT_EQ(delegate.get(), nullptr);
}

}  // namespace
