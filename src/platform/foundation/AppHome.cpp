#include "platform/foundation/AppHome.h"

#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Logger.h"
#include "platform/foundation/PrivateGroup.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <cerrno>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// The home holds session data, caches and pictures of customers: like a phone's sandbox, it is the
// owner's alone. Files the process creates from now on are 0600 and folders 0700, whoever writes them.
void ownerOnlyFromNowOn() {
    static const bool masked = [] {
        ::umask(S_IRWXG | S_IRWXO);
        return true;
    }();
    (void)masked;
}

QString failure(const QString &path, const char *what) {
    const int error = errno;
    return QStringLiteral("%1 %2: %3")
        .arg(path, QLatin1String(what), QString::fromLocal8Bit(std::strerror(error)));
}

// Why a folder cannot be one of the home's; empty once it can. `byOthers` when another user could have
// changed what it holds (a link, a planted preference), which cannot be told from the person's own.
struct Refusal {
    QString why;
    bool byOthers = false;
};

// The folder's access list (its system.posix_acl_access attribute), through `held` when it is open (-1
// otherwise): empty where it has none, nullopt when it cannot be read.
std::optional<QByteArray> accessList(const QString &path, int held) {
    constexpr char kName[] = "system.posix_acl_access";
    const QByteArray name = QFile::encodeName(path);
    const auto read = [&](char *into, size_t size) {
        return held >= 0 ? ::fgetxattr(held, kName, into, size)
                         : ::getxattr(name.constData(), kName, into, size);
    };
    QByteArray list(1024, Qt::Uninitialized);
    ssize_t size = read(list.data(), size_t(list.size()));
    if (size < 0 && errno == ERANGE && (size = read(nullptr, 0)) > 0) {
        list.resize(size);
        size = read(list.data(), size_t(list.size()));
    }
    if (size < 0) return errno == ENODATA || errno == ENOTSUP ? std::optional(QByteArray()) : std::nullopt;
    list.resize(size);
    return list;
}

// Whether an access list lets a user other than the person, or a group other than their private one,
// write: a version of 2, then entries of a tag, rights and an id (little-endian, 2, 2 and 4 bytes). One
// not in that form is taken as letting anyone.
bool accessListOpensToOthers(const QByteArray &list, gid_t owningGroup) {
    enum : quint16 { kNamedUser = 0x02, kOwningGroup = 0x04, kNamedGroup = 0x08 };
    constexpr quint16 kWrite = 02;
    const auto number = [&list](qsizetype at, int bytes) {
        quint32 value = 0;
        for (int i = bytes - 1; i >= 0; --i) value = value << 8 | quint8(list[at + i]);
        return value;
    };
    if (list.size() < 4 || (list.size() - 4) % 8 != 0 || number(0, 4) != 2) return true;
    for (qsizetype at = 4; at < list.size(); at += 8) {
        const quint32 tag = number(at, 2);
        if ((number(at + 2, 2) & kWrite) == 0) continue;
        const quint32 id = number(at + 4, 4);
        if ((tag == kNamedUser && id != ::geteuid()) || (tag == kNamedGroup && !isPrivateGroup(gid_t(id))) ||
            (tag == kOwningGroup && !isPrivateGroup(owningGroup)))
            return true;
    }
    return false;
}

// Whether others than the person (and the administrator, who can anyway) may write into the folder at
// `path` (held open as `held`, or -1). Its group's write bit is the ceiling of what its access list gives
// anyone else; under it, each entry that writes must be the person's or their private group's.
bool othersMayWrite(const QString &path, int held, const struct stat &facts) {
    if ((facts.st_mode & S_IWOTH) != 0) return true;
    if ((facts.st_mode & S_IWGRP) == 0) return false;
    const std::optional<QByteArray> list = accessList(path, held);
    if (!list) return true;
    return list->isEmpty() ? !isPrivateGroup(facts.st_gid) : accessListOpensToOthers(*list, facts.st_gid);
}

Refusal openToOthers(const QString &path, const struct stat &facts, int held = -1) {
    if (facts.st_uid != ::geteuid()) return {path + QStringLiteral(" belongs to another user"), true};
    if (othersMayWrite(path, held, facts))
        return {path + QStringLiteral(" is writable by other users"), true};
    return {};
}

// Made if missing, a folder (the root may be a link the person made to one), and the person's alone. Read
// and search rights an earlier run left to others are taken back.
Refusal claimed(const QString &path, bool isRoot) {
    const QByteArray name = QFile::encodeName(path);
    if (::mkdir(name.constData(), S_IRWXU) != 0 && errno != EEXIST) return {failure(path, "cannot be made")};
    struct stat facts {};
    if ((isRoot ? ::stat(name.constData(), &facts) : ::lstat(name.constData(), &facts)) != 0)
        return {failure(path, "cannot be read")};
    if (!S_ISDIR(facts.st_mode)) return {path + QStringLiteral(" is not a folder")};
    if (Refusal refusal = openToOthers(path, facts); !refusal.why.isEmpty()) return refusal;
    if ((facts.st_mode & ACCESSPERMS) != S_IRWXU && ::chmod(name.constData(), S_IRWXU) != 0)
        return {failure(path, "cannot be made the owner's alone")};
    return {};
}

// Each folder from the home's root down to `relative` claimed in turn: the first refusal, else none.
Refusal claimedDown(const QString &root, QStringView relative) {
    ownerOnlyFromNowOn();
    QDir().mkpath(QFileInfo(root).path());
    Refusal refusal = claimed(root, true);
    QString path = root;
    for (const QStringView part : relative.split(u'/', Qt::SkipEmptyParts)) {
        if (!refusal.why.isEmpty()) break;
        path += u'/';
        path += part;
        refusal = claimed(path, false);
    }
    return refusal;
}

// Why `folder`, above the home, lets another user rename what is in it; empty when it does not. It must
// be the person's or the administrator's, and open to no other user's writes unless sticky: in a sticky
// folder (as /tmp is) only an entry's owner may rename it. One still missing is made by the app, 0700.
Refusal aboveNotSafe(const QString &folder) {
    struct stat facts {};
    if (::stat(QFile::encodeName(folder).constData(), &facts) != 0)
        return {errno == ENOENT ? QString() : failure(folder, "cannot be read")};
    const QString above = folder + QStringLiteral(", a folder above the app home,");
    if (!S_ISDIR(facts.st_mode)) return {above + QStringLiteral(" is not a folder"), true};
    if (facts.st_uid != ::geteuid() && facts.st_uid != 0)
        return {above + QStringLiteral(" belongs to another user"), true};
    if (othersMayWrite(folder, -1, facts) && (facts.st_mode & S_ISVTX) == 0)
        return {above + QStringLiteral(" is writable by other users"), true};
    return {};
}

// `path` with its links resolved, also while its last folders are still to be made (as at the first
// start): the nearest one that exists, resolved, and the rest as spelled.
QString resolved(const QString &path) {
    QString existing = QFileInfo(path).absoluteFilePath();
    QString rest;
    while (!QFileInfo::exists(existing) && existing != u"/") {
        rest.prepend(u'/' + QFileInfo(existing).fileName());
        existing = QFileInfo(existing).path();
    }
    const QString canonical = QFileInfo(existing).canonicalFilePath();
    return canonical.isEmpty() ? QString() : QDir::cleanPath(canonical + rest);
}

// Whoever may rename a folder above the home may swap the home for their own while the app runs. Each
// folder above it is checked, up to the person's own home (itself included) or the file system's root,
// along the path as given and along the one its links lead to.
Refusal aboveRefusal(const QString &root) {
    const QString personal = QDir::cleanPath(QDir::homePath());
    QSet<QString> seen;
    for (const QString &start : {QFileInfo(root).absoluteFilePath(), resolved(root)}) {
        QString folder = start;
        while (!folder.isEmpty() && folder != personal && folder != u"/") {
            folder = QFileInfo(folder).path();
            if (seen.contains(folder)) break;  // and so was every folder above it
            seen.insert(folder);
            if (Refusal refusal = aboveNotSafe(folder); !refusal.why.isEmpty()) return refusal;
        }
    }
    return {};
}

// The check before each use of the home: the folders above it, then its own down to `relative`.
Refusal checkedDown(const QString &root, QStringView relative) {
    Refusal refusal = aboveRefusal(root);
    return refusal.why.isEmpty() ? claimedDown(root, relative) : refusal;
}

QString rootPath() {
    const QString configured = qEnvironmentVariable("ORVO_HOME");
    if (!configured.isEmpty()) return QDir::cleanPath(configured);
    return QDir::homePath() + QStringLiteral("/.local/share/orvo");
}

constexpr QStringView kDocuments = u"Documents";
constexpr QStringView kLibrary = u"Library";
constexpr QStringView kCaches = u"Library/Caches";
constexpr QStringView kPreferences = u"Library/Preferences";
constexpr QStringView kTmp = u"tmp";

// Where a home no longer used leads: /dev/null is no folder, so nothing is read or made under it.
constexpr QStringView kUnusedHome = u"/dev/null/unused-app-home";

// The home as the running app judges it: once another user could have changed it, it stays unused. A
// folder that is only missing or in the way fails the one use. A home at another root (a test moving it)
// is judged anew.
struct Home {
    QString root;
    QString refusal;  // why it is no longer used; empty while it is

    bool used() const { return refusal.isEmpty(); }
    // Whether the home may be used now, after `found`.
    bool judge(const Refusal &found) {
        if (found.why.isEmpty() || !used()) return used() && found.why.isEmpty();
        if (found.byOthers) {
            refusal = found.why;
            log::error("the app home is no longer used: {}", log::safe(found.why));
        } else {
            log::error("an app home folder cannot be used: {}", log::safe(found.why));
        }
        return false;
    }
};

QMutex &homeMutex() {
    static QMutex mutex;
    return mutex;
}

// Caller holds homeMutex().
Home &homeAt(const QString &root) {
    static Home home;
    if (home.root != root) home = Home{root, {}};
    return home;
}

QString ensured(QStringView relative) {
    const QString root = rootPath();
    QMutexLocker lock(&homeMutex());
    Home &home = homeAt(root);
    if (home.used()) home.judge(checkedDown(root, relative));
    const QString base = home.used() ? root : kUnusedHome.toString();
    return relative.isEmpty() ? base : base + u'/' + relative.toString();
}

}  // namespace

QString AppHome::refusal() {
    // The folders above first: in one that others can change, nothing is made. Then the root, then each
    // folder below it once, a parent before its children.
    const QString root = rootPath();
    QString refusal = aboveRefusal(root).why;
    if (refusal.isEmpty()) refusal = claimedDown(root, {}).why;
    for (const QStringView folder : {kDocuments, kLibrary, kCaches, kPreferences, kTmp})
        if (refusal.isEmpty()) refusal = claimed(root + u'/' + folder.toString(), false).why;
    return refusal;
}

QString AppHome::root() {
    return ensured({});
}

QString AppHome::documents() {
    return ensured(kDocuments);
}
QString AppHome::library() {
    return ensured(kLibrary);
}
QString AppHome::caches() {
    return ensured(kCaches);
}
QString AppHome::preferences() {
    return ensured(kPreferences);
}
QString AppHome::tmp() {
    return ensured(kTmp);
}

bool AppHome::holds(const QString &path) {
    return QDir::cleanPath(path).startsWith(rootPath() + u'/');
}

namespace {

// The home's root held open, -1 when the home is no longer used. The root is checked through the very
// descriptor the caller goes through: a home swapped after the check is neither read nor written.
int heldRoot(const QString &root) {
    QMutexLocker lock(&homeMutex());
    Home &home = homeAt(root);
    if (!home.judge(checkedDown(root, {}))) return -1;
    const int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat facts {};
    const bool held =
        folder >= 0 && ::fstat(folder, &facts) == 0 && home.judge(openToOthers(root, facts, folder));
    if (!held && folder >= 0) ::close(folder);
    return held ? folder : -1;
}

// `path` beneath the home's root.
QByteArray beneathRoot(const QString &root, const QString &path) {
    return QFile::encodeName(QDir::cleanPath(path).mid(root.size() + 1));
}

}  // namespace

bool AppHome::writeFile(const QString &path, QByteArrayView bytes) {
    if (!holds(path)) return false;
    const QString root = rootPath();
    const int folder = heldRoot(root);
    if (folder < 0) return false;
    const bool written = replaceFileBeneath(folder, beneathRoot(root, path), bytes);
    ::close(folder);
    return written;
}

FileContents AppHome::readFile(const QString &path, qint64 limit) {
    const QString root = rootPath();
    const int folder = holds(path) ? heldRoot(root) : -1;
    if (folder < 0) return {FileContents::Found::Unreadable, {}};
    const FileContents contents = readFileBeneath(folder, beneathRoot(root, path), limit);
    ::close(folder);
    return contents;
}

QString AppHome::setAsideTooLarge(const QString &path, qint64 limit, const QString &aside) {
    constexpr int kAsideNames = 10;
    if (!holds(path) || !holds(aside)) return {};
    const QString root = rootPath();
    const int folder = heldRoot(root);
    if (folder < 0) return {};
    const QByteArray from = beneathRoot(root, path);
    struct stat found {};
    const bool tooLarge = ::fstatat(folder, from.constData(), &found, AT_SYMLINK_NOFOLLOW) == 0 &&
                          S_ISREG(found.st_mode) && found.st_uid == ::geteuid() && found.st_nlink == 1 &&
                          found.st_size > limit;
    QString taken;
    for (int tried = 0; tooLarge && taken.isEmpty() && tried < kAsideNames; ++tried) {
        const QString name = tried == 0 ? aside : aside + u'.' + QString::number(tried);
        if (::renameat2(folder, from.constData(), folder, beneathRoot(root, name).constData(),
                        RENAME_NOREPLACE) == 0)
            taken = name;
        else if (errno != EEXIST)
            break;
    }
    ::close(folder);
    return taken;
}

void AppHome::removeLeftSideFiles() {
    const int root = heldRoot(rootPath());
    if (root < 0) return;
    // Only the home's own folders, where the person keeps no files: anything else in it (the photo
    // library's default place) is the person's. The app's folders go a few levels deep; a deeper chain
    // is no work of the app's and is not walked.
    constexpr int kOwnFoldersDepth = 16;
    for (const QStringView own : {kDocuments, kLibrary, kTmp}) {
        const int folder = openExistingFolderBeneath(root, QFile::encodeName(own.toString()));
        if (folder < 0) continue;
        removeLeftSideFilesBeneath(folder, kOwnFoldersDepth, true);
        ::close(folder);
    }
    ::close(root);
}

}  // namespace platform
