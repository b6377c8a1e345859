#pragma once

#include "platform/foundation/Scheduler.h"
#include "platform/scan/ScanOverlayStyle.h"
#include "platform/ui/Image.h"
#include "platform/ui/View.h"

namespace platform {
class ActivityIndicator;
class Label;
}  // namespace platform

namespace platform::scan {

// The scan frame drawn over the live picture: the dimmed surround, the frame and its corner marks,
// the sweeping scan animation, and a readying state (spinner and text) while the camera starts.
// Touches pass through it.
class ScanOverlayView : public View {
    Q_OBJECT
public:
    // One sweep from the frame's top to its bottom takes this long.
    static constexpr double kSweepSeconds = 1.5;
    static constexpr double kAnimationInterval = 1.0 / 30;

    ScanOverlayView(const QRectF &frame, const ScanOverlayStyle &style, QWidget *parent = nullptr);
    ~ScanOverlayView() override;

    const ScanOverlayStyle &style() const { return style_; }
    void setStyle(const ScanOverlayStyle &style);
    // Draws again with the current style and size.
    void redraw();

    void startScanAnimation();
    void stopScanAnimation();
    bool isScanAnimating() const { return timer_ != nullptr; }
    // How far the sweep has gone down the frame, 0 to 1.
    double sweepProgress() const { return sweep_; }

    void startDeviceReadying(const QString &text);
    void stopDeviceReadying();
    bool isDeviceReadying() const { return readying_; }
    QString readyingText() const;

    // The frame's rectangle in a view of that size under the style.
    static QRectF frameRect(const QSizeF &viewSize, const ScanOverlayStyle &style);
    // The rectangle to decode, in the coordinates of a preview view that lies under the overlay.
    static QRectF decodingRect(const QRectF &previewBounds, const ScanOverlayStyle &style);
    QRectF frameRect() const { return frameRect(bounds().size(), style_); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void layoutSubviews() override;

private:
    void drawCorners(QPainter &painter, const QRectF &frame) const;
    void drawSweep(QPainter &painter, const QRectF &frame) const;
    void step();

    ScanOverlayStyle style_;
    // The sweep's line picture, read once for the style rather than at every step.
    Image lineImage_;
    QPointer<Timer> timer_;
    double sweep_ = 0;
    bool readying_ = false;
    ActivityIndicator *spinner_ = nullptr;
    Label *readyingLabel_ = nullptr;
};

}  // namespace platform::scan
