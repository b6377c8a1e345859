#pragma once

#include "platform/ui/View.h"

#include <QPainterPath>

namespace platform {
class Label;
class ShapeLayer;
}  // namespace platform

// A dark cover over a grid cell with a round percentage badge; at the end the badge shrinks away,
// the cover opens from the centre and the view hides itself.
class HLDownloadProgressView : public platform::View {
    Q_OBJECT
public:
    static const QString kPulseKey;

    explicit HLDownloadProgressView(const QRectF &frame = {}, QWidget *parent = nullptr);

    double progress() const { return progress_; }
    // The percentage; 1 or more closes the view.
    void setProgress(double progress);
    void startAnima();
    void animationComplete();
    void resetState();
    QPainterPath bezierWithRadius(double radius, double progressValue) const;
    double showRadius() const;

    platform::ShapeLayer *edgeShapeLayer() const { return edgeShapeLayer_; }
    platform::View *centerView() const { return centerView_; }
    platform::Label *progressLabel() const { return progressLabel_; }

    void layoutSubviews() override;

private:
    void animationDidStop(bool finished);

    double progress_ = 0;
    platform::ShapeLayer *edgeShapeLayer_;
    platform::View *centerView_;
    platform::Label *progressLabel_;
};
