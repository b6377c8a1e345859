#pragma once

#include <QtGlobal>

namespace platform::media {

// The memory of the pictures being decoded at once, on every thread. A decode takes its share before it
// starts (what its reader will hold, told from the picture's header: ImageDecoder.h) and gives it back when
// it ends; a decode whose share would take those in flight past the budget waits, in the order the decodes
// asked, and one larger than the whole budget waits until it is the only one.
class DecodeBudget {
public:
    // The bitmap of most pictures: 8-bit colour, as Qt's readers and the HEIF decoder make it.
    static constexpr qint64 kBytesPerPixel = 4;
    // Two 8-bit pictures at the pixel cap (512 MB), or any number of smaller ones within that.
    static qint64 bytes();

    // Held for the length of one decode.
    class Share {
    public:
        // Waits until the budget has room for this many bytes.
        explicit Share(qint64 bytes);
        ~Share();
        Share(const Share &) = delete;
        Share &operator=(const Share &) = delete;

    private:
        qint64 bytes_;
    };
};

}  // namespace platform::media
