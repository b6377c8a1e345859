/*
 * Recorders form a stack through `current`: each one made becomes the listener and remembers the
 * one before, and its destruction puts that one back, so recorders must end in the reverse order
 * of their making.
 */
#include "platform/media/SoundRecorder.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::media {

namespace {

SoundRecorder *current = nullptr;

}  // namespace

SoundRecorder::SoundRecorder() : previous_(current) {
    checkMainSequence();
    current = this;
}

SoundRecorder::~SoundRecorder() {
    checkMainSequence();
    current = previous_;
}

QStringList SoundRecorder::playedNames() const {
    QStringList names;
    for (SoundId id : played_) names.append(SystemSound::nameOf(id));
    return names;
}

bool SoundRecorder::record(SoundId id) {
    checkMainSequence();
    // With no recorder alive, play() goes on to play the sound itself.
    if (!current) return false;
    current->played_.append(id);
    return true;
}

}  // namespace platform::media
