#include "platform/media/HapticImpact.h"

#include "platform/media/HapticRecorder.h"

namespace platform::media {

void HapticImpact::impactOccurred() {
    HapticRecorder::record(style_);
}

}  // namespace platform::media
