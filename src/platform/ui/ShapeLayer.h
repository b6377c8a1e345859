#pragma once

#include "platform/ui/Layer.h"

#include <QPainterPath>

namespace platform {

// A path filled and stroked; an invalid colour draws nothing.
class ShapeLayer : public Layer {
    Q_OBJECT
public:
    enum class FillRule { NonZero, EvenOdd };

    explicit ShapeLayer(QWidget *parent = nullptr) : Layer(parent) {}

    QPainterPath path() const { return path_; }
    void setPath(const QPainterPath &path);
    // The path drawn: the path, or the way to it while an animation of "path" runs.
    QPainterPath presentationPath() const;
    QColor fillColor() const { return fillColor_; }
    void setFillColor(const QColor &color);
    QColor strokeColor() const { return strokeColor_; }
    void setStrokeColor(const QColor &color);
    double lineWidth() const { return lineWidth_; }
    void setLineWidth(double width);
    FillRule fillRule() const { return fillRule_; }
    void setFillRule(FillRule rule);

protected:
    void drawContent(QPainter &painter) override;

private:
    QPainterPath path_;
    QColor fillColor_ = Qt::black;
    QColor strokeColor_;
    double lineWidth_ = 1;
    FillRule fillRule_ = FillRule::NonZero;
};

}  // namespace platform
