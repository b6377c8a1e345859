#pragma once

#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>
#include <QRecursiveMutex>
#include <QThread>
#include <functional>
#include <memory>

// A delegate held weakly through its QObject. The owner is forgotten under a lock by set(nullptr, nullptr)
// or, at the latest, as its QObject part dies; nothing here reads a guarded pointer that another thread
// clears.
//
// call() reaches the delegate on its owner's thread only: directly when already there, otherwise as a
// queued call that is dropped when the delegate was cleared or replaced meanwhile, or its owner is gone.
// The block may run later, so it captures by value.
//
// callHere() runs the block at once on the calling thread under the lock that set() takes, for answers
// needed at once; an owner reached that way clears itself before it is destroyed, so no call can still be
// running into it. The lock is recursive: a delegate may replace itself from its own callback.
template <typename Interface>
class WeakDelegate {
public:
    using Call = std::function<void(Interface &)>;

    WeakDelegate() = default;
    WeakDelegate(const WeakDelegate &) = delete;
    WeakDelegate &operator=(const WeakDelegate &) = delete;
    ~WeakDelegate() { set(nullptr, nullptr); }

    void set(QObject *owner, Interface *delegate) {
        QMutexLocker lock(&state_->mutex);
        QObject::disconnect(ownerGone_);
        state_->forget();
        if (!owner || !delegate) return;
        state_->owner = owner;
        state_->delegate = delegate;
        // Direct: runs in the owner's destructor, on its thread, before Qt drops the calls queued for it.
        ownerGone_ = QObject::connect(owner, &QObject::destroyed, [weak = std::weak_ptr<State>(state_)] {
            if (const std::shared_ptr<State> state = weak.lock()) {
                QMutexLocker lock(&state->mutex);
                state->forget();
            }
        });
    }

    void call(Call block) {
        QMutexLocker lock(&state_->mutex);
        if (!state_->owner) return;
        if (state_->owner->thread() == QThread::currentThread()) {
            Interface *delegate = state_->delegate;
            lock.unlock();
            block(*delegate);
            return;
        }
        // Posted under the lock: the owner cannot start dying before the call is queued, and Qt drops
        // what is queued for an object that dies.
        QMetaObject::invokeMethod(
            state_->owner,
            [state = state_, generation = state_->generation, block = std::move(block)] {
                QMutexLocker lock(&state->mutex);
                if (generation != state->generation || !state->delegate) return;
                Interface *delegate = state->delegate;
                lock.unlock();
                block(*delegate);
            },
            Qt::QueuedConnection);
    }

    void callHere(const Call &block) {
        QMutexLocker lock(&state_->mutex);
        if (state_->delegate) block(*state_->delegate);
    }

private:
    struct State {
        QRecursiveMutex mutex;
        QObject *owner = nullptr;
        Interface *delegate = nullptr;
        quint64 generation = 0;  // moves on with every change, so a queued call knows it is stale

        void forget() {
            ++generation;
            owner = nullptr;
            delegate = nullptr;
        }
    };

    std::shared_ptr<State> state_ = std::make_shared<State>();
    QMetaObject::Connection ownerGone_;
};
