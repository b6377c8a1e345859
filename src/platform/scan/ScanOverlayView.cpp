/*
 * Draws the scan frame over a preview. frameRect works out the frame from the view size and the
 * style; paintEvent dims the surround, then draws the outline, the corner marks and, while the
 * timer runs, the sweep that step moves on. The readying spinner and label are hidden children
 * that layoutSubviews places about the frame.
 */
#include "platform/scan/ScanOverlayView.h"

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace platform::scan {

namespace {

constexpr double kGridSpacing = 8;
// The grid shows over this share of the frame's height behind the sweep's front.
constexpr double kGridTrail = 0.6;

// An empty name gives an empty Image; drawSweep checks the name, not the image, before drawing it.
Image lineImageOf(const ScanOverlayStyle &style) {
    return style.lineImageName.isEmpty() ? Image() : Image::named(style.lineImageName);
}

}  // namespace

ScanOverlayView::ScanOverlayView(const QRectF &frame, const ScanOverlayStyle &style, QWidget *parent)
    : View(frame, parent), style_(style), lineImage_(lineImageOf(style)) {
    setUserInteractionEnabled(false);
    spinner_ = new ActivityIndicator(this);
    spinner_->setHidden(true);
    readyingLabel_ = new Label(this);
    readyingLabel_->setFont(Font::system(14));
    readyingLabel_->setTextColor(Qt::white);
    readyingLabel_->setTextAlignment(Qt::AlignCenter);
    readyingLabel_->setHidden(true);
}

ScanOverlayView::~ScanOverlayView() {
    if (timer_) timer_->invalidate();
}

void ScanOverlayView::redraw() {
    setNeedsLayout();
    update();
}

QRectF ScanOverlayView::frameRect(const QSizeF &viewSize, const ScanOverlayStyle &style) {
    const double width = viewSize.width() - 2 * style.sideInset;
    // A ratio of zero or less gives a square frame. Example: view 375 wide, inset 60, ratio 1: 255
    // by 255.
    double height = style.widthToHeightRatio > 0 ? width / style.widthToHeightRatio : width;
    if (style.wholePointHeight) height = std::floor(height);
    // With view height 667 and offset 44 the centre is (187.5, 289.5), so the frame spans x 60 to
    // 315, y 162 to 417.
    const QPointF centre(viewSize.width() / 2, viewSize.height() / 2 - style.centerUpOffset);
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

QRectF ScanOverlayView::decodingRect(const QRectF &previewBounds, const ScanOverlayStyle &style) {
    // Shifted by the preview's origin, so an overlay of the preview's size decodes exactly the
    // area it marks.
    return frameRect(previewBounds.size(), style).translated(previewBounds.topLeft());
}

void ScanOverlayView::setStyle(const ScanOverlayStyle &style) {
    style_ = style;
    // Neither lays out nor repaints; redraw does both.
    lineImage_ = lineImageOf(style);
}

void ScanOverlayView::startScanAnimation() {
    // A running animation is not restarted, and style None never creates a timer, so
    // isScanAnimating stays false.
    if (timer_ || style_.animation == ScanOverlayStyle::Animation::None) return;
    sweep_ = 0;
    timer_ = Timer::repeating(kAnimationInterval, this, [this] { step(); });
    update();
}

void ScanOverlayView::stopScanAnimation() {
    if (timer_) timer_->invalidate();
    timer_ = nullptr;
    // The full repaint removes the sweep, which paintEvent draws only while timer_ is set.
    update();
}

void ScanOverlayView::step() {
    // Each tick adds (1/30) / 1.5 = 1/45, so about 45 ticks carry the front down before it wraps
    // to the top.
    sweep_ += kAnimationInterval / kSweepSeconds;
    if (sweep_ >= 1) sweep_ = 0;
    // The sweep is drawn within the frame only: the rest of the overlay stays as it was.
    update(frameRect().toAlignedRect().adjusted(-1, -1, 1, 1));
}

void ScanOverlayView::startDeviceReadying(const QString &text) {
    readying_ = true;
    readyingLabel_->setText(text);
    readyingLabel_->setHidden(false);
    spinner_->setHidden(false);
    spinner_->startAnimating();
    // Laid out at once, so spinner and text sit on the frame without waiting for a layout pass.
    layoutSubviews();
}

void ScanOverlayView::stopDeviceReadying() {
    readying_ = false;
    spinner_->stopAnimating();
    spinner_->setHidden(true);
    readyingLabel_->setHidden(true);
}

QString ScanOverlayView::readyingText() const {
    return readying_ ? readyingLabel_->text() : QString();
}

void ScanOverlayView::layoutSubviews() {
    View::layoutSubviews();
    const QRectF frame = frameRect();
    const QSizeF spin = spinner_->intrinsicContentSize();
    // The spinner's bottom edge lies on the frame's centre line; the label starts 8 points below
    // it and is as wide as the frame.
    spinner_->setFrame(QRectF(frame.center().x() - spin.width() / 2, frame.center().y() - spin.height(),
                              spin.width(), spin.height()));
    readyingLabel_->setFrame(QRectF(frame.left(), frame.center().y() + 8, frame.width(), 20));
}

void ScanOverlayView::paintEvent(QPaintEvent *event) {
    View::paintEvent(event);
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = frameRect();

    QPainterPath surround;
    // Odd-even filling of the view plus the frame leaves a hole where the frame is, so only the
    // surround is dimmed.
    surround.setFillRule(Qt::OddEvenFill);
    surround.addRect(bounds());
    surround.addRect(frame);
    painter.fillPath(surround, style_.dimColor);

    if (style_.drawsFrameRect) {
        painter.setPen(QPen(style_.frameLineColor, 1));
        painter.drawRect(frame);
    }
    drawCorners(painter, frame);
    if (timer_) drawSweep(painter, frame);
}

void ScanOverlayView::drawCorners(QPainter &painter, const QRectF &frame) const {
    const double line = style_.cornerLineWidth;
    // How far the marks reach beyond the frame's edge.
    using Placement = ScanOverlayStyle::CornerPlacement;
    // Inner keeps the marks inside the edge, Outer puts them a full line width outside it, OnLine
    // lets them straddle it by half.
    const double outside = style_.cornerPlacement == Placement::Inner   ? 0
                           : style_.cornerPlacement == Placement::Outer ? line
                                                                        : line / 2;
    const QRectF outer = frame.adjusted(-outside, -outside, outside, outside);
    const double w = style_.cornerWidth;
    const double h = style_.cornerHeight;
    // At each of the four corners: a horizontal bar cornerWidth long and a vertical bar
    // cornerHeight long, both starting at the outer rectangle's corner and reaching inward.
    for (const bool right : {false, true}) {
        for (const bool bottom : {false, true}) {
            const double x = right ? outer.right() - w : outer.left();
            const double y = bottom ? outer.bottom() - line : outer.top();
            painter.fillRect(QRectF(x, y, w, line), style_.cornerColor);
            const double vx = right ? outer.right() - line : outer.left();
            const double vy = bottom ? outer.bottom() - h : outer.top();
            painter.fillRect(QRectF(vx, vy, line, h), style_.cornerColor);
        }
    }
}

void ScanOverlayView::drawSweep(QPainter &painter, const QRectF &frame) const {
    painter.save();
    painter.setClipRect(frame);
    const double front = frame.top() + sweep_ * frame.height();
    QColor strong = style_.cornerColor;
    QColor clear = strong;
    clear.setAlpha(0);
    if (style_.animation == ScanOverlayStyle::Animation::GridSweep) {
        // A grid that fades in towards the sweep's front, as if the frame were being searched line by line.
        const QRectF lit(frame.left(), front - kGridTrail * frame.height(), frame.width(),
                         kGridTrail * frame.height());
        // Clear at the trail's top, alpha 160 at the front; a 255-high frame gets a 153-point
        // trail.
        QLinearGradient fade(lit.topLeft(), lit.bottomLeft());
        fade.setColorAt(0, clear);
        strong.setAlpha(160);
        fade.setColorAt(1, strong);
        painter.setPen(QPen(QBrush(fade), 1));
        for (double x = frame.left(); x <= frame.right(); x += kGridSpacing)
            painter.drawLine(QPointF(x, lit.top()), QPointF(x, front));
        for (double y = front; y >= lit.top(); y -= kGridSpacing)
            painter.drawLine(QPointF(frame.left(), y), QPointF(frame.right(), y));
    }
    if (!style_.lineImageName.isEmpty()) {
        const QSizeF size = style_.lineImageSize;
        const QRectF target(frame.center().x() - size.width() / 2, front - size.height() / 2, size.width(),
                            size.height());
        lineImage_.draw(painter, target);
        // A line picture replaces the gradient line; the painter is restored on both paths.
        painter.restore();
        return;
    }
    strong.setAlpha(255);
    QLinearGradient line(QPointF(frame.left(), front), QPointF(frame.right(), front));
    line.setColorAt(0, clear);
    line.setColorAt(0.5, strong);
    line.setColorAt(1, clear);
    // A 2-point band centred on the front, opaque in the middle and clear at both ends.
    painter.fillRect(QRectF(frame.left(), front - 1, frame.width(), 2), line);
    painter.restore();
}

}  // namespace platform::scan
