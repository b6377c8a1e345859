#include "platform/photos/FolderWatch.h"

#include <QFile>

#ifdef Q_OS_LINUX
#include <sys/inotify.h>
#include <unistd.h>
#include <cerrno>
#endif

namespace platform::photos {

FolderWatch::FolderWatch(const QString &root) : root_(QFile::encodeName(root)) {}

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
#endif
}

void FolderWatch::watch(QByteArrayView folder) {
#ifdef Q_OS_LINUX
    if (fd_ < 0) return;
    constexpr uint32_t kMask = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                               IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF | IN_ONLYDIR;
    // The root is taken where it leads, as the listing opens it; a folder under it only as itself.
    const int added = folder.isEmpty()
                          ? inotify_add_watch(fd_, root_.constData(), kMask)
                          : inotify_add_watch(fd_, (root_ + '/' + folder.toByteArray()).constData(),
                                              kMask | IN_DONT_FOLLOW);
    if (added < 0) close();
#else
    Q_UNUSED(folder);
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
