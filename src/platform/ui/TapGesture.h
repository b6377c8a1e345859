#pragma once

#include "platform/ui/Gesture.h"

#include <functional>
#include <vector>

namespace platform {

// A number of taps in quick succession at about one place on a view. Between the taps of one
// gesture the finger may rest at most kTapInterval of scheduler time; a longer rest, a tap elsewhere,
// a drag or a release outside the view fails it. A gesture told to wait for another (a single tap
// waiting for a double tap) fires only once that one has failed, and not at all when it fires.
class TapGesture : public Gesture {
    Q_OBJECT
public:
    static constexpr double kTapInterval = 0.35;

    TapGesture(View *view, int numberOfTaps, std::function<void()> action);

    int numberOfTaps() const { return numberOfTaps_; }
    void requireToFail(TapGesture *other);

protected:
    void touchBegan(const QPointF &global) override;
    void touchMoved(const QPointF &global) override;
    void touchEnded(const QPointF &global, bool inside) override;
    void reset() override;

private:
    enum class State { Idle, Counting, Waiting, Failed };

    void recognize();
    void fail();
    void fire();
    // A gesture this one waits for has ended: it failed, or it fired.
    void otherEnded(bool fired);
    bool isCounting() const { return state_ == State::Counting; }

    int numberOfTaps_;
    std::function<void()> action_;
    State state_ = State::Idle;
    int taps_ = 0;
    QPointF firstPress_;
    QPointer<TapGesture> waitsFor_;
    std::vector<QPointer<TapGesture>> waiting_;
};

}  // namespace platform
