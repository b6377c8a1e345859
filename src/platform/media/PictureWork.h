#pragma once

#include <QByteArrayView>
#include <QSize>
#include <QtGlobal>

namespace platform::media {

// What a picture's bytes ask of a reader, read before any reader sees them: its work and the memory it
// holds beside the bitmap it makes. A JPEG reader walks the whole picture once for each scan, and each JPEG
// strip (or tile) of a TIFF goes to a JPEG reader of its own: the work of a decode stays within a few passes
// over the picture only while every JPEG has few scans and a TIFF's strips lie apart, so that no bytes are
// read as more than one strip. A TIFF reader reads its whole strip table when it reads the header, so the
// table is held to the picture's size before any reader sees it.

// Start-of-scan markers of a JPEG, counted up to one past `most`.
int jpegScans(QByteArrayView jpeg, int most);

// What a JPEG decoder holds beside the bitmap: a picture of several scans (a progressive one) is gathered
// whole before any pixel comes out, two bytes for each sample of each component, as the frame header
// subsamples them; none for a picture of one scan, decoded a row of blocks at a time.
qint64 jpegCoefficientBytes(QByteArrayView jpeg);

// Whether the first picture of a TIFF names a strip (or tile) table a reader may read: no more strips than
// its rows give (tiles than its grid gives), one for each 16 pixels at most past the first 4096, the
// pixels counted up to `mostPixels`, each table within the file, and no field that places them named
// twice (readers differ on which one counts).
bool tiffLayoutIsBounded(QByteArrayView tiff, qint64 mostPixels);

// Whether the first picture of a TIFF (the one a reader decodes) asks a bounded work: its layout is
// bounded, and it is not JPEG-compressed, or its JPEG strips (or tiles) lie apart, none empty, and have no
// more than `mostScans` scans each.
bool tiffWorkIsBounded(QByteArrayView tiff, int mostScans, qint64 mostPixels);

// What a TIFF reader holds beside the bitmap: its strip (or tile) tables, eight bytes for each offset and
// each length, and one strip (or tile) decoded. Only for a TIFF whose layout is bounded.
qint64 tiffReaderBytes(QByteArrayView tiff);

// The screen a GIF reader draws every frame on, and holds whole from the first frame on: the screen its
// header gives, or the first frame's extent where it gives none. `drawn` is what its frames cover of it,
// each counted within the screen; `restored` the largest frame that asks the screen under it kept for
// later (the reader copies that part aside). Empty when no frame starts.
struct GifCanvas {
    QSize screen;
    qint64 drawn = 0;
    QSize restored;
};
GifCanvas gifCanvas(QByteArrayView gif);

}  // namespace platform::media
