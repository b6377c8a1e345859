#pragma once

#include <QByteArray>
#include <QImage>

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
    };
    // `seen` is the picture as it is to be seen; what is stored is turned the other way. Coded with the
    // encoder's quickest preset, a tile on each of a few threads. Empty when there is no encoder or it fails.
    static QByteArray encode(const QImage &seen, Options options);
};

}  // namespace orvotest
