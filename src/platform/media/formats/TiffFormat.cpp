#include "platform/media/formats/TiffFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/PictureWork.h"

namespace platform::media {

bool TiffFormat::boundsWork(QByteArrayView bytes) const {
    if (tiffWorkIsBounded(bytes, ImageDecoder::kMaxJpegScans, ImageDecoder::maxPixels())) return true;
    log::error(
        "picture not decoded: a TIFF whose JPEG strips share bytes or have more than {} scans, or whose "
        "strip table does not read or names more strips than its size gives",
        ImageDecoder::kMaxJpegScans);
    return false;
}

bool TiffFormat::headerReads(QByteArrayView bytes) const {
    if (tiffLayoutIsBounded(bytes, ImageDecoder::maxPixels())) return true;
    log::error(
        "picture size not read: a TIFF whose strip table does not read or names more strips than its size "
        "gives");
    return false;
}

// Beside the bitmap, its strip table and one strip.
qint64 TiffFormat::readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const {
    return QtReadFormat::readerBytes(reader, bytes, scaled) + tiffReaderBytes(bytes);
}

}  // namespace platform::media
