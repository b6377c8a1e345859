#pragma once

#include <QString>
#include <QtGlobal>

namespace platform::media {

using SoundId = quint32;

// Short sounds that ship with the app (a scanner's beeps), played at once over whatever else plays.
// Main thread only.
class SystemSound {
public:
    // A new id for the shipped sound of that name; 0 when no sound of that name ships. Each call makes a
    // new id, so an owner makes its ids once and keeps them.
    static SoundId create(const QString &name);
    // The name an id was made for; empty for an unknown id.
    static QString nameOf(SoundId id);
    // Plays the sound; an unknown id plays nothing. Without an audio device nothing is heard and
    // nothing fails.
    static void play(SoundId id);
};

}  // namespace platform::media
