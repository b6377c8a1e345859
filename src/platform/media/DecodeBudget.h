#pragma once

#include <QtGlobal>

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
class DecodeBudget {
public:
    // The bitmap of most pictures: 8-bit colour, as Qt's readers and the HEIF decoder make it.
    static constexpr qint64 kBytesPerPixel = 4;
    // Two 8-bit pictures at the pixel cap (512 MB), or any number of smaller ones within that.
    static qint64 bytes();
    // The decodes waiting for their share now.
    static int waiting();

    // Held for the length of one decode.
    class Share {
    public:
        // Waits until the budget has room for this many bytes (the whole budget at most).
        explicit Share(qint64 bytes);
        ~Share();
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;

    private:
        qint64 bytes_;
    };
};

}  // namespace platform::media
