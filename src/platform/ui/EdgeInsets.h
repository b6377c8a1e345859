#pragma once

#include <QRectF>

namespace platform {

// Insets in the order top, left, bottom, right; negative values reach outwards.
struct EdgeInsets {
    double top = 0, left = 0, bottom = 0, right = 0;

    bool operator==(const EdgeInsets &) const = default;
    QRectF inset(const QRectF &rect) const { return rect.adjusted(left, top, -right, -bottom); }
    double horizontal() const { return left + right; }
    double vertical() const { return top + bottom; }
};

}  // namespace platform
