/*
 * Redraws a rotated or mirrored picture as an upright bitmap at scale 1, sized to its point size.
 * The upright bitmap is used directly when it already has that size; otherwise it is scaled into a
 * new one.
 */
#include "uikit/UIImage+HLFixOrientation.h"

#include <QPainter>

platform::Image hl_fixOrientation(const platform::Image &image) {
    if (image.orientation() == platform::Image::Orientation::Up || image.isNull()) return image;
    const QSizeF points = image.size();
    const QImage upright = image.uprightBitmap();
    if (upright.size() == points.toSize()) return platform::Image(upright, 1);
    QImage bitmap(points.toSize(), upright.format());
    QPainter painter(&bitmap);
    painter.drawImage(QRectF(QPointF(0, 0), points), upright);
    painter.end();
    return platform::Image(bitmap, 1);
}
