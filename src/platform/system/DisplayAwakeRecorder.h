#pragma once

#include <QList>

namespace platform::system {

// While one lives, DisplayAwake lists here every change of its state instead of asking the desktop, for
// tests and the demo. The latest recorder made is the one that listens; it hands back to the one before
// when it goes. Main thread only.
class DisplayAwakeRecorder {
public:
    DisplayAwakeRecorder();
    ~DisplayAwakeRecorder();
    DisplayAwakeRecorder(const DisplayAwakeRecorder &) = delete;
    DisplayAwakeRecorder &operator=(const DisplayAwakeRecorder &) = delete;

    // true: kept awake; false: allowed to sleep again.
    const QList<bool> &changes() const { return changes_; }

    // For DisplayAwake: true when a recorder took the change.
    static bool record(bool keepAwake);

private:
    DisplayAwakeRecorder *previous_;
    QList<bool> changes_;
};

}  // namespace platform::system
