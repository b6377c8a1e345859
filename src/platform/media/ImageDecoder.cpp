#include "platform/media/ImageDecoder.h"

#include "platform/foundation/Logger.h"
#include "platform/media/HeifDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>

namespace platform::media {

namespace {

// Read from the folder library's visit pool as well as the main thread.
std::atomic<qint64> cap{ImageDecoder::kMaxPixels};

using Orientation = Image::Orientation;

// Qt names the EXIF orientations by the turn that makes the picture upright.
Orientation orientationOf(QImageIOHandler::Transformations turn) {
    switch (int(turn)) {
        case QImageIOHandler::TransformationMirror:
            return Orientation::UpMirrored;
        case QImageIOHandler::TransformationRotate180:
            return Orientation::Down;
        case QImageIOHandler::TransformationFlip:
            return Orientation::DownMirrored;
        case QImageIOHandler::TransformationFlipAndRotate90:
            return Orientation::LeftMirrored;
        case QImageIOHandler::TransformationRotate90:
            return Orientation::Right;
        case QImageIOHandler::TransformationMirrorAndRotate90:
            return Orientation::RightMirrored;
        case QImageIOHandler::TransformationRotate270:
            return Orientation::Left;
        default:
            return Orientation::Up;
    }
}

QSize seenSize(QImageReader &reader) {
    const QSize stored = reader.size();
    if (!stored.isValid()) return {0, 0};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

QSize valid(QSize size) {
    return size.isValid() ? size : QSize(0, 0);
}

// Qt's readers allocate by their own rule: a GIF's frame may be small while the screen it is drawn on, which
// the reader allocates, is not. Qt's allocation limit is held to the cap at four bytes a pixel (Qt's own
// default would refuse a phone camera's largest pictures), and what a reader gives is checked again.
void holdQtToTheCap() {
    constexpr qint64 kBytesPerPixel = 4;
    constexpr qint64 kMiB = 1024 * 1024;
    QImageReader::setAllocationLimit(int((cap.load() * kBytesPerPixel + kMiB - 1) / kMiB));
}

Image read(QImageReader &reader, QSize fill) {
    static const bool held = (holdQtToTheCap(), true);
    Q_UNUSED(held);
    // The bitmap stays as stored; its orientation travels with it.
    reader.setAutoTransform(false);
    const QSize stored = reader.size();
    if (!ImageDecoder::allowsPixels(stored)) return {};
    const QImageIOHandler::Transformations turn = reader.transformation();
    if (!fill.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
        const QSize storedFill = turn & QImageIOHandler::TransformationRotate90 ? fill.transposed() : fill;
        const double factor = std::max(double(storedFill.width()) / stored.width(),
                                       double(storedFill.height()) / stored.height());
        if (factor < 1)
            reader.setScaledSize(QSize(std::max(1, int(std::ceil(stored.width() * factor))),
                                       std::max(1, int(std::ceil(stored.height() * factor)))));
    }
    const QImage bitmap = reader.read();
    return bitmap.isNull() || !ImageDecoder::allowsPixels(bitmap.size()) ? Image()
                                                                          : Image(bitmap, 1, orientationOf(turn));
}

Image readHeif(QIODevice &device, QSize fill) {
    if (!ImageDecoder::allowsPixels(HeifDecoder::shared().pixelSize(device)) || !device.seek(0)) return {};
    const QImage bitmap = HeifDecoder::shared().decode(device.readAll(), fill);
    // A coded picture larger than its boxes said is refused as well.
    return bitmap.isNull() || !ImageDecoder::allowsPixels(bitmap.size()) ? Image() : Image(bitmap);
}

QSize sizeOf(QIODevice &device) {
    if (ImageDecoder::isHeif(device.peek(16))) return valid(HeifDecoder::shared().pixelSize(device));
    QImageReader reader(&device);
    return seenSize(reader);
}

}  // namespace

qint64 ImageDecoder::maxPixels() {
    return cap.load();
}

void ImageDecoder::lowerMaxPixels(qint64 pixels) {
    cap.store(std::clamp<qint64>(pixels, 1, kMaxPixels));
    holdQtToTheCap();
}

int ImageDecoder::maxSide() {
    return int(std::sqrt(double(maxPixels())));
}

// Checked before a pixel is held: a header may claim any size.
bool ImageDecoder::allowsPixels(QSize size) {
    if (size.isEmpty()) return false;
    const qint64 most = maxPixels();
    if (qint64(size.width()) * size.height() <= most) return true;
    log::error("picture of {} x {} pixels not decoded: more than {} pixels", size.width(), size.height(),
               most);
    return false;
}

bool ImageDecoder::isHeif(const QByteArray &head) {
    static const std::array<QByteArray, 5> brands = {"heic", "heix", "hevc", "hevx", "mif1"};
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    const QByteArray brand = head.mid(8, 4);
    return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

Image ImageDecoder::decode(const QByteArray &data, QSize fill) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    if (isHeif(data)) return readHeif(buffer, fill);
    QImageReader reader(&buffer);
    return read(reader, fill);
}

Image ImageDecoder::decodeFile(const QString &path, QSize fill) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (isHeif(file.peek(16))) return readHeif(file, fill);
    QImageReader reader(&file);
    return read(reader, fill);
}

QSize ImageDecoder::pixelSize(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return sizeOf(buffer);
}

QSize ImageDecoder::pixelSizeOfFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {0, 0};
    return sizeOf(file);
}

}  // namespace platform::media
