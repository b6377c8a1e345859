/*
 * Turns a press that starts moving into a drag of a scroll view, using one event filter for the
 * whole application. The press records the touched widget and the global start point. Moves within
 * the slop pass through to the widget. Past the slop, the larger axis of the movement picks the
 * orientation, and the touched widget's parents are searched for a scroll view that accepts it.
 * Once one is found, the widget's press is cancelled, the drag begins at the start point, later
 * moves are swallowed and sent to that scroll view, and the release ends the drag.
 */
#include "platform/ui/DragTracker.h"

#include "platform/ui/PressCancel.h"
#include "platform/ui/ScrollView.h"

#include <QApplication>
#include <QMouseEvent>
#include <cmath>

namespace platform {

// Created only once an application exists, so it returns nullptr before that. It is parented to
// qApp and held by a QPointer, so it is removed with the application and rebuilt on a later call.
DragTracker *DragTracker::instance() {
    static QPointer<DragTracker> tracker;
    if (!tracker && qApp) {
        tracker = new DragTracker;
        tracker->setParent(qApp);
        qApp->installEventFilter(tracker);
    }
    return tracker;
}

void DragTracker::install() {
    instance();
}

bool DragTracker::touchScrolled() {
    DragTracker *tracker = instance();
    return tracker && tracker->scrolled_;
}

bool DragTracker::eventFilter(QObject *watched, QEvent *event) {
    // cancelPress sends events of its own through this filter; ignoring them here keeps them from
    // starting or ending a tracked touch.
    if (cancelling_) return false;
    switch (event->type()) {
        case QEvent::MouseButtonPress: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // A press travels up the parents when ignored: the first widget to see it is the one touched.
            if (!pressed_ && mouse->button() == Qt::LeftButton && watched->isWidgetType())
                press(static_cast<QWidget *>(watched), mouse->globalPosition());
            return false;
        }
        case QEvent::MouseMove: {
            auto *mouse = static_cast<QMouseEvent *>(event);
            // Moves with the left button up, or after the widget kept the gesture (pressed_
            // cleared), pass untouched.
            if (!pressed_ || !(mouse->buttons() & Qt::LeftButton)) return false;
            return move(mouse->globalPosition());
        }
        case QEvent::MouseButtonRelease:
            // Passed on: the widget's press was cancelled already, and other watchers see the touch end.
            if (pressed_ && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) release();
            return false;
        default:
            return false;
    }
}

void DragTracker::press(QWidget *target, const QPointF &global) {
    pressed_ = true;
    scrolled_ = false;
    target_ = target;
    startGlobal_ = global;
    dragging_ = nullptr;
}

bool DragTracker::move(const QPointF &global) {
    if (dragging_) {
        dragging_->dragMoved(dragging_->mapFromGlobal(global));
        return true;
    }
    const QPointF delta = global - startGlobal_;
    // Still within the slop, so the widget keeps the touch: a move of (5, 6) measures about 7.8,
    // which is under 8.
    if (std::hypot(delta.x(), delta.y()) < kTouchSlop) return false;
    // Ties count as vertical: (6, 6) gives Qt::Vertical.
    const Qt::Orientation orientation =
        std::abs(delta.x()) > std::abs(delta.y()) ? Qt::Horizontal : Qt::Vertical;
    ScrollView *claimer = claimingScrollView(orientation);
    if (!claimer) {
        // Nothing scrolls this way: the touched widget keeps the gesture for good.
        pressed_ = false;
        return false;
    }
    dragging_ = claimer;
    scrolled_ = true;
    // Cancelled before dragBegan, so the widget has its cancelling release before the scroll view
    // starts moving.
    cancelPress();
    claimer->dragBegan(claimer->mapFromGlobal(startGlobal_), orientation);
    // Checked again because the QPointer empties if the scroll view is destroyed during dragBegan.
    if (dragging_) dragging_->dragMoved(dragging_->mapFromGlobal(global));
    return true;
}

void DragTracker::release() {
    pressed_ = false;
    if (!dragging_) return;
    // Cleared before dragEnded runs, so nothing dragEnded triggers finds this drag still in
    // progress.
    QPointer<ScrollView> ended = dragging_;
    dragging_ = nullptr;
    ended->dragEnded();
}

ScrollView *DragTracker::claimingScrollView(Qt::Orientation orientation) const {
    for (QWidget *w = target_; w; w = w->parentWidget()) {
        // A widget that owns its drags ends the search: no scroll view above it is offered the
        // drag.
        if (w->property(kOwnsDragsProperty).toBool()) return nullptr;
        if (auto *scrollView = qobject_cast<ScrollView *>(w)) {
            // Innermost first: the nearest scroll view that accepts the orientation at the start
            // point wins, and one that declines lets the search go on outwards.
            if (scrollView->shouldBeginDrag(orientation, scrollView->mapFromGlobal(startGlobal_)))
                return scrollView;
        }
    }
    return nullptr;
}

void DragTracker::cancelPress() {
    if (!target_) return;
    cancelling_ = true;
    platform::cancelPress(target_);
    cancelling_ = false;
}

}  // namespace platform
