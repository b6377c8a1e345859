#pragma once

#include <QObject>
#include <QPointer>
#include <QRecursiveMutex>
#include <functional>

// A delegate held weakly through its QObject and called from any thread. Calls run under a lock
// that set() takes too, so once a delegate has been cleared (before its object is destroyed) no
// call can still be running into it. The lock is recursive: a delegate may replace itself from its
// own callback.
template <typename Interface>
class WeakDelegate {
public:
    void set(QObject *owner, Interface *delegate) {
        QMutexLocker lock(&mutex_);
        owner_ = owner;
        delegate_ = owner ? delegate : nullptr;
    }

    void call(const std::function<void(Interface &)> &call) {
        QMutexLocker lock(&mutex_);
        if (owner_ && delegate_) call(*delegate_);
    }

private:
    QRecursiveMutex mutex_;
    QPointer<QObject> owner_;
    Interface *delegate_ = nullptr;
};
