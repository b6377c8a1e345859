/*
 * Keeps a path with fill and stroke settings. Each setter stores its value and asks for a repaint,
 * and drawContent draws the result. The path drawn comes from presentationPath, which prefers an
 * animated "path" value when it converts to a QPainterPath.
 */
#include "platform/ui/ShapeLayer.h"

#include <QPainter>

namespace platform {

void ShapeLayer::setPath(const QPainterPath &path) {
    path_ = path;
    update();
}

QPainterPath ShapeLayer::presentationPath() const {
    const QVariant drawn = presentationValue(QStringLiteral("path"));
    // Without a running animation of "path", the stored path is drawn.
    return drawn.canConvert<QPainterPath>() ? drawn.value<QPainterPath>() : path_;
}

void ShapeLayer::setFillColor(const QColor &color) {
    fillColor_ = color;
    update();
}

void ShapeLayer::setStrokeColor(const QColor &color) {
    strokeColor_ = color;
    update();
}

void ShapeLayer::setLineWidth(double width) {
    lineWidth_ = width;
    update();
}

void ShapeLayer::setFillRule(FillRule rule) {
    fillRule_ = rule;
    update();
}

void ShapeLayer::drawContent(QPainter &painter) {
    QPainterPath path = presentationPath();
    path.setFillRule(fillRule_ == FillRule::EvenOdd ? Qt::OddEvenFill : Qt::WindingFill);
    // An invalid or fully transparent colour skips its pass. The default stroke colour is invalid,
    // so by default only the fill is drawn.
    if (fillColor_.isValid() && fillColor_.alpha() > 0) painter.fillPath(path, fillColor_);
    if (strokeColor_.isValid() && strokeColor_.alpha() > 0 && lineWidth_ > 0)
        painter.strokePath(path, QPen(strokeColor_, lineWidth_));
}

}  // namespace platform
