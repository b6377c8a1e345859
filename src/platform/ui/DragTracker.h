#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>

namespace platform {

class ScrollView;

// Turns a press-and-move on any widget into a drag of the nearest scroll view that can move that way,
// the way a finger scrolls a list even when it lands on a button in a cell. Until the movement passes
// the touch slop the widget under the finger has the events; from then on the scroll view has them and
// the widget's press is cancelled (it gets a release outside itself, so no tap happens); the moves
// go to the scroll view alone, and the release reaches the widget too, after its cancelling release.
// One tracker watches the whole application; scroll views install it when they are made.
class DragTracker : public QObject {
    Q_OBJECT
public:
    static constexpr double kTouchSlop = 8;
    // A widget carrying this property set to true handles its own drags (a picker wheel): drags that
    // start on it or inside it never scroll an enclosing scroll view.
    static constexpr const char *kOwnsDragsProperty = "platformOwnsDrags";

    static void install();
    // Whether the touch in progress, or the last one, became a drag of a scroll view. Other touch
    // gestures (the navigation stack's back swipe) leave such a touch alone.
    static bool touchScrolled();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    DragTracker() = default;
    void press(QWidget *target, const QPointF &global);
    bool move(const QPointF &global);
    void release();
    ScrollView *claimingScrollView(Qt::Orientation orientation) const;
    void cancelPress();

    static DragTracker *instance();

    bool pressed_ = false;
    bool scrolled_ = false;
    bool cancelling_ = false;
    QPointer<QWidget> target_;
    QPointF startGlobal_;
    QPointer<ScrollView> dragging_;
};

}  // namespace platform
