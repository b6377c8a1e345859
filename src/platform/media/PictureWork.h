#pragma once

#include <QByteArrayView>

namespace platform::media {

// What a picture's bytes ask of a reader, read before any reader sees them. A JPEG reader walks the whole
// picture once for each scan, and each JPEG strip (or tile) of a TIFF goes to a JPEG reader of its own: the
// work of a decode stays within a few passes over the picture only while every JPEG has few scans and a
// TIFF's strips lie apart, so that no bytes are read as more than one strip.

// Start-of-scan markers of a JPEG, counted up to one past `most`.
int jpegScans(QByteArrayView jpeg, int most);

// Whether the first picture of a TIFF (the one a reader decodes) asks a bounded work: it is not
// JPEG-compressed, or its JPEG strips (or tiles) lie apart, none empty, and have no more than `mostScans`
// scans each. A strip table that cannot be read, or a field named twice, bounds nothing.
bool tiffWorkIsBounded(QByteArrayView tiff, int mostScans);

}  // namespace platform::media
