#pragma once

#include "platform/ui/Constraint.h"

#include <QColor>
#include <QMarginsF>
#include <QPointer>
#include <QRectF>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

namespace platform {

// A rectangle on screen, measured in points (one point is one device-independent pixel).
// Subviews are child widgets stacked in the order they were added; a view owns its subviews.
class View : public QWidget {
    Q_OBJECT
public:
    // A view made with a visible parent shows at once, like one added with addSubview().
    explicit View(QWidget *parent = nullptr);
    explicit View(const QRectF &frame, QWidget *parent = nullptr);
    ~View() override;

    // Geometry in the superview's coordinates, kept fractional; the widget sits on the rounded edges.
    QRectF frame() const;
    void setFrame(const QRectF &frame);
    QRectF bounds() const { return QRectF(QPointF(0, 0), frame().size()); }
    // Where the visible part of this view's content starts; subviews' frames are in content coordinates.
    // Zero except in a scroll view, whose content offset it is.
    QPointF boundsOrigin() const { return boundsOrigin_; }
    QPointF center() const { return frame().center(); }
    void setCenter(const QPointF &center);
    // The area not covered by the window's status bar, home indicator or navigation bar, in own coordinates.
    virtual QMarginsF safeAreaInsets() const;
    QRectF safeAreaRect() const { return bounds().marginsRemoved(safeAreaInsets()); }

    // An invalid colour is clear.
    QColor backgroundColor() const { return backgroundColor_; }
    void setBackgroundColor(const QColor &color);
    // What is drawn now: the colour above, or the way there while a keyed "backgroundColor"
    // animation runs. Nothing draws the own colour again.
    QColor presentationBackgroundColor() const { return presentationBackground_.value_or(backgroundColor_); }
    void setPresentationBackgroundColor(const std::optional<QColor> &color);
    double cornerRadius() const { return cornerRadius_; }
    void setCornerRadius(double radius);
    double borderWidth() const { return borderWidth_; }
    void setBorderWidth(double width);
    QColor borderColor() const { return borderColor_; }
    void setBorderColor(const QColor &color);
    bool clipsToBounds() const { return clipsToBounds_; }
    // Children never draw outside a widget; clipping adds the rounded corners to that.
    void setClipsToBounds(bool clips);

    // Alpha and scale apply to the view and everything in it; a view below alpha 0.01 takes no touches.
    double alpha() const { return alpha_; }
    void setAlpha(double alpha);
    double scale() const { return scale_; }
    void setScale(double scale);
    // What is drawn now: the values above, or the way there while animate() moves them.
    double presentationAlpha() const { return presentationAlpha_; }
    double presentationScale() const { return presentationScale_; }
    // For animate(): starts a new drawn animation (ending any earlier one) and draws one step of it.
    quint64 beginAnimation() { return ++animationGeneration_; }
    quint64 animationGeneration() const { return animationGeneration_; }
    void setPresentation(double alpha, double scale, quint64 generation);

    // A blurred copy of the view's shape drawn behind it; none while the opacity is 0.
    struct Shadow {
        QColor color = Qt::black;
        double opacity = 0;
        double radius = 3;
        QPointF offset{0, -3};
    };
    const Shadow &shadow() const { return shadow_; }
    void setShadow(const Shadow &shadow);

    int tag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }
    // A view without user interaction lets touches through to whatever lies behind it.
    bool isUserInteractionEnabled() const { return userInteractionEnabled_; }
    void setUserInteractionEnabled(bool enabled);

    // Runs on a tap (press and release inside the view). Several handlers run in the order added.
    void addTapHandler(std::function<void()> handler);
    void removeTapHandlers();
    bool hasTapHandlers() const { return !tapHandlers_.empty(); }

    // Adds view on top of the other subviews (moving it from any other superview) and shows it
    // unless it was hidden on purpose.
    void addSubview(QWidget *view);
    void insertSubview(QWidget *view, int index);
    void insertSubviewBelow(QWidget *view, QWidget *sibling);
    void insertSubviewAbove(QWidget *view, QWidget *sibling);
    void bringSubviewToFront(QWidget *view);
    void sendSubviewToBack(QWidget *view);
    // Leaves the superview; nothing else owns the view, so it is released at the next event-loop turn.
    void removeFromSuperview();
    View *superview() const;
    // Bottom to top, the order they are drawn.
    QList<QWidget *> subviews() const;
    // This view or the first of its descendants, depth first, carrying the tag.
    View *viewWithTag(int tag);
    bool isDescendantOfView(const QWidget *view) const;

    // Ends the editing of the text field or text view inside this view (or this view itself);
    // false when none was editing. Fields here always agree to end, so force changes nothing.
    bool endEditing(bool force);

    // Size the view would take by itself; negative components mean none (labels measure their text).
    virtual QSizeF intrinsicContentSize() const { return {-1, -1}; }
    virtual QSizeF sizeThatFits(const QSizeF &size) const;
    void sizeToFit();

    // Runs after the size changes and on layoutIfNeeded() after setNeedsLayout(); resolves the
    // subviews' constraints in the order they were made, then subclasses place the rest.
    virtual void layoutSubviews();
    // Coalesced: one layout at the next event-loop turn.
    void setNeedsLayout();
    void layoutIfNeeded();

    Anchors anchors() const { return anchorsOf(this); }
    Anchors safeArea() const { return safeAreaOf(this); }
    // The constraints that place this view in its superview (see ConstraintMaker).
    const std::vector<Constraint> &constraints() const { return constraints_; }
    // Text or image changed: the superview places this view again.
    void invalidateIntrinsicContentSize();
    // The height the constraints of the subviews need at this width: each subview hung from the top
    // takes its natural height, and the lowest one pinned to the bottom edge (plus its inset) sets
    // it. -1 when none is pinned to the bottom edge. Lays the subviews out again afterwards.
    double fittingHeight(double width);

Q_SIGNALS:
    // Around every layout pass (a view controller hears its view's).
    void willLayoutSubviews();
    void didLayoutSubviews();
    // The natural size may have changed (text, font, picture).
    void intrinsicContentSizeInvalidated();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

    // Draws the background and border; subclasses painting their own content call it first.
    void paintBackground(QPainter &painter);
    // Moves the visible part of the content: every subview view moves the other way on screen.
    void setBoundsOrigin(const QPointF &origin);

private:
    void applyGeometry();
    void applyMask();
    void applyEffect();
    void applyTouchTransparency();
    void resolveConstraints();
    void runLayout();
    void layoutTreeNow();

    QRectF frame_;
    QPointF boundsOrigin_;
    QColor backgroundColor_;
    std::optional<QColor> presentationBackground_;
    double cornerRadius_ = 0;
    double borderWidth_ = 0;
    QColor borderColor_ = Qt::black;
    bool clipsToBounds_ = false;
    double alpha_ = 1;
    double scale_ = 1;
    double presentationAlpha_ = 1;
    double presentationScale_ = 1;
    quint64 animationGeneration_ = 0;
    Shadow shadow_;
    int tag_ = 0;
    bool userInteractionEnabled_ = true;
    bool needsLayout_ = false;
    bool layoutPosted_ = false;
    bool inLayout_ = false;
    bool pressInside_ = false;
    std::vector<std::function<void()>> tapHandlers_;
    std::vector<Constraint> constraints_;
    // When this view's constraints were last made: siblings are placed in that order.
    quint64 constraintOrder_ = 0;
    friend class ConstraintMaker;
};

// The topmost View of a widget tree (the window, when the widget is on screen).
View *rootView(const QWidget *widget);
// A widget's rectangle in the coordinates of one of its ancestors, in fractional points.
QRectF rectInAncestor(const QWidget *widget, const QWidget *ancestor);
// A widget's frame in its parent, fractional for views.
QRectF frameOf(const QWidget *widget);

}  // namespace platform
