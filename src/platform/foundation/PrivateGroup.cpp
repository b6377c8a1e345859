#include "platform/foundation/PrivateGroup.h"

#include "platform/foundation/FileRead.h"

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QMutex>
#include <QMutexLocker>
#include <QString>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <ctime>
#include <optional>
#include <utility>

namespace platform {

namespace {

std::atomic<int> walks{0};

// Where the two databases are read from: a file each where given (tests), else the system's.
struct Databases {
    QByteArray accounts;  // $ORVO_PASSWD_FILE
    QByteArray groups;    // $ORVO_GROUP_FILE

    static Databases now() { return {qgetenv("ORVO_PASSWD_FILE"), qgetenv("ORVO_GROUP_FILE")}; }
    bool operator==(const Databases &) const = default;
};

// Each entry of a database in turn to `visit`: those of `file` where given, read with `fromFile`, else
// the system's, through its `open`, `next` and `close`. The system's walk is not reentrant: the caller
// holds one lock for each database.
template <typename Entry, typename Visit>
void eachEntry(const QByteArray &file, Entry *(*fromFile)(FILE *), void (*open)(), Entry *(*next)(),
               void (*close)(), Visit visit) {
    if (file.isEmpty()) {
        open();
        while (const Entry *entry = next()) visit(*entry);
        close();
        return;
    }
    FILE *entries = std::fopen(file.constData(), "re");
    if (!entries) return;
    while (const Entry *entry = fromFile(entries)) visit(*entry);
    std::fclose(entries);
}

// Each account in turn to `visit`.
template <typename Visit>
void eachAccount(const QByteArray &file, Visit visit) {
    static QMutex walk;
    QMutexLocker lock(&walk);
    eachEntry(file, ::fgetpwent, ::setpwent, ::getpwent, ::endpwent, visit);
}

// Each entry of the group database in turn to `visit`, also a second one that shares a group number.
template <typename Visit>
void eachGroupEntry(const QByteArray &file, Visit visit) {
    static QMutex walk;
    QMutexLocker lock(&walk);
    ++walks;
    eachEntry(file, ::fgetgrent, ::setgrent, ::getgrent, ::endgrent, visit);
}

// The person's account name where `group` is their primary group; none otherwise.
std::optional<QByteArray> ownedPrimaryGroup(uid_t person, gid_t group, const QByteArray &accounts) {
    std::optional<QByteArray> name;
    if (accounts.isEmpty()) {
        QByteArray buffer(1 << 14, Qt::Uninitialized);
        struct passwd entry {};
        struct passwd *own = nullptr;
        while (::getpwuid_r(person, &entry, buffer.data(), size_t(buffer.size()), &own) == ERANGE &&
               buffer.size() < (1 << 24))
            buffer.resize(buffer.size() * 2);
        if (own && own->pw_gid == group) name = QByteArray(own->pw_name);
        return name;
    }
    bool found = false;
    eachAccount(accounts, [&](const struct passwd &entry) {
        if (found || entry.pw_uid != person) return;
        found = true;
        if (entry.pw_gid == group) name = QByteArray(entry.pw_name);
    });
    return name;
}

// The answer as the databases give it now (see isPrivateGroup).
bool readPrivateGroup(gid_t group, const Databases &databases) {
    const uid_t person = ::geteuid();
    const std::optional<QByteArray> name = ownedPrimaryGroup(person, group, databases.accounts);
    if (!name) return false;

    // The first entry of the number names the group; each one's members are its members.
    bool named = false;
    bool seen = false;
    bool alone = true;
    eachGroupEntry(databases.groups, [&](const struct group &found) {
        if (found.gr_gid != group) return;
        if (!seen) named = *name == found.gr_name;
        seen = true;
        for (char **member = found.gr_mem; *member; ++member)
            if (*name != *member) alone = false;
    });
    if (!named || !alone) return false;

    // The account list is walked only for a folder that is group-writable at all.
    eachAccount(databases.accounts, [&](const struct passwd &other) {
        if (other.pw_gid == group && other.pw_uid != person) alone = false;
    });
    return alone;
}

// A file as it stands: a write, a replacement or a removal changes it.
struct Identity {
    bool exists = false;
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    qint64 modifiedNs = 0;
    qint64 changedNs = 0;

    bool operator==(const Identity &) const = default;
};

qint64 nanoseconds(const struct timespec &time) {
    return qint64(time.tv_sec) * 1000000000 + time.tv_nsec;
}

// None when it cannot be told (a folder on the way that cannot be searched).
std::optional<Identity> identityOf(const QByteArray &path) {
    struct stat facts {};
    if (::stat(path.constData(), &facts) != 0)
        return errno == ENOENT ? std::optional(Identity()) : std::nullopt;
    return Identity{.exists = true,
                    .device = facts.st_dev,
                    .inode = facts.st_ino,
                    .size = facts.st_size,
                    .modifiedNs = nanoseconds(facts.st_mtim),
                    .changedNs = nanoseconds(facts.st_ctim)};
}

struct Watched {
    QByteArray path;
    Identity identity;
};

constexpr char kSwitch[] = "/etc/nsswitch.conf";

// Where systemd's module finds records: folders of them, and the services that answer for others (homes,
// machines, dynamic users), which can change what they say with no file changing.
constexpr const char *kSystemdRecords[] = {
    "/etc/userdb",     "/run/userdb", "/run/host/userdb",    "/usr/local/lib/userdb",
    "/usr/lib/userdb", "/lib/userdb", "/run/systemd/userdb", "/run/systemd/dynamic-uid",
};

// The sources the switch lists for `database` ("group: files systemd", actions in brackets left out),
// from every line that names it; none when it names it nowhere (the system's default then, which may ask
// a directory).
std::optional<QList<QByteArray>> switchSources(const QByteArray &text, QByteArrayView database) {
    QList<QByteArray> sources;
    bool named = false;
    for (QByteArray line : text.split('\n')) {
        line.truncate(line.indexOf('#') < 0 ? line.size() : line.indexOf('#'));
        const qsizetype colon = line.indexOf(':');
        if (colon < 0 || line.first(colon).trimmed() != database) continue;
        named = true;
        QByteArray listed = line.mid(colon + 1);
        for (qsizetype open; (open = listed.indexOf('[')) >= 0;) {
            const qsizetype close = listed.indexOf(']', open);
            listed.remove(open, close < 0 ? listed.size() - open : close - open + 1);
        }
        for (const QByteArray &source : listed.simplified().split(' '))
            if (!source.isEmpty()) sources.append(source);
    }
    return named ? std::optional(sources) : std::nullopt;
}

// A file's times are kept no finer than this by the coarsest file systems (two seconds): a second write
// within it could leave the size and the times as they were.
constexpr qint64 kTimeGrainNs = 2'000'000'000;

// Every file the databases are read from, each as it stands before they are read; none when an answer
// could change with none of them changing, or when a file was written so lately that a second write would
// not show (see kTimeGrainNs).
std::optional<QList<Watched>> watchedSources(const Databases &databases) {
    struct timespec now {};
    ::clock_gettime(CLOCK_REALTIME_COARSE, &now);
    QList<Watched> watched;
    const auto watch = [&](const QByteArray &path, bool mayStand) {
        for (const Watched &already : std::as_const(watched))
            if (already.path == path) return true;
        const std::optional<Identity> identity = identityOf(path);
        if (!identity || (identity->exists && !mayStand) ||
            identity->modifiedNs >= nanoseconds(now) - kTimeGrainNs)
            return false;
        watched.append({path, *identity});
        return true;
    };
    const std::pair<const char *, QByteArray> read[] = {{"passwd", databases.accounts},
                                                        {"group", databases.groups}};
    std::optional<QByteArray> switchText;
    for (const auto &[database, file] : read) {
        if (!file.isEmpty()) {
            if (!watch(file, true)) return std::nullopt;
            continue;
        }
        if (!switchText) {
            // As it stood before it was read: a change while it is read shows at the next ask.
            if (!watch(kSwitch, true)) return std::nullopt;
            switchText = readFile(QString::fromLatin1(kSwitch), 1 << 16).read();
            if (!switchText) return std::nullopt;
        }
        const std::optional<QList<QByteArray>> sources = switchSources(*switchText, database);
        if (!sources) return std::nullopt;
        for (const QByteArray &source : *sources) {
            bool watchable = false;
            if (source == "files") {
                watchable = watch(QByteArray("/etc/") + database, true);
            } else if (source == "systemd") {
                // Only its own fixed entries (root, nobody) while none of its records stands.
                watchable = true;
                for (const char *records : kSystemdRecords) watchable = watchable && watch(records, false);
            }
            if (!watchable) return std::nullopt;
        }
    }
    return watched;
}

bool unchanged(const QList<Watched> &sources) {
    for (const Watched &source : sources)
        if (identityOf(source.path) != source.identity) return false;
    return true;
}

// The answers given while the sources stood as they do, for one person and one pair of databases.
struct Kept {
    uid_t person;
    Databases databases;
    QList<Watched> sources;
    QHash<gid_t, bool> answers;
};

}  // namespace

bool isPrivateGroup(gid_t group) {
    static QMutex keeping;
    static std::optional<Kept> kept;
    QMutexLocker lock(&keeping);
    const uid_t person = ::geteuid();
    const Databases databases = Databases::now();
    if (kept && kept->person == person && kept->databases == databases && unchanged(kept->sources)) {
        if (const auto answer = kept->answers.constFind(group); answer != kept->answers.cend())
            return *answer;
    } else {
        kept.reset();
        if (std::optional<QList<Watched>> sources = watchedSources(databases))
            kept = Kept{person, databases, std::move(*sources), {}};
    }
    const bool answer = readPrivateGroup(group, databases);
    if (kept) kept->answers.insert(group, answer);
    return answer;
}

int groupDatabaseWalks() {
    return walks;
}

}  // namespace platform
