/*
 * Finds the program's own libraries and helper programs in up to two folders: the program's folder
 * first, then the second folder if one is set. The second folder's path sits in a static guarded
 * by its own mutex, so candidates() may run on any thread. openOwnLibrary asks installed() both
 * before and after trying the candidates with dlopen, stops at the first candidate that opens, and
 * logs one line on failure.
 */
#include "platform/foundation/OwnLibrary.h"

#include "platform/foundation/Logger.h"

#include <dlfcn.h>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace platform {

namespace {

struct Folder {
    std::mutex mutex;
    QString path;
};

Folder &secondFolder() {
    static Folder folder;
    return folder;
}

QStringList candidates(const QString &fileName) {
    // The program's folder comes first, so its copy wins when both folders hold the file.
    QStringList paths{QCoreApplication::applicationDirPath() + u'/' + fileName};
    Folder &second = secondFolder();
    const std::lock_guard lock(second.mutex);
    if (!second.path.isEmpty()) paths.append(second.path + u'/' + fileName);
    return paths;
}

}  // namespace

void setOwnLibraryFolder(const QString &folder) {
    Folder &second = secondFolder();
    const std::lock_guard lock(second.mutex);
    second.path = folder;
}

QString ownProgramPath(const QString &fileName) {
    for (const QString &path : candidates(fileName))
        if (QFileInfo(path).isExecutable()) return path;
    return {};
}

bool openOwnLibrary(const QString &fileName, const std::function<bool()> &installed) {
    // A part that is already in place needs no library opened.
    if (installed()) return true;
    QStringList failures;
    for (const QString &path : candidates(fileName)) {
        // Opened for good: what it installs lives as long as the process.
        if (::dlopen(QFile::encodeName(path).constData(), RTLD_LAZY | RTLD_LOCAL)) break;
        // Each path that fails adds dlerror's text, which names the cause.
        failures.append(QString::fromLocal8Bit(::dlerror()));
    }
    if (installed()) return true;
    // With no failures recorded, a library did open but installed() is still false.
    if (failures.isEmpty()) failures.append(QStringLiteral("it opened but installed nothing"));
    log::error("{} is not available, its features stay off: {}", fileName, log::safe(failures.join(u"; ")));
    return false;
}

}  // namespace platform
