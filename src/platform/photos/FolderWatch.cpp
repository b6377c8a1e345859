#include "platform/photos/FolderWatch.h"

#include <QDir>
#include <QFile>
#include <QStringList>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace platform::photos {

FolderWatch::FolderWatch(QString root) : root_(std::move(root)) {}

FolderWatch::~FolderWatch() {
    close();
}

void FolderWatch::close() {
#ifdef Q_OS_LINUX
    if (fd_ >= 0) ::close(fd_);
#endif
    fd_ = -1;
}

void FolderWatch::arm() {
    close();
#ifdef Q_OS_LINUX
    fd_ = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return;
    constexpr uint32_t kMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                               IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    // Each folder is watched before its subfolders are listed: one made later shows on its parent.
    QStringList folders{root_};
    while (!folders.isEmpty()) {
        const QString folder = folders.takeLast();
        if (inotify_add_watch(fd_, QFile::encodeName(folder).constData(), kMask) < 0) {
            close();
            return;
        }
        const QDir dir(folder);
        for (const QString &name :
             dir.entryList(QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot | QDir::NoSymLinks))
            folders.append(dir.filePath(name));
    }
#endif
}

bool FolderWatch::changed() {
#ifdef Q_OS_LINUX
    if (fd_ < 0) return true;
    alignas(inotify_event) char events[4096];
    const ssize_t read = ::read(fd_, events, sizeof events);
    if (read < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return false;
    // Any event, an overflow of the queue or a failed read: the folder must be read again.
    close();
#endif
    return true;
}

}  // namespace platform::photos
