#include "platform/system/StatusBarRecorder.h"

namespace platform::system {

namespace {

StatusBarRecorder *current = nullptr;

}  // namespace

StatusBarRecorder::StatusBarRecorder() : previous_(current) {
    current = this;
}

StatusBarRecorder::~StatusBarRecorder() {
    current = previous_;
}

void StatusBarRecorder::recordStyle(int style) {
    if (current) current->styles_.append(style);
}

void StatusBarRecorder::recordHidden(bool hidden) {
    if (current) current->hidden_.append(hidden);
}

}  // namespace platform::system
