#include "platform/foundation/FileReplace.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileRead.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <ctime>
#include <vector>

namespace platform {

namespace {

// Set as asked, never taken from a file that stood at the name before.
constexpr mode_t kOwnerOnlyFile = S_IRUSR | S_IWUSR;
constexpr mode_t kOwnerOnlyFolder = S_IRWXU;
// What a shared folder lends what is made in it: read, and search for folders, never write.
constexpr mode_t kSharedFileBits = S_IRGRP | S_IROTH;
constexpr mode_t kSharedFolderBits = S_IRGRP | S_IXGRP | S_IROTH | S_IXOTH;
// A side name is taken when an earlier write died before its rename, or another user put a link there.
constexpr int kSideNameTries = 8;
// A side name is marked as the app's own by its prefix and suffix; a random number in base 36, 13 digits,
// follows the prefix, then the name it is saved as. Earlier versions marked none: `.<name>.<digits>`, with
// no leading zeros.
constexpr QByteArrayView kSidePrefix = ".orvo-save.";
constexpr QByteArrayView kSideSuffix = ".orvo-part";
constexpr qsizetype kSideDigits = 13;
constexpr qsizetype kFewestUnmarkedDigits = 11;
// The bytes of a side name besides the name it is saved as, and the most a folder's entry holds.
constexpr qsizetype kSideMarkBytes = kSidePrefix.size() + kSideDigits + 1 + kSideSuffix.size();
constexpr qsizetype kMaxNameBytes = NAME_MAX;

// When this run began, on the clock file times are stamped by: a side file older than that is no write
// of this run.
const timespec kRunStart = [] {
    timespec now{};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    return now;
}();

bool isPart(QByteArrayView part) {
    return !part.isEmpty() && part != "." && part != ".." && !part.contains('/') && !part.contains('\0');
}

// A hidden, marked name beside `name` that no other file has yet. The name saved only tells a reader whose
// side file it is: a long one is cut to fit.
QByteArray sideName(QByteArrayView name) {
    const QByteArray random = QByteArray::number(QRandomGenerator::global()->generate64(), 36);
    return kSidePrefix.toByteArray() + QByteArray(kSideDigits - random.size(), '0') + random + '.' +
           name.first(std::min(name.size(), kMaxNameBytes - kSideMarkBytes)).toByteArray() +
           kSideSuffix.toByteArray();
}

bool isBase36(QByteArrayView digits) {
    return std::all_of(digits.begin(), digits.end(),
                       [](char c) { return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'z'); });
}

// A side name of an earlier version, which carried no mark.
bool isUnmarkedSideName(QByteArrayView name) {
    const qsizetype dot = name.lastIndexOf('.');
    const qsizetype digits = name.size() - dot - 1;
    return name.startsWith('.') && dot >= 2 && digits >= kFewestUnmarkedDigits && digits <= kSideDigits &&
           isBase36(name.sliced(dot + 1));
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

// The bits of `folder`'s mode among `lent`.
mode_t lentBy(int folder, mode_t lent) {
    struct stat facts {};
    return ::fstat(folder, &facts) == 0 ? facts.st_mode & lent : 0;
}

// The permission bits of the file that replaces `name` in `folder`.
mode_t fileMode(int folder, const QByteArray &name, Access access) {
    if (access == Access::OwnerOnly) return kOwnerOnlyFile;
    struct stat replaced {};
    if (::fstatat(folder, name.constData(), &replaced, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(replaced.st_mode))
        return replaced.st_mode & ACCESSPERMS;
    return kOwnerOnlyFile | lentBy(folder, kSharedFileBits);
}

// The folder `part` in the folder open as `at`, made where missing, not following a link.
int openPart(int at, const QByteArray &part, Access access) {
    if (!isPart(part)) return -1;
    const bool made = ::mkdirat(at, part.constData(), kOwnerOnlyFolder) == 0;
    if (!made && errno != EEXIST) return -1;
    const int next = ::openat(at, part.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    // Given its bits once open: the folder in hand is the one made, whatever its name leads to now.
    if (next >= 0 && made && access == Access::LikeFolder)
        ::fchmod(next, kOwnerOnlyFolder | lentBy(at, kSharedFolderBits));
    return next;
}

bool isLeftByAnEarlierRun(const struct stat &facts) {
    const timespec &made = facts.st_mtim;
    return S_ISREG(facts.st_mode) && facts.st_uid == ::geteuid() &&
           (made.tv_sec < kRunStart.tv_sec ||
            (made.tv_sec == kRunStart.tv_sec && made.tv_nsec < kRunStart.tv_nsec));
}

// Whether the file `name`, as `facts` tell, is a side file a save of an earlier run left. An earlier
// version's, unmarked, only with `unmarked`, and only as its saves made them: owner-only, one name.
bool isLeftSideFile(QByteArrayView name, const struct stat &facts, bool unmarked) {
    if (isSideName(name)) return isLeftByAnEarlierRun(facts);
    return unmarked && isUnmarkedSideName(name) && isLeftByAnEarlierRun(facts) &&
           (facts.st_mode & ACCESSPERMS) == kOwnerOnlyFile && facts.st_nlink == 1;
}

}  // namespace

bool replaceFileAt(int folder, QByteArrayView name, QByteArrayView bytes, Access access) {
    if (folder < 0 || !isPart(name)) return false;
    const QByteArray target = name.toByteArray();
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
    // Set whatever the process's mask: a shared file is read by others.
    bool written =
        ::fchmod(fd, fileMode(folder, target, access)) == 0 && writeWhole(fd, bytes) && ::fsync(fd) == 0;
    written = ::close(fd) == 0 && written;
    // The rename replaces whatever stands at the name, a link included, and never writes where it leads.
    written = written && ::renameat(folder, side.constData(), folder, target.constData()) == 0;
    if (!written) ::unlinkat(folder, side.constData(), 0);
    // The rename itself lasts only once the folder is on disk.
    return written && ::fsync(folder) == 0;
}

int openFolderBeneath(int folder, QByteArrayView relative, Access access) {
    int at = folder < 0 ? -1 : ::fcntl(folder, F_DUPFD_CLOEXEC, 0);
    if (relative.isEmpty()) return at;
    for (const QByteArray &part : relative.toByteArray().split('/')) {
        if (at < 0) return -1;
        const int next = openPart(at, part, access);
        ::close(at);
        at = next;
    }
    return at;
}

bool makeFolderBeneath(int folder, QByteArrayView relative, Access access) {
    const int made = openFolderBeneath(folder, relative, access);
    if (made >= 0) ::close(made);
    return made >= 0;
}

bool replaceFileBeneath(int folder, QByteArrayView relative, QByteArrayView bytes, Access access) {
    const qsizetype slash = relative.lastIndexOf('/');
    const int parent =
        openFolderBeneath(folder, slash < 0 ? QByteArrayView() : relative.first(slash), access);
    const bool written = replaceFileAt(parent, relative.sliced(slash + 1), bytes, access);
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

bool isSideName(QByteArrayView name) {
    return name.size() > kSideMarkBytes && name.startsWith(kSidePrefix) && name.endsWith(kSideSuffix) &&
           isBase36(name.sliced(kSidePrefix.size(), kSideDigits)) &&
           name[kSidePrefix.size() + kSideDigits] == '.';
}

bool removeLeftSideFile(int folder, const char *name) {
    struct stat facts {};
    return isSideName(name) && ::fstatat(folder, name, &facts, AT_SYMLINK_NOFOLLOW) == 0 &&
           isLeftSideFile(name, facts, false) && ::unlinkat(folder, name, 0) == 0;
}

void removeLeftSideFilesBeneath(int folder, int depth, bool unmarked) {
    // One folder open at a time, each opened from `folder` again: a folder swapped for a link since it
    // was seen leads nowhere. The depth bounds the walk, and the parts each opening takes.
    struct Beneath {
        QByteArray relative;
        int level;
    };
    std::vector<Beneath> folders{{QByteArray(), 0}};
    while (!folders.empty()) {
        const Beneath at = folders.back();
        folders.pop_back();
        const int fd = openExistingFolderBeneath(folder, at.relative);
        DIR *entries = fd < 0 ? nullptr : ::fdopendir(fd);
        if (!entries) {
            if (fd >= 0) ::close(fd);
            continue;
        }
        while (const dirent *entry = ::readdir(entries)) {
            const QByteArrayView name(entry->d_name, qsizetype(std::strlen(entry->d_name)));
            struct stat facts {};
            if (!isPart(name) || ::fstatat(fd, entry->d_name, &facts, AT_SYMLINK_NOFOLLOW) != 0) continue;
            if (S_ISDIR(facts.st_mode)) {
                if (at.level < depth)
                    folders.push_back(
                        {at.relative.isEmpty() ? name.toByteArray() : at.relative + '/' + name.toByteArray(),
                         at.level + 1});
            } else if (isLeftSideFile(name, facts, unmarked)) {
                ::unlinkat(fd, entry->d_name, 0);
            }
        }
        ::closedir(entries);
    }
}

}  // namespace platform
