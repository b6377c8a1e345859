/*
 * Encodes QImages as JPEG under a byte limit given in kilobytes, either by shrinking the picture
 * at a fixed quality or by lowering the quality at full size. It also crops a centred square and
 * scales it to a target size. Every encoding goes through one helper that bumps a process-wide
 * atomic counter, which encodeCount reads. Resizing draws onto a white RGB32 canvas, so any
 * transparency comes out white.
 */
#include "uikit/HLImageHelper.h"

#include <QBuffer>
#include <QPainter>
#include <atomic>
#include <cmath>

namespace {

// Atomic, so encodings on several threads are counted without a lock.
std::atomic<int> encodings{0};

QByteArray jpeg(const QImage &image, double quality) {
    ++encodings;
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    // Quality runs from 0 to 1 and maps to Qt's 0–100 scale, rounded and clamped, so 0.82 gives
    // 82. A failed save leaves the bytes empty.
    image.save(&buffer, "JPEG", std::clamp(int(std::lround(quality * 100.0)), 0, 100));
    return data;
}

QImage drawn(const QImage &image, QSize size) {
    QImage canvas(size, QImage::Format_RGB32);
    canvas.fill(Qt::white);
    QPainter painter(&canvas);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRect(QPoint(0, 0), size), image);
    return canvas;
}

// Shrinks the image by the square root of limit/length until it fits or stops shrinking.
QByteArray compressBySize(const QImage &image, int lengthLimit, double quality) {
    // Kilobytes to bytes in 32-bit arithmetic, as the callers compute it.
    const qint64 limit = qint64(qint32(quint32(lengthLimit) * 1024u));
    QByteArray data = jpeg(image, quality);
    // Empty bytes (a failed save) are returned as they are rather than shrunk.
    if (data.size() <= limit || data.isEmpty()) return data;
    QImage current = image;
    for (;;) {
        const qint64 length = data.size();
        // JPEG size follows pixel area roughly, so scaling both sides by the square root of
        // limit/length aims the area at the limit. For example, 400 KB against a 100 KB limit
        // gives a factor of 0.5, halving the width and the height.
        const float factor = std::sqrt(float(double(limit) / double(length)));
        const QSize size(int(current.width() * factor), int(current.height() * factor));
        // An image cannot be drawn at no size: what we have is the smallest we can give.
        if (size.width() < 1 || size.height() < 1) return data;
        current = drawn(current, size);
        data = jpeg(current, quality);
        // An unchanged size means shrinking no longer helps, and stopping there keeps the loop
        // from running forever.
        if (data.size() <= limit || data.size() == length) return data;
    }
}

}  // namespace

int HLImageHelper::encodeCount() {
    return encodings.load();
}

QByteArray HLImageHelper::hl_compressImage(const QImage &image, int lengthLimit) {
    return compressBySize(image, lengthLimit, 0.82);
}

QByteArray HLImageHelper::hl_compressBySize(const QImage &image, int lengthLimit) {
    return compressBySize(image, lengthLimit, 1.0);
}

QByteArray HLImageHelper::hl_compressByQuality(const QImage &image, int lengthLimit) {
    const qint64 limit = qint64(qint32(quint32(lengthLimit) * 1024u));
    double quality = 1.0;
    QByteArray data = jpeg(image, quality);
    // Steps down by 0.02 from 1.0 until the bytes fit or the quality reaches 0. The last try is
    // clamped to 0, so it takes about fifty encodings at most.
    while (data.size() > limit && quality > 0) {
        quality -= 0.02;
        data = jpeg(image, std::max(quality, 0.0));
    }
    return data;
}

QImage HLImageHelper::hl_cutCenterImage(const QImage &image, QSizeF maxSize) {
    const int w = image.width();
    const int h = image.height();
    // For example, w=100 and h=300 give the 100×100 square starting at y=100; landscape images are
    // cut the same way across.
    const QRect square =
        w <= h ? QRect(0, int(float(h - w) / 2.0f), w, w) : QRect(int(float(w - h) / 2.0f), 0, h, h);
    const QSize target(int(maxSize.width()), int(maxSize.height()));
    // A target with any side under 1 gives a null image.
    if (target.isEmpty()) return {};
    // The square is stretched to the target, so a target that is not square distorts it.
    return drawn(image.copy(square), target);
}
