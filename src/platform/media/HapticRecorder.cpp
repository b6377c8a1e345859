#include "platform/media/HapticRecorder.h"

namespace platform::media {

namespace {

HapticRecorder *current = nullptr;

}  // namespace

HapticRecorder::HapticRecorder() : previous_(current) {
    current = this;
}

HapticRecorder::~HapticRecorder() {
    current = previous_;
}

bool HapticRecorder::record(HapticImpact::Style style) {
    if (!current) return false;
    current->impacts_.append(style);
    return true;
}

}  // namespace platform::media
