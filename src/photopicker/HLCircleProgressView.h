#pragma once

#include "platform/ui/View.h"

namespace platform {
class ShapeLayer;
}

// A 50-point disc that fills clockwise like a pie while a large picture loads; a cross for a failure.
class HLCircleProgressView : public platform::View {
    Q_OBJECT
public:
    static constexpr double kSide = 50;

    // Keeps the origin; the size is always 50 x 50.
    explicit HLCircleProgressView(const QRectF &frame = {}, QWidget *parent = nullptr);

    double progress() const { return progress_; }
    void setProgress(double progress);
    void showError();

    platform::ShapeLayer *circleLayer() const { return circleLayer_; }
    platform::ShapeLayer *fanshapedLayer() const { return fanshapedLayer_; }
    platform::ShapeLayer *errorLayer() const { return errorLayer_; }

    // The pie for a fraction: from 12 o'clock clockwise.
    static QPainterPath piePath(double progress);

private:
    double progress_ = 0;
    platform::ShapeLayer *circleLayer_;
    platform::ShapeLayer *fanshapedLayer_;
    platform::ShapeLayer *errorLayer_;
};
