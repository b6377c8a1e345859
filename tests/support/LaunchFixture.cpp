/*
 * Runs the application's real delegate inside a UI fixture. SetUp and TearDown wipe the stored
 * account and the saved credentials. launch() drops any earlier delegate and window and starts a
 * new one, as a new process would. TearDown logs out the push client, cancels requests and settles
 * the clock before it detaches the window and destroys the delegate. The other helpers reach the
 * navigation stack and wait for the network session to go idle.
 */
#include "support/LaunchFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "account/GeneralProperty.h"
#include "platform/application/Application.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/Session.h"
#include "platform/ui/Window.h"
#include "push/HLIMClientManager.h"

#include <QApplication>

using namespace Qt::StringLiterals;

namespace orvotest {

void AppLaunchFixture::SetUp() {
    UIFixture::SetUp();
    // Clearing runs before each test as well as after, so no test starts with a sign-in that an
    // earlier one left behind.
    forgetEverything();
}

void AppLaunchFixture::TearDown() {
    // The push client lives on: it must not keep a session with a server that is about to go.
    HLIMClientManager::shared().logout();
    // Nor may a request the screens started outlive its test.
    PXNetWorking::cancelAllRequest();
    // Lets what is now due run while the window and delegate still exist, before they are detached
    // and destroyed.
    settle(0);
    ui.setWindow(nullptr);
    platform::Application::shared().setDelegate(nullptr);
    delegate.reset();
    ui.flush();
    forgetEverything();
    UIFixture::TearDown();
}

void AppLaunchFixture::forgetEverything() {
    orvoUser()->orvoAccountRemove();
    platform::UserDefaults::standard().remove(u"OVUserDefaultsKeyOfUserAccount"_s);
    platform::UserDefaults::standard().remove(u"OVUserDefaultsKeyOfUserPassword"_s);
    platform::UserDefaults::standard().synchronize();
}

AppDelegate &AppLaunchFixture::launch() {
    // The window and delegate are unhooked before the old delegate is destroyed, so no Application
    // or fixture call reaches it afterwards.
    ui.setWindow(nullptr);
    platform::Application::shared().setDelegate(nullptr);
    delegate.reset();
    ui.flush();
    // Preferences are read again from storage, as a fresh process would read them.
    platform::UserDefaults::resetStandard();
    // A new process starts with a user that knows nothing; dropping the old one must not remove its data.
    const std::shared_ptr<OVUser> previous = orvoUser();
    previous->account.clear();
    previous->orvoAccountRemove();

    delegate = std::make_unique<AppDelegate>();
    platform::Application::shared().setDelegate(delegate.get());
    delegate->applicationDidFinishLaunchingWithOptions({});
    // The new window becomes the active one, so input in the test goes to it.
    QApplication::setActiveWindow(delegate->window.get());
    ui.setWindow(delegate->window.get());
    settle(0);
    return *delegate;
}

platform::NavigationController &AppLaunchFixture::navigation() const {
    // Precondition: the root view controller is a NavigationController; qobject_cast gives null
    // for any other kind.
    return *qobject_cast<platform::NavigationController *>(root());
}

platform::ViewController *AppLaunchFixture::root() const {
    return delegate->window->rootViewController();
}

bool AppLaunchFixture::waitForRequestsToEnd() {
    // Done when the network session reports no running request; the result is whatever waitFor
    // gives.
    return waitFor([] { return platform::net::Session::runningCount() == 0; });
}

QJsonObject LaunchFixture::signInReply(const QString &mustChangePassword) {
    // Fixed identifiers and tokens that the fake server and the tests can match against;
    // mustChangePassword goes in as a string, e.g. "1".
    return ok(QJsonObject{{"sid", "SID-10001"},
                          {"device", "1"},
                          {"client_version", "1.0.0"},
                          {"user_info", QJsonObject{{"guid", 10001},
                                                    {"session_token", "TOKEN-10001"},
                                                    {"skey", "SKEY-10001"},
                                                    {"employee_name", "演示推广员"},
                                                    {"must_chpwd", mustChangePassword}}}});
}

}  // namespace orvotest
