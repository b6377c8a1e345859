#include "platform/foundation/AppHome.h"

#include "platform/foundation/Logger.h"

#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace platform {

namespace {

// The home holds session data, caches and pictures of customers: like a phone's sandbox, it is the
// owner's alone. Files the process creates from now on are 0600 and folders 0700, whoever writes them.
void ownerOnlyFromNowOn() {
    static const bool masked = [] {
        ::umask(S_IRWXG | S_IRWXO);
        return true;
    }();
    (void)masked;
}

QString failure(const QString &path, const char *what) {
    const int error = errno;
    return QStringLiteral("%1 %2: %3")
        .arg(path, QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

// Why `path` cannot be one of the home's folders; empty once it is: made if missing, a folder (the root may
// be a link the person made to one), the person's own, and never open to other users' writes, since what
// they could have put in it (a link, a planted preference) cannot be told from the person's own. Read and
// search rights an earlier run left to others are taken back.
QString claimed(const QString &path, bool isRoot) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) return failure(path, "cannot be made");
    struct stat facts {};
    if ((isRoot ? ::stat(name.constData(), &facts) : ::lstat(name.constData(), &facts)) != 0)
        return failure(path, "cannot be read");
    if (!S_ISDIR(facts.st_mode)) return path + QStringLiteral(" is not a folder");
    if (facts.st_uid != ::geteuid()) return path + QStringLiteral(" belongs to another user");
    if ((facts.st_mode & (S_IWGRP | S_IWOTH)) != 0)
        return path + QStringLiteral(" is writable by other users");
    if ((facts.st_mode & ACCESSPERMS) != S_IRWXU && ::chmod(name.constData(), S_IRWXU) != 0)
        return failure(path, "cannot be made the owner's alone");
    return {};
}

// Each folder from the home's root down to `relative` claimed in turn: the first refusal, else empty.
QString claimedDown(const QString &root, QStringView relative) {
    ownerOnlyFromNowOn();
    QDir().mkpath(QFileInfo(root).path());
    QString refusal = claimed(root, true);
    QString path = root;
    for (const QStringView part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (!refusal.isEmpty()) break;
        path += u'/';
        path += part;
        refusal = claimed(path, false);
    }
    return refusal;
}

QString rootPath() {
    const QString configured = qEnvironmentVariable("ORVO_HOME");
    if (!configured.isEmpty()) return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share/orvo");
}

constexpr QStringView kDocuments = u"Documents";
constexpr QStringView kLibrary = u"Library";
constexpr QStringView kCaches = u"Library/Caches";
constexpr QStringView kPreferences = u"Library/Preferences";
constexpr QStringView kTmp = u"tmp";

// The start refused a home that is not the person's; a folder that changes under a running app is logged.
QString ensured(QStringView relative) {
    const QString root = rootPath();
    const QString refusal = claimedDown(root, relative);
    if (!refusal.isEmpty()) log::error("the app home is not the owner's alone: {}", log::safe(refusal));
    return relative.isEmpty() ? root : root + u'/' + relative.toString();
}

}  // namespace

QString AppHome::refusal() {
    // The root first, then each folder below it once, a parent before its children.
    const QString root = rootPath();
    QString refusal = claimedDown(root, {});
    for (const QStringView folder : {kDocuments, kLibrary, kCaches, kPreferences, kTmp})
        if (refusal.isEmpty()) refusal = claimed(root + u'/' + folder.toString(), false);
    return refusal;
}

QString AppHome::root() {
    return ensured({});
}

QString AppHome::documents() {
    return ensured(kDocuments);
}
QString AppHome::library() {
    return ensured(kLibrary);
}
QString AppHome::caches() {
    return ensured(kCaches);
}
QString AppHome::preferences() {
    return ensured(kPreferences);
}
QString AppHome::tmp() {
    return ensured(kTmp);
}

}  // namespace platform
