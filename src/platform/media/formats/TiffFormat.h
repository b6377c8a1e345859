#pragma once

#include "platform/media/formats/QtReadFormat.h"

namespace platform::media {

// TIFF, through Qt's reader. Its reader reads the whole strip (or tile) table with the header, so a table
// longer than the picture's size gives is refused before any reader sees it, for its size too; and each
// JPEG strip goes to a JPEG reader of its own, so strips that overlap, or have more scans than encoders
// write, are refused before decoding.
class TiffFormat : public QtReadFormat {
public:
    TiffFormat() : QtReadFormat("tiff") {}
    bool boundsWork(QByteArrayView bytes) const override;

protected:
    bool headerReads(QByteArrayView bytes) const override;
    qint64 readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const override;
};

}  // namespace platform::media
