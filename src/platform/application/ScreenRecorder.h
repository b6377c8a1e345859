#pragma once

#include <QHash>
#include <QImage>
#include <QObject>
#include <QString>

namespace platform {

// For runs without a person in front of the screen (scripts/run on a machine without a display): every
// second, each window that changed since the last look is saved as a numbered PNG in a folder, and the
// application quits after a given time. ORVO_SCREENSHOT_DIR and ORVO_QUIT_AFTER (seconds) switch it on.
class ScreenRecorder : public QObject {
    Q_OBJECT
public:
    // Does nothing unless ORVO_SCREENSHOT_DIR is set.
    static void startFromEnvironment();

    ScreenRecorder(const QString &folder, QObject *parent = nullptr);
    // Saves what changed; returns the files written.
    QStringList capture();

private:
    QString folder_;
    int saved_ = 0;
    QHash<QWidget *, QImage> last_;
};

}  // namespace platform
