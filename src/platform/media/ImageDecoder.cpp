#include "platform/media/ImageDecoder.h"

#include "platform/media/HeifDecoder.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>

namespace platform::media {

namespace {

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

Image read(QImageReader &reader) {
    // The bitmap stays as stored; its orientation travels with it.
    reader.setAutoTransform(false);
    const Orientation orientation = orientationOf(reader.transformation());
    const QImage bitmap = reader.read();
    return bitmap.isNull() ? Image() : Image(bitmap, 1, orientation);
}

QSize valid(QSize size) {
    return size.isValid() ? size : QSize(0, 0);
}

QByteArray head(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.read(16) : QByteArray();
}

QByteArray whole(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

bool ImageDecoder::isHeif(const QByteArray &head) {
    static const std::array<QByteArray, 5> brands = {"heic", "heix", "hevc", "hevx", "mif1"};
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    const QByteArray brand = head.mid(8, 4);
    return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

Image ImageDecoder::decode(const QByteArray &data) {
    if (isHeif(data)) {
        const QImage bitmap = HeifDecoder::shared().decode(data);
        return bitmap.isNull() ? Image() : Image(bitmap);
    }
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return read(reader);
}

Image ImageDecoder::decodeFile(const QString &path) {
    if (isHeif(head(path))) return decode(whole(path));
    QImageReader reader(path);
    return read(reader);
}

QSize ImageDecoder::pixelSize(const QByteArray &data) {
    if (isHeif(data)) return valid(HeifDecoder::shared().pixelSize(data));
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    return seenSize(reader);
}

QSize ImageDecoder::pixelSizeOfFile(const QString &path) {
    if (isHeif(head(path))) return valid(HeifDecoder::shared().pixelSize(whole(path)));
    QImageReader reader(path);
    return seenSize(reader);
}

}  // namespace platform::media
