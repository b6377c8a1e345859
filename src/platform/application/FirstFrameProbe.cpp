#include "platform/application/FirstFrameProbe.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>
#include <chrono>
#include <cstdio>

namespace platform {

void FirstFrameProbe::startFromEnvironment() {
    if (qEnvironmentVariableIsEmpty("ORVO_EXIT_AFTER_FIRST_FRAME")) return;
    qApp->installEventFilter(new FirstFrameProbe(qApp));
}

bool FirstFrameProbe::eventFilter(QObject *watched, QEvent *event) {
    auto *widget = event->type() == QEvent::Paint ? qobject_cast<QWidget *>(watched) : nullptr;
    if (seen_ || !widget || !widget->window()->isVisible()) return false;
    seen_ = true;
    // The paint that starts the frame is under way; the frame is on screen once this turn of the loop ends.
    QMetaObject::invokeMethod(
        this,
        [] {
            const auto now = std::chrono::steady_clock::now().time_since_epoch();
            std::printf(
                "first-frame %lld\n",
                static_cast<long long>(std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
            std::fflush(stdout);
            QApplication::quit();
        },
        Qt::QueuedConnection);
    return false;
}

}  // namespace platform
