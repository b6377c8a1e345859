/*
 * Gives each format the app takes one instance, and holds what the formats share: a read-only
 * buffer over a picture's bytes, a size's area, and the check of a decode's share against the
 * whole budget.
 */
#include "platform/media/formats/PictureFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/DecodeBudget.h"
#include "platform/media/formats/GifFormat.h"
#include "platform/media/formats/HeicFormat.h"
#include "platform/media/formats/JpegFormat.h"
#include "platform/media/formats/QtReadFormat.h"
#include "platform/media/formats/TiffFormat.h"

namespace platform::media {

// The statics are built on the first call and kept after it. GIF's is the instance
// GifFormat::shared() gives, so callers of either get the same one. PNG needs nothing past
// QtReadFormat.
const PictureFormat *PictureFormat::of(ImageDecoder::Format format) {
    static const JpegFormat jpeg;
    static const QtReadFormat png("png");
    static const TiffFormat tiff;
    static const HeicFormat heic;
    switch (format) {
        case ImageDecoder::Format::Jpeg:
            return &jpeg;
        case ImageDecoder::Format::Png:
            return &png;
        case ImageDecoder::Format::Gif:
            return &GifFormat::shared();
        case ImageDecoder::Format::Tiff:
            return &tiff;
        case ImageDecoder::Format::Heic:
            return &heic;
        // None falls out of the switch to null, as any other value would.
        case ImageDecoder::Format::None:
            break;
    }
    return nullptr;
}

bool PictureFormat::boundsWork(QByteArrayView) const {
    return true;
}

PictureFormat::Buffer::Buffer(const QByteArray &bytes) {
    device.setData(bytes);
    device.open(QIODevice::ReadOnly);
}

// An invalid size counts as no area. The product is taken in 64 bits, so 70000 x 70000 gives
// 4,900,000,000 instead of overflowing an int.
qint64 PictureFormat::areaOf(QSize size) {
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// A decode holding exactly the whole budget still passes.
std::optional<qint64> PictureFormat::withinBudget(qint64 bytes) {
    if (bytes <= DecodeBudget::bytes()) return bytes;
    log::error("picture not decoded: its decode would hold {} bytes, more than the whole decode budget of {}",
               bytes, DecodeBudget::bytes());
    return std::nullopt;
}

}  // namespace platform::media
