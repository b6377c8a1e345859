#pragma once

#include "platform/media/SystemSound.h"

#include <QList>
#include <QStringList>

namespace platform::media {

// While one lives, SystemSound::play() lists the ids it is given here instead of playing them, for
// tests and for machines without sound. The latest recorder made is the one that listens; it hands
// back to the one before when it goes. Main thread only.
class SoundRecorder {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder &) = delete;
    SoundRecorder &operator=(const SoundRecorder &) = delete;

    const QList<SoundId> &played() const { return played_; }
    // The names of the sounds played, in order.
    QStringList playedNames() const;
    void clear() { played_.clear(); }

    // For play(): true when a recorder took the id.
    static bool record(SoundId id);

private:
    SoundRecorder *previous_;
    QList<SoundId> played_;
};

}  // namespace platform::media
