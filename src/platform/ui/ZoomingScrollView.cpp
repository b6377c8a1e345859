/*
 * Zooms by resizing the zoomed view and the content size together, never by transforming the view.
 * Each entry point (setZoomScale, zoomToRect, Control with the wheel, a native pinch) picks a
 * target scale and gets an offset for it from offsetShowing. zoomTo then applies both at once or
 * animates them linearly. During a continuous zoom an unclamped asked scale builds up and is drawn
 * through rubberBanded, and endContinuousZoom animates back to the nearer limit.
 */
#include "platform/ui/ZoomingScrollView.h"

#include <QNativeGestureEvent>
#include <QWheelEvent>
#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// One wheel notch (120 eighths of a degree) with Control zooms by about a fifth.
constexpr double kWheelZoomBase = 1.0015;
}  // namespace

ZoomingScrollView::ZoomingScrollView(QWidget *parent) : ScrollView(parent) {}

ZoomingScrollView::ZoomingScrollView(const QRectF &frame, QWidget *parent) : ZoomingScrollView(parent) {
    setFrame(frame);
}

void ZoomingScrollView::setMinimumZoomScale(double scale) {
    minimumZoomScale_ = scale;
    // Raising the minimum above the maximum pulls the maximum up with it, and setMaximumZoomScale
    // never goes below the minimum, so minimum <= maximum always holds.
    maximumZoomScale_ = std::max(maximumZoomScale_, scale);
}

void ZoomingScrollView::setMaximumZoomScale(double scale) {
    maximumZoomScale_ = std::max(scale, minimumZoomScale_);
}

View *ZoomingScrollView::zoomedView() {
    return zoomDelegate.viewForZooming ? zoomDelegate.viewForZooming(this) : nullptr;
}

QSizeF ZoomingScrollView::unzoomedSize(View *view) const {
    // Works only while the view's frame matches zoomScale_: a frame 600 wide at scale 2 gives 300.
    return view->frame().size() / zoomScale_;
}

QPointF ZoomingScrollView::originAt(const QSizeF &size) const {
    // Centres on a side where the view is smaller than the bounds: bounds 400 wide, view 300 gives
    // x 50; a view 500 wide gives 0.
    return QPointF(std::max(0.0, (bounds().width() - size.width()) / 2),
                   std::max(0.0, (bounds().height() - size.height()) / 2));
}

QPointF ZoomingScrollView::offsetShowing(double scale, const QPointF &viewPoint,
                                         const QPointF &visiblePoint) {
    View *view = zoomedView();
    const QSizeF size = unzoomedSize(view) * scale;
    // The offset that puts the scaled point at visiblePoint, counting the centring origin.
    const QPointF wanted = originAt(size) + viewPoint * scale - visiblePoint;
    const EdgeInsets inset = adjustedContentInset();
    // Bounds 400, size 1000, no inset gives 600. When the content is narrower, the std::max makes
    // the range a single value, -inset.left, which keeps the clamp's bounds in order.
    const double maxX = std::max(-inset.left, size.width() + inset.right - bounds().width());
    const double maxY = std::max(-inset.top, size.height() + inset.bottom - bounds().height());
    return QPointF(std::clamp(wanted.x(), -inset.left, maxX), std::clamp(wanted.y(), -inset.top, maxY));
}

void ZoomingScrollView::setZoomScale(double scale, bool animated) {
    View *view = zoomedView();
    // A zero scale would make unzoomedSize and the point below divide by zero.
    if (!view || zoomScale_ <= 0) return;
    const double target = std::clamp(scale, minimumZoomScale_, maximumZoomScale_);
    const QPointF middle(bounds().width() / 2, bounds().height() / 2);
    // The visible middle, changed to the view's scale-1 coordinates so it can be placed again at
    // the new scale.
    const QPointF viewPoint = (contentOffset() + middle - view->frame().topLeft()) / zoomScale_;
    zoomTo(target, offsetShowing(target, viewPoint, middle), animated);
}

void ZoomingScrollView::zoomToRect(const QRectF &rect, bool animated) {
    View *view = zoomedView();
    if (!view || zoomScale_ <= 0 || rect.width() <= 0 || rect.height() <= 0) return;
    // The smaller ratio makes the whole rect fit: bounds 400x800 and a 100x100 rect give min(4, 8)
    // = 4.
    const double fit = std::min(bounds().width() / rect.width(), bounds().height() / rect.height());
    const double target = std::clamp(fit, minimumZoomScale_, maximumZoomScale_);
    const QPointF middle(bounds().width() / 2, bounds().height() / 2);
    zoomTo(target, offsetShowing(target, rect.center(), middle), animated);
}

void ZoomingScrollView::zoomTo(double scale, const QPointF &offset, bool animated) {
    // Stopping first makes a new zoom start from whatever scale and offset are showing now.
    zoomAnimation_.stop();
    if (!animated) {
        applyZoom(zoomedView(), scale, offset);
        return;
    }
    const double fromScale = zoomScale_;
    const QPointF fromOffset = contentOffset();
    zoomAnimation_.start(this, kZoomDuration, [this, fromScale, fromOffset, scale, offset](double t) {
        // The view is fetched again each frame; if the delegate no longer gives one, that frame
        // changes nothing.
        if (View *view = zoomedView()) {
            // The last frame lands exactly on the target, free of rounding in the interpolation.
            if (t < 1)
                applyZoom(view, fromScale + (scale - fromScale) * t, fromOffset + (offset - fromOffset) * t);
            else
                applyZoom(view, scale, offset);
        }
    });
}

void ZoomingScrollView::applyZoom(View *view, double scale, const QPointF &offset) {
    if (!view) return;
    // The size has to come before zoomScale_ changes, since unzoomedSize divides the old frame by
    // the old scale.
    const QSizeF size = unzoomedSize(view) * scale;
    zoomScale_ = scale;
    view->setFrame(QRectF(originAt(size), size));
    // The content size is set before the offset, so the offset is set against the new content.
    setContentSize(size);
    ScrollView::setContentOffset(clamped(offset));
    if (zoomDelegate.didZoom) zoomDelegate.didZoom(this);
}

void ZoomingScrollView::zoomAround(double factor, const QPointF &visiblePoint) {
    View *view = zoomedView();
    if (!view || zoomScale_ <= 0) return;
    // Wheel notches clamp at once. In a continuous zoom the factor builds up in askedScale_
    // instead, so an overshoot is not lost to a clamp at each step.
    double target = std::clamp(zoomScale_ * factor, minimumZoomScale_, maximumZoomScale_);
    if (continuousZoom_) {
        askedScale_ *= factor;
        zoomPoint_ = visiblePoint;
        target = rubberBanded(askedScale_);
    }
    // Uses the drawn scale, not askedScale_, since the frame shows the drawn one.
    const QPointF viewPoint = (contentOffset() + visiblePoint - view->frame().topLeft()) / zoomScale_;
    zoomTo(target, offsetShowing(target, viewPoint, visiblePoint), false);
}

double ZoomingScrollView::rubberBanded(double scale) const {
    // In steps of scale (logarithms), the way past a limit approaches the reach and never gets there.
    const double reach = std::log(kBounceReach);
    const auto banded = [reach](double past) { return reach * past / (reach + past); };
    if (scale > maximumZoomScale_)
        return maximumZoomScale_ * std::exp(banded(std::log(scale / maximumZoomScale_)));
    if (scale < minimumZoomScale_)
        return minimumZoomScale_ / std::exp(banded(std::log(minimumZoomScale_ / scale)));
    return scale;
}

void ZoomingScrollView::beginContinuousZoom() {
    continuousZoom_ = true;
    // The asked scale starts from what is showing, so the first steps match a plain zoom.
    askedScale_ = zoomScale_;
}

void ZoomingScrollView::endContinuousZoom() {
    // An end with no begin, or a second end, does nothing.
    if (!continuousZoom_) return;
    continuousZoom_ = false;
    View *view = zoomedView();
    if (!view || zoomScale_ <= 0) return;
    const double limit = std::clamp(zoomScale_, minimumZoomScale_, maximumZoomScale_);
    // Ended within the limits: nothing to spring back from.
    if (limit == zoomScale_) return;
    // Springs back around the point where the zoom last was, so the content stays under the
    // fingers.
    const QPointF viewPoint = (contentOffset() + zoomPoint_ - view->frame().topLeft()) / zoomScale_;
    zoomTo(limit, offsetShowing(limit, viewPoint, zoomPoint_), true);
}

void ZoomingScrollView::wheelEvent(QWheelEvent *event) {
    if (!(event->modifiers() & Qt::ControlModifier)) {
        ScrollView::wheelEvent(event);
        return;
    }
    // A touchpad's scrolling comes in phases; a mouse wheel's notches have none.
    if (event->phase() != Qt::NoScrollPhase && !continuousZoom_) beginContinuousZoom();
    // Each eighth of a degree multiplies the scale by 1.0015: one notch (120) gives about 1.197,
    // and one notch back about 0.835.
    zoomAround(std::pow(kWheelZoomBase, event->angleDelta().y()), event->position());
    // The end phase springs back past-limit zooms at once.
    if (event->phase() == Qt::ScrollEnd) endContinuousZoom();
    event->accept();
}

bool ZoomingScrollView::event(QEvent *event) {
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        switch (gesture->gestureType()) {
            case Qt::BeginNativeGesture:
                beginContinuousZoom();
                break;
            case Qt::ZoomNativeGesture:
                // The gesture's value is a change in scale, so 1 + value is the factor. Returning
                // true keeps the base view from handling the pinch.
                zoomAround(1 + gesture->value(), gesture->position());
                return true;
            case Qt::EndNativeGesture:
                endContinuousZoom();
                break;
            default:
                break;
        }
    }
    return ScrollView::event(event);
}

}  // namespace platform
