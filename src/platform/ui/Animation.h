#pragma once

#include <QObject>
#include <functional>

namespace platform {

class View;

// A damped spring that comes to rest on the new values at the end of the animation. A damping ratio
// of 1 or more arrives without passing them; less swings past and back (0.4 by about a quarter of
// the way). The initial velocity is in whole distances a second (1: the distance in one second).
struct Spring {
    double dampingRatio = 1;
    double initialVelocity = 0;
};

// Applies `changes` at once: alpha, scale and a button's title insets read back their new values
// straight away, and touches follow them. What is drawn moves from the old to the new values over
// `duration` seconds of scheduler time, so tests drive it with the virtual clock; `completion`
// (finished = true) runs at the end. The completion is dropped when `context` dies first; a
// duration of 0 or less completes at once. The first form eases in and out; the second follows the
// spring (a drawn alpha stays within 0 and 1, a drawn scale at 0 or more).
void animate(QObject *context, double duration, const std::function<void()> &changes,
             std::function<void(bool finished)> completion = {});
void animate(QObject *context, double duration, Spring spring, const std::function<void()> &changes,
             std::function<void(bool finished)> completion = {});

// For View and Button: inside animate()'s changes, notes the view's drawn values before it
// changes them. Returns false outside an animation.
bool captureForAnimation(View *view);

// The curves: how far an animation has come (0 at the start, 1 at the end) at the fraction t of its
// duration (0 to 1). Slow at both ends:
double easeInOut(double t);
// The spring over `duration` seconds; exactly 1 from t = 1 on.
double springCurve(const Spring &spring, double duration, double t);

}  // namespace platform
