#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

namespace platform {

class ScrollView;
class Timer;

// Scrolls a longer scroll view while a dragged view reaches past the start or the end of its visible
// area: on every display frame the content moves `step` points towards that side, never past its ends,
// and the change handler hears where the dragged view's centre now lies in the content. The dragged view
// may live anywhere in the window (a floating snapshot over the list). It belongs to its scroll view.
class DragAutoScroll : public QObject {
    Q_OBJECT
public:
    static constexpr double kDefaultStep = 4;

    explicit DragAutoScroll(ScrollView *scrollView);

    double step() const { return step_; }
    void setStep(double points) { step_ = points; }
    void setChangeHandler(std::function<void(const QPointF &centerInContent)> handler) {
        changed_ = std::move(handler);
    }
    // Looks at where the dragged view is now and starts, keeps or stops scrolling; nullptr stops.
    void watch(QWidget *dragged);
    bool isScrolling() const;

private:
    // -1 towards the start, 1 towards the end, 0 to stay.
    int direction() const;
    void stepOnce();
    void stop();

    QPointer<ScrollView> scrollView_;
    QPointer<QWidget> dragged_;
    QPointer<Timer> timer_;
    double step_ = kDefaultStep;
    std::function<void(const QPointF &)> changed_;
};

}  // namespace platform
