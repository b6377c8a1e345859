/*
 * Makes pictures from colours and redraws or crops existing pictures into new ones. Each drawn
 * result starts as a transparent premultiplied ARGB bitmap from canvas, whose pixel size is the
 * point size times a scale. It is then wrapped in an Image carrying that scale. Resizing goes
 * through hl_drawInRect, so the content mode decides where the picture lands.
 */
#include "uikit/UIImage+HLColorImage.h"

#include "platform/ui/ContentMode.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>
#include <cmath>

namespace {

double screenScale() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    // A missing screen, or a ratio below 1, gives a scale of 1.
    return screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
}

QImage canvas(const QSizeF &points, double scale) {
    // Pixels round up, so a fractional point size is never cut short: 10.3×3 points at scale 2
    // gives 21×6 pixels.
    QImage bitmap(QSize(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale))),
                  QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    return bitmap;
}

}  // namespace

platform::Image hl_imageWithColor(const QColor &color) {
    return hl_imageWithColor(color, QSizeF(1, 1));
}

platform::Image hl_imageWithColor(const QColor &color, const QSizeF &size) {
    if (!color.isValid() || size.width() <= 0 || size.height() <= 0) return {};
    const double scale = screenScale();
    QImage bitmap = canvas(size, scale);
    bitmap.fill(color);
    return platform::Image(bitmap, scale);
}

platform::Image hl_imageByResizeToSize(const platform::Image &image, const QSizeF &size) {
    return hl_imageByResizeToSize(image, size, int(platform::ContentMode::ScaleToFill));
}

platform::Image hl_imageByResizeToSize(const platform::Image &image, const QSizeF &size, int contentMode) {
    if (size.width() <= 0 || size.height() <= 0) return {};
    QImage bitmap = canvas(size, image.scale());
    QPainter painter(&bitmap);
    // With the painter scaled, drawing can be given in points while the bitmap holds pixels.
    painter.scale(image.scale(), image.scale());
    hl_drawInRect(image, &painter, QRectF(QPointF(0, 0), size), contentMode, false);
    painter.end();
    return platform::Image(bitmap, image.scale());
}

void hl_drawInRect(const platform::Image &image, QPainter *painter, const QRectF &rect, int contentMode,
                   bool clipsToBounds) {
    const QRectF target = platform::contentModeRect(contentMode, image.size(), rect);
    if (target.width() == 0 || target.height() == 0 || !painter) return;
    if (!clipsToBounds) {
        image.draw(*painter, target);
        return;
    }
    // save and restore keep the clip from staying on the caller's painter.
    painter->save();
    painter->setClipRect(rect, Qt::IntersectClip);
    image.draw(*painter, target);
    painter->restore();
}

platform::Image hl_imageByCropToRect(const platform::Image &image, const QRectF &rect) {
    const double scale = image.scale();
    // The rectangle is in points and is rounded to pixels: at scale 2, (1.2, 0, 10, 5) becomes (2,
    // 0, 20, 10).
    const QRect pixels(qRound(rect.x() * scale), qRound(rect.y() * scale), qRound(rect.width() * scale),
                       qRound(rect.height() * scale));
    if (pixels.width() <= 0 || pixels.height() <= 0 || image.isNull()) return {};
    return platform::Image(image.bitmap().copy(pixels), scale, image.orientation());
}

platform::Image hl_changeGrayImage(const platform::Image &image) {
    const QSize size(int(image.size().width()), int(image.size().height()));
    if (image.isNull() || size.isEmpty()) return {};
    // No alpha channel: what is transparent comes out black.
    QImage opaque(size, QImage::Format_RGB32);
    opaque.fill(Qt::black);
    QPainter painter(&opaque);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(QRectF(QPointF(0, 0), QSizeF(size)), image.bitmap());
    painter.end();
    // The result is at scale 1, so its points equal the pixels drawn above.
    return platform::Image(opaque.convertToFormat(QImage::Format_Grayscale8), 1);
}
