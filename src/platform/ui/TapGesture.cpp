/*
 * Counts taps as touches begin, move and end, moving through Idle, Counting, Waiting and Failed. A
 * timer armed on each release short of the last tap fails the gesture unless the next press
 * cancels it first. Reaching the tap count recognizes the gesture, which fires at once or, while a
 * gesture it waits for is still counting, waits for that one to end. Whenever one gesture fires or
 * fails, each gesture in its waiting_ list is told, so a waiting gesture fires only when the
 * gesture it waits for has failed.
 */
#include "platform/ui/TapGesture.h"

#include "platform/foundation/Scheduler.h"

#include <algorithm>
#include <cmath>

namespace platform {

namespace {
// Distance exactly equal to kAllowableMovement still counts as near.
bool near(const QPointF &a, const QPointF &b) {
    return std::hypot(a.x() - b.x(), a.y() - b.y()) <= Gesture::kAllowableMovement;
}
}  // namespace

TapGesture::TapGesture(View *view, int numberOfTaps, std::function<void()> action)
    : Gesture(view), numberOfTaps_(std::max(1, numberOfTaps)), action_(std::move(action)) {}

void TapGesture::requireToFail(TapGesture *other) {
    if (!other || other == this) return;
    waitsFor_ = other;
    other->waiting_.push_back(this);
}

void TapGesture::touchBegan(const QPointF &global) {
    switch (state_) {
        case State::Idle:
            state_ = State::Counting;
            taps_ = 0;
            firstPress_ = global;
            setLocation(global);
            return;
        case State::Counting:
            // A new press cancels the failure timer armed by the previous release; a press away
            // from the first one fails the gesture.
            dispatch::cancelPreviousPerformRequests(this);
            if (!near(global, firstPress_)) fail();
            return;
        case State::Waiting:
        case State::Failed:
            // A fired tap waits for the other gesture, a failed one for this touch to end.
            return;
    }
}

void TapGesture::touchMoved(const QPointF &global) {
    if (state_ == State::Counting && !near(global, firstPress_)) fail();
}

void TapGesture::touchEnded(const QPointF &global, bool inside) {
    if (state_ == State::Failed) {
        state_ = State::Idle;
        return;
    }
    if (state_ != State::Counting) return;
    if (!inside || !near(global, firstPress_)) {
        fail();
        return;
    }
    // With numberOfTaps 2, the first release arms the kTapInterval timer and the second reaches
    // the count and recognizes.
    if (++taps_ == numberOfTaps_) {
        recognize();
        return;
    }
    dispatch::after(kTapInterval, this, [this] { fail(); });
}

void TapGesture::recognize() {
    // This gesture waits only while the other is still counting; if that one is idle or has
    // failed, this one fires at once.
    if (waitsFor_ && waitsFor_->isCounting()) {
        state_ = State::Waiting;
        return;
    }
    fire();
}

void TapGesture::fire() {
    state_ = State::Idle;
    // The loop runs over a copy of the list, because otherEnded may fire actions that change these
    // lists.
    for (const QPointer<TapGesture> &other : std::vector<QPointer<TapGesture>>(waiting_))
        if (other) other->otherEnded(true);
    // The action may close the view, and this gesture with it.
    const std::function<void()> action = action_;
    if (action) action();
}

void TapGesture::fail() {
    dispatch::cancelPreviousPerformRequests(this);
    // A failure with the finger still down moves to Failed, so the rest of this touch is ignored
    // until its release returns the gesture to Idle.
    state_ = isPressed() ? State::Failed : State::Idle;
    for (const QPointer<TapGesture> &other : std::vector<QPointer<TapGesture>>(waiting_))
        if (other) other->otherEnded(false);
}

void TapGesture::otherEnded(bool fired) {
    if (state_ != State::Waiting) return;
    if (fired) {
        state_ = State::Idle;
        return;
    }
    fire();
}

void TapGesture::reset() {
    dispatch::cancelPreviousPerformRequests(this);
    state_ = State::Idle;
}

}  // namespace platform
