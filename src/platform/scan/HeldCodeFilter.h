#pragma once

#include "platform/foundation/Scheduler.h"

#include <QString>

namespace platform::scan {

// A code a scanner screen has taken is not taken again while it stays in front of the camera: the
// person has dismissed what it led to and still holds the ticket there. It counts as gone once the
// running camera has not read it for kGoneAfter seconds, or once another code was read.
class HeldCodeFilter {
public:
    static constexpr double kGoneAfter = 1.0;

    // For every read, taken or not: false while the taken code is still in view.
    bool isNew(const QString &text);
    // The screen took the text.
    void taken(const QString &text);
    // The camera (re)starts: a taken code may still be in front of it, so it counts as just seen.
    void cameraStarted();

private:
    QString taken_;
    TimePoint lastSeen_ = 0;
};

}  // namespace platform::scan
