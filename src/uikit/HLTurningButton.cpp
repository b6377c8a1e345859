/*
 * Turns the button's picture by hand. turnTo either sets rotation_ at once or runs a repeating
 * timer that moves it linearly toward the target, repainting at each step. paintEvent draws the
 * current image rotated about the bounds' centre.
 */
#include "uikit/HLTurningButton.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ImageView.h"

#include <QPainter>
#include <algorithm>
#include <numbers>

void HLTurningButton::turnTo(double radians, double duration) {
    // A running turn stops first, so only one timer writes rotation_ at a time; an immediate turn
    // cancels it too.
    if (turn_) turn_->invalidate();
    if (duration <= 0) {
        setRotation(radians);
        return;
    }
    const double from = rotation_;
    const double start = platform::Clock::now();
    turn_ = platform::Timer::repeating(1.0 / 60, this, [this, from, radians, start, duration] {
        // Progress is elapsed time over duration, capped at 1: 0.15 s into a 0.3 s turn sets the
        // angle halfway from `from`.
        const double progress = std::min(1.0, (platform::Clock::now() - start) / duration);
        setRotation(from + (radians - from) * progress);
        if (progress >= 1 && turn_) turn_->invalidate();
    });
}

void HLTurningButton::setRotation(double radians) {
    rotation_ = radians;
    update();
}

void HLTurningButton::layoutSubviews() {
    platform::Button::layoutSubviews();
    imageView()->setHidden(true);
}

void HLTurningButton::paintEvent(QPaintEvent *event) {
    platform::Button::paintEvent(event);
    QPainter painter(this);
    const platform::Image picture = currentImage();
    if (picture.isNull()) return;
    const QSizeF size = picture.size();
    const QPointF centre = bounds().center();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(rotation_ * 180 / std::numbers::pi);
    picture.draw(painter, QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
}
