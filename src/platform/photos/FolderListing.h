#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QThreadPool;

namespace platform::photos {

// Which file a name held when it was looked at. A file rewritten in place keeps its identity, and may
// keep its size and get its modification time put back (a restore, a copy that keeps times), but the
// system moves its change time on: facts known of a file hold only while all of these stay.
struct FileStamp {
    qint64 size = -1;
    qint64 modified = 0;  // nanoseconds since the epoch
    qint64 changed = 0;   // nanoseconds since the epoch
    quint64 inode = 0;
    quint64 device = 0;

    friend bool operator==(const FileStamp &, const FileStamp &) = default;
};

struct ListedFile {
    QByteArray path;   // the path under the folder as the file system spells it
    QString relative;  // the same, decoded
    FileStamp stamp;

    qint64 modifiedMilliseconds() const { return stamp.modified / 1000000; }
};

// Folders more than this many levels below the root are not read: a chain of nested folders, which anyone
// who can write a shared library makes in a moment, costs a reading no more than this.
inline constexpr int kMaxFolderDepth = 32;

// Every plain file under the folder, down to kMaxFolderDepth levels and in folders whose paths the system
// takes (a log line tells when folders are left out), hidden ones and those of hidden folders included, in
// the byte order of their paths. Side files of saves not done (isSideName) are no files of the folder yet;
// one a save of an earlier run left is removed as the walk passes it (removeLeftSideFile), the only file the
// walk ever removes. A symbolic link could lead anywhere on the phone, so links are neither listed nor
// entered, in any part of a path, also when a folder is swapped for a link while the walk goes on; pipes,
// sockets and devices are no files either. Each file's stamp is read on the pool's threads. `entering` hears
// of each folder (its path under the root, empty for the root) before its names are read.
std::vector<ListedFile> listPlainFiles(const QString &root, QThreadPool *pool,
                                       const std::function<void(QByteArrayView folder)> &entering = {});

// The folders right under the root, hidden ones left out, in name order. Links are no folders here either.
QStringList listFolders(const QString &root);

}  // namespace platform::photos
