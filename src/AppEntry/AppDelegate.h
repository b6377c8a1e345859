#pragma once

#include "platform/application/ApplicationDelegate.h"
#include "platform/application/UncaughtException.h"
#include "platform/ui/Window.h"
#include "push/HLIMClientCallbackDelegate.h"

#include <QObject>
#include <memory>

// The application's delegate: runs the launch, owns the one window and is the one place that swaps its
// root between the login screen and the home screen (screens ask through OVRootSwitcher). It also routes the
// payment app's return URL, hears the push channel, keeps the icon badge at zero and logs exceptions nobody
// caught.
class AppDelegate : public QObject, public platform::ApplicationDelegate, public HLIMClientCallbackDelegate {
    Q_OBJECT
public:
    AppDelegate();
    ~AppDelegate() override;

    bool applicationDidFinishLaunchingWithOptions(const QVariantMap &launchOptions) override;
    bool applicationOpenURLOptions(const QUrl &url, const QVariantMap &options) override;
    void applicationDidEnterBackground() override;
    // Hands "safepay" and "platformapi" results to the payment hand-off; accepts every URL.
    bool applicationOpenUrl(const QUrl &url);

    void setupMainViewController();
    void setupLoginViewController();

    void imClientDidOutputLog(const QString &log) override;
    void imClientDidLoginOut() override;
    void imClientDidTimeout() override;
    void imClientDidOk() override;
    void imClientDidReceiveMessage(const QString &message) override;

    std::unique_ptr<platform::Window> window;
    // True while the home screen is the root.
    bool isLoginState = false;

private:
    static void clearBadge();
};

// The application's one delegate; nullptr before it is made and after it is gone.
AppDelegate *orvoDelegate();

// Logs an exception that nothing caught: its type, its text and the call stack, at error level.
void UncaughtExceptionHandler(const platform::UncaughtException &exception);
