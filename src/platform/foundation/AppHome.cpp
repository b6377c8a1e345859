#include "platform/foundation/AppHome.h"

#include <QDir>
#include <QStandardPaths>

namespace platform {

namespace {

QString ensured(const QString &path) {
    QDir().mkpath(path);
    return path;
}

}  // namespace

QString AppHome::root() {
    const QString configured = qEnvironmentVariable("ORVO_HOME");
    if (!configured.isEmpty()) return ensured(QDir::cleanPath(configured));
    return ensured(QDir::homePath() + QStringLiteral("/.local/share/orvo"));
}

QString AppHome::documents() {
    return ensured(root() + QStringLiteral("/Documents"));
}
QString AppHome::library() {
    return ensured(root() + QStringLiteral("/Library"));
}
QString AppHome::caches() {
    return ensured(root() + QStringLiteral("/Library/Caches"));
}
QString AppHome::preferences() {
    return ensured(root() + QStringLiteral("/Library/Preferences"));
}
QString AppHome::tmp() {
    return ensured(root() + QStringLiteral("/tmp"));
}

}  // namespace platform
