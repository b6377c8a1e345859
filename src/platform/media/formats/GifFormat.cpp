#include "platform/media/formats/GifFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/DecodeBudget.h"
#include "platform/media/PictureScaler.h"

#include <QRect>
#include <QtEndian>
#include <algorithm>

namespace platform::media {

namespace {

quint16 littleEndian16(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

// The screen a GIF reader draws every frame on, and holds whole from the first frame on: the screen its
// header gives, or the first frame's extent where it gives none. `drawn` is what its frames cover of it,
// each counted within the screen; `restored` the largest frame that asks the screen under it kept for
// later (the reader copies that part aside). Empty when no frame starts.
struct GifCanvas {
    QSize screen;
    qint64 drawn = 0;
    QSize restored;
};

GifCanvas gifCanvas(QByteArrayView gif) {
    const auto *bytes = reinterpret_cast<const uchar *>(gif.data());
    const qsizetype size = gif.size();
    constexpr qsizetype kHeaderBytes = 13, kDescriptorBytes = 10;
    GifCanvas canvas;
    if (size < kHeaderBytes) return canvas;
    const auto colourTable = [](uchar flags) {
        return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 0x07)) : 0;
    };
    qsizetype at = kHeaderBytes + colourTable(bytes[10]);
    // Steps over data sub-blocks up to the empty one that ends them; false when the bytes end first.
    const auto skipBlocks = [&] {
        while (at < size) {
            const uchar length = bytes[at++];
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    QRect screen;
    bool restoresNext = false;
    while (at < size) {
        if (bytes[at] == 0x21 && at + 2 < size) {  // an extension; a graphic control one tells the disposal
            const uchar label = bytes[at + 1];
            at += 2;
            if (label == 0xF9 && at + 1 < size && bytes[at] >= 1)
                restoresNext = ((bytes[at + 1] >> 2) & 7) == 3;
            if (!skipBlocks()) break;
        } else if (bytes[at] == 0x2C && at + kDescriptorBytes <= size) {
            const QRect frame(littleEndian16(gif, at + 1), littleEndian16(gif, at + 3),
                              littleEndian16(gif, at + 5), littleEndian16(gif, at + 7));
            if (screen.isNull()) {
                // A reader takes a screen of no width or height from the first frame.
                const int width = littleEndian16(gif, 6), height = littleEndian16(gif, 8);
                screen = QRect(0, 0, width ? width : frame.right() + 1, height ? height : frame.bottom() + 1);
                canvas.screen = screen.size();
            }
            const QRect drawn = frame & screen;
            canvas.drawn += qint64(drawn.width()) * drawn.height();
            if (restoresNext) canvas.restored = canvas.restored.expandedTo(drawn.size());
            restoresNext = false;
            at += kDescriptorBytes + colourTable(bytes[at + 9]) + 1;  // and the code size
            if (!skipBlocks()) break;
        } else {
            break;  // the trailer, or bytes a reader stops at
        }
    }
    return canvas;
}

}  // namespace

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
    if (!share) return {};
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
