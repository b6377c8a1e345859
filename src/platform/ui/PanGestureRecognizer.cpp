#include "platform/ui/PanGestureRecognizer.h"

#include "platform/ui/DragTracker.h"
#include "platform/ui/View.h"

#include <QApplication>
#include <QGuiApplication>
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

bool PanGestureRecognizer::eventFilter(QObject *, QEvent *event) {
    if (!view_) return false;
    const QEvent::Type type = event->type();
    if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
        return false;
    // Each event is seen at its window and again at each widget it reaches (a scroll view's drag
    // may stop it at the window): repeats are told apart by the finger's place and the state.
    auto *mouse = static_cast<QMouseEvent *>(event);
    switch (type) {
        case QEvent::MouseButtonPress: {
            if (tracking_ || mouse->button() != Qt::LeftButton || !view_->isVisible()) break;
            QWidget *touched = QApplication::widgetAt(mouse->globalPosition().toPoint());
            if (!touched || (touched != view_ && !view_->isAncestorOf(touched))) break;
            tracking_ = true;
            state_ = State::Possible;
            startGlobal_ = global_ = mouse->globalPosition();
            break;
        }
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
            // A scroll view that takes the drag cancels the touched widget's press with a release of
            // its own while the finger stays down: the pan goes on.
            if (!tracking_ || mouse->button() != Qt::LeftButton) break;
            if (QGuiApplication::mouseButtons() & Qt::LeftButton) break;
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
