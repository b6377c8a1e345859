/*
 * Grabs each visible top-level window once a second and saves a PNG only when it differs from that
 * window's last grab; files share one numbering across windows. An optional delay takes a final
 * capture, then quits.
 */
#include "platform/application/ScreenRecorder.h"

#include "platform/foundation/Scheduler.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPointer>
#include <QWidget>

namespace platform {

void ScreenRecorder::startFromEnvironment() {
    const QString folder = qEnvironmentVariable("ORVO_SCREENSHOT_DIR");
    if (folder.isEmpty()) return;
    auto *recorder = new ScreenRecorder(folder, qApp);
    Timer::repeating(1.0, recorder, [recorder] { recorder->capture(); });
    bool valid = false;
    // An unparsable or non-positive ORVO_QUIT_AFTER leaves the application running.
    const double quitAfter = qEnvironmentVariable("ORVO_QUIT_AFTER").toDouble(&valid);
    if (valid && quitAfter > 0) {
        dispatch::after(quitAfter, recorder, [recorder] {
            recorder->capture();
            QApplication::quit();
        });
    }
}

ScreenRecorder::ScreenRecorder(const QString &folder, QObject *parent) : QObject(parent), folder_(folder) {
    QDir().mkpath(folder_);
}

QStringList ScreenRecorder::capture() {
    QStringList written;
    for (QWidget *window : QApplication::topLevelWidgets()) {
        if (!window->isVisible()) continue;
        const QImage image = window->grab().toImage();
        if (last_.value(window) == image) continue;
        last_.insert(window, image);
        // Zero-padded to three digits: the fifth file is screen-005.png; the count rises before
        // saving, so a failed save leaves a gap.
        const QString path =
            QStringLiteral("%1/screen-%2.png").arg(folder_).arg(++saved_, 3, 10, QLatin1Char('0'));
        if (image.save(path)) written.append(path);
    }
    return written;
}

}  // namespace platform
