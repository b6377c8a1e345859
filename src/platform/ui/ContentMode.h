#pragma once

#include <QRectF>

namespace platform {

// How a picture fills a box, numbered as the phone's views number it.
enum class ContentMode {
    ScaleToFill = 0,
    ScaleAspectFit = 1,
    ScaleAspectFill = 2,
    Redraw = 3,
    Center = 4,
    Top = 5,
    Bottom = 6,
    Left = 7,
    Right = 8,
    TopLeft = 9,
    TopRight = 10,
    BottomLeft = 11,
    BottomRight = 12,
};

// Where a picture of `size` is drawn inside `rect`. Aspect modes give an empty rectangle when
// either size is nearly nothing (below 0.01); unknown modes stretch.
QRectF contentModeRect(int mode, QSizeF size, const QRectF &rect);
inline QRectF contentModeRect(ContentMode mode, QSizeF size, const QRectF &rect) {
    return contentModeRect(int(mode), size, rect);
}

}  // namespace platform
