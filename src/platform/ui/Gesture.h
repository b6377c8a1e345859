#pragma once

#include "platform/ui/View.h"

#include <QObject>
#include <QPointF>
#include <QPointer>

namespace platform {

// A gesture read from the touches that land on a view or anything inside it. It watches the whole
// application, as the drag tracker does, so it sees a touch before any widget takes it, and it leaves
// the touch to the widgets: a button inside the view still gets its tap. The gesture belongs to its view.
class Gesture : public QObject {
    Q_OBJECT
public:
    // How far a finger may wander and still tap or hold.
    static constexpr double kAllowableMovement = 10;

    View *view() const { return view_; }
    bool isEnabled() const { return enabled_; }
    // A disabled gesture drops what it was reading.
    void setEnabled(bool enabled);
    // Where the gesture's touch is, or was when it fired, in the coordinates of `widget` (its content
    // coordinates for a scroll view).
    QPointF locationIn(const QWidget *widget) const;

protected:
    explicit Gesture(View *view);

    // Positions are global. `inside`: the release lies within the view.
    virtual void touchBegan(const QPointF &global) = 0;
    virtual void touchMoved(const QPointF &global) = 0;
    virtual void touchEnded(const QPointF &global, bool inside) = 0;
    // Back to waiting for a new touch (disabled, or the view went away).
    virtual void reset() = 0;

    bool isPressed() const { return pressed_; }
    void setLocation(const QPointF &global) { location_ = global; }
    // Takes the press away from the widget that holds it (it sees a release far outside itself), the
    // way a drag of a scroll view does, so no tap or selection follows the touch that this gesture took.
    void cancelTouchInView();

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool belongsToView(QObject *watched) const;

    QPointer<View> view_;
    QPointer<QWidget> target_;
    bool enabled_ = true;
    bool pressed_ = false;
    bool cancelling_ = false;
    QPointF lastMove_;
    QPointF location_;
};

}  // namespace platform
