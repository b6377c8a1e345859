#pragma once

#include <QObject>
#include <QPointer>
#include <QString>
#include <optional>

namespace platform::scan {

// The way the screen is turned, numbered as the phone numbers both its interface and its capture
// orientations (they share 1 to 4).
enum class InterfaceOrientation : int {
    Unknown = 0,
    Portrait = 1,
    PortraitUpsideDown = 2,
    LandscapeRight = 3,
    LandscapeLeft = 4,
};

inline bool isLandscape(InterfaceOrientation orientation) {
    return orientation == InterfaceOrientation::LandscapeLeft ||
           orientation == InterfaceOrientation::LandscapeRight;
}

// Posted on the default notification centre, with the new orientation's number as the object, when
// the orientation changes.
inline const QString kStatusBarOrientationDidChangeNotification =
    QStringLiteral("statusBarOrientationDidChangeNoti");

// Reads the orientation from the key window's shape: wider than high is landscape (a desktop cannot
// tell left from right, so it says right), else portrait. Tests set any orientation.
class OrientationMonitor : public QObject {
    Q_OBJECT
public:
    static OrientationMonitor &shared();

    InterfaceOrientation orientation() const;
    // Replaces what the window says (tests); nullopt goes back to the window. Posts a change.
    void setOverride(std::optional<InterfaceOrientation> orientation);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    explicit OrientationMonitor(QObject *parent);
    void noteChange();

    std::optional<InterfaceOrientation> override_;
    InterfaceOrientation last_ = InterfaceOrientation::Portrait;
};

}  // namespace platform::scan
