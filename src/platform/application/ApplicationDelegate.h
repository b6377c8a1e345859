#pragma once

#include <QUrl>
#include <QVariantMap>

namespace platform {

// What the application loop tells the application. Every notification is optional: the defaults do nothing.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate() = default;

    // Once, on the main thread, before the event loop runs.
    virtual bool applicationDidFinishLaunchingWithOptions(const QVariantMap & /*launchOptions*/) {
        return true;
    }
    // A URL of the application's scheme was handed to it (another app returned to it).
    virtual bool applicationOpenURLOptions(const QUrl & /*url*/, const QVariantMap & /*options*/) {
        return false;
    }
    virtual void applicationWillResignActive() {}
    virtual void applicationDidEnterBackground() {}
    virtual void applicationWillEnterForeground() {}
    virtual void applicationDidBecomeActive() {}
    virtual void applicationWillTerminate() {}
};

}  // namespace platform
