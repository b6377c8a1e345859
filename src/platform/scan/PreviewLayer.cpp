/*
 * Holds the latest frame and repaints on each new one: paintEvent draws it aspect-filled and
 * clipped to the view, and draws nothing before the first frame.
 */
#include "platform/scan/PreviewLayer.h"

#include "platform/ui/ContentMode.h"

#include <QPainter>

namespace platform::scan {

PreviewLayer::PreviewLayer(QWidget *parent) : View(parent) {
    setUserInteractionEnabled(false);
}

void PreviewLayer::showFrame(const QImage &frame) {
    frame_ = frame;
    update();
}

void PreviewLayer::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    if (frame_.isNull()) return;
    QPainter painter(this);
    painter.setClipRect(rect());
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(contentModeRect(ContentMode::ScaleAspectFill, QSizeF(frame_.size()), bounds()), frame_);
}

}  // namespace platform::scan
