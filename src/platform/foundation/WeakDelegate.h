#pragma once

#include <QMetaObject>
#include <QMutexLocker>
#include <QObject>
#include <QRecursiveMutex>
#include <QThread>
#include <functional>
#include <memory>
#include <type_traits>

namespace platform {

// The one way to hold a receiver that may go. A delegate that is a QObject is forgotten as its QObject
// part dies (or by set(nullptr)); any other is held as given, and its owner clears it before it goes.
// Nothing here reads a pointer that another thread clears: every read and change takes the lock.
//
// get() is for the delegate's own thread, where it cannot die between the check and the call.
//
// call() reaches the delegate on its owner's thread only: directly when already there (or when it is no
// QObject), otherwise as a queued call that is dropped when the delegate was cleared or replaced
// meanwhile, or its owner is gone. The block may run later, so it captures by value.
//
// callHere() runs the block at once on the calling thread under the lock that set() takes, for answers
// needed at once; an owner reached that way clears itself before it is destroyed, so no call can still be
// running into it. The lock is recursive: a delegate may replace itself from its own callback.
//
// A copy holds the same delegate and forgets it on its own.
template <typename Interface>
class WeakDelegate {
public:
    using Call = std::function<void(Interface &)>;

    WeakDelegate() = default;
    // Implicit, so a struct that carries a delegate is written {..., delegate}.
    template <typename T>
    WeakDelegate(T *delegate) {
        set(delegate);
    }
    WeakDelegate(const WeakDelegate &other) { *this = other; }
    WeakDelegate &operator=(const WeakDelegate &other) {
        if (this == &other) return *this;
        QObject *owner = nullptr;
        Interface *delegate = nullptr;
        {
            QMutexLocker lock(&other.state_->mutex);
            owner = other.state_->owner;
            delegate = other.state_->delegate;
        }
        hold(owner, delegate);
        return *this;
    }
    ~WeakDelegate() { hold(nullptr, nullptr); }

    // The QObject behind the delegate, if any, is found here: a class need not say whether it is one.
    template <typename T>
    void set(T *delegate) {
        static_assert(std::is_base_of_v<Interface, T>);
        QObject *owner = nullptr;
        if constexpr (std::is_base_of_v<QObject, T>)
            owner = delegate;
        else
            owner = dynamic_cast<QObject *>(static_cast<Interface *>(delegate));
        hold(owner, delegate);
    }
    void set(std::nullptr_t) { hold(nullptr, nullptr); }
    // For a delegate whose lifetime is another object's; no owner clears it.
    void set(QObject *owner, Interface *delegate) {
        if (!owner) delegate = nullptr;
        hold(owner, delegate);
    }

    Interface *get() const {
        QMutexLocker lock(&state_->mutex);
        return state_->delegate;
    }

    void call(Call block) {
        QMutexLocker lock(&state_->mutex);
        if (!state_->delegate) return;
        if (!state_->owner || state_->owner->thread() == QThread::currentThread()) {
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

    void hold(QObject *owner, Interface *delegate) {
        QMutexLocker lock(&state_->mutex);
        QObject::disconnect(ownerGone_);
        state_->forget();
        if (!delegate) return;
        state_->owner = owner;
        state_->delegate = delegate;
        if (!owner) return;
        // Direct: runs in the owner's destructor, on its thread, before Qt drops the calls queued for it.
        ownerGone_ = QObject::connect(owner, &QObject::destroyed, [weak = std::weak_ptr<State>(state_)] {
            if (const std::shared_ptr<State> state = weak.lock()) {
                QMutexLocker lock(&state->mutex);
                state->forget();
            }
        });
    }

    std::shared_ptr<State> state_ = std::make_shared<State>();
    QMetaObject::Connection ownerGone_;
};

}  // namespace platform
