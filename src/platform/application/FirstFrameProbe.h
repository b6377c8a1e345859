#pragma once

#include <QObject>

namespace platform {

// For start-up measurements (bench/startup.py): with ORVO_EXIT_AFTER_FIRST_FRAME set, once the first
// window has painted its first frame the application prints "first-frame <ns>" (the steady clock, the
// system's monotonic time) on standard output and quits.
class FirstFrameProbe : public QObject {
    Q_OBJECT
public:
    // Does nothing unless ORVO_EXIT_AFTER_FIRST_FRAME is set.
    static void startFromEnvironment();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    using QObject::QObject;
    bool seen_ = false;
};

}  // namespace platform
