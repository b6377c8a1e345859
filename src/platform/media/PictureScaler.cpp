#include "platform/media/PictureScaler.h"

#include <algorithm>
#include <vector>

namespace platform::media {

namespace {

// The format Qt's smooth scaler works in for a bitmap of this one: it takes 32-bit RGB, 64-bit RGBX,
// floating-point RGBX and their premultiplied kinds as they are, and copies any other into the one of
// its channels' depth.
QImage::Format scalerFormat(QImage::Format format) {
    switch (format) {
        case QImage::Format_RGB32:
        case QImage::Format_ARGB32_Premultiplied:
        case QImage::Format_RGBX8888:
        case QImage::Format_RGBA8888_Premultiplied:
        case QImage::Format_RGBX64:
        case QImage::Format_RGBA64_Premultiplied:
        case QImage::Format_RGBX32FPx4:
        case QImage::Format_RGBA32FPx4_Premultiplied:
            return format;
        default:
            break;
    }
    switch (QImage::toPixelFormat(format).typeInterpretation()) {
        case QPixelFormat::FloatingPoint:
            return QImage::Format_RGBA32FPx4_Premultiplied;
        case QPixelFormat::UnsignedShort:
            return QImage::Format_RGBA64_Premultiplied;
        default:
            return QImage::Format_ARGB32_Premultiplied;
    }
}

int bitsOf(QImage::Format format) {
    return QImage::toPixelFormat(format).bitsPerPixel();
}

// Whether a bitmap of `bitmap` is made `size`: smaller, and no larger on either side.
bool scales(QSize bitmap, QSize size) {
    return !size.isEmpty() && size != bitmap && size.width() <= bitmap.width() &&
           size.height() <= bitmap.height();
}

// The whole factor a bitmap is averaged down by: the largest that leaves it covering `size`.
int boxFactor(QSize bitmap, QSize size) {
    return std::min(bitmap.width() / size.width(), bitmap.height() / size.height());
}

// Whether scaledDown averages a bitmap of this format itself, before Qt's scaler: where that scaler would
// first copy it whole (into 8 or 16 bits a channel), and by a factor that makes the copy smaller.
bool averagesInBands(QImage::Format format, int factor) {
    const QImage::Format scaler = scalerFormat(format);
    return factor >= 2 && scaler != format && (bitsOf(scaler) == 32 || bitsOf(scaler) == 64);
}

QSize averagedSize(QSize bitmap, int factor) {
    return {(bitmap.width() + factor - 1) / factor, (bitmap.height() + factor - 1) / factor};
}

bool isGrey(QImage::Format format) {
    return format == QImage::Format_Grayscale8 || format == QImage::Format_Grayscale16;
}

// The format a bitmap is averaged in: a grey one as it is, read where it lies; any other in the scaler's,
// a band at a time.
QImage::Format averagedFormat(QImage::Format format) {
    return isGrey(format) ? format : scalerFormat(format);
}

// One row of the averaged bitmap: each box of `factor` columns of the band, each of its channels averaged.
// Boxes at the right edge may be narrower.
template <typename Channel, int kChannels>
void averageBand(const QImage &band, int factor, uchar *row) {
    const int width = band.width();
    const int boxes = (width + factor - 1) / factor;
    std::vector<quint64> sums(size_t(boxes) * kChannels, 0);
    for (int y = 0; y < band.height(); ++y) {
        const auto *pixel = reinterpret_cast<const Channel *>(band.constScanLine(y));
        quint64 *sum = sums.data();
        for (int x = 0; x < width; sum += kChannels) {
            for (const int end = std::min(width, x + factor); x < end; ++x, pixel += kChannels)
                for (int c = 0; c < kChannels; ++c) sum[c] += pixel[c];
        }
    }
    auto *out = reinterpret_cast<Channel *>(row);
    for (int box = 0; box < boxes; ++box) {
        const quint64 count = quint64(std::min(factor, width - box * factor)) * quint64(band.height());
        for (int c = 0; c < kChannels; ++c)
            out[kChannels * box + c] = Channel((sums[kChannels * box + c] + count / 2) / count);
    }
}

// The bitmap averaged down by `factor`, a band of `factor` rows at a time: a grey one read where it lies,
// any other band turned into the scaler's format first (premultiplied, so that a transparent pixel adds
// no colour).
QImage averagedDown(const QImage &bitmap, int factor) {
    const QImage::Format format = averagedFormat(bitmap.format());
    const QSize size = averagedSize(bitmap.size(), factor);
    QImage small(size, format);
    if (small.isNull()) return {};
    for (int y = 0; y < size.height(); ++y) {
        const int top = y * factor;
        QImage rows(bitmap.constScanLine(top), bitmap.width(), std::min(factor, bitmap.height() - top),
                    bitmap.bytesPerLine(), bitmap.format());
        if (bitmap.colorCount() > 0) rows.setColorTable(bitmap.colorTable());
        const QImage band = format == bitmap.format() ? rows : rows.convertToFormat(format);
        if (band.isNull()) return {};
        uchar *row = small.scanLine(y);
        switch (format) {
            case QImage::Format_Grayscale8:
                averageBand<uchar, 1>(band, factor, row);
                break;
            case QImage::Format_Grayscale16:
                averageBand<quint16, 1>(band, factor, row);
                break;
            default:
                if (bitsOf(format) == 64)
                    averageBand<quint16, 4>(band, factor, row);
                else
                    averageBand<uchar, 4>(band, factor, row);
        }
    }
    return small;
}

}  // namespace

qint64 bitmapBytes(QSize size, QImage::Format format) {
    if (size.isEmpty()) return 0;
    const int bits = format == QImage::Format_Invalid ? 32 : bitsOf(format);
    return (qint64(size.width()) * bits + 31) / 32 * 4 * size.height();
}

qint64 qtScalingBytes(QSize decoded, QSize scaled, QImage::Format format) {
    if (scaled.isEmpty()) return 0;
    const QImage::Format scaler = scalerFormat(format);
    if (scaler == format) return bitmapBytes(scaled, format);
    const bool deeper = bitsOf(scaler) != bitsOf(format);
    return bitmapBytes(scaled, scaler) + bitmapBytes(decoded, scaler) +
           (deeper ? bitmapBytes(decoded, format) : 0);
}

QImage scaledDown(const QImage &bitmap, QSize size) {
    if (!scales(bitmap.size(), size)) return bitmap;
    const int factor = boxFactor(bitmap.size(), size);
    const QImage averaged = averagesInBands(bitmap.format(), factor) ? averagedDown(bitmap, factor) : bitmap;
    if (averaged.isNull() || averaged.size() == size) return averaged;
    return averaged.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

qint64 scaledDownBytes(QSize decoded, QSize size, QImage::Format format) {
    if (!scales(decoded, size)) return 0;
    const int factor = boxFactor(decoded, size);
    if (!averagesInBands(format, factor)) return qtScalingBytes(decoded, size, format);
    const QImage::Format averagedIn = averagedFormat(format);
    const QSize averaged = averagedSize(decoded, factor);
    const qint64 band = averagedIn == format ? 0 : bitmapBytes(QSize(decoded.width(), factor), averagedIn);
    const qint64 sums = qint64(averaged.width()) * (isGrey(format) ? 1 : 4) * qint64(sizeof(quint64));
    const qint64 scaled = scales(averaged, size) ? qtScalingBytes(averaged, size, averagedIn) : 0;
    return band + sums + bitmapBytes(averaged, averagedIn) + scaled;
}

}  // namespace platform::media
