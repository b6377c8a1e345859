#pragma once

#include <QImage>
#include <QRect>
#include <QWidget>

namespace orvotest {

// The box around a widget's pixels that pass `isInk`, as drawn on screen; empty when none do.
template <typename Predicate>
QRect inkRect(QWidget *widget, Predicate isInk) {
    const QImage image = widget->grab().toImage();
    QRect box;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (isInk(image.pixelColor(x, y))) box |= QRect(x, y, 1, 1);
    return box;
}

}  // namespace orvotest
