#include "platform/foundation/SecureStore.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
// Items are tokens and keys: a file far beyond this is none of the store's.
constexpr qint64 kMaxItemBytes = 1 << 20;

// Service and account never become path text: the file is named by a digest of both.
QString itemPath(SecureStore::Scope scope, const QString &service, const QString &account) {
    QByteArray identity = service.toUtf8();
    identity.append('\0');
    identity.append(account.toUtf8());
    const QByteArray digest = QCryptographicHash::hash(identity, QCryptographicHash::Sha256).toHex();
    return SecureStore::folder(scope) + QLatin1Char('/') + QString::fromLatin1(digest) +
           QStringLiteral(".item");
}

}  // namespace

QString SecureStore::folder(Scope scope) {
    QString path;
    if (scope == Scope::App) {
        path = AppHome::library() + QStringLiteral("/Keychain");
    } else {
        path = qEnvironmentVariable("ORVO_KEYCHAIN_DIR");
        if (path.isEmpty()) path = QDir::homePath() + QStringLiteral("/.local/share/orvo-keychain");
        path = QDir::cleanPath(path);
    }
    QDir().mkpath(path);
    QFile::setPermissions(path, kOwnerOnlyFolder);
    return path;
}

FileContents SecureStore::read(Scope scope, const QString &service, const QString &account) {
    return readFile(itemPath(scope, service, account), kMaxItemBytes);
}

bool SecureStore::write(Scope scope, const QString &service, const QString &account,
                        const QByteArray &value) {
    // Made owner-only from the start and renamed over the old item: a reader sees the old value or the new
    // one, and no other user ever sees either.
    return replaceFile(itemPath(scope, service, account), value);
}

bool SecureStore::remove(Scope scope, const QString &service, const QString &account) {
    const QString path = itemPath(scope, service, account);
    return !QFile::exists(path) || QFile::remove(path);
}

}  // namespace platform
