#pragma once

#include <QBuffer>
#include <QByteArray>
#include <QColor>
#include <QImage>
#include <QSize>

namespace orvotest {

// The bytes of a picture of one colour, as a file of that format would hold them.
inline QByteArray encodedImage(const QSize &size, const QColor &colour, const char *format = "JPEG") {
    QImage picture(size, QImage::Format_RGB32);
    if (QByteArray(format) == "PNG") picture = picture.convertToFormat(QImage::Format_ARGB32);
    picture.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, format);
    return bytes;
}

}  // namespace orvotest
