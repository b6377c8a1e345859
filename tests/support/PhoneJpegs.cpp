#include "PhoneJpegs.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>

namespace orvotest {

QByteArray jpegClaiming(QSize size, bool progressive, bool fullColour) {
    QImage picture(64, 64, QImage::Format_RGB32);
    picture.fill(QColor(200, 120, 60));
    QPainter(&picture).fillRect(16, 16, 32, 32, QColor(40, 90, 180));
    QByteArray jpeg;
    QBuffer buffer(&jpeg);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, "jpeg");
    writer.setProgressiveScanWrite(progressive);
    writer.write(picture);
    // Frame header: marker, length, precision, height, width, components, then each component's id and
    // sampling (the first one's 2 x 2 makes the others a quarter).
    const qsizetype frame = jpeg.indexOf(progressive ? "\xFF\xC2" : "\xFF\xC0");
    if (frame < 0) return {};
    jpeg[frame + 5] = char(size.height() >> 8);
    jpeg[frame + 6] = char(size.height() & 0xFF);
    jpeg[frame + 7] = char(size.width() >> 8);
    jpeg[frame + 8] = char(size.width() & 0xFF);
    if (fullColour) jpeg[frame + 11] = 0x11;
    return jpeg;
}

QByteArray withExifOrientation(const QByteArray &jpeg, int orientation) {
    QByteArray tiff("II*\0\x08\0\0\0", 8);
    tiff += QByteArray("\x01\x00", 2);                          // one entry
    tiff += QByteArray("\x12\x01\x03\x00\x01\x00\x00\x00", 8);  // orientation, a short
    tiff += char(orientation);
    tiff += QByteArray(3, '\0');
    tiff += QByteArray(4, '\0');  // no next directory
    const QByteArray app1 = QByteArray("Exif\0\0", 6) + tiff;
    const int length = int(app1.size()) + 2;
    QByteArray segment("\xFF\xE1", 2);
    segment += char(length >> 8);
    segment += char(length & 0xFF);
    return jpeg.left(2) + segment + app1 + jpeg.mid(2);
}

}  // namespace orvotest
