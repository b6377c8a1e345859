/*
 * Draws a horizontal progress bar: the track fills the whole view and the progress tint covers the
 * share of its width that progress_ gives, from the left edge.
 */
#include "platform/ui/ProgressView.h"

#include "platform/ui/Animation.h"

#include <QPainter>
#include <algorithm>

namespace platform {

namespace {
constexpr double kAnimationDuration = 0.25;
}

ProgressView::ProgressView(QWidget *parent) : View(parent) {
    // A bar shows progress; touches go to what lies below it.
    setUserInteractionEnabled(false);
}

void ProgressView::setProgress(double progress, bool animated) {
    // Clamped before the change is scheduled, so the stored value is always in 0...1. For example,
    // 1.4 is stored as 1.0.
    const double clamped = std::clamp(progress, 0.0, 1.0);
    animate(this, animated ? kAnimationDuration : 0, [this, clamped] {
        progress_ = clamped;
        update();
    });
}

void ProgressView::setProgressTintColor(const QColor &color) {
    progressTint_ = color;
    update();
}

void ProgressView::setTrackTintColor(const QColor &color) {
    trackTint_ = color;
    update();
}

void ProgressView::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    const QRectF track = rect();
    if (trackTint_.isValid() && trackTint_.alpha() > 0) painter.fillRect(track, trackTint_);
    // The filled part is the track's width times progress_. For example, 0.3 of a 200-wide bar
    // paints the leftmost 60.
    painter.fillRect(QRectF(track.topLeft(), QSizeF(track.width() * progress_, track.height())),
                     progressTint_);
}

}  // namespace platform
