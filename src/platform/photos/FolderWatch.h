#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace platform::photos {

// Tells whether anything under a folder changed since it was armed: a file written, touched, added,
// removed or renamed, in the folder or in any folder under it. The system queues each change while the
// changing call runs, so a change that ended before changed() is always seen. Where a folder cannot
// be watched, everything counts as changed.
class FolderWatch {
public:
    explicit FolderWatch(const QString &root);
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Forgets earlier changes and the folders watched; call before reading the folders.
    void arm();
    // Watches one more folder (its path under the root, empty for the root), before its names are read:
    // one made later shows on its parent. A link in its place is not followed.
    void watch(QByteArrayView folder);
    bool changed();

private:
    void close();

    QByteArray root_;
    int fd_ = -1;
};

}  // namespace platform::photos
