#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QThreadPool;

namespace platform::photos {

struct ListedFile {
    QByteArray path;   // the path under the folder as the file system spells it
    QString relative;  // the same, decoded
    qint64 size = 0;
    qint64 modified = 0;  // milliseconds since the epoch
};

// Every plain file under the folder, hidden ones and those of hidden folders included, in the byte order
// of their paths. A symbolic link could lead anywhere on the phone, so links are neither listed nor
// entered; pipes, sockets and devices are no files either. Each file's size and time are read on the
// pool's threads. `entering` hears of each folder (its path under the root, empty for the root) before
// its names are read.
std::vector<ListedFile> listPlainFiles(const QString &root, QThreadPool *pool,
                                       const std::function<void(QByteArrayView folder)> &entering = {});

// The folders right under the root, hidden ones left out, in name order. Links are no folders here either.
QStringList listFolders(const QString &root);

}  // namespace platform::photos
