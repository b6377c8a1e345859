#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <functional>
#include <vector>

namespace orvotest {

// A picture with detail everywhere, as a photo has: colours that change across the whole picture, so that
// no two tiles are alike, under rings and bars. In a format with alpha, it grows clear towards the bottom.
QImage phonePicture(QSize size, QImage::Format format = QImage::Format_RGB32);

// One kind of HEIC picture that phones write, made from phonePicture().
struct PhoneHeic {
    QString name;           // what it is; its file's name in a corpus, without ".heic"
    QSize seen;             // as it is seen, turned
    QImage::Format format;  // painted in: with alpha, or 16 bits a sample for a deeper coding
    std::function<QByteArray(const QImage &seen)> write;

    QImage picture() const { return phonePicture(seen, format); }
    // Made on first use, once for the process; empty when this libheif has no HEVC encoder.
    const QByteArray &bytes() const;
};

// Grids of 512-pixel tiles from 1 to 48 megapixels (a camera's 12 with its 320-pixel thumbnail, also
// stored sideways, and a 12000 x 3000 panorama), a grid of 1024-pixel tiles, a 10-bit picture and one with
// alpha.
const std::vector<PhoneHeic> &phoneHeics();
// The one of that name; null when there is none.
const PhoneHeic *phoneHeic(const QString &name);

}  // namespace orvotest
