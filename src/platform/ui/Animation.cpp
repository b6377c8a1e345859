#include "platform/ui/Animation.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/View.h"

#include <QPointer>
#include <memory>

namespace platform {

namespace {

constexpr double frameInterval = 1.0 / 60;

struct Captured {
    QPointer<View> view;
    double alpha, scale;
    quint64 generation;
};

// The changes block being run, collecting the views it changes.
std::vector<Captured> *transaction = nullptr;

void drawAt(const std::vector<Captured> &views, double progress) {
    for (const Captured &c : views) {
        if (!c.view) continue;
        const double e = easeInOut(progress);
        c.view->setPresentation(c.alpha + (c.view->alpha() - c.alpha) * e,
                                c.scale + (c.view->scale() - c.scale) * e, c.generation);
    }
}

}  // namespace

double easeInOut(double t) {
    return t < 0.5 ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t);
}

bool captureForAnimation(View *view) {
    if (!transaction) return false;
    for (const Captured &c : *transaction)
        if (c.view == view) return true;
    transaction->push_back(
        {view, view->presentationAlpha(), view->presentationScale(), view->beginAnimation()});
    return true;
}

void animate(QObject *context, double duration, const std::function<void()> &changes,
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
        *frames = Timer::repeating(frameInterval, context, [views, start, duration] {
            drawAt(*views, std::min(1.0, (Clock::now() - start) / duration));
        });
    }
    dispatch::after(duration, context, [views, frames, completion = std::move(completion)] {
        if (*frames) (*frames)->invalidate();
        drawAt(*views, 1);
        if (completion) completion(true);
    });
}

}  // namespace platform
