#pragma once

#include "platform/media/HapticImpact.h"

#include <QList>

namespace platform::media {

// While one lives, every haptic impact is listed here, for tests and the demo. The latest recorder made
// is the one that listens; it hands back to the one before when it goes. Main thread only.
class HapticRecorder {
public:
    HapticRecorder();
    ~HapticRecorder();
    HapticRecorder(const HapticRecorder &) = delete;
    HapticRecorder &operator=(const HapticRecorder &) = delete;

    const QList<HapticImpact::Style> &impacts() const { return impacts_; }
    void clear() { impacts_.clear(); }

    // For HapticImpact: true when a recorder took the impact.
    static bool record(HapticImpact::Style style);

private:
    HapticRecorder *previous_;
    QList<HapticImpact::Style> impacts_;
};

}  // namespace platform::media
