#include "platform/media/DecodeBudget.h"

#include "platform/media/ImageDecoder.h"

#include <algorithm>
#include <condition_variable>
#include <mutex>

namespace platform::media {

namespace {

// The standard library's locks, which the thread sanitizer sees.
struct Ledger {
    std::mutex mutex;
    std::condition_variable changed;
    qint64 inFlight = 0;   // under mutex
    quint64 nextTurn = 0;  // under mutex: the turn the next decode to ask gets
    quint64 serving = 0;   // under mutex: the turn that may take its share now
};

Ledger &ledger() {
    static Ledger shared;
    return shared;
}

}  // namespace

qint64 DecodeBudget::bytes() {
    return 2 * ImageDecoder::maxPixels() * kBytesPerPixel;
}

DecodeBudget::Share::Share(qint64 need) : bytes_(std::clamp(need, qint64(0), bytes())) {
    Ledger &books = ledger();
    std::unique_lock lock(books.mutex);
    const quint64 turn = books.nextTurn++;
    books.changed.wait(lock, [&] {
        return turn == books.serving && (books.inFlight == 0 || books.inFlight + bytes_ <= bytes());
    });
    books.inFlight += bytes_;
    ++books.serving;
    books.changed.notify_all();
}

DecodeBudget::Share::~Share() {
    Ledger &books = ledger();
    const std::lock_guard lock(books.mutex);
    books.inFlight -= bytes_;
    books.changed.notify_all();
}

}  // namespace platform::media
