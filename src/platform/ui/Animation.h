#pragma once

#include <QObject>
#include <functional>

namespace platform {

class View;

// Applies `changes` at once: alpha and scale read back their new values straight away, and touches
// follow them. What is drawn moves from the old to the new values over `duration` seconds of
// scheduler time, so tests drive it with the virtual clock; `completion` (finished = true) runs at
// the end. The completion is dropped when `context` dies first; a duration of 0 or less completes
// at once.
void animate(QObject *context, double duration, const std::function<void()> &changes,
             std::function<void(bool finished)> completion = {});

// For View: inside animate()'s changes, notes the view's drawn values before it changes them.
// Returns false outside an animation.
bool captureForAnimation(View *view);

// The curve every animation here follows: slow at both ends. t and the result run from 0 to 1.
double easeInOut(double t);

}  // namespace platform
