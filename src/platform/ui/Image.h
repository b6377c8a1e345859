#pragma once

#include <QImage>
#include <QRectF>
#include <QString>
#include <algorithm>

class QPainter;

namespace platform {

// A bitmap with the scale it was made for (pixels per point) and the orientation a camera gave it.
class Image {
public:
    // Camera orientations, numbered as the phone's image files number them.
    enum class Orientation { Up, Down, Left, Right, UpMirrored, DownMirrored, LeftMirrored, RightMirrored };

    Image() = default;
    Image(const QImage &bitmap, double scale = 1, Orientation orientation = Orientation::Up);

    // A picture of the application's resources (":/images/<name>" with "@2x", ".png" or ".svg").
    static Image named(const QString &name);
    // The same, made for the size in points it is shown at on this screen (its pixels per point), so that
    // drawing it there neither scales nor copies it.
    static Image named(const QString &name, const QSizeF &shownSize);
    // A picture file; a name ending in "@2x" or "@3x" gives that scale. SVG files render at scale 2.
    static Image fromFile(const QString &path);
    // A picture file made for the size in points it is shown at on this screen.
    static Image fromFile(const QString &path, const QSizeF &shownSize);
    // The primary screen's pixels per point (1 without a screen).
    static double screenScale();

    bool isNull() const { return bitmap_.isNull(); }
    // In points, as the picture is seen (a left- or right-turned bitmap has its sides swapped).
    QSizeF size() const;
    double scale() const { return scale_; }
    Orientation orientation() const { return orientation_; }
    const QImage &bitmap() const { return bitmap_; }
    // The bitmap turned and mirrored so that it stands as it is seen.
    QImage uprightBitmap() const;
    void draw(QPainter &painter, const QRectF &target) const;

    // The same bitmap data, scale and orientation: a copy of this very image.
    bool isSameImage(const Image &other) const;

    // What a picture cache holds for a bitmap, in kilobytes and at least one: its bytes, the padding of its
    // rows counted, which a hostile stride may make far larger than its pixels.
    static qsizetype cacheKilobytes(const QImage &bitmap) {
        return std::max<qsizetype>(1, bitmap.sizeInBytes() / 1024);
    }

private:
    QImage bitmap_;
    double scale_ = 1;
    Orientation orientation_ = Orientation::Up;
};

}  // namespace platform
