#include "platform/ui/Gesture.h"

#include "platform/ui/PressCancel.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

Gesture::Gesture(View *view) : QObject(view), view_(view) {
    qApp->installEventFilter(this);
}

void Gesture::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    pressed_ = false;
    reset();
}

QPointF Gesture::locationIn(const QWidget *widget) const {
    if (!widget) return location_;
    QPointF local = widget->mapFromGlobal(location_);
    if (auto *view = qobject_cast<const View *>(widget)) local += view->boundsOrigin();
    return local;
}

bool Gesture::belongsToView(QObject *watched) const {
    if (!view_ || !watched->isWidgetType()) return false;
    auto *widget = static_cast<QWidget *>(watched);
    return widget == view_ || view_->isAncestorOf(widget);
}

void Gesture::cancelTouchInView() {
    if (!target_) return;
    cancelling_ = true;
    platform::cancelPress(target_);
    cancelling_ = false;
}

bool Gesture::eventFilter(QObject *watched, QEvent *event) {
    if (cancelling_ || !enabled_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            // A press travels up the parents when ignored: the first widget to see it is the one touched.
            // The window system may report a second press as a double click: it is a press all the same.
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (pressed_ || mouse->button() != Qt::LeftButton || !belongsToView(watched)) return false;
            if (!view_->isVisible() || !view_->isEnabled()) return false;
            pressed_ = true;
            target_ = static_cast<QWidget *>(watched);
            lastMove_ = mouse->globalPosition();
            touchBegan(mouse->globalPosition());
            return false;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A move that no widget took reaches this filter once for every parent it passes.
            if (!pressed_ || mouse->globalPosition() == lastMove_) return false;
            lastMove_ = mouse->globalPosition();
            touchMoved(mouse->globalPosition());
            return false;
        }
        case QEvent::MouseButtonRelease: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            if (!pressed_ || mouse->button() != Qt::LeftButton) return false;
            pressed_ = false;
            const bool inside =
                view_ && QRectF(view_->rect()).contains(view_->mapFromGlobal(mouse->globalPosition()));
            touchEnded(mouse->globalPosition(), inside);
            return false;
        }
        default:
            return false;
    }
}

}  // namespace platform
