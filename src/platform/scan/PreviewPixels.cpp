/*
 * Undoes the aspect-fill placement: subtracts the shown picture's offset, divides by its scale,
 * then rounds outward to whole pixels and cuts to the picture.
 */
#include "platform/scan/PreviewPixels.h"

#include "platform/ui/ContentMode.h"

#include <cmath>

namespace platform::scan {

QRect viewRectInPicture(const QRectF &viewRect, const QSizeF &viewSize, const QSize &pictureSize) {
    if (pictureSize.isEmpty() || viewSize.isEmpty() || viewRect.isEmpty()) return {};
    const QRectF shown = contentModeRect(ContentMode::ScaleAspectFill, QSizeF(pictureSize),
                                         QRectF(QPointF(0, 0), viewSize));
    // Aspect fill scales both axes by one factor.
    const double scale = shown.width() / pictureSize.width();
    const QRectF inPicture((viewRect.x() - shown.x()) / scale, (viewRect.y() - shown.y()) / scale,
                           viewRect.width() / scale, viewRect.height() / scale);
    // Whole pixels that the rectangle touches, no more than the picture holds.
    const QRect touched(
        QPoint(int(std::floor(inPicture.left())), int(std::floor(inPicture.top()))),
        QPoint(int(std::ceil(inPicture.right())) - 1, int(std::ceil(inPicture.bottom())) - 1));
    // Example: a 200x200 picture in a 100x100 view has scale 0.5, so view rectangle (10, 10, 5, 5)
    // becomes pixels 20 to 29 on each axis.
    return touched.intersected(QRect(QPoint(0, 0), pictureSize));
}

}  // namespace platform::scan
