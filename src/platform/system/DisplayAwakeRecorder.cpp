#include "platform/system/DisplayAwakeRecorder.h"

namespace platform::system {

namespace {

DisplayAwakeRecorder *current = nullptr;

}  // namespace

DisplayAwakeRecorder::DisplayAwakeRecorder() : previous_(current) {
    current = this;
}

DisplayAwakeRecorder::~DisplayAwakeRecorder() {
    current = previous_;
}

bool DisplayAwakeRecorder::record(bool keepAwake) {
    if (!current) return false;
    current->changes_.append(keepAwake);
    return true;
}

}  // namespace platform::system
