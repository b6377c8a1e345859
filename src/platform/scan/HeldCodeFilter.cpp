/*
 * Keeps one code from being taken twice while it stays in view: taken() stores its text and time,
 * seenWhileHeld() and cameraStarted() refresh the time, and isNew() judges each read.
 */
#include "platform/scan/HeldCodeFilter.h"

namespace platform::scan {

bool HeldCodeFilter::isNew(const QString &text) {
    const TimePoint now = Clock::now();
    // A different text clears the stored code, so the old one counts as new when it comes back.
    if (taken_.isNull() || text != taken_) {
        taken_ = QString();
        return true;
    }
    // The gap is measured from the previous sighting, so every matching read restarts the wait.
    const bool gone = now - lastSeen_ >= kGoneAfter;
    lastSeen_ = now;
    if (gone) taken_ = QString();
    return gone;
}

void HeldCodeFilter::seenWhileHeld(const QString &text) {
    if (!taken_.isNull() && text == taken_) lastSeen_ = Clock::now();
}

void HeldCodeFilter::taken(const QString &text) {
    taken_ = text;
    lastSeen_ = Clock::now();
}

void HeldCodeFilter::cameraStarted() {
    lastSeen_ = Clock::now();
}

}  // namespace platform::scan
