#pragma once

#include "support/FakeOrganiserServer.h"
#include "support/FakePushServer.h"
#include "support/UIFixture.h"

#include "AppEntry/AppDelegate.h"
#include "platform/ui/NavigationController.h"

#include <memory>

namespace orvotest {

// The whole application as a person starts it: an app home without a sign-in, and launch() running the
// application delegate's launch on the virtual clock.
class AppLaunchFixture : public UIFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // Launches a new delegate, as a new process would: the preferences file is read again and only what
    // the device keeps survives the previous launch.
    AppDelegate &launch();

    platform::NavigationController &navigation() const;
    platform::ViewController *root() const;
    template <typename T>
    T *top() const {
        return qobject_cast<T *>(navigation().topViewController());
    }
    // Waits until every request the application started has had its answer handled.
    bool waitForRequestsToEnd();

    std::unique_ptr<AppDelegate> delegate;

private:
    static void forgetEverything();
};

// The same with the fake organiser and push servers, to which the application talks.
class LaunchFixture : public AppLaunchFixture {
protected:
    // The sign-in reply of a staff member; mustChangePassword goes into "must_chpwd".
    static QJsonObject signInReply(const QString &mustChangePassword = QStringLiteral("0"));

    FakeOrganiserServer server;
    FakePushServer push;
};

}  // namespace orvotest
