/*
 * Resolves the Documents and Caches folders once per process and builds per-account archive file
 * paths under Documents. Each archive path call reads the signed-in account from orvoUser(), turns
 * it into a folder name, and creates <folder>/ArchiverPath when it is missing before returning the
 * file's path.
 */
#include "uikit/OVLocalPathHelper.h"

#include "account/GeneralProperty.h"
#include "account/OVUser.h"
#include "platform/foundation/AppHome.h"

#include <QDir>
#include <algorithm>

namespace {

bool isPlainName(const QString &account) {
    // Only ASCII letters and digits pass. An empty account fails and is encoded as "_".
    return !account.isEmpty() && std::all_of(account.begin(), account.end(), [](QChar c) {
        return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z');
    });
}

QString archiveFile(const QString &name) {
    const QString folder = QDir(OVLocalPathHelper::documentsPath())
                               .filePath(OVLocalPathHelper::accountFolderName(orvoUser()->account) +
                                         QStringLiteral("/ArchiverPath"));
    if (!QFileInfo::exists(folder)) QDir().mkpath(folder);
    return QDir(folder).filePath(name);
}

}  // namespace

QString OVLocalPathHelper::documentsPath() {
    static const QString path = platform::AppHome::documents();
    return path;
}

QString OVLocalPathHelper::cachesPath() {
    static const QString path = platform::AppHome::caches();
    return path;
}

QString OVLocalPathHelper::accountFolderName(const QString &account) {
    if (isPlainName(account)) return account;
    // Example: "a.b" is UTF-8 bytes 61 2E 62, giving "_612e62". A plain name never contains "_",
    // so encoded names cannot collide with plain ones.
    return QLatin1Char('_') + QString::fromLatin1(account.toUtf8().toHex());
}

QString OVLocalPathHelper::ovPath_activityListPath() {
    return archiveFile(QStringLiteral("ActivityList"));
}

QString OVLocalPathHelper::ovPath_activityLimitListPath() {
    return archiveFile(QStringLiteral("LimitActivityList"));
}

QString OVLocalPathHelper::ovPath_CustomerDetailConfigPath() {
    return archiveFile(QStringLiteral("CustomerDetailConfig"));
}
