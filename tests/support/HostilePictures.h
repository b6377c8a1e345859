#pragma once

#include <QByteArray>

namespace orvotest {

// A grey progressive JPEG of `side` x `side` pixels (a multiple of 8) with `scans` scans: one of the DC
// coefficients, then the same pass over the AC coefficients again and again, each ending every block at
// once. A decoder walks the whole picture for each scan: many scans on a large picture take minutes.
QByteArray manyScanJpeg(int scans, int side = 64);

// A vector picture, gzip-compressed as a .svgz file is: every rectangle drawn `copies` times over in
// `levels` levels of copies.
QByteArray svgz(int levels = 3, int copies = 4);

// The checksum of PNG chunks and gzip trailers.
quint32 crc32(const QByteArray &bytes);

}  // namespace orvotest
