#include "platform/system/StatusBar.h"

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
    return state().style;
}

void StatusBar::setStyle(int style, bool) {
    if (state().style == style) return;
    state().style = style;
    StatusBarRecorder::recordStyle(style);
}

bool StatusBar::isHidden() {
    return state().hidden;
}

void StatusBar::setHidden(bool hidden, bool) {
    if (state().hidden == hidden) return;
    state().hidden = hidden;
    StatusBarRecorder::recordHidden(hidden);
}

}  // namespace platform::system
