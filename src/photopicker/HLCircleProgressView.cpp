/*
 * Draws a fixed kSide square with three stacked shape layers: a shaded ring, a pie that fills
 * clockwise from 12 o'clock with progress, and a cross turned 45 degrees into an X that stays
 * hidden until showError. setProgress hides the X and shows the pie again, and showError swaps
 * them back.
 */
#include "photopicker/HLCircleProgressView.h"

#include "platform/ui/ShapeLayer.h"

namespace {

QColor whiteAt(double alpha) {
    QColor color(Qt::white);
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

HLCircleProgressView::HLCircleProgressView(const QRectF &frame, QWidget *parent)
    : View(QRectF(frame.topLeft(), QSizeF(kSide, kSide)), parent),
      circleLayer_(new platform::ShapeLayer(this)),
      fanshapedLayer_(new platform::ShapeLayer(this)),
      errorLayer_(new platform::ShapeLayer(this)) {
    const double w = kSide, h = kSide;
    QPainterPath ring;
    // The ring's radius is fixed at 25, whatever kSide is.
    ring.addEllipse(QPointF(w / 2, h / 2), 25, 25);
    circleLayer_->setFrame(bounds());
    circleLayer_->setPath(ring);
    circleLayer_->setStrokeColor(whiteAt(0.8));
    QColor shade(Qt::black);
    shade.setAlphaF(0.2f);
    circleLayer_->setFillColor(shade);

    fanshapedLayer_->setFrame(bounds());
    fanshapedLayer_->setFillColor(whiteAt(0.8));
    fanshapedLayer_->setPath(piePath(0));

    QPainterPath cross;
    // Two 5 by 30 bars crossing at the centre, turned 45 degrees to make the X.
    cross.addRect(QRectF(w / 2 - 2.5, (w - 30) / 2, 5, 30));
    cross.addRect(QRectF((w - 30) / 2, w / 2 - 2.5, 30, 5));
    errorLayer_->setFrame(bounds());
    // simplified() merges the bars into one outline, so their shared square is filled like the
    // rest.
    errorLayer_->setPath(cross.simplified());
    errorLayer_->setFillColor(whiteAt(0.8));
    errorLayer_->setRotation(45);
    errorLayer_->setHidden(true);
}

QPainterPath HLCircleProgressView::piePath(double progress) {
    const double w = kSide, h = kSide;
    // The pie stays 2.5 inside half the side.
    const double r = h / 2 - 2.5;
    const QPointF middle(w / 2, h / 2);
    QPainterPath path(middle);
    // From the centre up to 12 o'clock: progress 0.25 sweeps -90 degrees from 90 to 0, a quarter
    // pie ending at 3 o'clock.
    path.lineTo(middle.x(), middle.y() - r);
    // Angles run counter-clockwise from 3 o'clock here: a negative sweep turns clockwise on screen.
    path.arcTo(QRectF(middle.x() - r, middle.y() - r, 2 * r, 2 * r), 90, -progress * 360);
    path.closeSubpath();
    return path;
}

void HLCircleProgressView::setProgress(double progress) {
    progress_ = progress;
    // Any new progress clears an error shown before.
    errorLayer_->setHidden(true);
    fanshapedLayer_->setHidden(false);
    fanshapedLayer_->setPath(piePath(progress));
}

void HLCircleProgressView::showError() {
    // The ring stays visible behind the X.
    errorLayer_->setHidden(false);
    fanshapedLayer_->setHidden(true);
}
