#include "platform/foundation/FileRead.h"

#include "platform/foundation/AppHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

bool isPart(QByteArrayView part) {
    return !part.isEmpty() && part != "." && part != ".." && !part.contains('\0');
}

FileContents unreadable() {
    return {FileContents::Found::Unreadable, {}};
}

// What the open's failure says: only a missing name is a missing file.
FileContents failed() {
    return {errno == ENOENT ? FileContents::Found::Absent : FileContents::Found::Unreadable, {}};
}

// The plain file open as `fd`, whole within `limit`: the size it claims is looked at before a byte is
// held, and one byte past the limit is read to see whether it grew past it since.
FileContents readWhole(int fd, qint64 limit) {
    struct stat facts {};
    if (::fstat(fd, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_size > limit) return unreadable();
    const std::optional<QByteArray> bytes = readUpTo(fd, limit + 1, qint64(facts.st_size));
    if (!bytes || bytes->size() > limit) return unreadable();
    return {FileContents::Found::Read, *bytes};
}

}  // namespace

std::optional<QByteArray> readUpTo(int fd, qint64 limit, qint64 expected) {
    QByteArray bytes(qsizetype(std::clamp<qint64>(expected, 0, limit)), Qt::Uninitialized);
    // Read by position: copies on other threads may read the same descriptor at once.
    qint64 done = 0;
    while (done < limit) {
        if (done == bytes.size()) bytes.resize(qsizetype(std::min(limit, done + 64 * 1024)));
        const ssize_t got = ::pread(fd, bytes.data() + done, size_t(bytes.size() - done), off_t(done));
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return std::nullopt;
        if (got == 0) break;
        done += got;
    }
    bytes.truncate(qsizetype(done));
    return bytes;
}

int openExistingFolderBeneath(int folder, QByteArrayView relative) {
    int at = folder < 0 ? -1 : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (relative.isEmpty()) return at;
    for (const QByteArray &part : relative.toByteArray().split('/')) {
        if (at < 0) return -1;
        const int next = isPart(part)
                             ? ::openat(at, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC)
                             : -1;
        const int error = errno;
        ::close(at);
        errno = error;
        at = next;
    }
    return at;
}

FileContents readFileBeneath(int folder, QByteArrayView relative, qint64 limit) {
    const qsizetype slash = relative.lastIndexOf('/');
    const QByteArray name = relative.sliced(slash + 1).toByteArray();
    if (folder < 0 || !isPart(name)) return unreadable();
    const int parent =
        openExistingFolderBeneath(folder, slash < 0 ? QByteArrayView() : relative.first(slash));
    if (parent < 0) return failed();
    // Not blocking: a pipe at the name must not hold the reader until someone writes to it.
    const int fd =
        ::openat(parent, name.constData(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC);
    const FileContents contents = fd < 0 ? failed() : readWhole(fd, limit);
    if (fd >= 0) ::close(fd);
    ::close(parent);
    return contents;
}

FileContents readFile(const QString &path, qint64 limit) {
    if (AppHome::holds(path)) return AppHome::readFile(path, limit);
    const QFileInfo file(path);
    const int folder = ::open(QFile::encodeName(file.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder < 0) return failed();
    const FileContents contents = readFileBeneath(folder, QFile::encodeName(file.fileName()), limit);
    ::close(folder);
    return contents;
}

}  // namespace platform
