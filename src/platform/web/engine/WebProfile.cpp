#include "platform/web/engine/WebProfile.h"

#include "platform/device/DeviceInfo.h"
#include "platform/net/TrustStore.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

namespace platform {

namespace {

// The engine verifies certificates against its own roots, which know nothing of an extra authority the app
// trusts (tests, the local demo): every page of that authority would write the engine's certificate failure
// to the log, although the app's own check accepts the page. In such a run the engine's log is kept to
// fatal errors; WebPage logs every certificate it refuses itself. The engine reads its flags once, when the
// first profile is made.
void quietEngineLogForExtraAuthorities() {
    if (net::testAuthorities().isEmpty()) return;
    QByteArray flags = qgetenv("QTWEBENGINE_CHROMIUM_FLAGS");
    if (flags.contains("--log-level=")) return;
    qputenv("QTWEBENGINE_CHROMIUM_FLAGS", flags + " --log-level=3");
}

QWebEngineProfile *makeProfile() {
    quietEngineLogForExtraAuthorities();
    // Owned by the application object, so it outlives every page (pages go with their windows).
    return new QWebEngineProfile(QCoreApplication::instance());
}

}  // namespace

QWebEngineProfile *WebProfile::shared() {
    static QWebEngineProfile *profile = makeProfile();
    return profile;
}

void WebProfile::applyUserAgent() {
    shared()->setHttpUserAgent(DeviceInfo::webViewUserAgent());
}

}  // namespace platform
