#include "platform/scan/LuminanceDecoder.h"

#include "platform/media/MediaDevices.h"

#include <algorithm>

namespace platform::scan {

namespace {

// Camera frames come as 32-bit RGB: their luma with integer weights, the way a camera makes Y from RGB,
// is all the reader needs and costs a fraction of QImage's colour-managed conversion (which took longer
// than the decode itself). Other formats go through QImage.
QImage luminance(const QImage &picture) {
    switch (picture.format()) {
    case QImage::Format_Grayscale8:
        return picture;
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        break;
    default:
        return picture.convertToFormat(QImage::Format_Grayscale8);
    }
    QImage grey(picture.size(), QImage::Format_Grayscale8);
    for (int y = 0; y < picture.height(); ++y) {
        const auto *from = reinterpret_cast<const QRgb *>(picture.constScanLine(y));
        std::transform(from, from + picture.width(), grey.scanLine(y), [](QRgb pixel) {
            return uchar((77 * qRed(pixel) + 150 * qGreen(pixel) + 29 * qBlue(pixel)) >> 8);
        });
    }
    return grey;
}

}  // namespace

QString decodeFirstText(const QImage &picture) {
    return media::MediaDevices::shared().decodeFirstText(luminance(picture));
}

}  // namespace platform::scan
