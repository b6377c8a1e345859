#include "platform/application/Application.h"

#include "platform/application/FirstFrameProbe.h"
#include "platform/application/ScreenRecorder.h"
#include "platform/application/UncaughtException.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/AppNotifications.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Font.h"

#include <QApplication>

namespace platform {

namespace {

// Qt leaves an exception that escapes an event handler undefined; here it reaches the handler and ends
// the process the way an uncaught exception does.
class GuardedApplication : public QApplication {
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override {
        try {
            return QApplication::notify(receiver, event);
        } catch (...) {
            endWithUncaughtException();
        }
    }
};

}  // namespace

Application &Application::shared() {
    static Application instance;
    return instance;
}

bool Application::openURL(const QUrl &url) {
    if (url.scheme().compare(DeviceInfo::bundleIdentifier(), Qt::CaseInsensitive) != 0) return false;
    return delegate_ && delegate_->applicationOpenURLOptions(url, {});
}

bool Application::isBackground(Qt::ApplicationState state) {
    return state == Qt::ApplicationHidden || state == Qt::ApplicationSuspended;
}

void Application::moveToState(Qt::ApplicationState state) {
    if (state == state_) return;
    const Qt::ApplicationState previous = state_;
    state_ = state;
    NotificationCenter &center = NotificationCenter::defaultCenter();
    if (previous == Qt::ApplicationActive && delegate_) delegate_->applicationWillResignActive();
    if (isBackground(state) && !isBackground(previous)) {
        if (delegate_) delegate_->applicationDidEnterBackground();
        center.post(kApplicationDidEnterBackgroundNotification);
    }
    if (!isBackground(state) && isBackground(previous)) {
        if (delegate_) delegate_->applicationWillEnterForeground();
        center.post(kApplicationWillEnterForegroundNotification);
    }
    if (state == Qt::ApplicationActive) {
        if (delegate_) delegate_->applicationDidBecomeActive();
        center.post(kApplicationDidBecomeActiveNotification);
    }
}

void Application::terminate() {
    if (delegate_) delegate_->applicationWillTerminate();
    NotificationCenter::defaultCenter().post(kApplicationWillTerminateNotification);
}

int applicationMain(int argc, char **argv,
                    const std::function<std::unique_ptr<ApplicationDelegate>()> &makeDelegate) {
    // Sign-in data, customers' pictures and preferences would go where another user can read or change them.
    if (const QString refusal = AppHome::refusal(); !refusal.isEmpty()) {
        log::error("the app home cannot be used, the app does not start: {}", log::safe(refusal));
        return 1;
    }
    AppHome::removeLeftSideFiles();
    // The web engine, opened with the first web view, shares OpenGL contexts with the application; only
    // the application object's making can set that up.
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    GuardedApplication app(argc, argv);
    // Widgets that set no font of their own would get fontconfig's choice: Japanese glyph shapes.
    QApplication::setFont(Font::system(17));
    FirstFrameProbe::startFromEnvironment();
    Application &application = Application::shared();
    const std::unique_ptr<ApplicationDelegate> delegate = makeDelegate();
    application.setDelegate(delegate.get());
    QObject::connect(&app, &QGuiApplication::applicationStateChanged, &application,
                     &Application::moveToState);
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &application, &Application::terminate);

    delegate->applicationDidFinishLaunchingWithOptions({});
    // A payment app returns by opening our scheme's URL; on a desktop it arrives as an argument.
    for (const QString &argument : app.arguments().mid(1)) application.openURL(QUrl(argument));
    ScreenRecorder::startFromEnvironment();

    const int result = app.exec();
    application.setDelegate(nullptr);
    return result;
}

}  // namespace platform
