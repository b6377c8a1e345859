#pragma once

#include "support/HeicWriter.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace orvotest {

// HEIC pictures laid out as phones write their photos: the picture cut into square tiles, each an HEVC
// picture of its own, put together by a "grid" item whose size crops the tiles at the right and bottom
// edges. libheif writes no grids: its encoder codes each tile as a file of one picture, whose coded bytes
// and properties are taken out and put into one file around the grid.
class HeicGrid {
public:
    struct Options {
        int tileSide = 512;     // phones' 512, or 1024
        int rotation = 0;       // degrees anticlockwise the viewer turns what is stored: 0, 90, 180 or 270
        int thumbnailSide = 0;  // a stored thumbnail's longer side, as cameras keep one; 0 for none
        // The rest are repeat()'s.
        HeicCoding coding = {};      // the tiles' bit depth and chroma
        bool mirrored = false;       // the viewer also mirrors what is stored ("imir"), after the turn
        bool secondPicture = false;  // the file holds another picture beside the primary one
    };
    // `seen` is the picture as it is to be seen; what is stored is turned the other way. Coded with the
    // encoder's quickest preset, a tile on each of a few threads. Empty when there is no encoder or it fails.
    static QByteArray encode(const QImage &seen, Options options);
    // A grid of `stored` (as it is stored, before its turn) whose every tile is `tile` coded once, so that a
    // grid at the pixel cap costs one tile to make. A tile with alpha gives the grid an alpha grid of its
    // own beside it, as libheif reads one; a grey tile is coded monochrome. The thumbnail, if any, is the
    // tile made small. Empty when the encoder fails or the grid would need more than 256 tiles a side.
    static QByteArray repeat(const QImage &tile, QSize stored, Options options);
};

}  // namespace orvotest
