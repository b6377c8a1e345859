#include "platform/media/SoundRecorder.h"

namespace platform::media {

namespace {

SoundRecorder *current = nullptr;

}  // namespace

SoundRecorder::SoundRecorder() : previous_(current) {
    current = this;
}

SoundRecorder::~SoundRecorder() {
    current = previous_;
}

QStringList SoundRecorder::playedNames() const {
    QStringList names;
    for (SoundId id : played_) names.append(SystemSound::nameOf(id));
    return names;
}

bool SoundRecorder::record(SoundId id) {
    if (!current) return false;
    current->played_.append(id);
    return true;
}

}  // namespace platform::media
