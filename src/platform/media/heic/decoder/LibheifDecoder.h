#pragma once

#include "platform/media/HeifDecoder.h"

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <string>

namespace platform::media {

// HEIC through libheif. Only the HEIC decoder process runs it: a crafted file can make libheif abort.
class LibheifDecoder {
public:
    // Once for the process, before it is walled in: libheif sets up its decoders (else it would again for
    // every file), and every thread a decode starts gets the stack the decoder's room counts
    // (DecoderBounds.h).
    static bool setUpProcess();

    // The primary picture's size as it is seen (its turns applied) and that of what decode() with `fill`
    // decodes, read from the boxes that describe them and never from a coded picture; empty when unreadable.
    static HeifDecoder::Sizes sizes(const QByteArray &data, QSize fill);

    // The refusal of a decode that ran out of the memory it may hold.
    static constexpr const char *kOutOfMemory = "its decode needs more memory than its share";

    struct Decoded {
        QImage image;         // null when refused
        QSize declared;       // what the boxes of the picture decoded say
        std::string refusal;  // why not, when it read as a picture and was refused
    };
    // The primary picture, upright; refused when its coded picture is larger than its boxes say, has
    // another size than they declare, or holds more pixels than a square of `maxSide`. With a `fill` size, a
    // stored thumbnail that still covers it may come instead.
    static Decoded decode(const QByteArray &data, QSize fill, int maxSide);
};

}  // namespace platform::media
