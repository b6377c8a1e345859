#include "platform/ui/Image.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QImageReader>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QSemaphore>
#include <QSvgRenderer>
#include <QThreadPool>
#include <QTransform>
#include <cmath>

namespace platform {

namespace {

bool isTurned(Image::Orientation o) {
    using O = Image::Orientation;
    return o == O::Left || o == O::Right || o == O::LeftMirrored || o == O::RightMirrored;
}

QString resourcePath(const QString &name) {
    for (const QString &candidate :
         {QStringLiteral("%1@2x.png"), QStringLiteral("%1.png"), QStringLiteral("%1.svg")}) {
        const QString path = QStringLiteral(":/images/") + candidate.arg(name);
        if (QFileInfo::exists(path)) return path;
    }
    return {};
}

QSize pixelsOf(const QSizeF &points, double scale) {
    return QSize(int(std::ceil(points.width() * scale)), int(std::ceil(points.height() * scale)));
}

// Renders at `pixels`, or at `scale` times the drawing's own size when `pixels` is empty.
QImage drawSvg(const QString &path, QSize pixels, double scale) {
    QSvgRenderer renderer(path);
    if (!renderer.isValid()) return {};
    QImage bitmap(pixels.isEmpty() ? renderer.defaultSize() * scale : pixels,
                  QImage::Format_ARGB32_Premultiplied);
    bitmap.fill(Qt::transparent);
    QPainter painter(&bitmap);
    renderer.render(&painter);
    return bitmap;
}

// Outside the global thread pool the raster engine hands each large fill to that pool in slices and waits
// for them, which costs several times the drawing itself (a full-screen background: a pool to start and
// 1.9 ms a drawing against 0.34 ms in one thread). So the drawing runs on a pool thread while this one
// waits, or here when the pool has no thread free.
QImage renderSvg(const QString &path, QSize pixels, double scale) {
    QImage bitmap;
    QSemaphore drawn;
    if (QThreadPool::globalInstance()->tryStart([&] {
            bitmap = drawSvg(path, pixels, scale);
            drawn.release();
        })) {
        drawn.acquire();
        return bitmap;
    }
    return drawSvg(path, pixels, scale);
}

double fileScale(const QString &path) {
    static const QRegularExpression scaleSuffix(QStringLiteral("@([23])x$"));
    const auto match = scaleSuffix.match(QFileInfo(path).completeBaseName());
    return match.hasMatch() ? match.captured(1).toDouble() : 1;
}

bool isSvg(const QString &path) {
    return path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
}

}  // namespace

Image::Image(const QImage &bitmap, double scale, Orientation orientation)
    : bitmap_(bitmap), scale_(scale > 0 ? scale : 1), orientation_(orientation) {}

Image Image::named(const QString &name) {
    const QString path = resourcePath(name);
    return path.isEmpty() ? Image() : fromFile(path);
}

Image Image::named(const QString &name, const QSizeF &shownSize) {
    const QString path = resourcePath(name);
    return path.isEmpty() ? Image() : fromFile(path, shownSize);
}

Image Image::fromFile(const QString &path) {
    if (isSvg(path)) {
        const double scale = 2;
        const QImage bitmap = renderSvg(path, {}, scale);
        return bitmap.isNull() ? Image() : Image(bitmap, scale);
    }
    // Upright, as a phone shows a picture file: a camera's file stored sideways says so in its EXIF.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    const QImage bitmap = reader.read();
    return bitmap.isNull() ? Image() : Image(bitmap, fileScale(path));
}

Image Image::fromFile(const QString &path, const QSizeF &shownSize) {
    if (shownSize.isEmpty()) return fromFile(path);
    const double scale = screenScale();
    const QSize pixels = pixelsOf(shownSize, scale);
    if (isSvg(path)) {
        const QImage bitmap = renderSvg(path, pixels, scale);
        return bitmap.isNull() ? Image() : Image(bitmap, scale);
    }
    // Decoded straight to the size: the full bitmap never exists. The reader scales the stored picture,
    // before the turn its EXIF asks for.
    QImageReader reader(path);
    reader.setAutoTransform(true);
    reader.setScaledSize(reader.transformation() & QImageIOHandler::TransformationRotate90 ? pixels.transposed()
                                                                                         : pixels);
    const QImage bitmap = reader.read();
    return bitmap.isNull() ? Image() : Image(bitmap, scale);
}

double Image::screenScale() {
    const QScreen *screen = QGuiApplication::primaryScreen();
    return screen ? std::max(1.0, screen->devicePixelRatio()) : 1.0;
}

QSizeF Image::size() const {
    const QSizeF pixels = bitmap_.size();
    const QSizeF points = pixels / scale_;
    return isTurned(orientation_) ? points.transposed() : points;
}

QImage Image::uprightBitmap() const {
    using O = Orientation;
    if (orientation_ == O::Up || bitmap_.isNull()) return bitmap_;
    QTransform turn;
    switch (orientation_) {
        case O::Down:
        case O::DownMirrored:
            turn.rotate(180);
            break;
        case O::Left:
        case O::LeftMirrored:
            turn.rotate(-90);
            break;
        case O::Right:
        case O::RightMirrored:
            turn.rotate(90);
            break;
        default:
            break;
    }
    const bool mirrored = orientation_ == O::UpMirrored || orientation_ == O::DownMirrored ||
                          orientation_ == O::LeftMirrored || orientation_ == O::RightMirrored;
    // Mirrored before the turn: a left-mirrored picture is the stored one transposed, as cameras mean it.
    return (mirrored ? bitmap_.mirrored(true, false) : bitmap_).transformed(turn);
}

void Image::draw(QPainter &painter, const QRectF &target) const {
    if (isNull() || target.isEmpty()) return;
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(target, uprightBitmap());
    painter.restore();
}

bool Image::isSameImage(const Image &other) const {
    return bitmap_.cacheKey() == other.bitmap_.cacheKey() && scale_ == other.scale_ &&
           orientation_ == other.orientation_;
}

}  // namespace platform
