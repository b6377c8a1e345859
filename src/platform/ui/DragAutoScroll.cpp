/*
 * Scrolls a ScrollView a fixed step per frame while a dragged widget sticks out past its visible
 * edge. watch() records the widget, then starts a repeating frame timer when direction() finds a
 * way to scroll, or stops the timer otherwise. Each tick checks direction again, moves the content
 * offset within its limits and reports the widget's centre in content coordinates through
 * changed_. Only one axis scrolls: horizontal when the content is wider than the view, otherwise
 * vertical.
 */
#include "platform/ui/DragAutoScroll.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/FrameAnimation.h"
#include "platform/ui/ScrollView.h"

#include <algorithm>

namespace platform {

namespace {

// The dragged view's rectangle in the scroll view's visible area (widget coordinates).
QRectF visibleRect(const QWidget *dragged, const ScrollView *scrollView) {
    const QPointF topLeft = scrollView->mapFromGlobal(dragged->mapToGlobal(QPointF(0, 0)));
    // Views report their frame size, plain widgets their widget size.
    const QSizeF size = qobject_cast<const View *>(dragged)
                            ? static_cast<const View *>(dragged)->frame().size()
                            : QSizeF(dragged->size());
    return QRectF(topLeft, size);
}

}  // namespace

// Parented to the scroll view, so Qt deletes it along with the scroll view.
DragAutoScroll::DragAutoScroll(ScrollView *scrollView) : QObject(scrollView), scrollView_(scrollView) {}

void DragAutoScroll::watch(QWidget *dragged) {
    dragged_ = dragged;
    if (direction() == 0) {
        stop();
        return;
    }
    // Repeated calls while scrolling keep the one running timer instead of starting another.
    if (!isScrolling())
        timer_ = Timer::repeating(FrameAnimation::kFrameInterval, this, [this] { stepOnce(); });
}

bool DragAutoScroll::isScrolling() const {
    return timer_ && timer_->isValid();
}

int DragAutoScroll::direction() const {
    if (!dragged_ || !scrollView_) return 0;
    const QSizeF content = scrollView_->contentSize();
    const QSizeF visible = scrollView_->bounds().size();
    const QRectF rect = visibleRect(dragged_, scrollView_);
    const QPointF offset = scrollView_->contentOffset();
    const QPointF low = scrollView_->minimumContentOffset();
    const QPointF high = scrollView_->maximumContentOffset();
    // The longer side is the one that scrolls.
    if (content.width() > visible.width()) {
        // Example: the widget's left edge at -5 with offset x 20 above the minimum 0 scrolls back,
        // giving -1.
        if (rect.left() < 0 && offset.x() > low.x()) return -1;
        if (rect.right() > visible.width() && offset.x() < high.x()) return 1;
        // With wider content, vertical overflow is ignored even when the content is also taller.
        return 0;
    }
    if (content.height() > visible.height()) {
        if (rect.top() < 0 && offset.y() > low.y()) return -1;
        if (rect.bottom() > visible.height() && offset.y() < high.y()) return 1;
    }
    return 0;
}

void DragAutoScroll::stepOnce() {
    const int way = direction();
    if (way == 0) {
        stop();
        return;
    }
    const bool sideways = scrollView_->contentSize().width() > scrollView_->bounds().width();
    // The axis is chosen by the same width test that direction() uses, so the step goes the way it
    // reported.
    const QPointF move = sideways ? QPointF(way * step_, 0) : QPointF(0, way * step_);
    const QPointF low = scrollView_->minimumContentOffset();
    const QPointF high = scrollView_->maximumContentOffset();
    const QPointF wanted = scrollView_->contentOffset() + move;
    scrollView_->setContentOffset(
        QPointF(std::clamp(wanted.x(), low.x(), high.x()), std::clamp(wanted.y(), low.y(), high.y())));
    if (!dragged_ || !changed_) return;
    const QRectF rect = visibleRect(dragged_, scrollView_);
    // Example: a centre at (50, 300) in the view with offset (0, 120) reports (50, 420).
    changed_(rect.center() + scrollView_->contentOffset());
}

void DragAutoScroll::stop() {
    if (timer_) timer_->invalidate();
    // Clearing the pointer makes isScrolling() false, so the next watch() starts a fresh timer.
    timer_ = nullptr;
}

}  // namespace platform
