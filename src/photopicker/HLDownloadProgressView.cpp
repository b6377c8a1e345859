/*
 * Draws a translucent white view covered by a dark even-odd layer that leaves a round hole in the
 * middle, with a round dark badge showing the percentage over it. setProgress updates the badge
 * text, and at 1 or more it runs animationComplete. That removes the badge's pulse, fades the
 * background, shrinks the badge to nothing and widens the hole by the view's width. When one of
 * those animations stops having finished, the view hides itself and resetState puts the hole back
 * to its starting size. startAnima adds the endless pulse under kPulseKey, so that key can later
 * replace or remove it.
 */
#include "photopicker/HLDownloadProgressView.h"

#include "platform/foundation/Guard.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/ShapeLayer.h"

#include <cmath>

const QString HLDownloadProgressView::kPulseKey = QStringLiteral("centerScale");

namespace {

// Returns a copy of a fixed colour with only its alpha changed; alpha is a 0–1 fraction.
QColor withAlpha(Qt::GlobalColor base, double alpha) {
    QColor color(base);
    color.setAlphaF(float(alpha));
    return color;
}

}  // namespace

HLDownloadProgressView::HLDownloadProgressView(const QRectF &frame, QWidget *parent)
    : View(frame, parent),
      edgeShapeLayer_(new platform::ShapeLayer(this)),
      centerView_(new platform::View(this)),
      progressLabel_(new platform::Label(centerView_)) {
    setClipsToBounds(true);
    setBackgroundColor(withAlpha(Qt::white, 0.2));
    edgeShapeLayer_->setStrokeColor(Qt::transparent);
    edgeShapeLayer_->setFillColor(withAlpha(Qt::black, 0.7));
    // Even-odd turns the circle into a hole in the bounds rectangle, but any part of the circle
    // that reaches outside the rectangle would be filled; the view's clipping, set above, hides
    // that part.
    edgeShapeLayer_->setFillRule(platform::ShapeLayer::FillRule::EvenOdd);
    centerView_->setBackgroundColor(withAlpha(Qt::black, 0.7));
    centerView_->setClipsToBounds(true);
    progressLabel_->setTextColor(Qt::white);
    progressLabel_->setTextAlignment(Qt::AlignCenter);
    progressLabel_->setFont(platform::Font::boldSystem(15));
    // The starting hole has a radius of 0.65 × half the shorter side, set before any layout has
    // run.
    edgeShapeLayer_->setPath(bezierWithRadius(showRadius(), 0));
}

// Half of the frame's shorter side: a 100 × 80 frame gives 40.
double HLDownloadProgressView::showRadius() const {
    return std::min(frame().width(), frame().height()) / 2;
}

// The bounds rectangle plus a centred circle whose radius grows by the full width per unit of
// progress: with bounds 100 × 100 and radius 50, progress 0 gives a hole radius of 32.5 and
// progress 1 gives 132.5.
QPainterPath HLDownloadProgressView::bezierWithRadius(double radius, double progressValue) const {
    const double w = bounds().width(), h = bounds().height();
    QPainterPath path;
    path.addRect(bounds());
    const double holeRadius = 0.65 * radius + w * progressValue;
    path.addEllipse(QPointF(w / 2, h / 2), holeRadius, holeRadius);
    return path;
}

void HLDownloadProgressView::layoutSubviews() {
    View::layoutSubviews();
    edgeShapeLayer_->setFrame(bounds());
    const double h = bounds().height();
    // The badge side comes from the height only, so it stays square on a wide view: a height of
    // 100 gives a side of 58.5, and a width of 100 places it at (20.75, 20.75) with corner radius
    // 29.25, which makes it a circle.
    const double side = 0.6 * h - 1.5;
    centerView_->setFrame(QRectF((bounds().width() - side) / 2, (h - side) / 2, side, side));
    centerView_->setCornerRadius(side / 2);
    progressLabel_->setFrame(centerView_->bounds());
}

void HLDownloadProgressView::setProgress(double progress) {
    progress_ = progress;
    // Rounds down to whole percents, so 0.999 shows "99%" and only 1 shows "100%".
    progressLabel_->setText(QStringLiteral("%1%").arg(int(std::floor(progress * 100))));
    // Every call with 1 or more starts the closing animations again.
    if (progress >= 1) animationComplete();
}

void HLDownloadProgressView::startAnima() {
    // Removing the old pulse first keeps repeated calls from stacking two pulses.
    platform::removeAnimation(centerView_, kPulseKey);
    platform::LayerAnimation pulse;
    pulse.keyPath = QStringLiteral("transform.scale");
    // The scale moves through these keyframes over 1 s, plays back reversed, and repeats without
    // end.
    pulse.values = {0.9, 1.1, 0.95, 1.05};
    pulse.duration = 1;
    pulse.autoreverses = true;
    pulse.repeatCount = platform::LayerAnimation::kForever;
    platform::addAnimation(centerView_, pulse, kPulseKey);
}

void HLDownloadProgressView::animationComplete() {
    progressLabel_->setText(QString());
    // The pulse and the shrink both animate transform.scale on the badge, so the pulse has to go
    // before the shrink starts.
    platform::removeAnimation(centerView_, kPulseKey);

    platform::LayerAnimation fade;
    fade.keyPath = QStringLiteral("backgroundColor");
    fade.toValue = withAlpha(Qt::white, 0);
    fade.duration = 0.3;
    platform::addAnimation(this, fade, QStringLiteral("backgroundColor"));
    // The end colour is also set on the view itself, so it stays transparent once the fade is
    // gone.
    setBackgroundColor(withAlpha(Qt::white, 0));

    // One stop handler is shared by the shrink and the open animation, so animationDidStop can run
    // once for each of them.
    auto stopped = platform::guard(this, [this](bool finished) { animationDidStop(finished); });
    platform::LayerAnimation shrink;
    shrink.keyPath = QStringLiteral("transform.scale");
    shrink.toValue = 0.0;
    shrink.duration = 0.3;
    shrink.didStop = stopped;
    platform::addAnimation(centerView_, shrink, QStringLiteral("transform.scale"));

    platform::LayerAnimation open;
    open.keyPath = QStringLiteral("path");
    // The target path is the hole at progress 1, whose radius is the view's width larger than at
    // the start.
    open.toValue = QVariant::fromValue(bezierWithRadius(showRadius(), 1));
    open.duration = 0.7;
    open.didStop = stopped;
    platform::addAnimation(edgeShapeLayer_, open, QStringLiteral("path"));
}

void HLDownloadProgressView::animationDidStop(bool finished) {
    // An animation that was interrupted leaves the view shown as it is.
    if (!finished) return;
    setHidden(true);
    // The hole is reset, but the view stays hidden until someone shows it again.
    resetState();
}

void HLDownloadProgressView::resetState() {
    edgeShapeLayer_->setPath(bezierWithRadius(showRadius(), 0));
}
