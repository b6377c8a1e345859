#include "platform/media/formats/JpegFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/PictureScaler.h"
#include "platform/media/PictureWork.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

// The size Qt's JPEG reader decodes at for a scaled size: the eighths of the picture (one to eight) that
// still cover it, scaled after.
QSize decodedSize(QSize stored, QSize scaled) {
    const double factor =
        std::min(double(stored.width()) / scaled.width(), double(stored.height()) / scaled.height());
    const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
    return {(stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8};
}

}  // namespace

bool JpegFormat::boundsWork(QByteArrayView bytes) const {
    if (jpegScans(bytes, ImageDecoder::kMaxJpegScans) <= ImageDecoder::kMaxJpegScans) return true;
    log::error("picture not decoded: a JPEG of more than {} scans", ImageDecoder::kMaxJpegScans);
    return false;
}

bool JpegFormat::withinCap(QByteArrayView bytes, QSize stored, QSize scaled) const {
    if (scaled.isEmpty() || jpegCoefficientBytes(bytes) > 0) return ImageDecoder::allowsPixels(stored);
    if (areaOf(stored) > ImageDecoder::maxScaledPixels()) {
        log::error("picture of {} x {} pixels not decoded: more than {} pixels, even made small",
                   stored.width(), stored.height(), ImageDecoder::maxScaledPixels());
        return false;
    }
    return ImageDecoder::allowsPixels(decodedSize(stored, scaled));
}

// The bitmap at the eighths read, Qt's scaler's copies to make it `scaled`, and a progressive JPEG's
// coefficients.
qint64 JpegFormat::readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const {
    const QImage::Format made = reader.imageFormat();
    const QSize decoded = scaled.isEmpty() ? reader.size() : decodedSize(reader.size(), scaled);
    return bitmapBytes(decoded, made) + qtScalingBytes(decoded, scaled, made) + jpegCoefficientBytes(bytes);
}

bool JpegFormat::scalesAsItReads() const {
    return true;
}

}  // namespace platform::media
