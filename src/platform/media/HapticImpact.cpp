/*
 * Checks the main sequence, then hands the style to any living recorder.
 */
#include "platform/media/HapticImpact.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/media/HapticRecorder.h"

namespace platform::media {

void HapticImpact::impactOccurred() {
    checkMainSequence();
    HapticRecorder::record(style_);
}

}  // namespace platform::media
