#pragma once

// Work passes between our threads through Qt's own locks: thread pools and queued calls. Qt here is
// not built for ThreadSanitizer, which cannot see those locks and so reads every such hand-over as a race.
// These marks show it where one thread's work passes to another. In every other build they are nothing.

#if defined(__SANITIZE_THREAD__)
#define ORVO_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ORVO_THREAD_SANITIZER 1
#endif
#endif

#ifdef ORVO_THREAD_SANITIZER
#include <sanitizer/tsan_interface.h>
#endif

#include <type_traits>
#include <utility>

namespace platform {

#ifdef ORVO_THREAD_SANITIZER
inline constexpr bool kThreadSanitizer = true;
#else
inline constexpr bool kThreadSanitizer = false;
#endif

// What this thread has done so far is seen by a thread that takes over at the same mark afterwards.
inline void handOff([[maybe_unused]] const void *mark) {
#ifdef ORVO_THREAD_SANITIZER
    __tsan_release(const_cast<void *>(mark));
#endif
}

inline void takeOver([[maybe_unused]] const void *mark) {
#ifdef ORVO_THREAD_SANITIZER
    __tsan_acquire(const_cast<void *>(mark));
#endif
}

// The mark of each kind of hand-over. A mark is found without reading memory: the thread that takes over
// cannot read the block's copy before it has taken over. Hand-overs of one kind share it, so one may see
// more of another's past than it did: a race can hide there, none is made up.
template <typename Kind>
inline char markOf = 0;

// A block handed to another thread (a pool, a queued call): it sees what the caller did before. Qt moves
// the block into its own keeping on the way, so each copy marks the hand-over again once it is made, and the
// block takes over before it reads anything of itself: when it runs, when it is copied, when it goes.
template <typename Block>
class HandedOver {
public:
    explicit HandedOver(Block block) : block_(std::move(block)) { handOff(mark()); }
    HandedOver(const HandedOver &other) : block_(taken(other.block_)) { handOff(mark()); }
    HandedOver(HandedOver &&other) noexcept(std::is_nothrow_move_constructible_v<Block>)
        : block_(taken(std::move(other.block_))) {
        handOff(mark());
    }
    HandedOver &operator=(const HandedOver &) = delete;
    HandedOver &operator=(HandedOver &&) = delete;
    ~HandedOver() { takeOver(mark()); }

    void operator()() {
        takeOver(mark());
        block_();
    }

private:
    static const void *mark() { return &markOf<Block>; }
    template <typename Same>
    static Same &&taken(Same &&block) {
        takeOver(mark());
        return std::forward<Same>(block);
    }

    Block block_;
};

template <typename Block>
auto handedOver(Block block) {
    if constexpr (!kThreadSanitizer)
        return block;
    else
        return HandedOver<Block>(std::move(block));
}

}  // namespace platform
