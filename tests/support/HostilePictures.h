#pragma once

#include <QByteArray>
#include <QList>
#include <QRect>
#include <QSize>

namespace orvotest {

// A grey progressive JPEG of `side` x `side` pixels (a multiple of 8) with `scans` scans: one of the DC
// coefficients, then the same pass over the AC coefficients again and again, each ending every block at
// once. A decoder walks the whole picture for each scan: many scans on a large picture take minutes.
QByteArray manyScanJpeg(int scans, int side = 64);

// A mid-grey JPEG of any size in colour as phones write it (the two colour components at half the rows and
// columns), in one scan or, `progressive`, in a DC scan and an AC scan for each component. Its tables give
// every block two bits (one in each progressive scan), so a 200-megapixel photo takes a megabyte or so.
QByteArray flatJpeg(QSize size, bool progressive = false);

// A vector picture, gzip-compressed as a .svgz file is: every rectangle drawn `copies` times over in
// `levels` levels of copies.
QByteArray svgz(int levels = 3, int copies = 4);

// Where one strip (or tile) of a TIFF lies within the bytes tiff() is given for them.
struct TiffStrip {
    int at = 0;
    int length = 0;
};

// A grey TIFF 16 pixels wide, of 16 x 16 strips (or tiles) one below the other, one for each entry of
// `strips`, stored with `compression` (1 none, 7 JPEG): the strip table points into `payload`, which the
// file holds right after its header.
QByteArray tiff(quint16 compression, const QByteArray &payload, const QList<TiffStrip> &strips,
                bool tiled = false);

// A grey TIFF of `width` x `height` in strips of `rowsPerStrip` rows whose strip table names `strips`
// strips, as many as its rows give or any other number, all on the same plain bytes.
QByteArray stripTiff(quint32 width, quint32 height, quint32 rowsPerStrip, quint32 strips);

// A GIF of a `screen` on which each of `frames` draws its first pixel (the rest of each frame is left as
// the screen was), in black.
QByteArray gifOnScreen(QSize screen, const QList<QRect> &frames);

// The checksum of PNG chunks and gzip trailers.
quint32 crc32(const QByteArray &bytes);

}  // namespace orvotest
