#pragma once

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <functional>

namespace platform {

class View;

// A one-finger drag that starts inside a view (or anything in it). It shares the touch: the
// widgets under the finger and a scroll view that takes the drag go on getting their events, and
// the recognizer still hears every move until the finger lifts.
class PanGestureRecognizer : public QObject {
    Q_OBJECT
public:
    enum class State { Possible, Began, Changed, Ended };
    static constexpr double kSlop = 8;

    PanGestureRecognizer(View *view, std::function<void(PanGestureRecognizer *)> action);

    State state() const { return state_; }
    View *view() const;
    // The finger's place in the widget's coordinates.
    QPointF locationInView(const QWidget *widget) const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void report(State state);

    // A widget pointer: events still arrive while the view is being destroyed.
    QPointer<QWidget> view_;
    std::function<void(PanGestureRecognizer *)> action_;
    State state_ = State::Possible;
    bool tracking_ = false;
    QPointF startGlobal_;
    QPointF global_;
};

}  // namespace platform
