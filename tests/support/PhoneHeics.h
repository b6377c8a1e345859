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
    // Made once for the build (MadeOnce.h); empty when this libheif has no HEVC encoder.
    const QByteArray &bytes() const;
};

// Grids of 512-pixel tiles from 1 to 48 megapixels (a camera's 12 with its 320-pixel thumbnail, also
// stored sideways, and a 12000 x 3000 panorama), a grid of 1024-pixel tiles, a 10-bit picture and one with
// alpha.
const std::vector<PhoneHeic> &phoneHeics();
// The one of that name; null when there is none.
const PhoneHeic *phoneHeic(const QString &name);

// One picture of the matrix a decoder's memory is measured on (bench/heic_room_bench.cpp) and tried in CI:
// grids of one repeated tile up to the pixel cap, panoramas to the longest side libheif builds, every bit
// depth and chroma phones code, with and without alpha, thumbnails, turns and mirrors, two pictures in a
// file; and pictures coded whole at the sizes an encoder makes quickly.
struct HeicKind {
    QString name;
    QSize seen;    // as it is seen, turned
    QSize cell;    // what a 200 x 200 cell decodes: a stored thumbnail that covers it, else the picture
    int bitDepth;  // 8, 10 or 12
    int chroma;    // 420, 422, 444, or 400 for monochrome
    bool alpha;
    // Among the rows CI tries (HeicPhonePictures_test.cpp): the kinds that need the most memory for each
    // pixel, at sizes it decodes within its time.
    bool most;
    std::function<QByteArray()> write;

    // Made once for the build (MadeOnce.h); empty when this libheif has no HEVC encoder.
    const QByteArray &bytes() const;
};
const std::vector<HeicKind> &heicMatrix();

}  // namespace orvotest
