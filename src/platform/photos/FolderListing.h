#pragma once

#include <QString>
#include <vector>

class QThreadPool;

namespace platform::photos {

struct ListedFile {
    QString relative;  // the path under the folder
    qint64 size = 0;
    qint64 modified = 0;  // milliseconds since the epoch
};

// Every plain file under the folder, hidden ones and those of hidden folders included, sorted by path.
// A symbolic link could lead anywhere on the phone, so links are neither listed nor entered; pipes,
// sockets and devices are no files either. Each file's size and time are read on the pool's threads.
std::vector<ListedFile> listPlainFiles(const QString &root, QThreadPool *pool);

}  // namespace platform::photos
