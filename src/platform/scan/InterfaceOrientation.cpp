/*
 * Keeps a single application-owned monitor that reads the orientation from a test override or the
 * key window's frame. It watches the application's resize events and posts the change notification
 * only when the orientation differs from the last one it posted.
 */
#include "platform/scan/InterfaceOrientation.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Window.h"

#include <QCoreApplication>
#include <QEvent>

namespace platform::scan {

OrientationMonitor &OrientationMonitor::shared() {
    // Owned by the application, so it goes with it; made again should a new application follow.
    static QPointer<OrientationMonitor> monitor;
    if (!monitor) monitor = new OrientationMonitor(QCoreApplication::instance());
    return *monitor;
}

OrientationMonitor::OrientationMonitor(QObject *parent) : QObject(parent) {
    // Window resizes reach the application's filter; the window class knows nothing of orientations.
    if (parent) parent->installEventFilter(this);
    // Seeding last_ means the first resize posts only a real change.
    last_ = orientation();
}

InterfaceOrientation OrientationMonitor::orientation() const {
    if (override_) return *override_;
    const Window *window = Window::keyWindow();
    if (!window) return InterfaceOrientation::Portrait;
    const QSizeF size = window->frame().size();
    return size.width() > size.height() ? InterfaceOrientation::LandscapeRight
                                        : InterfaceOrientation::Portrait;
}

void OrientationMonitor::setOverride(std::optional<InterfaceOrientation> orientation) {
    override_ = orientation;
    // Setting and clearing both read the orientation again, so clearing posts only when the window
    // disagrees with the override.
    noteChange();
}

bool OrientationMonitor::eventFilter(QObject *watched, QEvent *event) {
    // Resizes of other widgets, and any resize while an override stands, are ignored; the event
    // still goes on to its target.
    if (event->type() == QEvent::Resize && !override_ && watched == Window::keyWindow()) noteChange();
    return QObject::eventFilter(watched, event);
}

void OrientationMonitor::noteChange() {
    const InterfaceOrientation now = orientation();
    if (now == last_) return;
    last_ = now;
    NotificationCenter::defaultCenter().post(kStatusBarOrientationDidChangeNotification, int(now));
}

}  // namespace platform::scan
