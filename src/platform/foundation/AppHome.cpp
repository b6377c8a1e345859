#include "platform/foundation/AppHome.h"

#include <sys/stat.h>
#include <QDir>
#include <QFile>
#include <QStandardPaths>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

// The home holds session data, caches and pictures of customers: like a phone's sandbox, it is the
// owner's alone. Files the process creates from now on are 0600 and folders 0700, whoever writes them.
void ownerOnlyFromNowOn() {
    static const bool masked = [] {
        ::umask(S_IRWXG | S_IRWXO);
        return true;
    }();
    (void)masked;
}

// Made if missing, and owner-only along the way from the home's root down, including folders an earlier
// run left open to others.
QString ensured(const QString &root, const QString &relative = {}) {
    ownerOnlyFromNowOn();
    QString path = root;
    QDir().mkpath(path);
    QFile::setPermissions(path, kOwnerOnlyFolder);
    for (const QString &part : relative.split(u'/', Qt::SkipEmptyParts)) {
        path += u'/' + part;
        QDir().mkpath(path);
        QFile::setPermissions(path, kOwnerOnlyFolder);
    }
    return path;
}

QString rootPath() {
    const QString configured = qEnvironmentVariable("ORVO_HOME");
    if (!configured.isEmpty()) return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share/orvo");
}

}  // namespace

QString AppHome::root() {
    return ensured(rootPath());
}

QString AppHome::documents() {
    return ensured(rootPath(), QStringLiteral("Documents"));
}
QString AppHome::library() {
    return ensured(rootPath(), QStringLiteral("Library"));
}
QString AppHome::caches() {
    return ensured(rootPath(), QStringLiteral("Library/Caches"));
}
QString AppHome::preferences() {
    return ensured(rootPath(), QStringLiteral("Library/Preferences"));
}
QString AppHome::tmp() {
    return ensured(rootPath(), QStringLiteral("tmp"));
}

}  // namespace platform
