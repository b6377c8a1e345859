/*
 * Keeps one hold object per window, made as a direct child of the window and found again by type.
 * Each screen change pushes the hold's end to at least one transition from now. An event filter on
 * the window's QWindow swallows presses, touches and wheel turns that arrive while the hold lasts,
 * and the gestures they begin.
 */
#include "platform/ui/ScreenChangeHold.h"

#include "platform/foundation/Scheduler.h"
#include "platform/ui/ViewController.h"

#include <QEvent>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <utility>

namespace platform {

namespace {

ScreenChangeHold *holdOf(const QWidget *window) {
    return window ? window->findChild<ScreenChangeHold *>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
}

}  // namespace

ScreenChangeHold::ScreenChangeHold(QWidget *window) : QObject(window) {}

void ScreenChangeHold::begin(QWidget *widget) {
    QWidget *window = widget ? widget->window() : nullptr;
    // A window not on show gets no hold and no filter.
    if (!window || !window->isVisible()) return;
    ScreenChangeHold *hold = holdOf(window);
    if (!hold) hold = new ScreenChangeHold(window);
    hold->extend();
}

double ScreenChangeHold::heldFor(const QWidget *window) {
    const ScreenChangeHold *hold = holdOf(window);
    return hold ? hold->left() : 0;
}

void ScreenChangeHold::extend() {
    // The window handle can differ from the one filtered before, so the filter moves to the
    // current handle.
    QWindow *handle = static_cast<QWidget *>(parent())->windowHandle();
    if (handle != handle_) {
        if (handle_) handle_->removeEventFilter(this);
        handle_ = handle;
        if (handle) handle->installEventFilter(this);
    }
    // std::max keeps the later end. A change made during an earlier hold only lengthens it, never
    // shortens it.
    until_ = std::max(until_, Clock::now() + ViewController::transitionDuration);
}

double ScreenChangeHold::left() const {
    return std::max(0.0, until_ - Clock::now());
}

bool ScreenChangeHold::eventFilter(QObject *, QEvent *event) {
    // A press or touch that began in a hold reaches nothing to its end; one that began before the
    // change ends where it began.
    const auto gesture = [this](bool &held, Phase phase) {
        // A gesture is judged once, at its start. Its moves and end share that verdict, and the
        // end clears it. So a press made in a hold is swallowed through its release even after the
        // hold runs out.
        if (phase == Phase::Begin) held = left() > 0;
        return phase == Phase::End ? std::exchange(held, false) : held;
    };
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return gesture(mouseHeld_, Phase::Begin);
        case QEvent::MouseMove:
            return gesture(mouseHeld_, Phase::Move);
        case QEvent::MouseButtonRelease:
            return gesture(mouseHeld_, Phase::End);
        case QEvent::TouchBegin:
            return gesture(touchHeld_, Phase::Begin);
        case QEvent::TouchUpdate:
            return gesture(touchHeld_, Phase::Move);
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return gesture(touchHeld_, Phase::End);
        case QEvent::Wheel:
            // A wheel turn has no start or end, so each turn is judged alone.
            return left() > 0;
        default:
            return false;
    }
}

}  // namespace platform
