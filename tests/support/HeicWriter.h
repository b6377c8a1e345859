#pragma once

#include <QByteArray>
#include <QImage>

namespace orvotest {

// HEIC bytes made with libheif's own encoder, when the installed libheif has one for HEVC.
class HeicWriter {
public:
    static bool available();
    // Empty when there is no encoder or it fails.
    static QByteArray encode(const QImage &image);
};

}  // namespace orvotest
