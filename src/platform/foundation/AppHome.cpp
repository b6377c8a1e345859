#include "platform/foundation/AppHome.h"

#include "platform/foundation/FileRead.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Logger.h"

#include <fcntl.h>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMutex>
#include <QMutexLocker>
#include <QSet>
#include <cerrno>
#include <cstring>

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

// One entry of the account database through its reentrant look-up `lookUp(entry, buffer, size, &found)`,
// the buffer grown while the entry does not fit; null when there is none. `buffer` holds its texts.
template <typename Entry, typename LookUp>
Entry *accountEntry(Entry &entry, QByteArray &buffer, LookUp lookUp) {
    buffer.resize(1 << 14);
    Entry *found = nullptr;
    while (lookUp(&entry, buffer.data(), size_t(buffer.size()), &found) == ERANGE && buffer.size() < (1 << 24))
        buffer.resize(buffer.size() * 2);
    return found;
}

// Whether `group` is the person's own private group: their primary group, named as they are, with no
// other member, listed or by its being another account's primary group. Such a group's write bit (what a
// umask of 002 leaves) opens a folder to nobody else.
bool privateGroup(gid_t group) {
    const uid_t person = ::geteuid();
    QByteArray buffer;
    struct passwd entry {};
    const struct passwd *own = accountEntry(entry, buffer, [person](auto... out) {
        return ::getpwuid_r(person, out...);
    });
    if (!own || own->pw_gid != group) return false;
    const QByteArray name(own->pw_name);

    QByteArray groupBuffer;
    struct group groupEntry {};
    const struct group *found = accountEntry(groupEntry, groupBuffer, [group](auto... out) {
        return ::getgrgid_r(group, out...);
    });
    if (!found || name != found->gr_name) return false;
    for (char **member = found->gr_mem; *member; ++member)
        if (name != *member) return false;

    // The account list is walked only for a folder that is group-writable at all; the walk is not
    // reentrant, so one at a time.
    static QMutex accounts;
    QMutexLocker lock(&accounts);
    bool alone = true;
    ::setpwent();
    while (const struct passwd *other = ::getpwent())
        if (other->pw_gid == group && other->pw_uid != person) alone = false;
    ::endpwent();
    return alone;
}

// Whether others than the person (and the administrator, who can anyway) may write into the folder.
bool othersMayWrite(const struct stat &facts) {
    if ((facts.st_mode & S_IWOTH) != 0) return true;
    return (facts.st_mode & S_IWGRP) != 0 && !privateGroup(facts.st_gid);
}

Refusal openToOthers(const QString &path, const struct stat &facts) {
    if (facts.st_uid != ::geteuid()) return {path + QStringLiteral(" belongs to another user"), true};
    if (othersMayWrite(facts)) return {path + QStringLiteral(" is writable by other users"), true};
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
QString aboveNotSafe(const QString &folder) {
    struct stat facts {};
    if (::stat(QFile::encodeName(folder).constData(), &facts) != 0)
        return errno == ENOENT ? QString() : failure(folder, "cannot be read");
    const QString above = folder + QStringLiteral(", a folder above the app home,");
    if (!S_ISDIR(facts.st_mode)) return above + QStringLiteral(" is not a folder");
    if (facts.st_uid != ::geteuid() && facts.st_uid != 0) return above + QStringLiteral(" belongs to another user");
    if (othersMayWrite(facts) && (facts.st_mode & S_ISVTX) == 0)
        return above + QStringLiteral(" is writable by other users");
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
QString aboveRefusal(const QString &root) {
    const QString personal = QDir::cleanPath(QDir::homePath());
    QSet<QString> seen;
    for (const QString &start : {QFileInfo(root).absoluteFilePath(), resolved(root)}) {
        QString folder = start;
        while (!folder.isEmpty() && folder != personal && folder != u"/") {
            folder = QFileInfo(folder).path();
            if (seen.contains(folder)) break;  // and so was every folder above it
            seen.insert(folder);
            if (const QString why = aboveNotSafe(folder); !why.isEmpty()) return why;
        }
    }
    return {};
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
    if (home.used()) home.judge(claimedDown(root, relative));
    const QString base = home.used() ? root : kUnusedHome.toString();
    return relative.isEmpty() ? base : base + u'/' + relative.toString();
}

}  // namespace

QString AppHome::refusal() {
    // The folders above first: in one that others can change, nothing is made. Then the root, then each
    // folder below it once, a parent before its children.
    const QString root = rootPath();
    QString refusal = aboveRefusal(root);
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
    if (!home.judge(claimedDown(root, {}))) return -1;
    const int folder = ::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    struct stat facts {};
    const bool held = folder >= 0 && ::fstat(folder, &facts) == 0 && home.judge(openToOthers(root, facts));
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
