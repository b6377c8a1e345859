#include "platform/system/URLOpener.h"

namespace platform::system {

namespace {

QStringList &opened() {
    static QStringList urls;
    return urls;
}

}  // namespace

void openURL(const QString &url) {
    opened().append(url);
}

QStringList openedURLs() {
    return opened();
}

void clearOpenedURLs() {
    opened().clear();
}

}  // namespace platform::system
