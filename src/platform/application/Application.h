#pragma once

#include "platform/application/ApplicationDelegate.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <memory>

namespace platform {

// The running application as the phone's system would present it: its delegate, its lifecycle, the URLs
// other apps return with, and the icon badge.
class Application : public QObject {
    Q_OBJECT
public:
    static Application &shared();

    // Not owned; the delegate outlives the event loop.
    void setDelegate(ApplicationDelegate *delegate) { delegate_ = delegate; }
    ApplicationDelegate *delegate() const { return delegate_; }

    // Hands the delegate a URL. Only URLs of the application's own scheme (its bundle identifier) reach it,
    // as on a phone; false for any other.
    bool openURL(const QUrl &url);

    // Moves the lifecycle: tells the delegate and posts the matching notification on the default centre.
    // Qt's application state drives it; tests call it directly.
    void moveToState(Qt::ApplicationState state);
    Qt::ApplicationState state() const { return state_; }
    void terminate();

    // The number on the icon; a desktop has no icon badge, so every value set is recorded.
    int applicationIconBadgeNumber() const { return badgeNumbers_.isEmpty() ? 0 : badgeNumbers_.last(); }
    void setApplicationIconBadgeNumber(int number) { badgeNumbers_.append(number); }
    QList<int> iconBadgeNumberHistory() const { return badgeNumbers_; }

private:
    Application() = default;
    static bool isBackground(Qt::ApplicationState state);

    ApplicationDelegate *delegate_ = nullptr;
    Qt::ApplicationState state_ = Qt::ApplicationInactive;
    QList<int> badgeNumbers_;
};

// The application loop: makes the QApplication (whose event delivery hands an escaping exception to the
// uncaught-exception handler), the delegate, runs the launch, passes return URLs given as arguments, and
// runs the loop until the application quits.
int applicationMain(int argc, char **argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()> &makeDelegate);

}  // namespace platform
