#pragma once

#include <QThread>
#include <QtGlobal>
#include <atomic>

namespace platform {

// For objects that must stay on one thread or one serial queue: the first check remembers the thread it
// runs on and every later check must run there too. Debug builds stop at the first check from elsewhere;
// release builds check nothing.
class SequenceChecker {
public:
    // Whether the caller is on the remembered thread (the first call remembers it). Always true in
    // release builds.
    bool isOnSequence() const {
#ifdef QT_NO_DEBUG
        return true;
#else
        Qt::HANDLE expected = nullptr;
        const Qt::HANDLE current = QThread::currentThreadId();
        return thread_.compare_exchange_strong(expected, current) || expected == current;
#endif
    }

    void check() const {
        Q_ASSERT_X(isOnSequence(), "SequenceChecker", "used from a second thread");
    }

    // Forgets the thread, so that the next check remembers a new one (an object handed over for good).
    void detach() {
#ifndef QT_NO_DEBUG
        thread_ = nullptr;
#endif
    }

private:
#ifndef QT_NO_DEBUG
    mutable std::atomic<Qt::HANDLE> thread_{nullptr};
#endif
};

// For what lives on the main thread only: one checker that the first call pins to its thread.
inline void checkMainSequence() {
    static const SequenceChecker main;
    main.check();
}

}  // namespace platform
