#pragma once

#include "platform/ui/Gesture.h"

#include <functional>

namespace platform {

// A finger held still on a view for kMinimumPressDuration of scheduler time, then perhaps moved, then
// lifted. The action runs when the press has begun, on every move after that, and when it has ended;
// state() says which. Once begun, the touch is this gesture's: the widget under the finger loses its
// press (no tap or selection follows) and no scroll view takes the moves for a drag. Moving further than
// kAllowableMovement before it begins fails it.
class LongPressGesture : public Gesture {
    Q_OBJECT
public:
    static constexpr double kMinimumPressDuration = 0.5;

    enum class State { Possible, Began, Changed, Ended };

    LongPressGesture(View *view, std::function<void(LongPressGesture *)> action);

    State state() const { return state_; }

protected:
    void touchBegan(const QPointF &global) override;
    void touchMoved(const QPointF &global) override;
    void touchEnded(const QPointF &global, bool inside) override;
    void reset() override;

private:
    void begin();
    void report(State state);

    std::function<void(LongPressGesture *)> action_;
    State state_ = State::Possible;
    bool holding_ = false;
    QPointF start_;
};

}  // namespace platform
