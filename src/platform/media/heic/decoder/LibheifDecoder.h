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
    static HeifDecoder::Sizes sizes(const QByteArray &data, QSize fill, std::string &refusal);

    // The refusal of a decode that ran out of the memory it may hold: the data limit refused an allocation
    // during it (whatever libheif made of that) or a thread's stack, or a library threw for want of memory.
    static constexpr const char *kOutOfMemory = "its decode needs more memory than the data limit gives it";
    // Called by the decoder program's allocator (decoder/main.cpp) each time the data limit refuses it
    // memory: libheif turns a refused allocation into an error of another name.
    static void noteRefusedAllocation();

    // The refusal of a picture deeper than 8 bits with a mirror that the decoder cannot apply either: one
    // with alpha or a crop.
    static constexpr const char *kUnmirrored =
        "libheif mirrors no picture deeper than 8 bits, and the app none with alpha or a crop";

    struct Decoded {
        QImage image;         // null when refused
        QSize declared;       // what the boxes of the picture decoded say
        std::string refusal;  // why not, in libheif's words when the decoder has none better
    };
    // The primary picture, upright: turned and mirrored as it is seen, here where libheif cannot (it mirrors
    // no picture deeper than 8 bits; kUnmirrored). Refused when it is larger than its boxes lay it out, has
    // another size than they declare, or holds more pixels than a square of `maxSide`. With a `fill` size, a
    // stored thumbnail that still covers it may come instead.
    static Decoded decode(const QByteArray &data, QSize fill, int maxSide);
};

}  // namespace platform::media
