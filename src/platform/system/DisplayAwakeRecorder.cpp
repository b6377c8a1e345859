/*
 * Recorders form a stack: the file-wide pointer holds the newest, each keeps the one before in
 * previous_, and record() appends to the newest or returns false when none lives.
 */
#include "platform/system/DisplayAwakeRecorder.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::system {

namespace {

DisplayAwakeRecorder *current = nullptr;

}  // namespace

DisplayAwakeRecorder::DisplayAwakeRecorder() : previous_(current) {
    checkMainSequence();
    current = this;
}

DisplayAwakeRecorder::~DisplayAwakeRecorder() {
    checkMainSequence();
    current = previous_;
}

bool DisplayAwakeRecorder::record(bool keepAwake) {
    checkMainSequence();
    if (!current) return false;
    current->changes_.append(keepAwake);
    return true;
}

}  // namespace platform::system
