/*
 * Gives a view that never takes mouse events and can draw turned about its centre. paintEvent
 * turns the painter, fills the background colour, then calls drawContent for subclasses. The
 * presentation values are kept per key path, and each change repaints.
 */
#include "platform/ui/Layer.h"

#include <QPainter>

namespace platform {

Layer::Layer(QWidget *parent) : View(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setUserInteractionEnabled(false);
}

void Layer::setRotation(double degrees) {
    rotation_ = degrees;
    update();
}

void Layer::setPresentationValue(const QString &keyPath, const QVariant &value) {
    // An invalid value removes the key, so presentationValue returns an invalid QVariant again.
    if (value.isValid())
        presentation_.insert(keyPath, value);
    else
        presentation_.remove(keyPath);
    update();
}

void Layer::paintEvent(QPaintEvent *) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Moving to the centre, turning, then moving back turns the drawing about the centre rather
    // than the top-left corner.
    if (rotation_ != 0) {
        const QPointF middle = bounds().center();
        painter.translate(middle);
        painter.rotate(rotation_);
        painter.translate(-middle);
    }
    // The background is filled after the turn, so it turns too.
    if (backgroundColor().isValid()) painter.fillRect(bounds(), backgroundColor());
    drawContent(painter);
}

// A plain layer draws nothing beyond its background.
void Layer::drawContent(QPainter &) {}

}  // namespace platform
