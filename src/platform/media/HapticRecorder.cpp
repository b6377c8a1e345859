/*
 * Keeps recorders as a stack threaded through previous_: each constructor pushes itself as
 * current, and each destructor restores the one before.
 */
#include "platform/media/HapticRecorder.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::media {

namespace {

HapticRecorder *current = nullptr;

}  // namespace

HapticRecorder::HapticRecorder() : previous_(current) {
    checkMainSequence();
    current = this;
}

HapticRecorder::~HapticRecorder() {
    checkMainSequence();
    current = previous_;
}

bool HapticRecorder::record(HapticImpact::Style style) {
    checkMainSequence();
    // With no recorder, the impact is dropped.
    if (!current) return false;
    current->impacts_.append(style);
    return true;
}

}  // namespace platform::media
