#include "platform/foundation/SecureStore.h"

#include "platform/foundation/AppHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <cstdio>

namespace platform {

namespace {

constexpr QFileDevice::Permissions kOwnerOnlyFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions kOwnerOnlyFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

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

std::optional<QByteArray> SecureStore::read(Scope scope, const QString &service, const QString &account) {
    QFile file(itemPath(scope, service, account));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

bool SecureStore::write(Scope scope, const QString &service, const QString &account,
                        const QByteArray &value) {
    const QString path = itemPath(scope, service, account);
    const QString temporary = path + QStringLiteral(".new");
    QFile::remove(temporary);
    {
        // Created owner-only from the start, so the value is never readable by others, not even briefly.
        QFile file(temporary);
        if (!file.open(QIODevice::WriteOnly | QIODevice::NewOnly, kOwnerOnlyFile)) return false;
        if (file.write(value) != value.size() || !file.flush()) {
            file.remove();
            return false;
        }
    }
    // rename() replaces the old item in one step: a reader sees the old value or the new one.
    if (std::rename(QFile::encodeName(temporary).constData(), QFile::encodeName(path).constData()) != 0) {
        QFile::remove(temporary);
        return false;
    }
    return true;
}

bool SecureStore::remove(Scope scope, const QString &service, const QString &account) {
    const QString path = itemPath(scope, service, account);
    return !QFile::exists(path) || QFile::remove(path);
}

}  // namespace platform
