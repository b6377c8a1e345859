/*
 * Scrolls by moving the view's bounds origin, which is the content offset. Every move goes through
 * applyOffset, which lets subclasses, the refresh header and footer, and then the delegate react.
 * The shared drag tracker drives shouldBeginDrag, dragBegan, dragMoved and dragEnded. A release
 * either springs back into range at once or, when paging, settles on a page through deceleration_.
 * The header and footer widen the range through adjustedContentInset, so refreshViewsChanged
 * re-places them and re-clamps the offset whenever they change.
 */
#include "platform/ui/ScrollView.h"

#include "platform/ui/DragTracker.h"

#include <QChildEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Beyond its ends a bounced drag moves the content by this share of the finger's way.
constexpr double kRubberBand = 0.5;
// One notch of a mouse wheel.
constexpr double kWheelStep = 60;
}  // namespace

ScrollView::ScrollView(QWidget *parent) : View(parent) {
    setClipsToBounds(true);
    DragTracker::install();
}

ScrollView::ScrollView(const QRectF &frame, QWidget *parent) : ScrollView(parent) {
    setFrame(frame);
}

ScrollView::~ScrollView() = default;

void ScrollView::setContentSize(const QSizeF &size) {
    contentSize_ = QSizeF(std::max(0.0, size.width()), std::max(0.0, size.height()));
    // The footer sits below the content, so it moves with the content size.
    placeRefreshViews();
}

void ScrollView::setContentInset(const EdgeInsets &inset) {
    contentInset_ = inset;
    placeRefreshViews();
}

EdgeInsets ScrollView::adjustedContentInset() const {
    EdgeInsets inset = contentInset_;
    // For example, a top inset of 0 with a refreshing header gives a minimum offset of -54, which
    // keeps the header in sight.
    if (header_ && header_->isRefreshing()) inset.top += RefreshHeader::kHeight;
    if (footer_ && footer_->takesRoom()) inset.bottom += LoadMoreFooter::kHeight;
    return inset;
}

QPointF ScrollView::minimumContentOffset() const {
    const EdgeInsets inset = adjustedContentInset();
    return QPointF(-inset.left, -inset.top);
}

QPointF ScrollView::maximumContentOffset() const {
    const EdgeInsets inset = adjustedContentInset();
    const QSizeF size = bounds().size();
    const QPointF minimum = minimumContentOffset();
    // Content shorter than the view gives a zero range at the minimum. For example, content 300
    // tall in a view 500 tall gives 300 - 500 = -200, so the maximum y stays 0.
    return QPointF(std::max(minimum.x(), contentSize_.width() + inset.right - size.width()),
                   std::max(minimum.y(), contentSize_.height() + inset.bottom - size.height()));
}

QPointF ScrollView::clamped(const QPointF &offset) const {
    const QPointF low = minimumContentOffset();
    const QPointF high = maximumContentOffset();
    return QPointF(std::clamp(offset.x(), low.x(), high.x()), std::clamp(offset.y(), low.y(), high.y()));
}

bool ScrollView::moveIntoRange() {
    const QPointF inRange = clamped(contentOffset());
    if (inRange == contentOffset() || isDragging() || isDecelerating()) return false;
    setContentOffset(inRange);
    return true;
}

QPointF ScrollView::rubberBanded(const QPointF &offset) const {
    const QPointF inRange = clamped(offset);
    if (!bounces_) return inRange;
    // Example: with a minimum of 0, an offset of -100 becomes -50 when bouncing and 0 when not.
    return inRange + (offset - inRange) * kRubberBand;
}

void ScrollView::setContentOffset(const QPointF &offset, bool) {
    // An explicit move stops a running page settle, whose later frames would otherwise pull the
    // content back.
    deceleration_.stop();
    applyOffset(offset);
}

void ScrollView::shiftContentOffset(const QPointF &by) {
    if (by.isNull()) return;
    // The drag's starting offset moves too, since dragMoved measures from it. Without that, the
    // next move would jump back by `by`.
    dragStartOffset_ += by;
    applyOffset(contentOffset() + by);
}

void ScrollView::scrollRectToVisible(const QRectF &rect, bool animated) {
    QPointF offset = contentOffset();
    const QSizeF size = bounds().size();
    // The bottom is checked before the top, so a rect taller than the view ends up aligned with
    // its top. For example, with a view 500 tall at offset 0, rect 100..800 sets 300, then 100.
    if (rect.bottom() > offset.y() + size.height()) offset.setY(rect.bottom() - size.height());
    if (rect.top() < offset.y()) offset.setY(rect.top());
    if (rect.right() > offset.x() + size.width()) offset.setX(rect.right() - size.width());
    if (rect.left() < offset.x()) offset.setX(rect.left());
    setContentOffset(clamped(offset), animated);
}

void ScrollView::applyOffset(const QPointF &offset) {
    // An unchanged offset notifies nobody.
    if (offset == contentOffset()) return;
    setBoundsOrigin(offset);
    contentOffsetDidChange();
    // The header sees every move, but followDrag ignores moves made outside a drag.
    if (header_) header_->followDrag();
    if (footer_) footer_->contentOffsetChanged();
    if (scrollDelegate.didScroll) scrollDelegate.didScroll(this);
}

void ScrollView::contentOffsetDidChange() {}

bool ScrollView::canScroll(Qt::Orientation orientation) const {
    if (!scrollEnabled_) return false;
    const QPointF room = maximumContentOffset() - minimumContentOffset();
    if (orientation == Qt::Vertical) return room.y() > 0 || alwaysBounceVertical_;
    return room.x() > 0 || alwaysBounceHorizontal_;
}

bool ScrollView::shouldBeginDrag(Qt::Orientation orientation, const QPointF &) const {
    return canScroll(orientation);
}

void ScrollView::dragBegan(const QPointF &start, Qt::Orientation) {
    deceleration_.stop();
    dragging_ = true;
    dragStart_ = start;
    dragStartOffset_ = contentOffset();
    if (scrollDelegate.willBeginDragging) scrollDelegate.willBeginDragging(this);
}

void ScrollView::dragMoved(const QPointF &position) {
    if (!dragging_) return;
    // The content moves against the finger: dragging down 30 lowers the offset by 30.
    QPointF offset = dragStartOffset_ - (position - dragStart_);
    // An axis that cannot scroll keeps its present value.
    if (!canScroll(Qt::Horizontal)) offset.setX(contentOffset().x());
    if (!canScroll(Qt::Vertical)) offset.setY(contentOffset().y());
    applyOffset(rubberBanded(offset));
}

void ScrollView::dragEnded() {
    if (!dragging_) return;
    // dragging_ is cleared before the header hears of the release. That way beginRefreshing finds
    // no drag, moves to reveal the header, and refreshViewsChanged clamps the offset.
    dragging_ = false;
    // Only a paging view keeps moving after release, so pagingEnabled_ serves as willDecelerate.
    if (scrollDelegate.didEndDragging) scrollDelegate.didEndDragging(this, pagingEnabled_);
    if (header_) header_->dragEnded();
    if (footer_) footer_->dragEnded();
    if (pagingEnabled_) {
        settleOnPage();
        return;
    }
    // A rubber-banded overshoot snaps back into range at once, with no animation.
    applyOffset(clamped(contentOffset()));
}

void ScrollView::settleOnPage() {
    const QSizeF page = bounds().size();
    const QPointF from = contentOffset();
    QPointF to = from;
    // Rounds to the nearest page. For example, with pages 500 tall, 730 gives 1.46, which settles
    // on 500, and 760 settles on 1000 before clamping.
    if (page.width() > 0) to.setX(std::round(from.x() / page.width()) * page.width());
    if (page.height() > 0) to.setY(std::round(from.y() / page.height()) * page.height());
    to = clamped(to);
    // Every released drag comes to rest through here, even one let go right on a page: the owner
    // hears of each rest.
    deceleration_.start(
        this, kPageSettleDuration,
        [this, from, to](double t) { applyOffset(t < 1 ? from + (to - from) * t : to); },
        [this] {
            if (scrollDelegate.didEndDecelerating) scrollDelegate.didEndDecelerating(this);
        });
}

void ScrollView::wheelEvent(QWheelEvent *event) {
    const QPoint pixels = event->pixelDelta();
    const QPointF step =
        !pixels.isNull() ? QPointF(pixels) : QPointF(event->angleDelta()) / 120.0 * kWheelStep;
    const Qt::Orientation orientation =
        std::abs(step.y()) >= std::abs(step.x()) ? Qt::Vertical : Qt::Horizontal;
    const QPointF target = clamped(contentOffset() - step);
    // At an end, or unable to move this way: an enclosing scroll view may take the wheel.
    if (!canScroll(orientation) || target == contentOffset()) {
        // An ignored event goes on to the parent widget.
        event->ignore();
        return;
    }
    applyOffset(target);
    event->accept();
}

void ScrollView::layoutSubviews() {
    View::layoutSubviews();
    // A new width or inset needs the header and footer re-placed.
    placeRefreshViews();
}

void ScrollView::childEvent(QChildEvent *event) {
    View::childEvent(event);
    // A view placed before it came here was placed for an unscrolled parent: move it to the content plane.
    if (event->added() && !contentOffset().isNull())
        if (auto *view = qobject_cast<View *>(event->child())) view->setFrame(QRectF(view->geometry()));
}

void ScrollView::setRefreshHeader(RefreshHeader *header) {
    if (header_ == header) return;
    if (header_) header_->removeFromSuperview();
    header_ = header;
    if (header) {
        alwaysBounceVertical_ = true;
        addSubview(header);
    }
    refreshViewsChanged();
}

void ScrollView::setLoadMoreFooter(LoadMoreFooter *footer) {
    if (footer_ == footer) return;
    if (footer_) footer_->removeFromSuperview();
    footer_ = footer;
    if (footer) addSubview(footer);
    refreshViewsChanged();
}

void ScrollView::placeRefreshViews() {
    const double width = bounds().width();
    if (header_)
        header_->setFrame(
            QRectF(0, -contentInset_.top - RefreshHeader::kHeight, width, RefreshHeader::kHeight));
    if (footer_)
        footer_->setFrame(
            QRectF(0, contentSize_.height() + contentInset_.bottom, width, LoadMoreFooter::kHeight));
}

void ScrollView::refreshViewsChanged() {
    placeRefreshViews();
    // The room they take changed: stay inside the new range unless a drag holds the content.
    if (!dragging_) applyOffset(clamped(contentOffset()));
}

}  // namespace platform
