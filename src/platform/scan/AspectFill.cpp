/*
 * Maps between a view and a picture shown in it under aspect fill: the picture is scaled by the
 * larger axis ratio and centred, and viewRectInPicture inverts that mapping.
 */
#include "platform/scan/AspectFill.h"

#include <algorithm>
#include <cmath>

namespace platform::scan {

QRectF aspectFillRect(const QSize &pictureSize, const QSizeF &viewSize) {
    if (pictureSize.isEmpty() || viewSize.isEmpty()) return {};
    // A 1000x500 picture in a 200x200 view gives max(0.2, 0.4)=0.4, so it is shown 400x200 at
    // x=-100.
    const double scale =
        std::max(viewSize.width() / pictureSize.width(), viewSize.height() / pictureSize.height());
    const QSizeF shown(pictureSize.width() * scale, pictureSize.height() * scale);
    return {QPointF((viewSize.width() - shown.width()) / 2, (viewSize.height() - shown.height()) / 2), shown};
}

QRect viewRectInPicture(const QRectF &viewRect, const QSizeF &viewSize, const QSize &pictureSize) {
    const QRectF shown = aspectFillRect(pictureSize, viewSize);
    if (shown.isEmpty() || viewRect.isEmpty()) return {};
    // The scale is uniform, so the width ratio serves both axes.
    const double scale = shown.width() / pictureSize.width();
    const QRectF inPicture((viewRect.x() - shown.x()) / scale, (viewRect.y() - shown.y()) / scale,
                           viewRect.width() / scale, viewRect.height() / scale);
    // Whole pixels that the rectangle touches, no more than the picture holds.
    const QRect touched(
        QPoint(int(std::floor(inPicture.left())), int(std::floor(inPicture.top()))),
        QPoint(int(std::ceil(inPicture.right())) - 1, int(std::ceil(inPicture.bottom())) - 1));
    // QRect's right and bottom are inclusive, hence the -1 after ceil; the intersection drops
    // pixels outside the picture and gives an empty rectangle when none overlap.
    return touched.intersected(QRect(QPoint(0, 0), pictureSize));
}

}  // namespace platform::scan
