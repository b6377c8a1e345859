#include "platform/photos/FolderFile.h"

#include "platform/foundation/FileRead.h"
#include "platform/foundation/Logger.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <cerrno>

#ifdef SYS_openat2
#include <linux/openat2.h>
#endif

namespace platform::photos {

namespace {

// Set once the kernel turned its own way down: a kernel without the call, or a sandbox forbidding it.
std::atomic<bool> onlyByParts{false};

// The kernel's own resolution: one call, refusing a link in any part.
int openByKernel(int folder, QByteArrayView relative, int flags) {
#ifdef SYS_openat2
    const QByteArray path = relative.toByteArray();
    open_how how{};
    how.flags = quint64(flags | O_NOFOLLOW | O_CLOEXEC);
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_MAGICLINKS;
    return int(::syscall(SYS_openat2, folder, path.constData(), &how, sizeof how));
#else
    Q_UNUSED(folder);
    Q_UNUSED(relative);
    Q_UNUSED(flags);
    errno = ENOSYS;
    return -1;
#endif
}

}  // namespace

int openRootFolder(const QString &root) {
    return ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
}

bool isPathUnderFolder(QByteArrayView relative) {
    if (relative.isEmpty() || relative.contains('\0')) return false;
    qsizetype from = 0;
    while (from <= relative.size()) {
        qsizetype to = relative.indexOf('/', from);
        if (to < 0) to = relative.size();
        const QByteArrayView part = relative.sliced(from, to - from);
        if (part.isEmpty() || part == "." || part == "..") return false;
        from = to + 1;
    }
    return true;
}

int openBeneathByParts(int folder, QByteArrayView relative, int flags) {
    if (!isPathUnderFolder(relative)) return -1;
    // Each folder on the way is opened from the one before, refusing a link: the descriptor in hand is
    // always a folder under the root.
    int at = folder;
    for (qsizetype from = 0;;) {
        const qsizetype slash = relative.indexOf('/', from);
        const QByteArray part =
            relative.sliced(from, (slash < 0 ? relative.size() : slash) - from).toByteArray();
        const int next = slash < 0
                             ? ::openat(at, part.constData(), flags | O_NOFOLLOW | O_CLOEXEC)
                             : ::openat(at, part.constData(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        if (at != folder) ::close(at);
        if (next < 0 || slash < 0) return next;
        at = next;
        from = slash + 1;
    }
}

int openBeneath(int folder, QByteArrayView relative, int flags) {
    if (!isPathUnderFolder(relative)) return -1;
    if (!onlyByParts.load(std::memory_order_relaxed)) {
        const int fd = openByKernel(folder, relative, flags);
        if (fd >= 0 || (errno != ENOSYS && errno != EPERM)) return fd;
        onlyByParts.store(true, std::memory_order_relaxed);
    }
    return openBeneathByParts(folder, relative, flags);
}

struct FolderFile::Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() { ::close(fd); }
    Descriptor(const Descriptor &) = delete;
    Descriptor &operator=(const Descriptor &) = delete;
    const int fd;
};

FolderFile FolderFile::openAt(int root, QByteArrayView relative) {
    // Not blocking: a pipe put in a picture's place must not hold the reader until someone writes to it.
    const int fd = openBeneath(root, relative, O_RDONLY | O_NONBLOCK | O_NOCTTY);
    if (fd < 0) return {};
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode)) {
        ::close(fd);
        return {};
    }
    FolderFile file;
    file.descriptor_ = std::make_shared<const Descriptor>(fd);
    return file;
}

FolderFile FolderFile::open(const QString &root, QByteArrayView relative) {
    const int rootFd = openRootFolder(root);
    if (rootFd < 0) return {};
    FolderFile file = openAt(rootFd, relative);
    ::close(rootFd);
    return file;
}

FolderFile FolderFile::open(const QString &root, const QString &relative) {
    return open(root, QByteArrayView(QFile::encodeName(relative)));
}

std::optional<QByteArray> FolderFile::read(qint64 limit, qint64 expected) const {
    if (!descriptor_) return std::nullopt;
    return readUpTo(descriptor_->fd, limit, expected);
}

std::optional<QByteArray> FolderFile::head(qsizetype count) const {
    return read(count, count);
}

std::optional<QByteArray> FolderFile::readWithin(qint64 limit) const {
    // The size a file claims is looked at before a byte is held; one byte past the limit is read to see
    // whether it grew past it since.
    struct stat facts {};
    if (!descriptor_ || ::fstat(descriptor_->fd, &facts) != 0) return std::nullopt;
    const std::optional<QByteArray> bytes =
        facts.st_size > limit ? QByteArray() : read(limit + 1, qint64(facts.st_size));
    if (bytes && (facts.st_size > limit || bytes->size() > limit)) {
        log::error("file of {} bytes or more not read: more than {}",
                   std::max<qint64>(facts.st_size, bytes->size()), limit);
        return std::nullopt;
    }
    return bytes;
}

QString FolderFile::path() const {
    return descriptor_ ? QStringLiteral("/proc/self/fd/%1").arg(descriptor_->fd) : QString();
}

}  // namespace platform::photos
