/*
 * Computes where a picture of a given size is drawn inside a box for each content mode. The box is
 * normalized and the size made non-negative first, so flipped inputs still give an upright
 * placement. The two aspect modes scale by one factor about the box's centre. The nine positional
 * modes keep the picture's own size and pin it to the centre, an edge or a corner. Any other value
 * returns the whole box.
 */
#include "platform/ui/ContentMode.h"

#include <algorithm>
#include <cmath>

namespace platform {

QRectF contentModeRect(int mode, QSizeF size, const QRectF &rect) {
    const QRectF box = rect.normalized();
    // Negative extents become positive so the placements below never subtract a negative width or
    // height.
    size = QSizeF(std::abs(size.width()), std::abs(size.height()));
    const QPointF centre = box.center();
    auto placed = [&](double x, double y) { return QRectF(QPointF(x, y), size); };
    switch (ContentMode(mode)) {
        case ContentMode::ScaleAspectFit:
        case ContentMode::ScaleAspectFill: {
            // Near-zero sizes would make the divisions below give infinite or huge scales, so they
            // collapse to an empty rectangle at the centre.
            if (box.width() < 0.01 || box.height() < 0.01 || size.width() < 0.01 || size.height() < 0.01)
                return QRectF(centre, QSizeF(0, 0));
            const double sx = box.width() / size.width();
            const double sy = box.height() / size.height();
            // Example: box 200×100 and picture 400×100 give sx 0.5 and sy 1. Fit takes 0.5
            // (200×50, space above and below). Fill takes 1 (400×100, spilling left and right).
            const double s =
                ContentMode(mode) == ContentMode::ScaleAspectFit ? std::min(sx, sy) : std::max(sx, sy);
            const QSizeF scaled = size * s;
            return QRectF(centre.x() - scaled.width() / 2, centre.y() - scaled.height() / 2, scaled.width(),
                          scaled.height());
        }
        case ContentMode::Center:
            return placed(centre.x() - size.width() / 2, centre.y() - size.height() / 2);
        case ContentMode::Top:
            // Positional modes do not shrink the picture, so one larger than the box reaches past
            // its edges.
            return placed(centre.x() - size.width() / 2, box.top());
        case ContentMode::Bottom:
            return placed(centre.x() - size.width() / 2, box.bottom() - size.height());
        case ContentMode::Left:
            return placed(box.left(), centre.y() - size.height() / 2);
        case ContentMode::Right:
            return placed(box.right() - size.width(), centre.y() - size.height() / 2);
        case ContentMode::TopLeft:
            return placed(box.left(), box.top());
        case ContentMode::TopRight:
            return placed(box.right() - size.width(), box.top());
        case ContentMode::BottomLeft:
            return placed(box.left(), box.bottom() - size.height());
        case ContentMode::BottomRight:
            return placed(box.right() - size.width(), box.bottom() - size.height());
        // This covers ScaleToFill, Redraw and any int outside the enum, since ContentMode(mode)
        // accepts any value.
        default:
            return box;
    }
}

}  // namespace platform
