/*
 * Draws an on/off switch as a rounded track with a white round thumb. It flips when a left-button
 * press is followed by a release inside its rect. setOn repaints without signalling; only the
 * mouse path sends valueChanged.
 */
#include "platform/ui/Switch.h"

#include <QMouseEvent>
#include <QPainter>

namespace platform {

Switch::Switch(QWidget *parent) : View(parent) {
    setFrame(QRectF(0, 0, 51, 31));
}

void Switch::setOn(bool on) {
    on_ = on;
    update();
}

void Switch::setOnTintColor(const QColor &color) {
    onTintColor_ = color;
    update();
}

void Switch::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    paintBackground(painter);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF track = bounds();
    const double radius = track.height() / 2;
    painter.setPen(Qt::NoPen);
    painter.setBrush(on_ ? onTintColor_ : QColor(0xE9, 0xE9, 0xEA));
    painter.drawRoundedRect(track, radius, radius);
    // At a 31-point height the thumb is 27 across with 2 points of margin. On a 51-wide track it
    // sits at x 22 when on and x 2 when off.
    const double thumb = track.height() - 4;
    const double x = on_ ? track.width() - thumb - 2 : 2;
    painter.setBrush(Qt::white);
    painter.drawEllipse(QRectF(x, 2, thumb, thumb));
}

void Switch::mousePressEvent(QMouseEvent *event) {
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    pressed_ = true;
}

void Switch::mouseReleaseEvent(QMouseEvent *event) {
    // exchange clears the press flag in every case. A release outside the rect cancels the tap,
    // and the next release needs a new press.
    if (!std::exchange(pressed_, false) || !rect().contains(event->position().toPoint())) return;
    setOn(!on_);
    Q_EMIT valueChanged();
}

}  // namespace platform
