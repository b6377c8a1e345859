#pragma once

class QWidget;

namespace platform {

// Ends a press that a gesture or a drag took over: a release far outside the widget, so buttons and tap
// handlers see a touch that left them and act on nothing.
void cancelPress(QWidget *target);

}  // namespace platform
