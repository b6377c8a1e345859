#include "platform/ui/Animation.h"

#include "platform/foundation/Leave.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace platform {

namespace {

constexpr double frameInterval = 1.0 / 60;
// The spring's slowest motion decays by e^-8 (about 0.03 %) over the duration, so the last frame's
// step onto the end is never seen.
constexpr double kSpringDecay = 8;
// An undamped spring would never come to rest, and one with less damping than this would swing
// faster than the display draws.
constexpr double kLeastDamping = 0.1;

using Curve = std::function<double(double)>;

struct Captured {
    QPointer<View> view;
    double alpha, scale;
    // A button's title insets.
    std::optional<EdgeInsets> titleInsets;
    quint64 generation;
};

// The changes block being run, collecting the views it changes.
std::vector<Captured> *transaction = nullptr;

double between(double from, double to, double fraction) {
    return from + (to - from) * fraction;
}

EdgeInsets between(const EdgeInsets &from, const EdgeInsets &to, double fraction) {
    return {between(from.top, to.top, fraction), between(from.left, to.left, fraction),
            between(from.bottom, to.bottom, fraction), between(from.right, to.right, fraction)};
}

void drawAt(const std::vector<Captured> &views, double fraction) {
    for (const Captured &c : views) {
        if (!c.view) continue;
        const double alpha = between(c.alpha, c.view->alpha(), fraction);
        const double scale = between(c.scale, c.view->scale(), fraction);
        c.view->setPresentation(std::clamp(alpha, 0.0, 1.0), std::max(0.0, scale), c.generation);
        if (auto *button = qobject_cast<Button *>(c.view.data()); button && c.titleInsets)
            button->setPresentationTitleEdgeInsets(
                between(*c.titleInsets, button->titleEdgeInsets(), fraction), c.generation);
    }
}

void run(QObject *context, double duration, Curve curve, const std::function<void()> &changes,
         std::function<void(bool finished)> completion) {
    auto views = std::make_shared<std::vector<Captured>>();
    if (changes) {
        std::vector<Captured> *outer = transaction;
        transaction = duration > 0 ? views.get() : nullptr;
        changes();
        transaction = outer;
    }
    if (duration <= 0) {
        if (completion) completion(true);
        return;
    }
    drawAt(*views, 0);
    const TimePoint start = Clock::now();
    auto frames = std::make_shared<QPointer<Timer>>();
    if (!views->empty()) {
        *frames = Timer::repeating(frameInterval, context, [views, start, duration, curve] {
            drawAt(*views, curve(std::min(1.0, (Clock::now() - start) / duration)));
        });
        // The frames stop when the context's screen leaves; a view the screen does not own (the stack's
        // shared bar) would stay drawn half way, so every view takes its new values then.
        onLeave(context, *frames, [views] { drawAt(*views, 1); });
    }
    dispatch::after(duration, context, [views, frames, completion = std::move(completion)] {
        if (*frames) (*frames)->invalidate();
        drawAt(*views, 1);
        if (completion) completion(true);
    });
}

}  // namespace

double easeInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

double springCurve(const Spring &spring, double duration, double t) {
    if (t >= 1 || duration <= 0) return 1;
    if (t <= 0) return 0;
    const double zeta = std::max(kLeastDamping, spring.dampingRatio);
    const double v0 = spring.initialVelocity;
    const double s = t * duration;
    // The distance still to go, y = x - 1, from y(0) = -1 and y'(0) = v0 on a spring whose slowest
    // motion decays at kSpringDecay / duration.
    if (zeta < 1) {
        const double w0 = kSpringDecay / (zeta * duration);
        const double wd = w0 * std::sqrt(1 - zeta * zeta);
        const double c2 = (v0 - zeta * w0) / wd;
        return 1 + std::exp(-zeta * w0 * s) * (-std::cos(wd * s) + c2 * std::sin(wd * s));
    }
    if (zeta == 1) {
        const double w0 = kSpringDecay / duration;
        return 1 + (-1 + (v0 - w0) * s) * std::exp(-w0 * s);
    }
    const double root = std::sqrt(zeta * zeta - 1);
    const double w0 = kSpringDecay / ((zeta - root) * duration);
    const double r1 = -w0 * (zeta - root), r2 = -w0 * (zeta + root);
    const double c1 = (v0 + r2) / (r1 - r2);
    return 1 + c1 * std::exp(r1 * s) + (-1 - c1) * std::exp(r2 * s);
}

bool captureForAnimation(View *view) {
    if (!transaction) return false;
    for (const Captured &c : *transaction)
        if (c.view == view) return true;
    std::optional<EdgeInsets> titleInsets;
    if (auto *button = qobject_cast<Button *>(view)) titleInsets = button->presentationTitleEdgeInsets();
    transaction->push_back(
        {view, view->presentationAlpha(), view->presentationScale(), titleInsets, view->beginAnimation()});
    return true;
}

void animate(QObject *context, double duration, const std::function<void()> &changes,
             std::function<void(bool finished)> completion) {
    run(context, duration, easeInOut, changes, std::move(completion));
}

void animate(QObject *context, double duration, Spring spring, const std::function<void()> &changes,
             std::function<void(bool finished)> completion) {
    run(
        context, duration, [spring, duration](double t) { return springCurve(spring, duration, t); }, changes,
        std::move(completion));
}

}  // namespace platform
