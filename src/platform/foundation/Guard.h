#pragma once

#include <QObject>
#include <QPointer>
#include <atomic>
#include <memory>
#include <type_traits>
#include <utility>

namespace platform {

// Binds an asynchronous block (a reply, a timer, a notification, another screen's hand-back) to the
// life of the object it serves: once the receiver is destroyed the call is dropped, so nothing runs
// into a closed screen. Call the result on the receiver's thread.
template <typename Block>
auto guard(QObject *receiver, Block &&block) {
    return [receiver = QPointer<QObject>(receiver), block = std::forward<Block>(block)](auto &&...args) mutable {
        if (!receiver) return;
        block(std::forward<decltype(args)>(args)...);
    };
}

// As guard(), and the block runs at most once however often the result is called (copies of the
// result share the one run).
template <typename Block>
auto guardOnce(QObject *receiver, Block &&block) {
    auto ran = std::make_shared<std::atomic_bool>(false);
    return [receiver = QPointer<QObject>(receiver), ran, block = std::forward<Block>(block)](auto &&...args) mutable {
        if (!receiver || ran->exchange(true)) return;
        block(std::forward<decltype(args)>(args)...);
    };
}

}  // namespace platform
