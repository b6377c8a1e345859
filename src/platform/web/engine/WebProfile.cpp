#include "platform/web/engine/WebProfile.h"

#include "platform/device/DeviceInfo.h"

#include <QCoreApplication>
#include <QWebEngineProfile>

namespace platform {

QWebEngineProfile *WebProfile::shared() {
    // Owned by the application object, so it outlives every page (pages go with their windows).
    static QWebEngineProfile *profile = new QWebEngineProfile(QCoreApplication::instance());
    return profile;
}

void WebProfile::applyUserAgent() {
    shared()->setHttpUserAgent(DeviceInfo::webViewUserAgent());
}

}  // namespace platform
