#pragma once

#include "platform/foundation/Leave.h"

#include <QObject>
#include <QPointer>
#include <QThread>
#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

namespace detail {
// A receiver's life can only be asked on its own thread: elsewhere it may die between the check and
// the call. Debug builds stop there; release builds check nothing.
inline void checkReceiverThread([[maybe_unused]] const QPointer<QObject> &receiver) {
    Q_ASSERT_X(!receiver || receiver->thread() == QThread::currentThread(), "platform::guard",
               "called off the receiver's thread");
}
}  // namespace detail

// Binds an asynchronous block (a reply, a timer, a notification, another screen's hand-back) to the
// life of the object it serves: once the receiver is destroyed, or its screen has left (Leave.h), the
// call is dropped, so nothing runs into a screen the person has left. Call the result on the
// receiver's thread.
template <typename Block>
auto guard(QObject *receiver, Block &&block) {
    return [receiver = QPointer<QObject>(receiver), block = std::forward<Block>(block)](auto &&...args) mutable {
        detail::checkReceiverThread(receiver);
        if (!receiver || hasLeft(receiver)) return;
        block(std::forward<decltype(args)>(args)...);
    };
}

// As guard(), and the block runs at most once however often the result is called (copies of the
// result share the one run).
template <typename Block>
auto guardOnce(QObject *receiver, Block &&block) {
    auto ran = std::make_shared<std::atomic_bool>(false);
    return [receiver = QPointer<QObject>(receiver), ran, block = std::forward<Block>(block)](auto &&...args) mutable {
        detail::checkReceiverThread(receiver);
        if (!receiver || hasLeft(receiver) || ran->exchange(true)) return;
        block(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
