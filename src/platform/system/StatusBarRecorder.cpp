/*
 * The newest recorder sits in the file-wide pointer and remembers the one before, which its
 * destructor puts back, so recorders end in reverse order of making; with none alive, changes are
 * dropped.
 */
#include "platform/system/StatusBarRecorder.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::system {

namespace {

StatusBarRecorder *current = nullptr;

}  // namespace

StatusBarRecorder::StatusBarRecorder() : previous_(current) {
    checkMainSequence();
    current = this;
}

StatusBarRecorder::~StatusBarRecorder() {
    checkMainSequence();
    current = previous_;
}

void StatusBarRecorder::recordStyle(int style) {
    checkMainSequence();
    if (current) current->styles_.append(style);
}

void StatusBarRecorder::recordHidden(bool hidden) {
    checkMainSequence();
    if (current) current->hidden_.append(hidden);
}

}  // namespace platform::system
