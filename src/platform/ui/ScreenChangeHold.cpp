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
    QWindow *handle = static_cast<QWidget *>(parent())->windowHandle();
    if (handle != handle_) {
        if (handle_) handle_->removeEventFilter(this);
        handle_ = handle;
        if (handle) handle->installEventFilter(this);
    }
    until_ = std::max(until_, Clock::now() + ViewController::transitionDuration);
}

double ScreenChangeHold::left() const {
    return std::max(0.0, until_ - Clock::now());
}

bool ScreenChangeHold::eventFilter(QObject *, QEvent *event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            mouseHeld_ = left() > 0;
            return mouseHeld_;
        case QEvent::MouseMove:
            return mouseHeld_;
        case QEvent::MouseButtonRelease:
            // A press that reached nothing takes its release with it; one that came before the change
            // ends where it began.
            return std::exchange(mouseHeld_, false);
        case QEvent::TouchBegin:
            touchHeld_ = left() > 0;
            return touchHeld_;
        case QEvent::TouchUpdate:
            return touchHeld_;
        case QEvent::TouchEnd:
        case QEvent::TouchCancel:
            return std::exchange(touchHeld_, false);
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
        case QEvent::Wheel:
            return left() > 0;
        default:
            return false;
    }
}

}  // namespace platform
