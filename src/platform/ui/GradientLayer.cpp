/*
 * Paints a linear gradient across the layer. Each setter stores its value and schedules a repaint.
 * drawContent scales the unit-square points by the bounds size and places each colour at its given
 * location, or spaces it evenly by index.
 */
#include "platform/ui/GradientLayer.h"

#include <QLinearGradient>
#include <QPainter>

namespace platform {

void GradientLayer::setColors(const QList<QColor> &colors) {
    colors_ = colors;
    update();
}

void GradientLayer::setLocations(const QList<double> &locations) {
    locations_ = locations;
    update();
}

void GradientLayer::setPoints(const QPointF &start, const QPointF &end) {
    start_ = start;
    end_ = end;
    update();
}

void GradientLayer::drawContent(QPainter &painter) {
    // With no colours nothing is painted, not even a background.
    if (colors_.isEmpty()) return;
    const QSizeF size = bounds().size();
    QLinearGradient gradient(QPointF(start_.x() * size.width(), start_.y() * size.height()),
                             QPointF(end_.x() * size.width(), end_.y() * size.height()));
    for (qsizetype i = 0; i < colors_.size(); ++i) {
        // Colours past the end of the locations list are spread by index over the whole count.
        // Three colours with no locations sit at 0, 0.5 and 1, and a single colour sits at 0.
        const double at = i < locations_.size() ? locations_[i]
                          : colors_.size() > 1  ? double(i) / double(colors_.size() - 1)
                                                : 0.0;
        // Clamping keeps every stop inside the 0 to 1 range gradient positions use.
        gradient.setColorAt(std::clamp(at, 0.0, 1.0), colors_[i]);
    }
    painter.fillRect(bounds(), gradient);
}

}  // namespace platform
