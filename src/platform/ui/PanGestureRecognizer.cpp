#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/DragTracker.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QMouseEvent>

namespace platform {

PanGestureRecognizer::PanGestureRecognizer(View *view, std::function<void(PanGestureRecognizer *)> action)
    : QObject(view), view_(view), action_(std::move(action)) {
    // Filters installed later see events first: ours hears the moves before the drag tracker takes them.
    DragTracker::install();
    qApp->installEventFilter(this);
}

View *PanGestureRecognizer::view() const {
    return qobject_cast<View *>(view_.data());
}

QPointF PanGestureRecognizer::locationInView(const QWidget *widget) const {
    if (!widget) return global_;
    QPointF local = widget->mapFromGlobal(global_);
    if (auto *v = qobject_cast<const View *>(widget)) local += v->boundsOrigin();
    return local;
}

void PanGestureRecognizer::report(State state) {
    state_ = state;
    if (action_) action_(this);
}

bool PanGestureRecognizer::eventFilter(QObject *watched, QEvent *event) {
    if (!view_ || !watched->isWidgetType()) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    auto *mouse = static_cast<QMouseEvent *>(event);
    auto *widget = static_cast<QWidget *>(watched);
    // An ignored mouse event travels up the parents: the first widget to see a press is the one
    // touched, and repeats of a move or release are dropped below.
    switch (type) {
        case QEvent::MouseButtonPress:
            if (tracking_ || mouse->button() != Qt::LeftButton || !view_->isVisible()) break;
            if (widget != view_ && !view_->isAncestorOf(widget)) break;
            tracking_ = true;
            state_ = State::Possible;
            startGlobal_ = global_ = mouse->globalPosition();
            break;
        case QEvent::MouseMove:
            if (!tracking_ || global_ == mouse->globalPosition()) break;
            global_ = mouse->globalPosition();
            if (state_ == State::Possible) {
                if ((global_ - startGlobal_).manhattanLength() < kSlop) break;
                report(State::Began);
            } else {
                report(State::Changed);
            }
            break;
        case QEvent::MouseButtonRelease:
            if (!tracking_ || mouse->button() != Qt::LeftButton) break;
            tracking_ = false;
            global_ = mouse->globalPosition();
            if (state_ != State::Possible) report(State::Ended);
            state_ = State::Possible;
            break;
        default:
            break;
    }
    return false;
}

}  // namespace platform
