// The home's safety rule against what a folder's mode does not show (a second group entry sharing the
// person's group number, an access list), and against a folder above the home opened to others while the
// app runs. The group database is a file of the test's own ($ORVO_GROUP_FILE); the person is root, whose
// group is their own private group.
#include "platform/foundation/AppHome.h"
#include "platform/foundation/PrivateGroup.h"

#include "support/ConsoleLog.h"
#include "support/ScopedEnvironment.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

using platform::AppHome;

namespace {

constexpr quint32 kStranger = 4321;

// A named entry of an access list: its rights (4 read, 2 write, 1 search) and user or group number.
struct Entry {
    quint16 rights;
    quint32 id;
};

// Gives `path` an access list as the system stores it: the owner rwx, `users`, the owning group r-x,
// `groups`, `mask` (what the mode's group bits then show) and others r-x.
void setAccessList(const QString &path, std::vector<Entry> users, std::vector<Entry> groups,
                   quint16 mask = 7) {
    enum : quint16 {
        kOwner = 0x01,
        kUser = 0x02,
        kOwningGroup = 0x04,
        kGroup = 0x08,
        kMask = 0x10,
        kOther = 0x20
    };
    constexpr quint32 kNone = 0xffffffff;
    QByteArray list;
    const auto put = [&list](quint32 value, int bytes) {
        for (int i = 0; i < bytes; ++i) list.append(char(value >> (8 * i) & 0xff));
    };
    const auto entry = [&put](quint16 tag, quint16 rights, quint32 id) {
        put(tag, 2);
        put(rights, 2);
        put(id, 4);
    };
    put(2, 4);
    entry(kOwner, 7, kNone);
    for (const Entry &user : users) entry(kUser, user.rights, user.id);
    entry(kOwningGroup, 5, kNone);
    for (const Entry &group : groups) entry(kGroup, group.rights, group.id);
    entry(kMask, mask, kNone);
    entry(kOther, 5, kNone);
    ASSERT_EQ(::setxattr(QFile::encodeName(path).constData(), "system.posix_acl_access", list.constData(),
                         size_t(list.size()), 0),
              0)
        << path.toStdString() << ": " << std::strerror(errno);
}

void mode(const QString &path, mode_t bits) {
    ASSERT_EQ(::chmod(QFile::encodeName(path), bits), 0) << path.toStdString();
}

void writeGroups(const QString &path, const QByteArray &text) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(text);
}

constexpr char kRootAlone[] = "root:x:0:\n";

// A home, or a folder above it, that another user may write through what its mode does not show is
// refused; the person's own entries are not.
TEST(HomeSafety, GroupEntriesAndAccessListsThatLetOthersWriteAreRefused) {
    if (::geteuid() != 0) GTEST_SKIP() << "root's group is its own; another account's may be shared";
    const struct {
        const char *name;
        std::function<void(const QString &home, const QString &above)> make;
        QByteArray groups;    // the group database
        const char *refusal;  // nullptr: used
    } cases[] = {
        {"writable by the person's group, a second entry of its number listing another user",
         [](const QString &home, const QString &) { mode(home, 0770); }, "root:x:0:\nalias:x:0:stranger\n",
         "home is writable by other users"},
        {"writable by the person's group, a second entry of its number listing only the person",
         [](const QString &home, const QString &) { mode(home, 0770); }, "root:x:0:\nalias:x:0:root\n",
         nullptr},
        {"writable by the person's group, another user listed in the group's own entry",
         [](const QString &home, const QString &) { mode(home, 0770); }, "root:x:0:stranger\n",
         "home is writable by other users"},
        {"an access list letting another user write",
         [](const QString &home, const QString &) {
             ASSERT_NO_FATAL_FAILURE(setAccessList(home, {{7, kStranger}}, {}));
         },
         kRootAlone, "home is writable by other users"},
        {"an access list letting another group write",
         [](const QString &home, const QString &) {
             ASSERT_NO_FATAL_FAILURE(setAccessList(home, {}, {{7, kStranger}}));
         },
         kRootAlone, "home is writable by other users"},
        {"an access list letting the person and their private group write",
         [](const QString &home, const QString &) {
             ASSERT_NO_FATAL_FAILURE(setAccessList(home, {{7, 0}}, {{7, 0}}));
         },
         kRootAlone, nullptr},
        {"an access list letting another user write under a mask that forbids it",
         [](const QString &home, const QString &) {
             ASSERT_NO_FATAL_FAILURE(setAccessList(home, {{7, kStranger}}, {}, 5));
         },
         kRootAlone, nullptr},
        {"a folder above with an access list letting another user write",
         [](const QString &, const QString &above) {
             ASSERT_NO_FATAL_FAILURE(setAccessList(above, {{7, kStranger}}, {}));
         },
         kRootAlone, "a folder above the app home, is writable by other users"},
        {"a folder above writable by the person's group, a second entry of its number listing another user",
         [](const QString &, const QString &above) { mode(above, 0775); }, "root:x:0:\nalias:x:0:stranger\n",
         "a folder above the app home, is writable by other users"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        const QString above = parent.filePath("above");
        const QString home = above + "/home";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_NO_FATAL_FAILURE(mode(above, 0755));
        ASSERT_NO_FATAL_FAILURE(mode(home, 0700));
        ASSERT_NO_FATAL_FAILURE(writeGroups(parent.filePath("group"), c.groups));
        const orvotest::ScopedEnvironment groups("ORVO_GROUP_FILE",
                                                 QFile::encodeName(parent.filePath("group")));
        c.make(home, above);
        const orvotest::ScopedEnvironment moved("ORVO_HOME", QFile::encodeName(home));

        const QString refusal = AppHome::refusal();
        if (c.refusal)
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
        else
            EXPECT_EQ(refusal, QString());
    }
}

// Accepted at the start, the home then has a folder above it opened to another user's writes: the next
// write is refused and the home is no longer used, with one log line.
TEST(HomeSafety, AFolderAboveOpenedToOthersWhileTheAppRunsEndsTheHomesUse) {
    if (::geteuid() != 0) GTEST_SKIP() << "root's group is its own; another account's may be shared";
    const struct {
        const char *name;
        std::function<void(const QString &above, const QString &groups)> open;
    } cases[] = {
        {"made writable by everyone", [](const QString &above, const QString &) { mode(above, 0777); }},
        {"another user added to the person's private group",
         [](const QString &, const QString &groups) { writeGroups(groups, "root:x:0:stranger\n"); }},
        {"a second entry of the group's number listing another user",
         [](const QString &, const QString &groups) {
             ASSERT_NO_FATAL_FAILURE(writeGroups(groups, "root:x:0:\nalias:x:0:stranger\n"));
         }},
        {"an access list letting another user write",
         [](const QString &above, const QString &) {
             ASSERT_NO_FATAL_FAILURE(setAccessList(above, {{7, kStranger}}, {}));
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        const QString above = parent.filePath("above");
        const QString home = above + "/home";
        ASSERT_TRUE(QDir().mkpath(home));
        ASSERT_NO_FATAL_FAILURE(mode(above, 0775));  // the person's private group's, as under a umask of 002
        const QString groups = parent.filePath("group");
        ASSERT_NO_FATAL_FAILURE(writeGroups(groups, kRootAlone));
        const orvotest::ScopedEnvironment groupFile("ORVO_GROUP_FILE", QFile::encodeName(groups));
        const orvotest::ScopedEnvironment moved("ORVO_HOME", QFile::encodeName(home));
        ASSERT_EQ(AppHome::refusal(), QString());
        const QString file = AppHome::caches() + "/kept";
        ASSERT_TRUE(AppHome::writeFile(file, "before"));

        c.open(above, groups);
        orvotest::ConsoleLog log;
        EXPECT_FALSE(AppHome::writeFile(file, "after"));
        EXPECT_FALSE(AppHome::readFile(file, 100).read());
        EXPECT_FALSE(AppHome::caches().startsWith(home));
        QFile kept(file);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), "before");
        EXPECT_EQ(QString::fromStdString(log.text()).count(QStringLiteral("the app home is no longer used")),
                  1)
            << log.text();
    }
}

// A database file as a machine's is written, dated `age` seconds back: a side file renamed over `path`, as
// the system's tools write them.
void writeDated(const QString &path, const QByteArray &text, int age) {
    const QString side = path + QStringLiteral(".new");
    {
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(file.write(text), text.size());
    }
    {
        QFile file(side);
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            file.setFileTime(QDateTime::currentDateTime().addSecs(-age), QFileDevice::FileModificationTime));
    }
    ASSERT_EQ(::rename(QFile::encodeName(side).constData(), QFile::encodeName(path).constData()), 0);
}

// A home below a folder writable by the person's private group (as under a umask of 002), with account and
// group databases of its own, dated `age` seconds back, where the person is alone in their group: any user
// can run it.
struct BelowThePersonsGroup {
    explicit BelowThePersonsGroup(int age) {
        EXPECT_TRUE(QDir().mkpath(home));
        mode(parent.filePath("above"), 0775);
        writeDated(accounts, kAccounts, age);
        writeDated(groups, kGroups, age);
    }

    // A write and a folder ask, `times` over; false at the first refused.
    bool used(int times) const {
        const QString file = home + "/Library/Caches/kept";
        for (int use = 0; use < times; ++use)
            if (!AppHome::writeFile(file, "kept") || !AppHome::caches().startsWith(home)) return false;
        return true;
    }

    static inline const QByteArray kGid = QByteArray::number(::getegid());
    static inline const QByteArray kAccounts =
        "person:x:" + QByteArray::number(::geteuid()) + ":" + kGid + "::/:/bin/sh\n";
    static inline const QByteArray kGroups = "person:x:" + kGid + ":\n";

    QTemporaryDir parent;
    const QString home = parent.filePath("above/home");
    const QString accounts = parent.filePath("passwd");
    const QString groups = parent.filePath("group");
    const orvotest::ScopedEnvironment accountDatabase{"ORVO_PASSWD_FILE", QFile::encodeName(accounts)};
    const orvotest::ScopedEnvironment groupDatabase{"ORVO_GROUP_FILE", QFile::encodeName(groups)};
    const orvotest::ScopedEnvironment moved{"ORVO_HOME", QFile::encodeName(home)};
};

// Each use of the home looks at the folders above it, not through the group database: the database is
// walked once while it stands as it was, however many uses follow, and again at the first use after it
// changed, whose answer then follows the change.
TEST(HomeSafety, TheGroupDatabaseIsWalkedOnceWhileItStandsAndAgainOnceItChanged) {
    using Home = BelowThePersonsGroup;
    const struct {
        const char *name;
        QByteArray accounts;  // empty: as they were
        QByteArray groups;
        bool used;             // whether the home is still used after it
        bool inPlace = false;  // the group file written over, its size and inode as they were
    } changes[] = {
        {"the same entries written anew", Home::kAccounts, Home::kGroups, true},
        {"another user added to the person's group", {}, "person:x:" + Home::kGid + ":stranger\n", false},
        {"a second entry of the group's number listing another user",
         {},
         Home::kGroups + "alias:x:" + Home::kGid + ":stranger\n",
         false},
        {"another account given the person's group as its own",
         Home::kAccounts + "stranger:x:4321:" + Home::kGid + "::/:/bin/sh\n",
         {},
         false},
        {"the group renamed in place, no longer named as the person",
         {},
         "persom:x:" + Home::kGid + ":\n",
         false,
         true},
    };
    for (const auto &c : changes) {
        SCOPED_TRACE(c.name);
        Home home(7200);
        ASSERT_EQ(AppHome::refusal(), QString());
        const int first = platform::groupDatabaseWalks();
        EXPECT_TRUE(home.used(20));
        EXPECT_EQ(platform::groupDatabaseWalks() - first, 0) << "standing as it was";

        if (!c.accounts.isEmpty()) ASSERT_NO_FATAL_FAILURE(writeDated(home.accounts, c.accounts, 3600));
        if (c.inPlace) {
            QFile edited(home.groups);
            ASSERT_TRUE(edited.open(QIODevice::ReadWrite));
            ASSERT_EQ(edited.write(c.groups), c.groups.size());
            ASSERT_TRUE(edited.flush());  // the bytes on disk before the time is set
            ASSERT_TRUE(edited.setFileTime(QDateTime::currentDateTime().addSecs(-3600),
                                           QFileDevice::FileModificationTime));
        } else if (!c.groups.isEmpty()) {
            ASSERT_NO_FATAL_FAILURE(writeDated(home.groups, c.groups, 3600));
        }
        const int changed = platform::groupDatabaseWalks();
        EXPECT_EQ(home.used(1), c.used);
        EXPECT_EQ(platform::groupDatabaseWalks() - changed, 1) << "read again once";
        if (c.used) {
            EXPECT_TRUE(home.used(20));
            EXPECT_EQ(platform::groupDatabaseWalks() - changed, 1) << "and then kept";
        }
    }
}

// A database file written in the last two seconds could be written again with its size and times as they
// were (a file system may keep whole seconds): one dated so lately, or later (here by a clock an hour
// ahead), is walked again at each use.
TEST(HomeSafety, AGroupDatabaseDatedNowOrLaterIsWalkedAtEachUse) {
    BelowThePersonsGroup home(-3600);
    ASSERT_EQ(AppHome::refusal(), QString());
    const int first = platform::groupDatabaseWalks();
    EXPECT_TRUE(home.used(10));
    EXPECT_EQ(platform::groupDatabaseWalks() - first, 20) << "a folder ask and a write, ten times";
}

}  // namespace
