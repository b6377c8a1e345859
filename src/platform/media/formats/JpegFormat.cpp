#include "platform/media/formats/JpegFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/PictureScaler.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::media {

namespace {

// Visits each segment of a JPEG in turn, its kind and where its body (past its length) starts, until the
// visit says stop. Segments are stepped over by their lengths, so markers inside them (an EXIF thumbnail's)
// are not visited; in coded data a marker byte is always followed by a zero, a restart marker or the next
// segment.
template <typename Visit>
void walkJpeg(QByteArrayView jpeg, Visit visit) {
    const auto *bytes = reinterpret_cast<const uchar *>(jpeg.data());
    const qsizetype size = jpeg.size();
    qsizetype at = 2;  // past the start of the picture
    while (at + 1 < size) {
        const void *marker = std::memchr(bytes + at, 0xFF, size_t(size - at));
        if (!marker) break;
        at = static_cast<const uchar *>(marker) - bytes;
        if (at + 1 >= size) break;
        const uchar kind = bytes[at + 1];
        if (kind == 0xD9) break;  // the end of the picture
        const bool standalone =
            kind == 0x00 || kind == 0xFF || kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7);
        if (standalone || at + 3 >= size) {
            at += kind == 0xFF ? 1 : 2;
            continue;
        }
        if (!visit(kind, at + 4)) break;
        at += 2 + ((qsizetype(bytes[at + 2]) << 8) | bytes[at + 3]);
    }
}

bool isJpegFrame(uchar kind) {
    // SOF0 to SOF15, but for the Huffman and arithmetic tables and the reserved one.
    return kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
}

qint64 roundUp(qint64 value, qint64 step) {
    return (value + step - 1) / step * step;
}

quint16 bigEndian16(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint16>(bytes.data() + at);
}

// What a JPEG decoder holds beside the bitmap: a picture of several scans (a progressive one) is gathered
// whole before any pixel comes out, two bytes for each sample of each component, as the frame header
// subsamples them; none for a picture of one scan, decoded a row of blocks at a time.
qint64 coefficientBytes(QByteArrayView jpeg) {
    int scans = 0;
    qsizetype frame = -1;
    bool progressive = false;
    walkJpeg(jpeg, [&](uchar kind, qsizetype body) {
        if (kind == 0xDA) ++scans;
        if (frame < 0 && isJpegFrame(kind)) {
            frame = body;
            progressive = (kind & 0x03) == 0x02;  // SOF2, SOF6, SOF10 and SOF14
        }
        return frame < 0 || (!progressive && scans < 2);
    });
    if (frame < 0 || (!progressive && scans < 2) || frame + 6 > jpeg.size()) return 0;
    const qint64 height = bigEndian16(jpeg, frame + 1);
    const qint64 width = bigEndian16(jpeg, frame + 3);
    const int components = quint8(jpeg[frame + 5]);
    if (frame + 6 + 3 * components > jpeg.size()) return 0;
    const auto sampling = [&](int component) { return quint8(jpeg[frame + 6 + 3 * component + 1]); };
    int widest = 0, tallest = 0;
    for (int c = 0; c < components; ++c) {
        widest = std::max(widest, sampling(c) >> 4);
        tallest = std::max(tallest, sampling(c) & 0x0F);
    }
    if (widest == 0 || tallest == 0) return 0;  // no decoder reads it
    // Each component's blocks of 64 two-byte coefficients, its rows and columns of blocks rounded up to
    // whole units of its sampling.
    constexpr qint64 kBlockBytes = 64 * 2;
    qint64 bytes = 0;
    for (int c = 0; c < components; ++c) {
        const int across = sampling(c) >> 4, down = sampling(c) & 0x0F;
        const qint64 columns = roundUp((width * across + 8 * widest - 1) / (8 * widest), std::max(across, 1));
        const qint64 rows = roundUp((height * down + 8 * tallest - 1) / (8 * tallest), std::max(down, 1));
        bytes += columns * rows * kBlockBytes;
    }
    return bytes;
}

// The size Qt's JPEG reader decodes at for a scaled size: the eighths of the picture (one to eight) that
// still cover it, scaled after.
QSize decodedSize(QSize stored, QSize scaled) {
    const double factor =
        std::min(double(stored.width()) / scaled.width(), double(stored.height()) / scaled.height());
    const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
    return {(stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8};
}

}  // namespace

int JpegFormat::scans(QByteArrayView jpeg, int most) {
    int scans = 0;
    walkJpeg(jpeg, [&](uchar kind, qsizetype) {
        if (kind == 0xDA) ++scans;
        return scans <= most;
    });
    return scans;
}

bool JpegFormat::boundsWork(QByteArrayView bytes) const {
    if (scans(bytes, ImageDecoder::kMaxJpegScans) <= ImageDecoder::kMaxJpegScans) return true;
    log::error("picture not decoded: a JPEG of more than {} scans", ImageDecoder::kMaxJpegScans);
    return false;
}

bool JpegFormat::withinCap(QByteArrayView bytes, QSize stored, QSize scaled) const {
    if (scaled.isEmpty() || coefficientBytes(bytes) > 0) return ImageDecoder::allowsPixels(stored);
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
    return bitmapBytes(decoded, made) + qtScalingBytes(decoded, scaled, made) + coefficientBytes(bytes);
}

bool JpegFormat::scalesAsItReads() const {
    return true;
}

}  // namespace platform::media
