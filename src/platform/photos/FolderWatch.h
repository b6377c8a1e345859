#pragma once

#include <QString>

namespace platform::photos {

// Tells whether anything under a folder changed since it was armed: a file written, touched, added,
// removed or renamed, in the folder or in any folder under it. The system queues each change while the
// changing call runs, so a change that ended before changed() is always seen. Where the folder cannot
// be watched, everything counts as changed.
class FolderWatch {
public:
    explicit FolderWatch(QString root);
    ~FolderWatch();
    FolderWatch(const FolderWatch &) = delete;
    FolderWatch &operator=(const FolderWatch &) = delete;

    // Watches the folders as they stand now and forgets earlier changes; call before reading them.
    void arm();
    bool changed();

private:
    void close();

    QString root_;
    int fd_ = -1;
};

}  // namespace platform::photos
