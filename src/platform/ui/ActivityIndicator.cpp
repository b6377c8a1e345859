#include "platform/ui/ActivityIndicator.h"

#include <QPainter>

namespace platform {

ActivityIndicator::ActivityIndicator(QWidget *parent) : View(parent) {
    setUserInteractionEnabled(false);
    setFrame(QRectF(0, 0, 37, 37));
}

void ActivityIndicator::setColor(const QColor &color) {
    color_ = color;
    update();
}

void ActivityIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = bounds();
    const double radius = std::min(box.width(), box.height()) / 2;
    painter.translate(box.center());
    constexpr int spokes = 12;
    for (int i = 0; i < spokes; ++i) {
        QColor spoke = color_;
        spoke.setAlphaF(color_.alphaF() * (0.25 + 0.75 * i / (spokes - 1)));
        painter.setPen(QPen(spoke, radius * 0.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.rotate(360.0 / spokes);
    }
}

}  // namespace platform
