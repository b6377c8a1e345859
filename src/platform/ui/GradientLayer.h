#pragma once

#include "platform/ui/Layer.h"

#include <QList>

namespace platform {

// A linear gradient between two or more colours; points are in the unit square of the layer.
class GradientLayer : public Layer {
    Q_OBJECT
public:
    explicit GradientLayer(QWidget *parent = nullptr) : Layer(parent) {}

    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor> &colors);
    // Empty: spread evenly.
    QList<double> locations() const { return locations_; }
    void setLocations(const QList<double> &locations);
    QPointF startPoint() const { return start_; }
    QPointF endPoint() const { return end_; }
    void setPoints(const QPointF &start, const QPointF &end);

protected:
    void drawContent(QPainter &painter) override;

private:
    QList<QColor> colors_;
    QList<double> locations_;
    QPointF start_{0.5, 0};
    QPointF end_{0.5, 1};
};

}  // namespace platform
