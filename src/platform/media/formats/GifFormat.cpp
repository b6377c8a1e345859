#include "platform/media/formats/GifFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/DecodeBudget.h"
#include "platform/media/PictureScaler.h"
#include "platform/media/PictureWork.h"

#include <algorithm>

namespace platform::media {

const GifFormat &GifFormat::shared() {
    static const GifFormat gif;
    return gif;
}

bool GifFormat::boundsWork(QByteArrayView bytes) const {
    const GifCanvas canvas = gifCanvas(bytes);
    const qint64 screen = areaOf(canvas.screen);
    if (screen <= ImageDecoder::kAnyGifScreenPixels ||
        screen <= canvas.drawn * ImageDecoder::kMostGifScreenPerDrawnPixel)
        return true;
    log::error("picture not decoded: a GIF whose screen is far larger than its frames");
    return false;
}

bool GifFormat::withinCap(QByteArrayView bytes, QSize stored, QSize) const {
    return ImageDecoder::allowsPixels(stored) && ImageDecoder::allowsPixels(gifCanvas(bytes).screen);
}

// The screen, the part of it a frame asks kept for later, and the screen made `scaled`.
qint64 GifFormat::readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const {
    const QImage::Format made = reader.imageFormat();
    const GifCanvas canvas = gifCanvas(bytes);
    return bitmapBytes(canvas.screen, made) + bitmapBytes(canvas.restored, made) +
           scaledDownBytes(canvas.screen, scaled, made);
}

std::vector<ImageDecoder::Frame> GifFormat::frames(const QByteArray &bytes, qint64 maxBytes) const {
    if (!boundsWork(bytes)) return {};
    Buffer buffer(bytes);
    Reader gif = readerOf(buffer.device);
    QImageReader &reader = gif.reader;
    const GifCanvas canvas = gifCanvas(bytes);
    if (!withinCap(bytes, reader.size(), {})) return {};
    // The reader draws each frame on its own screen, and each frame kept is a copy of it.
    const qint64 screen = std::max<qint64>(1, bitmapBytes(canvas.screen, QImage::Format_ARGB32));
    const qint64 kept = std::clamp<qint64>(maxBytes / screen, 1, std::max(1, reader.imageCount()));
    const std::optional<qint64> need = withinBudget(readerBytes(reader, bytes, {}) + screen * kept);
    if (!need) return {};
    const DecodeBudget::Share share(*need);
    std::vector<ImageDecoder::Frame> frames;
    qint64 decoded = 0;
    while (reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull() || !ImageDecoder::allowsPixels(frame.size())) break;
        decoded += frame.sizeInBytes();
        if (decoded > maxBytes) break;
        frames.push_back({Image(frame), reader.nextImageDelay()});
        if (!reader.supportsAnimation()) break;
    }
    return frames;
}

}  // namespace platform::media
