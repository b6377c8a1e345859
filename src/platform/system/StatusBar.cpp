/*
 * Holds the status bar's style and visibility in one function-local state, touched only on the
 * main sequence, and reports each actual change to the status bar recorder.
 */
#include "platform/system/StatusBar.h"

#include "platform/foundation/SequenceChecker.h"
#include "platform/system/StatusBarRecorder.h"

namespace platform::system {

namespace {

struct State {
    int style = StatusBar::kStyleDefault;
    bool hidden = false;
};

State &state() {
    static State s;
    return s;
}

}  // namespace

int StatusBar::style() {
    checkMainSequence();
    return state().style;
}

void StatusBar::setStyle(int style, bool) {
    checkMainSequence();
    // Setting the current value returns here, so a recorder lists only real changes.
    if (state().style == style) return;
    state().style = style;
    StatusBarRecorder::recordStyle(style);
}

bool StatusBar::isHidden() {
    checkMainSequence();
    return state().hidden;
}

void StatusBar::setHidden(bool hidden, bool) {
    checkMainSequence();
    if (state().hidden == hidden) return;
    state().hidden = hidden;
    StatusBarRecorder::recordHidden(hidden);
}

}  // namespace platform::system
