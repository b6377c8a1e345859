#pragma once

#include <QImage>
#include <QtGlobal>
#include <array>

namespace orvotest {

// Rows said to be far longer than their pixels, as a decoder's hostile answer might make them: a picture
// cache must cost them as they say, in more than an int of kilobytes.
struct HostileStride {
    const char *stride;
    qsizetype bytesPerLine;

    // One row of four pixels said to be that long: no byte past the four pixels is ever read.
    QImage row() const {
        static const uchar pixels[16] = {};
        return QImage(pixels, 4, 1, bytesPerLine, QImage::Format_RGB32);
    }
};

// A kilobyte more than a cache of `cacheKilobytes`, and two that an int of kilobytes gets wrong.
inline std::array<HostileStride, 3> hostileStrides(qsizetype cacheKilobytes) {
    return {{
        {"a kilobyte more than the whole cache", (cacheKilobytes + 1) * 1024},
        {"3 TB: a negative int of kilobytes", qsizetype(3) << 40},
        {"4 TB and a kilobyte: an int of one kilobyte", (qsizetype(1) << 42) + 1024},
    }};
}

}  // namespace orvotest
