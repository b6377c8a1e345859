#pragma once

#include <QList>

namespace platform::system {

// While one lives, every change of the status bar is listed here, for tests and the demo. The latest
// recorder made is the one that listens; it hands back to the one before when it goes. Main thread only.
class StatusBarRecorder {
public:
    StatusBarRecorder();
    ~StatusBarRecorder();
    StatusBarRecorder(const StatusBarRecorder &) = delete;
    StatusBarRecorder &operator=(const StatusBarRecorder &) = delete;

    // The styles set, in order (only real changes).
    const QList<int> &styles() const { return styles_; }
    // true: hidden; false: shown again.
    const QList<bool> &hiddenChanges() const { return hidden_; }

    // For StatusBar.
    static void recordStyle(int style);
    static void recordHidden(bool hidden);

private:
    StatusBarRecorder *previous_;
    QList<int> styles_;
    QList<bool> hidden_;
};

}  // namespace platform::system
