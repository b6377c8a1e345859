#pragma once

#include <QtGlobal>
#include <stop_token>

class QThreadPool;

namespace platform::media {

// The memory of the pictures being decoded at once, on every thread. A decode takes its share before it
// starts (what its reader will hold, told from the picture's header: ImageDecoder.h) and gives it back when
// it ends; a decode whose share would take those in flight past the budget waits. The decoder refuses one
// larger than the whole budget before it asks, so every share fits once the others have ended.
//
// The order: a decode whose share fits goes at once, though larger ones that asked before it still wait
// for room, so a small picture does not wait behind a large one. Only so far: a waiting decode is passed by
// later ones of one whole budget at most, their shares added up; past that they wait behind it, so it
// starts once the decodes then in flight have ended, however many small ones keep coming.
//
// A wait ends without the share when its decode is no longer wanted (StopsWaiting) or the app ends
// (close()): a picture that nobody will see holds no thread until the decodes before it have ended.
class DecodeBudget {
public:
    // The bitmap of most pictures: 8-bit colour, as Qt's readers and the HEIF decoder make it.
    static constexpr qint64 kBytesPerPixel = 4;
    // Two 8-bit pictures at the pixel cap (512 MB), or any number of smaller ones within that.
    static qint64 bytes();
    // The decodes waiting for their share now.
    static int waiting();

    // At the app's end: every decode waiting goes at once without its share, and none asked later gets
    // one. Any thread; for good.
    static void close();

    // While it lives, a share this thread waits for is given up as soon as `stop` is asked: the picture was
    // for a screen that has left it. With a `pool` (the one this thread belongs to), the pool may run one
    // more of its tasks while this thread waits, so a small picture behind it does not wait for its room.
    class StopsWaiting {
    public:
        explicit StopsWaiting(std::stop_token stop, QThreadPool *pool = nullptr);
        ~StopsWaiting();
        StopsWaiting(const StopsWaiting &) = delete;
        StopsWaiting &operator=(const StopsWaiting &) = delete;

    private:
        friend class DecodeBudget;
        std::stop_token stop_;
        QThreadPool *pool_;
        StopsWaiting *before_;
    };

    // Held for the length of one decode.
    class Share {
    public:
        // Waits until the budget has room for this many bytes (the whole budget at most), the budget closes
        // or this thread's decode is given up (StopsWaiting).
        explicit Share(qint64 bytes);
        ~Share();
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;
        // Whether the decode may go on; when not, the log says why.
        explicit operator bool() const { return granted_; }

    private:
        qint64 bytes_;
        bool granted_ = false;
    };
};

}  // namespace platform::media
