#pragma once

#include "platform/ui/FrameAnimation.h"
#include "platform/ui/ScrollView.h"

#include <functional>

namespace platform {

class ZoomingScrollView;

// What a zooming scroll view asks and tells. Without a view for zooming nothing zooms.
struct ZoomDelegate {
    std::function<View *(ZoomingScrollView *)> viewForZooming;
    // After every step of a zoom, animated ones frame by frame.
    std::function<void(ZoomingScrollView *)> didZoom;
};

// A scroll view whose content is one view that zooms: at scale s the view is s times the size it had at
// scale 1, sits at the content's origin, and the content is exactly as large, so it scrolls over the
// zoomed view. While the zoomed view is narrower or shorter than the scroll view it is centred on that
// side. Control and the wheel or a pinch on a touchpad zoom around the pointer. A continuous zoom (a
// pinch, or Control with a touchpad's scrolling) goes on a little past the limits with growing
// resistance and springs back to the limit when the fingers lift; a mouse wheel's notches, like
// setZoomScale and zoomToRect, stay within them.
class ZoomingScrollView : public ScrollView {
    Q_OBJECT
public:
    static constexpr double kZoomDuration = 0.3;
    // How far past a limit a continuous zoom may go: a quarter of the limit's scale.
    static constexpr double kBounceReach = 1.25;

    explicit ZoomingScrollView(QWidget *parent = nullptr);
    explicit ZoomingScrollView(const QRectF &frame, QWidget *parent = nullptr);

    ZoomDelegate zoomDelegate;

    double minimumZoomScale() const { return minimumZoomScale_; }
    void setMinimumZoomScale(double scale);
    double maximumZoomScale() const { return maximumZoomScale_; }
    void setMaximumZoomScale(double scale);
    double zoomScale() const { return zoomScale_; }
    // Keeps the point in the middle of the visible area where it is. Without animation the new scale
    // holds at once; with it the zoom runs over kZoomDuration of scheduler time.
    void setZoomScale(double scale, bool animated = false);
    // Zooms so that rect (in the zoomed view's own coordinates, at scale 1) fills the visible area as far
    // as the scale limits allow, and centres it.
    void zoomToRect(const QRectF &rect, bool animated);
    bool isZoomAnimating() const { return zoomAnimation_.isRunning(); }

protected:
    void wheelEvent(QWheelEvent *event) override;
    bool event(QEvent *event) override;

private:
    View *zoomedView();
    // The zoomed view's size at scale 1.
    QSizeF unzoomedSize(View *view) const;
    // Where the zoomed view sits at this scale: its origin, centred while it is smaller.
    QPointF originAt(const QSizeF &size) const;
    // The offset that shows the view's point `viewPoint` (scale-1 coordinates) at `visiblePoint` of the
    // visible area, at this scale, kept inside the content.
    QPointF offsetShowing(double scale, const QPointF &viewPoint, const QPointF &visiblePoint);
    void zoomTo(double scale, const QPointF &offset, bool animated);
    void applyZoom(View *view, double scale, const QPointF &offset);
    void zoomAround(double factor, const QPointF &visiblePoint);
    void beginContinuousZoom();
    // Springs back to the nearer limit if the zoom went past it.
    void endContinuousZoom();
    // The scale drawn for a continuous zoom asking for `scale`.
    double rubberBanded(double scale) const;

    double minimumZoomScale_ = 1;
    double maximumZoomScale_ = 1;
    double zoomScale_ = 1;
    FrameAnimation zoomAnimation_;
    // While a continuous zoom lasts: the scale it asks for, limits aside, and where it last zoomed.
    bool continuousZoom_ = false;
    double askedScale_ = 1;
    QPointF zoomPoint_;
};

}  // namespace platform
