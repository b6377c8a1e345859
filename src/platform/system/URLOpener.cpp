/*
 * Keeps every handed-over address in one function-local list, which openURL appends to without
 * consulting canOpenURL. canOpenURL only compares the address's start, ignoring case, with a fixed
 * set of prefixes.
 */
#include "platform/system/URLOpener.h"

#include "platform/foundation/SequenceChecker.h"

namespace platform::system {

namespace {

QStringList &opened() {
    checkMainSequence();
    static QStringList urls;
    return urls;
}

}  // namespace

bool canOpenURL(const QString &url) {
    static const QStringList openable = {QStringLiteral("http:"), QStringLiteral("https:"),
                                         QStringLiteral("tel:"), QStringLiteral("telprompt:"),
                                         QLatin1String(kOpenSettingsURLString)};
    // "TEL:123" passes; "prefs:root" matches no prefix and fails.
    for (const QString &scheme : openable)
        if (url.startsWith(scheme, Qt::CaseInsensitive)) return true;
    return false;
}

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
