#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace orvotest {

// HEIC bytes made with libheif's own encoder, when the installed libheif has one for HEVC.
class HeicWriter {
public:
    static bool available();
    // Empty when there is no encoder or it fails. With a `thumbnailSide`, the file also holds a thumbnail
    // of the picture whose longer side is that long, as cameras store one.
    static QByteArray encode(const QImage &image, int thumbnailSide = 0);
    // A picture whose boxes declare `declared` (odd sides, so that the encoder wraps its coded picture in
    // a one-tile grid) while its grid says `grid` (at most 65535 a side): a hostile file, a few hundred
    // bytes long. Empty when the encoder made no such grid.
    static QByteArray encodeClaimingGrid(QSize declared, QSize grid);
};

}  // namespace orvotest
