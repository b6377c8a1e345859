#include "platform/foundation/FileReplace.h"

#include "platform/foundation/AppHome.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <cerrno>

namespace platform {

namespace {

// Set as asked, never taken from a file that stood at the name before.
constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;
// A side name is taken when an earlier write died before its rename, or another user put a link there.
constexpr int kSideNameTries = 8;

bool isPart(QByteArrayView part) {
    return !part.isEmpty() && part != "." && part != ".." && !part.contains('/') && !part.contains('\0');
}

// A hidden name beside `name` that no other file has yet.
QByteArray sideName(QByteArrayView name) {
    return '.' + name.toByteArray() + '.' + QByteArray::number(QRandomGenerator::global()->generate64(), 36);
}

bool writeWhole(int fd, QByteArrayView bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        const ssize_t wrote = ::write(fd, bytes.data() + done, size_t(bytes.size() - done));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return false;
        done += wrote;
    }
    return true;
}

}  // namespace

bool replaceFileAt(int folder, QByteArrayView name, QByteArrayView bytes) {
    if (folder < 0 || !isPart(name)) return false;
    QByteArray side;
    int fd = -1;
    for (int tries = 0; fd < 0 && tries < kSideNameTries; ++tries) {
        side = sideName(name);
        // A new file or none: a link or a file at the side name is never opened.
        fd = ::openat(folder, side.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                      kOwnerOnlyFile);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool written = writeWhole(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    // The rename replaces whatever stands at the name, a link included, and never writes where it leads.
    written = written && ::renameat(folder, side.constData(), folder, name.toByteArray().constData()) == 0;
    if (!written) ::unlinkat(folder, side.constData(), 0);
    return written;
}

int openFolderBeneath(int folder, QByteArrayView relative) {
    int at = folder < 0 ? -1 : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (relative.isEmpty()) return at;
    for (const QByteArray &part : relative.toByteArray().split('/')) {
        if (at < 0) return -1;
        const bool made = isPart(part) && (::mkdirat(at, part.constData(), kOwnerOnlyFolder) == 0 || errno == EEXIST);
        const int next =
            made ? ::openat(at, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC) : -1;
        ::close(at);
        at = next;
    }
    return at;
}

bool makeFolderBeneath(int folder, QByteArrayView relative) {
    const int made = openFolderBeneath(folder, relative);
    if (made >= 0) ::close(made);
    return made >= 0;
}

bool replaceFileBeneath(int folder, QByteArrayView relative, QByteArrayView bytes) {
    const qsizetype slash = relative.lastIndexOf('/');
    const int parent = openFolderBeneath(folder, slash < 0 ? QByteArrayView() : relative.first(slash));
    const bool written = replaceFileAt(parent, relative.sliced(slash + 1), bytes);
    if (parent >= 0) ::close(parent);
    return written;
}

bool replaceFile(const QString &path, QByteArrayView bytes) {
    if (AppHome::holds(path)) return AppHome::writeFile(path, bytes);
    const QFileInfo file(path);
    if (!QDir().mkpath(file.path())) return false;
    const int folder = ::open(QFile::encodeName(file.path()).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    const bool written = replaceFileAt(folder, QFile::encodeName(file.fileName()), bytes);
    if (folder >= 0) ::close(folder);
    return written;
}

}  // namespace platform
