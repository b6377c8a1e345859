/*
 * Draws a twelve-spoke spinner and drives it with a repeating timer that exists only while the
 * spinner is both animating and visible. Start, stop, show and hide all go through updateTimer,
 * which creates or invalidates the timer to match that state.
 */
#include "platform/ui/ActivityIndicator.h"

#include <QPainter>

namespace platform {

ActivityIndicator::ActivityIndicator(QWidget *parent) : View(parent) {
    setUserInteractionEnabled(false);
    setFrame(QRectF(0, 0, 37, 37));
}

ActivityIndicator::~ActivityIndicator() {
    // The timer dies with this view, but its next tick would stay booked with the scheduler.
    if (timer_) timer_->invalidate();
}

void ActivityIndicator::setColor(const QColor &color) {
    color_ = color;
    update();
}

void ActivityIndicator::startAnimating() {
    animating_ = true;
    updateTimer();
}

void ActivityIndicator::stopAnimating() {
    animating_ = false;
    updateTimer();
}

void ActivityIndicator::showEvent(QShowEvent *event) {
    View::showEvent(event);
    updateTimer();
}

void ActivityIndicator::hideEvent(QHideEvent *event) {
    View::hideEvent(event);
    updateTimer();
}

void ActivityIndicator::updateTimer() {
    const bool turning = animating_ && isVisible();
    // Already matching, so there is nothing to do; repeated starts never add a second timer.
    if (turning == bool(timer_)) return;
    if (turning) {
        // A tick every twelfth of a second that moves one spoke gives one turn a second; step
        // wraps from 11 back to 0.
        timer_ = Timer::repeating(1.0 / spokes, this, [this] {
            step_ = (step_ + 1) % spokes;
            update();
        });
    } else {
        timer_->invalidate();
        timer_ = nullptr;
    }
}

void ActivityIndicator::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = bounds();
    const double radius = std::min(box.width(), box.height()) / 2;
    painter.translate(box.center());
    // The last spoke drawn is the brightest; it ends at angle().
    painter.rotate(angle() + 360.0 / spokes);
    for (int i = 0; i < spokes; ++i) {
        QColor spoke = color_;
        // Alpha rises from a quarter of the colour's own at i = 0 to all of it at i = 11, the
        // brightest spoke.
        spoke.setAlphaF(color_.alphaF() * (0.25 + 0.75 * i / (spokes - 1)));
        painter.setPen(QPen(spoke, radius * 0.2, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(0, -radius * 0.45), QPointF(0, -radius * 0.9));
        painter.rotate(360.0 / spokes);
    }
}

}  // namespace platform
