#include "platform/media/formats/HeicFormat.h"

#include "platform/media/DecodeBudget.h"
#include "platform/media/HeifDecoder.h"
#include "platform/media/heic/HeifBoxes.h"

namespace platform::media {

// What its boxes declare is decoded for `fill`: a stored thumbnail that covers it, else the picture; none
// past the cap.
std::optional<QSize> HeicFormat::declared(QIODevice &device, QSize fill) const {
    const HeifDecoder::Sizes declared = HeifDecoder::shared().sizes(device, fill);
    if (!ImageDecoder::allowsPixels(declared.picture) || !ImageDecoder::allowsPixels(declared.decoded) ||
        !device.seek(0))
        return std::nullopt;
    return declared.decoded;
}

QSize HeicFormat::size(QIODevice &device, QByteArrayView) const {
    const QSize size = HeifDecoder::shared().pixelSize(device);
    return size.isValid() ? size : QSize(0, 0);
}

std::optional<qint64> HeicFormat::share(const QByteArray &bytes, QSize fill) const {
    Buffer buffer(bytes);
    const std::optional<QSize> size = declared(buffer.device, fill);
    return size ? std::optional(heic::decodeShare(bytes, *size)) : std::nullopt;
}

// The share is charged for the size declared, within the cap, and the decoder refuses a picture larger
// than that, whatever its coded picture or a decoder taken over by it says.
Image HeicFormat::decode(const QByteArray &bytes, QSize fill) const {
    Buffer buffer(bytes);
    const std::optional<QSize> size = declared(buffer.device, fill);
    if (!size) return {};
    const DecodeBudget::Share share(heic::decodeShare(bytes, *size));
    if (!share) return {};
    const QImage bitmap = HeifDecoder::shared().decode(bytes, fill, *size);
    return bitmap.isNull() ? Image() : Image(bitmap);
}

Image::Orientation HeicFormat::orientation(const QByteArray &) const {
    return Image::Orientation::Up;
}

}  // namespace platform::media
