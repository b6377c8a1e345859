#include "platform/media/DecodeBudget.h"

#include "platform/foundation/Logger.h"
#include "platform/media/ImageDecoder.h"

#include <QThreadPool>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

#ifdef __GLIBC__
#include <malloc.h>
#endif

namespace platform::media {

namespace {

// A decode waiting for its share.
struct Waiter {
    qint64 bytes = 0;
    qint64 passedBy = 0;  // the shares of later decodes let in before it
    bool admitted = false;
};

// The standard library's locks, which the thread sanitizer sees.
struct Ledger {
    std::mutex mutex;
    std::condition_variable_any changed;  // the kind a stop request wakes
    qint64 inFlight = 0;                  // under mutex
    std::vector<Waiter *> queue;          // under mutex: the decodes waiting, in the order they asked
    bool closed = false;                  // under mutex

    // Lets in, in the order they asked, each waiting decode whose share fits beside those in flight and
    // that every earlier one still waiting may yet be passed by.
    void admit(qint64 budget) {
        for (auto next = queue.begin(); next != queue.end();) {
            const qint64 bytes = (*next)->bytes;
            const bool passes = std::all_of(queue.begin(), next, [&](const Waiter *earlier) {
                return earlier->passedBy + bytes <= budget;
            });
            if (!passes || inFlight + bytes > budget) {
                ++next;
                continue;
            }
            inFlight += bytes;
            (*next)->admitted = true;
            for (auto earlier = queue.begin(); earlier != next; ++earlier) (*earlier)->passedBy += bytes;
            next = queue.erase(next);
        }
    }
};

// The budget bounds what decodes hold, but the process's resident memory follows it only if freed bitmaps
// leave the heap. glibc raises its threshold for giving a block a mapping of its own to the size of each
// mapped block freed (up to 32 MB a block), so after the first large picture the next bitmaps are carved
// from the heaps of the pool threads, and stay resident there once freed: many times the budget. Fixed at
// 128 KiB (which also stops the trim threshold following it, set here to the same), every bitmap is a
// mapping that goes back to the system when freed.
void keepBitmapsOutOfTheHeap() {
#ifdef __GLIBC__
    constexpr int kLargeBlock = 128 * 1024;
    mallopt(M_MMAP_THRESHOLD, kLargeBlock);
    mallopt(M_TRIM_THRESHOLD, kLargeBlock);
#endif
}

// Never destroyed: a pool thread may still take or give back a share while the process exits. Made by the
// first decode, before it holds anything.
Ledger &ledger() {
    static Ledger *const shared = (keepBitmapsOutOfTheHeap(), new Ledger);
    return *shared;
}

// The wait of this thread's decode that may be given up.
thread_local DecodeBudget::StopsWaiting *stopping = nullptr;

}  // namespace

qint64 DecodeBudget::bytes() {
    return 2 * ImageDecoder::maxPixels() * kBytesPerPixel;
}

int DecodeBudget::waiting() {
    Ledger &books = ledger();
    const std::lock_guard lock(books.mutex);
    return int(books.queue.size());
}

void DecodeBudget::close() {
    Ledger &books = ledger();
    const std::lock_guard lock(books.mutex);
    books.closed = true;
    books.changed.notify_all();
}

DecodeBudget::StopsWaiting::StopsWaiting(std::stop_token stop, QThreadPool *pool)
    : stop_(std::move(stop)), pool_(pool), before_(std::exchange(stopping, this)) {}

DecodeBudget::StopsWaiting::~StopsWaiting() {
    stopping = before_;
}

DecodeBudget::Share::Share(qint64 need) : bytes_(std::clamp(need, qint64(0), bytes())) {
    Ledger &books = ledger();
    std::unique_lock lock(books.mutex);
    Waiter self{bytes_};
    if (!books.closed) {
        books.queue.push_back(&self);
        // Only this one may fit now: one more waiting changes no earlier one's turn.
        books.admit(bytes());
    }
    if (!self.admitted && !books.closed) {
        const StopsWaiting *terms = stopping;
        QThreadPool *lent = terms ? terms->pool_ : nullptr;
        if (lent) {
            // The pool's own lock is never taken under the budget's.
            lock.unlock();
            lent->releaseThread();
            lock.lock();
        }
        books.changed.wait(lock, terms ? terms->stop_ : std::stop_token(),
                           [&] { return self.admitted || books.closed; });
        if (lent) {
            lock.unlock();
            lent->reserveThread();
            lock.lock();
        }
    }
    if (self.admitted) {
        granted_ = true;
        return;
    }
    // Gone without its share: those it held back by waiting may fit now.
    if (std::erase(books.queue, &self) > 0) {
        books.admit(bytes());
        books.changed.notify_all();
    }
    const bool closed = books.closed;
    lock.unlock();
    if (closed)
        log::error("picture not decoded: the app is ending");
    else
        log::error("picture not decoded: no longer wanted while it waited for the decode budget");
}

DecodeBudget::Share::~Share() {
    if (!granted_) return;
    Ledger &books = ledger();
    const std::lock_guard lock(books.mutex);
    books.inFlight -= bytes_;
    books.admit(bytes());
    books.changed.notify_all();
}

}  // namespace platform::media
