#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace orvotest {

// How HeicWriter codes a picture.
struct HeicCoding {
    int bitDepth = 8;  // or 10, as phones code their HDR photos, or 12
    // How the colour is sampled: 420 as phones code it, 422 or 444. A grey picture
    // (QImage::Format_Grayscale8 or Grayscale16) is coded monochrome whatever this says.
    int chroma = 420;
    // The encoder's quickest preset, on the calling thread alone: for many pictures coded at once, such as
    // a 48-megapixel grid's tiles, which then take seconds.
    bool quickest = false;
};

// HEIC bytes made with libheif's own encoder, when the installed libheif has one for HEVC.
class HeicWriter {
public:
    static bool available();
    // Empty when there is no encoder or it fails. With a `thumbnailSide`, the file also holds a thumbnail
    // of the picture whose longer side is that long, as cameras store one. A picture with an alpha
    // channel keeps it, coded beside the colour as libheif does; a grey one is coded monochrome.
    static QByteArray encode(const QImage &image, int thumbnailSide = 0, HeicCoding coding = {});
    // A picture whose boxes declare `declared` (odd sides, so that the encoder wraps its coded picture in
    // a one-tile grid) while its grid says `grid` (at most 65535 a side): a hostile file, a few hundred
    // bytes long. Empty when the encoder made no such grid.
    static QByteArray encodeClaimingGrid(QSize declared, QSize grid);
};

}  // namespace orvotest
