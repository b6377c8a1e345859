#include "support/PhoneHeics.h"

#include "support/HeicGrid.h"
#include "support/HeicWriter.h"

#include <QLinearGradient>
#include <QPainter>
#include <algorithm>
#include <map>
#include <mutex>

namespace orvotest {

QImage phonePicture(QSize size, QImage::Format format) {
    QImage picture(size, format);
    QPainter painter(&picture);
    const QRectF all(picture.rect());
    QLinearGradient across(all.topLeft(), all.topRight());
    for (int i = 0; i <= 6; ++i) across.setColorAt(i / 6.0, QColor::fromHsv(i * 60 % 360, 170, 230));
    painter.fillRect(all, across);
    QLinearGradient down(all.topLeft(), all.bottomLeft());
    down.setColorAt(0, QColor(0, 0, 0, 0));
    down.setColorAt(1, QColor(0, 0, 40, 150));
    painter.fillRect(all, down);
    // A ring or a bar for each 40,000 pixels, of the sizes things have in a photo, spread over it all.
    painter.setRenderHint(QPainter::Antialiasing);
    const qint64 shapes = qint64(size.width()) * size.height() / 40000;
    for (qint64 i = 0; i < shapes; ++i) {
        const QPointF at(qreal(i * 7919 % size.width()), qreal(i * 104729 % size.height()));
        const QColor colour = QColor::fromHsv(int(i * 37 % 360), 200, int(120 + i * 13 % 120));
        if (i % 2) {
            painter.setPen(QPen(colour, qreal(4 + i % 9)));
            painter.setBrush(Qt::NoBrush);
            painter.drawEllipse(at, qreal(20 + i % 90), qreal(15 + i % 70));
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawRect(QRectF(at, QSizeF(qreal(8 + i % 40), qreal(30 + i % 120))));
        }
    }
    if (picture.hasAlphaChannel()) {
        QLinearGradient clearing(all.topLeft(), all.bottomLeft());
        clearing.setColorAt(0, QColor(0, 0, 0, 255));
        clearing.setColorAt(1, QColor(0, 0, 0, 40));
        painter.setCompositionMode(QPainter::CompositionMode_DestinationIn);
        painter.fillRect(all, clearing);
    }
    return picture;
}

namespace {

std::function<QByteArray(const QImage &)> grid(HeicGrid::Options options) {
    return [options](const QImage &seen) { return HeicGrid::encode(seen, options); };
}

// A camera's photo, with its thumbnail.
std::function<QByteArray(const QImage &)> camera(int rotation) {
    return grid({.rotation = rotation, .thumbnailSide = 320});
}

std::function<QByteArray(const QImage &)> single(HeicCoding coding) {
    return [coding](const QImage &seen) { return HeicWriter::encode(seen, 0, coding); };
}

}  // namespace

const QByteArray &PhoneHeic::bytes() const {
    static std::mutex mutex;
    static std::map<QString, QByteArray> made;
    const std::lock_guard lock(mutex);
    auto known = made.find(name);
    if (known == made.end()) known = made.emplace(name, write(picture())).first;
    return known->second;
}

const std::vector<PhoneHeic> &phoneHeics() {
    constexpr QImage::Format kColour = QImage::Format_RGB32;
    static const std::vector<PhoneHeic> kinds{
        {"grid-2x2-1024x1024", {1024, 1024}, kColour, grid({})},
        {"grid-4x3-2048x1536", {2048, 1536}, kColour, grid({})},
        {"camera-12mp-4032x3024", {4032, 3024}, kColour, camera(0)},
        {"camera-12mp-sideways-3024x4032", {3024, 4032}, kColour, camera(90)},
        {"camera-48mp-8000x6000", {8000, 6000}, kColour, grid({})},
        {"grid-1024-tiles-4096x3072", {4096, 3072}, kColour, grid({.tileSide = 1024})},
        {"panorama-12000x3000", {12000, 3000}, kColour, grid({})},
        {"10-bit-2048x1536", {2048, 1536}, QImage::Format_RGBX64, single({.bitDepth = 10, .quickest = true})},
        {"alpha-1024x768", {1024, 768}, QImage::Format_ARGB32, single({.quickest = true})},
    };
    return kinds;
}

const PhoneHeic *phoneHeic(const QString &name) {
    const std::vector<PhoneHeic> &kinds = phoneHeics();
    const auto found =
        std::find_if(kinds.begin(), kinds.end(), [&](const PhoneHeic &kind) { return kind.name == name; });
    return found == kinds.end() ? nullptr : &*found;
}

}  // namespace orvotest
