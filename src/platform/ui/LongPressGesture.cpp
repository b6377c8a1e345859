#include "platform/ui/LongPressGesture.h"

#include "platform/foundation/Scheduler.h"

#include <cmath>

namespace platform {

LongPressGesture::LongPressGesture(View *view, std::function<void(LongPressGesture *)> action)
    : Gesture(view), action_(std::move(action)) {}

void LongPressGesture::touchBegan(const QPointF &global) {
    reset();
    holding_ = true;
    start_ = global;
    setLocation(global);
    dispatch::after(kMinimumPressDuration, this, [this] { begin(); });
}

void LongPressGesture::begin() {
    if (!holding_ || !isPressed()) return;
    holding_ = false;
    // The widget under the finger lets go, and so does the drag tracker, which sees that release too.
    cancelTouchInView();
    report(State::Began);
}

void LongPressGesture::touchMoved(const QPointF &global) {
    if (holding_) {
        if (std::hypot(global.x() - start_.x(), global.y() - start_.y()) > kAllowableMovement) reset();
        return;
    }
    if (state_ != State::Began && state_ != State::Changed) return;
    setLocation(global);
    report(State::Changed);
}

void LongPressGesture::touchEnded(const QPointF &global, bool) {
    if (state_ != State::Began && state_ != State::Changed) {
        reset();
        return;
    }
    setLocation(global);
    report(State::Ended);
    // The action may have closed the view; state_ is read from a fresh start next time.
}

void LongPressGesture::report(State state) {
    state_ = state;
    const std::function<void(LongPressGesture *)> action = action_;
    if (action) action(this);
}

void LongPressGesture::reset() {
    dispatch::cancelPreviousPerformRequests(this);
    holding_ = false;
    state_ = State::Possible;
}

}  // namespace platform
