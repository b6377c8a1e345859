/*
 * Tests AppHome, UserDefaults and SecureStore against a home folder named by ORVO_HOME. AppHome
 * refuses a home when the home, a folder in it or a folder above it belongs to someone else or can
 * be written by others, and otherwise makes what is missing with owner-only rights. UserDefaults
 * keeps preferences in orvo.json under that home, carries over the earlier orvo.ini, and bounds
 * the size of what it reads and writes. SecureStore keeps items in owner-only files. MovedHome and
 * ScopedEnvironment point ORVO_HOME at a temporary folder for one test; cases that change owners
 * run only as root.
 */
#include "platform/foundation/AppHome.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

#include "support/BytesRead.h"
#include "support/ConsoleLog.h"
#include "support/ScopedEnvironment.h"
#include "support/WithoutFileRights.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <functional>
#include <optional>
#include <tuple>

using namespace platform;

namespace {

// Every group and other permission bit; a path passes only when none of these bits is set.
constexpr QFileDevice::Permissions kOthers = QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                             QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                             QFileDevice::WriteOther | QFileDevice::ExeOther;

// Sets exact mode bits with chmod and fails the calling test if chmod fails; callers wrap it in
// ASSERT_NO_FATAL_FAILURE so that the failure stops them too.
void mode(const QString &path, mode_t bits) {
    ASSERT_EQ(::chmod(QFile::encodeName(path), bits), 0) << path.toStdString();
}

// Makes the folder along with any missing parents and returns its path; the result of mkpath is
// not checked.
QString made(const QDir &home, const char *relative) {
    const QString path = home.filePath(QLatin1String(relative));
    QDir().mkpath(path);
    return path;
}

// The folder and every path in it, each with its mode and owner.
QStringList entries(const QDir &folder) {
    // Each line carries the permissions in hex and the owner id, so a change of mode or owner
    // shows up as a different line, not only a change of contents.
    const auto described = [](const QFileInfo &entry) {
        return QStringLiteral("%1 %2 %3")
            .arg(entry.filePath())
            .arg(uint(entry.permissions()), 0, 16)
            .arg(entry.ownerId());
    };
    QStringList seen;
    // The folder itself is listed only when it exists, so a home not yet made gives an empty list.
    if (folder.exists()) seen.append(described(QFileInfo(folder.path())));
    QDirIterator it(folder.path(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) seen.append(described(QFileInfo(it.next())));
    return seen;
}

// The app home moved to `path` while one lives. When it goes, the home is put back and the preferences are
// read again from there, as a start reads them, also after a failed assertion: no later test sees these.
class MovedHome {
public:
    // The ScopedEnvironment sits in an optional so the destructor can end it at a chosen point.
    explicit MovedHome(const QString &path) : moved_(std::in_place, "ORVO_HOME", QFile::encodeName(path)) {}
    ~MovedHome() {
        // The environment is put back first, so that resetStandard then reads the preferences of
        // the restored home; the other order would reread the temporary one.
        moved_.reset();
        UserDefaults::resetStandard();
    }
    MovedHome(const MovedHome &) = delete;
    MovedHome &operator=(const MovedHome &) = delete;

private:
    std::optional<orvotest::ScopedEnvironment> moved_;
};

}  // namespace

TEST(AppHomeTest, FoldersLiveUnderTheConfiguredHome) {
    // The test runner must have set ORVO_HOME, and each folder must lie under it and exist.
    const QString home = qEnvironmentVariable("ORVO_HOME");
    ASSERT_FALSE(home.isEmpty());
    for (const QString &folder :
         {AppHome::documents(), AppHome::caches(), AppHome::preferences(), AppHome::tmp()}) {
        EXPECT_TRUE(folder.startsWith(QDir::cleanPath(home))) << folder.toStdString();
        EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
    }
    EXPECT_TRUE(AppHome::caches().endsWith(QStringLiteral("/Library/Caches")));
    EXPECT_TRUE(AppHome::preferences().endsWith(QStringLiteral("/Library/Preferences")));
}

// A home, or a folder in it, that is not the person's alone is refused, and left as it was: another user
// could have put anything in it. One that others could only read is taken back.
TEST(AppHomeTest, AHomeOfAnotherUserOrOpenToOthersWritesIsRefused) {
    // A user id that stands for the other user; giving files to it takes root, which is why the
    // cases using it set needsRoot.
    constexpr uid_t kStranger = 4321;
    // A group-writable folder counts against the home unless the group is the person's own private
    // group, and a world-writable folder above it is allowed only with the sticky bit. A link
    // where a folder is expected is refused. A refusal text names the path and the reason.
    const struct {
        const char *name;
        // Runs after the home has been made at 0700, inside a fresh parent folder.
        std::function<void(const QDir &home)> make;  // nullptr: no home yet
        const char *refusal;                         // nullptr: used, every folder 0700
        bool needsRoot = false;
    } cases[] = {
        {"none yet", nullptr, nullptr},
        {"readable by others", [](const QDir &home) { mode(home.path(), 0755); }, nullptr},
        {"a folder inside readable by others", [](const QDir &home) { mode(made(home, "Library"), 0755); },
         nullptr},
        {"writable by everyone", [](const QDir &home) { mode(home.path(), 0777); },
         "is writable by other users"},
        {"writable by a shared group",
         [](const QDir &home) {
             ASSERT_NO_FATAL_FAILURE(mode(home.path(), 0770));
             // uid_t(-1) leaves the owner unchanged, so only the group is changed.
             ASSERT_EQ(::chown(QFile::encodeName(home.path()), uid_t(-1), kStranger), 0);
         },
         "is writable by other users", true},
        // What a umask of 002 leaves under user-private groups; root's group is its own on this system.
        {"writable by the person's own private group", [](const QDir &home) { mode(home.path(), 0770); },
         nullptr, true},
        {"a folder inside writable by everyone",
         [](const QDir &home) { mode(made(home, "Library/Preferences"), 0777); },
         "Preferences is writable by other users"},
        {"another user's",
         [](const QDir &home) {
             ASSERT_EQ(::chown(QFile::encodeName(home.path()), kStranger, kStranger), 0);
         },
         "belongs to another user", true},
        {"a folder inside another user's",
         [](const QDir &home) {
             ASSERT_EQ(::chown(QFile::encodeName(made(home, "Documents")), kStranger, kStranger), 0);
         },
         "Documents belongs to another user", true},
        {"a folder above writable by everyone",
         [](const QDir &home) { mode(QFileInfo(home.path()).path(), 0777); },
         "a folder above the app home, is writable by other users"},
        {"a folder above writable by the person's own private group",
         [](const QDir &home) { mode(QFileInfo(home.path()).path(), 0775); }, nullptr, true},
        {"a folder above writable by a shared group",
         [](const QDir &home) {
             const QString above = QFileInfo(home.path()).path();
             ASSERT_NO_FATAL_FAILURE(mode(above, 0775));
             ASSERT_EQ(::chown(QFile::encodeName(above), uid_t(-1), kStranger), 0);
         },
         "a folder above the app home, is writable by other users", true},
        {"a folder above writable by everyone but sticky, as /tmp is",
         [](const QDir &home) { mode(QFileInfo(home.path()).path(), 01777); }, nullptr},
        {"a folder above another user's",
         [](const QDir &home) {
             ASSERT_EQ(::chown(QFile::encodeName(QFileInfo(home.path()).path()), kStranger, kStranger), 0);
         },
         "a folder above the app home, belongs to another user", true},
        {"a link inside to elsewhere",
         [](const QDir &home) {
             made(home, "Library");
             // Caches becomes a link to the system temporary folder.
             ASSERT_TRUE(QFile::link(QDir::tempPath(), home.filePath("Library/Caches")));
         },
         "Caches is not a folder"},
    };
    // Each case gets a new parent folder, so a mode or owner set by one case never carries over
    // into the next.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cases that change owners are skipped without root.
        if (c.needsRoot && ::geteuid() != 0) continue;  // only root gives a folder away
        QTemporaryDir parent;
        const QDir home(parent.filePath("home"));
        if (c.make) {
            ASSERT_TRUE(QDir().mkpath(home.path()));
            ASSERT_NO_FATAL_FAILURE(mode(home.path(), 0700));
            c.make(home);
        }
        // Every path is recorded with its mode and owner before ORVO_HOME points at the home, so
        // the refusal can be judged against exactly the tree that was prepared.
        const QStringList before = entries(home);
        const orvotest::ScopedEnvironment moved("ORVO_HOME", home.path().toUtf8());

        // An empty refusal means the home is accepted; otherwise it is a text naming the offending
        // path and why it was refused.
        const QString refusal = AppHome::refusal();
        if (c.refusal) {
            EXPECT_TRUE(refusal.contains(QLatin1String(c.refusal))) << refusal.toStdString();
            const QStringList after = entries(home);
            // Every entry recorded before must still stand, unchanged in mode and owner, after a
            // refusal.
            for (const QString &entry : before)
                EXPECT_TRUE(after.contains(entry))
                    << "a refused home is left as it was: " << entry.toStdString();
            continue;
        }
        // An accepted home, including one that others could read, ends with all six folders
        // present and without any group or other bit.
        EXPECT_EQ(refusal, QString());
        for (const QString &folder : {AppHome::root(), AppHome::documents(), AppHome::library(),
                                      AppHome::caches(), AppHome::preferences(), AppHome::tmp()}) {
            EXPECT_EQ(QFile::permissions(folder) & kOthers, QFileDevice::Permissions())
                << folder.toStdString();
            EXPECT_TRUE(QFileInfo(folder).isDir()) << folder.toStdString();
        }
    }
}

// A link above the home that leads into a folder others can write is refused at the first start, when
// the home is still to be made, as at every later one.
TEST(AppHomeTest, ALinkAboveIntoAFolderOpenToAllIsRefusedFromTheFirstStart) {
    QTemporaryDir parent;
    const QDir top(parent.path());
    // The world-writable "open" folder lies above the link's target and not on the path as
    // written, so it can only be found by following the link.
    ASSERT_NO_FATAL_FAILURE(mode(made(top, "open"), 0777));
    made(top, "open/target");
    ASSERT_TRUE(QFile::link(top.filePath("open/target"), top.filePath("link")));
    const orvotest::ScopedEnvironment moved("ORVO_HOME", top.filePath("link/home").toUtf8());

    const auto refusedForTheOpenFolder = [] {
        const QString refusal = AppHome::refusal();
        EXPECT_TRUE(refusal.contains(u"open, a folder above the app home, is writable by other users"))
            << refusal.toStdString();
    };
    refusedForTheOpenFolder();
    // The refusal comes before anything is made: no home appears at the link's target.
    EXPECT_FALSE(QFileInfo::exists(top.filePath("open/target/home")));
    // A home already standing at the target must be refused in the same way.
    QDir().mkpath(top.filePath("open/target/home"));  // as an earlier version would have made it
    refusedForTheOpenFolder();
}

// Accepted at the start, the home is then moved away by another user, who plants their own in its place
// with a preference and a login item of theirs: the running app reads nothing of it, writes nothing into
// it, and says so once.
TEST(AppHomeTest, AHomeSwappedForAnotherUsersWhileTheAppRunsIsNoLongerUsed) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root gives a folder away";
    constexpr uid_t kStranger = 4321;
    QTemporaryDir parent;
    const QString home = parent.filePath("home");
    QString preferences;
    // MovedHome puts ORVO_HOME back and rereads the preferences even when an ASSERT below ends the
    // test early.
    const MovedHome moved(home);
    ASSERT_EQ(AppHome::refusal(), QString());
    // Reread, so the standard defaults use the moved home.
    UserDefaults::resetStandard();
    UserDefaults::standard().setValue(QStringLiteral("test.account"), QStringLiteral("mine"));
    UserDefaults::standard().synchronize();
    // The file path is taken while the home is still the app's own; it is used below to plant the
    // other user's file at the same place.
    preferences = UserDefaults::standard().fileName();
    // One item is written, so the keychain folder holds exactly one file, whose name is then
    // planted over.
    ASSERT_TRUE(
        SecureStore::write(SecureStore::Scope::App, QStringLiteral("login"), QStringLiteral("a"), "mine"));
    const QString keychain = SecureStore::folder(SecureStore::Scope::App);
    const QStringList items = QDir(keychain).entryList(QDir::Files);
    ASSERT_EQ(items.size(), 1);

    // The other user's home, in the same place, with the same names.
    ASSERT_EQ(::rename(QFile::encodeName(home), QFile::encodeName(parent.filePath("moved"))), 0);
    ASSERT_TRUE(QDir().mkpath(QFileInfo(preferences).path()));
    ASSERT_TRUE(QDir().mkpath(keychain));
    const auto plant = [](const QString &path, const QByteArray &bytes) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(bytes);
        file.close();
        // Mode 0666 leaves the planted file writable by anyone.
        ASSERT_NO_FATAL_FAILURE(mode(path, 0666));
    };
    ASSERT_NO_FATAL_FAILURE(plant(preferences, "planted"));
    ASSERT_NO_FATAL_FAILURE(plant(QDir(keychain).filePath(items.first()), "planted"));
    // Every planted path, and then the home itself, is given to the stranger, so the home now
    // belongs to another user.
    QDirIterator everything(home, QDir::AllEntries | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (everything.hasNext())
        ASSERT_EQ(::chown(QFile::encodeName(everything.next()), kStranger, kStranger), 0);
    ASSERT_EQ(::chown(QFile::encodeName(home), kStranger, kStranger), 0);
    // A snapshot of the planted tree, mode and owner included, to show later that nothing was
    // written into it.
    const QStringList planted = entries(QDir(home));

    // Captures console output so the notice can be counted.
    orvotest::ConsoleLog log;
    // The item written earlier is not read from the planted file; the read gives nothing.
    EXPECT_EQ(SecureStore::read(SecureStore::Scope::App, QStringLiteral("login"), QStringLiteral("a")).read(),
              std::nullopt);
    UserDefaults::standard().setValue(QStringLiteral("test.account"), QStringLiteral("changed"));
    UserDefaults::standard().synchronize();
    // A write into the swapped home fails.
    EXPECT_FALSE(
        SecureStore::write(SecureStore::Scope::App, QStringLiteral("login"), QStringLiteral("a"), "changed"));
    UserDefaults::resetStandard();
    // Even after a reload, the planted preferences file is not read, so test.account is gone.
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("test.account")));

    // Neither the preferences change nor the failed write touched any path in the swapped home.
    EXPECT_EQ(entries(QDir(home)), planted);
    for (const QString &path : {preferences, QDir(keychain).filePath(items.first())}) {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "planted") << path.toStdString();
    }
    // The preferences folder no longer points into the swapped home.
    EXPECT_FALSE(AppHome::preferences().startsWith(home));
    // Several calls met the swapped home, but the notice is logged only once.
    EXPECT_EQ(QString::fromStdString(log.text()).count(QStringLiteral("the app home is no longer used")), 1)
        << log.text();
}

TEST(UserDefaultsTest, RegisteredValuesAnswerOnlyUntilSomethingIsStoredAndNeverReachTheFile) {
    QTemporaryDir parent;
    const MovedHome moved(parent.filePath("home"));
    UserDefaults::resetStandard();
    UserDefaults &defaults = UserDefaults::standard();
    // Registered values are held in memory and answer only until something is stored under the
    // same key.
    defaults.registerDefaults({{QStringLiteral("test.registered"), QStringLiteral("from registration")}});
    EXPECT_TRUE(defaults.contains(QStringLiteral("test.registered")));
    EXPECT_EQ(defaults.string(QStringLiteral("test.registered")), QStringLiteral("from registration"));

    defaults.setValue(QStringLiteral("test.registered"), QStringLiteral("stored"));
    EXPECT_EQ(defaults.string(QStringLiteral("test.registered")), QStringLiteral("stored"));
    // Removing the stored value uncovers the registered one again.
    defaults.remove(QStringLiteral("test.registered"));
    EXPECT_EQ(defaults.string(QStringLiteral("test.registered")), QStringLiteral("from registration"));

    defaults.setValue(QStringLiteral("test.kept"), QStringLiteral("值"));
    // synchronize writes the file, so its bytes can be checked.
    defaults.synchronize();
    QFile file(defaults.fileName());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray content = file.readAll();
    EXPECT_FALSE(content.contains("from registration"));
    EXPECT_TRUE(content.contains("test.kept"));

    // A relaunch reads what was stored and forgets what was only registered.
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("test.kept")), QStringLiteral("值"));
    EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("test.registered")));
}

// An update finds the preferences of the version before, an ini file: the saved account and choices carry
// over, and from then on the new file answers.
TEST(UserDefaultsTest, PreferencesOfTheEarlierVersionCarryOver) {
    QTemporaryDir parent;
    const MovedHome moved(parent.filePath("home"));
    ASSERT_EQ(AppHome::refusal(), QString());
    // The earlier version's file lies in the same preferences folder.
    const QString earlier = AppHome::preferences() + QStringLiteral("/orvo.ini");
    {
        // QSettings flushes the ini when it is destroyed, hence the inner scope, which ends before
        // the start below.
        QSettings settings(earlier, QSettings::IniFormat);
        settings.setValue(QStringLiteral("OVUserDefaultsKeyOfUserAccount"), QStringLiteral("10001"));
        settings.setValue(QStringLiteral("original"), true);
    }
    // The reset acts as a start: it finds the ini, carries its keys over and writes the new file.
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("OVUserDefaultsKeyOfUserAccount")), u"10001");
    EXPECT_TRUE(UserDefaults::standard().value(QStringLiteral("original")).toBool());
    EXPECT_TRUE(QFile::exists(UserDefaults::standard().fileName()));

    // The change goes into the new file, so the next start reads false and not the ini's true.
    UserDefaults::standard().setValue(QStringLiteral("original"), false);
    UserDefaults::resetStandard();
    EXPECT_FALSE(UserDefaults::standard().value(QStringLiteral("original")).toBool());
}

// The ini of the earlier version is carried over once and renamed away. An earlier ini past the bound is
// not carried over, nor read; a preferences file that stands but cannot be read is never taken for none:
// nothing of the ini comes back over it (a removed sign-in would return), and it is left as it is.
TEST(UserDefaultsTest, TheEarlierPreferencesCarryOverOnceAndAnUnreadableFileIsNeverTakenForNone) {
    QTemporaryDir parent;
    const MovedHome moved(parent.filePath("home"));
    ASSERT_EQ(AppHome::refusal(), QString());
    const QString earlier = AppHome::preferences() + QStringLiteral("/orvo.ini");
    const QString current = AppHome::preferences() + QStringLiteral("/orvo.json");
    const QString token = QStringLiteral("OVUserDefaultsKeyOfToken");
    {
        QFile huge(earlier);
        ASSERT_TRUE(huge.open(QIODevice::WriteOnly));
        // A valid first line is written, then resize grows the file to 50 MiB, so only its size
        // keeps it from being carried over.
        huge.write("[General]\nOVUserDefaultsKeyOfToken=huge\n");
        ASSERT_TRUE(huge.resize(50 << 20));
    }
    {
        const orvotest::ConsoleLog log;
        // BytesRead counts what is read while it lives; fewer than 1 MiB shows the ini was judged
        // by its size alone.
        const orvotest::BytesRead bytes;
        UserDefaults::resetStandard();
        EXPECT_LT(bytes.count(), 1 << 20) << "the 50 MB ini is refused by its size, unread";
        EXPECT_FALSE(UserDefaults::standard().contains(token));
        // Nothing was carried over, so no new file was written either.
        EXPECT_FALSE(QFile::exists(current));
        EXPECT_TRUE(
            QString::fromStdString(log.text()).contains(QStringLiteral("earlier preferences cannot be read")))
            << log.text();
    }
    // With the huge ini gone, a readable ini that holds a token takes its place.
    ASSERT_TRUE(QFile::remove(earlier));
    {
        QSettings settings(earlier, QSettings::IniFormat);
        settings.setValue(token, QStringLiteral("signed in"));
    }
    UserDefaults::resetStandard();
    EXPECT_EQ(UserDefaults::standard().string(token), u"signed in");
    EXPECT_FALSE(QFile::exists(earlier)) << "renamed away once carried over";
    // Signing out removes the token from the new file; if the ini were carried over again later,
    // the sign-in would return.
    UserDefaults::standard().remove(token);  // signed out

    QFile kept(current);
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    // keptBytes holds the new file, so each case can put it back afterwards.
    const QByteArray keptBytes = kept.readAll();
    kept.close();
    const struct {
        const char *standing;
        // make puts at the preferences path something that stands there but is not a readable
        // file.
        std::function<bool()> make;
    } cases[] = {
        {"a folder", [&] { return QDir().mkpath(current + QStringLiteral("/inside")); }},
        {"a pipe", [&] { return ::mkfifo(QFile::encodeName(current).constData(), 0600) == 0; }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.standing);
        ASSERT_TRUE(QFile::remove(current));
        ASSERT_TRUE(c.make());
        // Inode, type and size, taken with lstat, so a link or a pipe is described itself and
        // never opened.
        const auto standing = [&] {
            struct stat facts {};
            EXPECT_EQ(::lstat(QFile::encodeName(current).constData(), &facts), 0);
            return std::tuple(facts.st_ino, facts.st_mode, facts.st_size);
        };
        const auto before = standing();
        const orvotest::ConsoleLog log;
        UserDefaults::resetStandard();
        // With an unreadable file in place, nothing of the ini is carried over, and the removed
        // token stays gone.
        EXPECT_FALSE(UserDefaults::standard().contains(token));
        EXPECT_TRUE(QString::fromStdString(log.text()).contains(QStringLiteral("preferences cannot be read")))
            << log.text();
        // A value set meanwhile answers for this run only; the thing at the path is not replaced.
        UserDefaults::standard().setValue(QStringLiteral("later"), 1);
        EXPECT_EQ(UserDefaults::standard().value(QStringLiteral("later")).toInt(), 1) << "for this run";
        EXPECT_EQ(standing(), before) << "left as it is";
        // Clears whichever of the folder or the pipe stands there and writes the kept file back
        // for the next case.
        QDir(current).removeRecursively();
        QFile::remove(current);
        QFile restored(current);
        ASSERT_TRUE(restored.open(QIODevice::WriteOnly));
        restored.write(keptBytes);
    }
}

// A change that would make a preferences file past the bound every start reads within is refused, with a
// log line: the file stays as it was, so the next start reads it and what it holds (the account) is kept.
// What counts is the file written: a text within the bound whose written form passes it is refused too.
TEST(UserDefaultsTest, AChangeThatWouldPassTheReadBoundIsRefusedAndTheFileKept) {
    QTemporaryDir parent;
    const MovedHome moved(parent.filePath("home"));
    ASSERT_EQ(AppHome::refusal(), QString());
    UserDefaults::resetStandard();
    const QString account = QStringLiteral("OVUserDefaultsKeyOfUserAccount");
    const QString city = QStringLiteral("OVUserDefaultsKeyOfLocationCityS_10001");
    UserDefaults::standard().setValue(account, QStringLiteral("10001"));
    const struct {
        const char *name;
        QString value;
    } cases[] = {
        {"a text past the bound", QString(2 << 20, u'a')},
        {"a text within it that is written past it", QString(300000, QChar(1))},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QFile file(UserDefaults::standard().fileName());
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        // The file before the change, to show that a refused change writes nothing.
        const QByteArray before = file.readAll();
        file.close();
        const orvotest::ConsoleLog log;
        UserDefaults::standard().setValue(city, c.value);
        // The refused value is not kept, not even in memory.
        EXPECT_FALSE(UserDefaults::standard().contains(city));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), before);
        file.close();
        EXPECT_TRUE(QString::fromStdString(log.text()).contains(QStringLiteral("preferences would take")))
            << log.text();
        UserDefaults::resetStandard();
        // After a restart the account stored before the refused change is still there.
        EXPECT_EQ(UserDefaults::standard().string(account), u"10001") << "the next start reads the file";
    }
}

// A preferences file that an earlier version wrote past the bound is set aside whole at the next start, so
// that the sign-in made then is kept again; a file past the bound that is not the app's plain file of its
// own (a link, one of two names) stays where it is and nothing is stored.
TEST(UserDefaultsTest, AFileAnEarlierVersionWrotePastTheBoundIsSetAsideAndStoringGoesOn) {
    QTemporaryDir parent;
    const MovedHome moved(parent.filePath("home"));
    ASSERT_EQ(AppHome::refusal(), QString());
    UserDefaults::resetStandard();
    const QString account = QStringLiteral("OVUserDefaultsKeyOfUserAccount");
    const QString file = UserDefaults::standard().fileName();
    const QString aside = file + QStringLiteral(".too-large");
    const QString elsewhere = parent.filePath(QStringLiteral("elsewhere.json"));
    // A JSON file of more than 2 MiB, past the read bound.
    const QByteArray tooLarge = "{\"city\": \"" + QByteArray(2 << 20, 'a') + "\"}";
    // Only the app's own plain file is set aside; a link to a large file, or a file that has a
    // second hard link, stays where it is.
    const struct {
        const char *name;
        std::function<void()> plant;
        bool setAside;
    } cases[] = {
        {"the app's own file", [&] { ASSERT_TRUE(AppHome::writeFile(file, tooLarge)); }, true},
        {"a link to a large file",
         [&] {
             QFile big(elsewhere);
             ASSERT_TRUE(big.open(QIODevice::WriteOnly));
             big.write(tooLarge);
             big.close();
             ASSERT_TRUE(QFile::link(elsewhere, file));
         },
         false},
        {"a file of two names",
         [&] {
             ASSERT_TRUE(AppHome::writeFile(file, tooLarge));
             ASSERT_EQ(::link(QFile::encodeName(file).constData(), QFile::encodeName(elsewhere).constData()),
                       0);
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The three paths are cleared so each case starts from nothing.
        QFile::remove(file);
        QFile::remove(aside);
        QFile::remove(elsewhere);
        c.plant();
        const orvotest::ConsoleLog log;
        UserDefaults::resetStandard();
        // The account is stored and the app restarted; the account survives only if the large file
        // went aside and a new file was written.
        UserDefaults::standard().setValue(account, QStringLiteral("10001"));
        UserDefaults::resetStandard();
        if (c.setAside) {
            EXPECT_EQ(UserDefaults::standard().string(account), u"10001") << "the next start is signed in";
            QFile kept(aside);
            ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
            EXPECT_EQ(kept.readAll(), tooLarge) << "the large file is kept whole";
            EXPECT_TRUE(QString::fromStdString(log.text()).contains(QStringLiteral("set aside")))
                << log.text();
        } else {
            // With the large file left in place nothing can be stored, so the account is gone
            // after the restart.
            EXPECT_FALSE(UserDefaults::standard().contains(account));
            EXPECT_FALSE(QFileInfo::exists(aside));
            QFile stays(elsewhere);
            ASSERT_TRUE(stays.open(QIODevice::ReadOnly));
            // The file that the link or the second name leads to is untouched.
            EXPECT_EQ(stays.size(), tooLarge.size());
        }
    }
    QFile::remove(file);
}

// The name a file past the bound is set aside as may be taken already, by something that is not the app's
// to replace: the file goes to the first free name after it (up to `.too-large.9`), what stands at the
// others is left as it is, and storing goes on. With every name taken, nothing is moved.
TEST(UserDefaultsTest, AFileSetAsideTakesTheFirstFreeNameAndLeavesWhatStandsAtTheOthers) {
    const QString account = QStringLiteral("OVUserDefaultsKeyOfUserAccount");
    const QByteArray tooLarge = "{\"city\": \"" + QByteArray(2 << 20, 'a') + "\"}";
    QTemporaryDir outside;
    // A file of the person's outside the home, which the links at the aside names lead to; it must
    // end unchanged.
    const QString profile = outside.filePath(QStringLiteral("profile"));
    {
        QFile own(profile);
        ASSERT_TRUE(own.open(QIODevice::WriteOnly));
        own.write("the person's");
    }
    // Kinds of thing that can stand at an aside name: a file, a link to the person's file, a link
    // to nothing, and a folder. None may be replaced, and no link may be followed.
    const struct {
        const char *name;
        std::function<bool(const QString &at)> stand;
    } standing[] = {
        {"a file",
         [](const QString &at) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write("not ours") == 8;
         }},
        {"a link", [&](const QString &at) { return QFile::link(profile, at); }},
        {"a dangling link",
         [&](const QString &at) { return QFile::link(outside.filePath(QStringLiteral("gone")), at); }},
        {"a folder", [](const QString &at) { return QDir().mkpath(at + QStringLiteral("/inside")); }},
    };
    // What stands at a name, as it is and where it leads.
    const auto described = [](const QString &at) {
        // lstat describes the name itself, and symLinkTarget adds where a link leads; a name with
        // nothing at it gives an empty text.
        struct stat facts {};
        if (::lstat(QFile::encodeName(at).constData(), &facts) != 0) return QString();
        return QStringLiteral("%1 %2 %3 %4")
            .arg(facts.st_ino)
            .arg(facts.st_mode)
            .arg(facts.st_size)
            .arg(QFile::symLinkTarget(at));
    };
    for (const auto &c : standing) {
        // Taking 1 name blocks only ".too-large", so the file goes to ".too-large.1"; taking 10
        // blocks ".too-large" through ".too-large.9", every name there is, so nothing moves.
        for (const int taken : {1, 10}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(taken) + " of the names");
            QTemporaryDir parent;
            const MovedHome moved(parent.filePath("home"));
            ASSERT_EQ(AppHome::refusal(), QString());
            const QString file = AppHome::preferences() + QStringLiteral("/orvo.json");
            // Number 0 is the plain ".too-large"; any other number adds a dot and the number.
            const auto asideName = [&](int number) {
                return file + QStringLiteral(".too-large") +
                       (number == 0 ? QString() : u'.' + QString::number(number));
            };
            // Writes the oversized file straight to the preferences path.
            ASSERT_TRUE(AppHome::writeFile(file, tooLarge));
            QStringList before;
            for (int number = 0; number < taken; ++number) {
                ASSERT_TRUE(c.stand(asideName(number)));
                before << described(asideName(number));
            }

            const orvotest::ConsoleLog log;
            UserDefaults::resetStandard();
            // Stores the account, then restarts, as in the test before.
            UserDefaults::standard().setValue(account, QStringLiteral("10001"));
            UserDefaults::resetStandard();

            for (int number = 0; number < taken; ++number)
                EXPECT_EQ(described(asideName(number)), before[number]) << "left as it is";
            const QString free = asideName(taken);
            if (taken < 10) {
                EXPECT_EQ(UserDefaults::standard().string(account), u"10001")
                    << "the next start is signed in";
                QFile kept(free);
                ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
                EXPECT_EQ(kept.readAll(), tooLarge) << "the large file is kept whole";
                // The log names the free path the file went to.
                EXPECT_TRUE(QString::fromStdString(log.text()).contains(free)) << log.text();
            } else {
                EXPECT_FALSE(UserDefaults::standard().contains(account));
                EXPECT_FALSE(QFileInfo::exists(free));
                // With no free name left, the large file stays at its own path.
                EXPECT_EQ(QFileInfo(file).size(), tooLarge.size()) << "left where it is";
            }
        }
    }
    // The person's file, reachable through the links, is unchanged.
    QFile own(profile);
    ASSERT_TRUE(own.open(QIODevice::ReadOnly));
    EXPECT_EQ(own.readAll(), "the person's");
}

// An earlier ini that the first start cannot read is left as it is, also once the app has stored something
// of its own, and is carried over at the first start that can read it: under what was stored since, which
// is newer.
TEST(UserDefaultsTest, AnEarlierIniUnreadableAtTheFirstStartIsCarriedOverAtTheFirstThatCanReadIt) {
    // The ini holds the account, original, and a "later" value that is older than what the app
    // stores below.
    const QByteArray ini = "[General]\nOVUserDefaultsKeyOfUserAccount=10001\noriginal=true\nlater=earlier\n";
    QTemporaryDir outside;
    // make leaves an ini that a start cannot read: at mode 000, padded past the bound, or as a
    // link. mend turns it into a plain readable file with the same contents.
    const struct {
        const char *name;
        std::function<bool(const QString &at)> make;
        std::function<bool(const QString &at)> mend;
    } cases[] = {
        {"at mode 000",
         [&](const QString &at) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size() &&
                    ::chmod(QFile::encodeName(at).constData(), 0) == 0;
         },
         [](const QString &at) { return ::chmod(QFile::encodeName(at).constData(), 0600) == 0; }},
        {"past the bound",
         [&](const QString &at) {
             QFile file(at);
             // resize pads the ini to 2 MiB; mend cuts it back to its own size.
             return file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size() && file.resize(2 << 20);
         },
         [&](const QString &at) { return QFile(at).resize(ini.size()); }},
        {"a link",
         [&](const QString &at) {
             QFile file(outside.filePath(QStringLiteral("orvo.ini")));
             return file.open(QIODevice::WriteOnly) && file.write(ini) == ini.size() &&
                    QFile::link(file.fileName(), at);
         },
         [&](const QString &at) {
             // For the link, mend replaces it with a plain copy of its target.
             return QFile::remove(at) && QFile::copy(outside.filePath(QStringLiteral("orvo.ini")), at);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir parent;
        const MovedHome moved(parent.filePath("home"));
        ASSERT_EQ(AppHome::refusal(), QString());
        const QString earlier = AppHome::preferences() + QStringLiteral("/orvo.ini");
        ASSERT_TRUE(c.make(earlier));
        const auto standing = [&] {
            struct stat facts {};
            EXPECT_EQ(::lstat(QFile::encodeName(earlier).constData(), &facts), 0);
            return std::tuple(facts.st_ino, facts.st_mode, facts.st_size);
        };
        const auto before = standing();
        // Two unreadable starts: after the first, the app stores "later" = "set since", and the
        // second start still must not read or change the ini.
        for (int start = 0; start < 2; ++start) {
            const orvotest::ConsoleLog log;
            {
                // Only the start runs inside asThePerson; the checks and setValue below run after
                // it has ended.
                const orvotest::WithoutFileRights asThePerson;
                UserDefaults::resetStandard();
            }
            EXPECT_FALSE(UserDefaults::standard().contains(QStringLiteral("original")));
            EXPECT_TRUE(QString::fromStdString(log.text())
                            .contains(QStringLiteral("earlier preferences cannot be read")))
                << log.text();
            UserDefaults::standard().setValue(QStringLiteral("later"), QStringLiteral("set since"));
            // The ini keeps its inode, mode and size through both starts.
            EXPECT_EQ(standing(), before) << "left as it is";
        }
        ASSERT_TRUE(c.mend(earlier));
        // Two starts after mending: the first carries the ini over and renames it away, and the
        // second reads only the new file. "later" keeps "set since" because what was stored since
        // is newer than the ini's "earlier".
        for (int start = 0; start < 2; ++start) {
            UserDefaults::resetStandard();
            EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("OVUserDefaultsKeyOfUserAccount")),
                      u"10001");
            EXPECT_TRUE(UserDefaults::standard().value(QStringLiteral("original")).toBool());
            EXPECT_EQ(UserDefaults::standard().string(QStringLiteral("later")), u"set since");
            EXPECT_FALSE(QFile::exists(earlier)) << "renamed away once carried over";
        }
    }
}

// Each test below runs once for each scope listed in INSTANTIATE_TEST_SUITE_P.
class SecureStoreTest : public ::testing::TestWithParam<SecureStore::Scope> {};

TEST_P(SecureStoreTest, ItemsRoundTripInOwnerOnlyFiles) {
    const SecureStore::Scope scope = GetParam();
    const QString service = QStringLiteral("com.example.service");
    // read returns a FileContents whose found field tells an absent item apart from one that was
    // read.
    EXPECT_EQ(SecureStore::read(scope, service, QStringLiteral("nobody")).found, FileContents::Found::Absent);

    ASSERT_TRUE(SecureStore::write(scope, service, QStringLiteral("a"), QByteArray("first")));
    // A second write to the same item replaces the first.
    ASSERT_TRUE(SecureStore::write(scope, service, QStringLiteral("a"), QByteArray("second")));
    ASSERT_TRUE(SecureStore::write(scope, service, QStringLiteral("b"), QByteArray("other")));
    EXPECT_EQ(SecureStore::read(scope, service, QStringLiteral("a")).read(), QByteArray("second"));
    EXPECT_EQ(SecureStore::read(scope, service, QStringLiteral("b")).read(), QByteArray("other"));
    // Items are keyed by service and account together, so the same account under another service
    // is absent.
    EXPECT_EQ(SecureStore::read(scope, QStringLiteral("other.service"), QStringLiteral("a")).found,
              FileContents::Found::Absent);

    const QDir folder(SecureStore::folder(scope));
    // The folder, as well as every file in it, carries no group or other bit.
    EXPECT_EQ(QFile::permissions(folder.path()) & kOthers, QFileDevice::Permissions());
    const QStringList files = folder.entryList(QDir::Files);
    ASSERT_FALSE(files.isEmpty());
    for (const QString &name : files) {
        EXPECT_EQ(QFile::permissions(folder.filePath(name)) & kOthers, QFileDevice::Permissions())
            << name.toStdString();
        EXPECT_FALSE(name.contains(QStringLiteral("service")));  // names never carry the item's identity
    }

    EXPECT_TRUE(SecureStore::remove(scope, service, QStringLiteral("a")));
    // Removing an item that is already gone still returns true.
    EXPECT_TRUE(SecureStore::remove(scope, service, QStringLiteral("a")));
    EXPECT_EQ(SecureStore::read(scope, service, QStringLiteral("a")).found, FileContents::Found::Absent);
    // Cleanup only; the result is not checked.
    SecureStore::remove(scope, service, QStringLiteral("b"));
}

TEST_P(SecureStoreTest, AccountsThatLookLikePathsStayInsideTheStore) {
    const SecureStore::Scope scope = GetParam();
    // A relative path that climbs, an absolute path, and an account with an embedded NUL must each
    // round-trip as an ordinary item.
    for (const QString &account :
         {QStringLiteral("../../escape"), QStringLiteral("/etc/passwd"), QStringLiteral("a\0b")}) {
        ASSERT_TRUE(SecureStore::write(scope, QStringLiteral("svc"), account, QByteArray("v")));
        EXPECT_EQ(SecureStore::read(scope, QStringLiteral("svc"), account).read(), QByteArray("v"));
        SecureStore::remove(scope, QStringLiteral("svc"), account);
    }
    // No file appears at the path the first account would name if it were taken as a path.
    EXPECT_FALSE(
        QFileInfo::exists(QDir(SecureStore::folder(scope)).absoluteFilePath(QStringLiteral("../../escape"))));
}

INSTANTIATE_TEST_SUITE_P(BothScopes, SecureStoreTest,
                         ::testing::Values(SecureStore::Scope::App, SecureStore::Scope::Device));

TEST(SecureStoreScopes, DeviceItemsLiveOutsideTheAppHome) {
    const QString home = QDir::cleanPath(qEnvironmentVariable("ORVO_HOME"));
    // App items lie under the home, and Device items lie outside it.
    EXPECT_TRUE(SecureStore::folder(SecureStore::Scope::App).startsWith(home + QLatin1Char('/')));
    EXPECT_FALSE(SecureStore::folder(SecureStore::Scope::Device).startsWith(home + QLatin1Char('/')));
}
