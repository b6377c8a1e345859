#pragma once

#include "platform/foundation/Scheduler.h"

#include <QString>

namespace platform::scan {

// A code a scanner screen has taken is not taken again while it stays in front of the camera: the
// person has dismissed what it led to and still holds the ticket there. It counts as gone once the
// running camera has not read it for kGoneAfter seconds, or once another code was read while the
// scanner takes codes. While the scanner is held (its gate shut, a panel or alert up) a second ticket in
// the picture counts for nothing: only the taken code's own sightings are kept, so a code in view when
// the hold ends is still the one taken.
class HeldCodeFilter {
public:
    static constexpr double kGoneAfter = 1.0;

    // For every read while the scanner takes codes: false while the taken code is still in view.
    bool isNew(const QString &text);
    // For every read while the scanner is held: checks nothing and forgets nothing; a sighting of the
    // taken code keeps it in view.
    void seenWhileHeld(const QString &text);
    // The screen took the text.
    void taken(const QString &text);
    // The camera (re)starts: a taken code may still be in front of it, so it counts as just seen.
    void cameraStarted();

private:
    QString taken_;
    TimePoint lastSeen_ = 0;
};

}  // namespace platform::scan
