/*
 * Paints the scan button's picture turned about its centre, and turns it back and forth from a
 * repeating timer at about 30 frames a second.
 */
#include "home/OVScanButton.h"

#include "platform/foundation/Scheduler.h"

#include <QPainter>
#include <cmath>
#include <numbers>

void OVScanButton::setRotation(double radians) {
    rotation_ = radians;
    update();
}

void OVScanButton::startSwinging(double duration) {
    // Only one swing timer runs: a second call stops the old one and restarts from rotation 0.
    if (swing_) swing_->invalidate();
    const double start = platform::Clock::now();
    swing_ = platform::Timer::repeating(1.0 / 30, this, [this, start, duration] {
        // Phase runs 0 to 2 over one out-and-back and is mirrored past 1; the smoothstep curve
        // eases both ends. With duration 2 at 3 s: fmod gives 3, phase 1.5, progress 0.5, eased
        // 0.5, a half turn.
        const double phase = std::fmod(platform::Clock::now() - start, 2 * duration) / duration;
        const double progress = phase <= 1 ? phase : 2 - phase;
        const double eased = progress * progress * (3 - 2 * progress);
        setRotation(2 * std::numbers::pi * eased);
    });
}

void OVScanButton::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    // The background is drawn before the transform, so only the image turns.
    paintBackground(painter);
    const QPointF centre = bounds().center();
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.translate(centre);
    painter.rotate(rotation_ * 180 / std::numbers::pi);
    painter.translate(-centre);
    currentBackgroundImage().draw(painter, bounds());
}
