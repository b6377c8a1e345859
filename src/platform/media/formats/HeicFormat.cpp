#include "platform/media/formats/HeicFormat.h"

#include "platform/media/DecodeBudget.h"
#include "platform/media/HeifDecoder.h"

namespace platform::media {

// What libheif holds for what its boxes declare it decodes for `fill`: a stored thumbnail that covers it,
// else the picture; none past the cap.
std::optional<qint64> HeicFormat::heifBytes(QIODevice &device, QSize fill) const {
    const HeifDecoder::Sizes declared = HeifDecoder::shared().sizes(device, fill);
    if (!ImageDecoder::allowsPixels(declared.picture) || !ImageDecoder::allowsPixels(declared.decoded) ||
        !device.seek(0))
        return std::nullopt;
    return areaOf(declared.decoded) * ImageDecoder::kHeifBytesPerPixel;
}

QSize HeicFormat::size(QIODevice &device, QByteArrayView) const {
    const QSize size = HeifDecoder::shared().pixelSize(device);
    return size.isValid() ? size : QSize(0, 0);
}

std::optional<qint64> HeicFormat::share(const QByteArray &bytes, QSize fill) const {
    Buffer buffer(bytes);
    return heifBytes(buffer.device, fill);
}

Image HeicFormat::decode(const QByteArray &bytes, QSize fill) const {
    Buffer buffer(bytes);
    const std::optional<qint64> need = heifBytes(buffer.device, fill);
    if (!need) return {};
    const DecodeBudget::Share share(*need);
    const QImage bitmap = HeifDecoder::shared().decode(bytes, fill);
    // A coded picture larger than its boxes said is refused as well.
    return bitmap.isNull() || !ImageDecoder::allowsPixels(bitmap.size()) ? Image() : Image(bitmap);
}

Image::Orientation HeicFormat::orientation(const QByteArray &) const {
    return Image::Orientation::Up;
}

}  // namespace platform::media
