/*
 * Encodes an image's upright bitmap as PNG or JPEG into an in-memory buffer, through Qt's image
 * writer.
 */
#include "platform/media/ImageEncoder.h"

#include <QBuffer>
#include <QImageWriter>
#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

QByteArray write(const Image &image, const char *format, int quality) {
    if (image.isNull()) return {};
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    return writer.write(image.uprightBitmap()) ? data : QByteArray();
}

}  // namespace

QByteArray ImageEncoder::png(const Image &image) {
    // -1 leaves the writer its default quality.
    return write(image, "PNG", -1);
}

QByteArray ImageEncoder::jpeg(const Image &image, double quality) {
    // NaN becomes best quality; for example, 0.856 is kept and rounded to 86 on the writer's 0 to
    // 100 scale.
    const double held = std::isnan(quality) ? 1.0 : std::clamp(quality, 0.0, 1.0);
    return write(image, "JPEG", int(std::lround(held * 100)));
}

}  // namespace platform::media
