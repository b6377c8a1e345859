// Every file the app writes in its home is put in place by a rename: whatever stood at its name (a link to
// one of the person's files, a hard link to one, a file open to everyone) is replaced, never written
// through, and the new file is the owner's alone. A save reported as done is on disk, its name included;
// one killed before its rename leaves a side file, which a later start clears.
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

#include "support/KilledSave.h"
#include "support/ScopedEnvironment.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <ctime>
#include <functional>
#include <mutex>
#include <vector>

namespace {

// What every fsync of the process reached, in turn, while a test listens.
struct Synced {
    std::mutex mutex;
    bool listening = false;
    std::vector<ino_t> inodes;
};

Synced &synced() {
    static Synced all;
    return all;
}

}  // namespace

// Stands in for the system's call: notes what is synced, then syncs it.
extern "C" int fsync(int fd) {
    Synced &all = synced();
    struct stat facts {};
    {
        const std::lock_guard lock(all.mutex);
        if (all.listening && ::fstat(fd, &facts) == 0) all.inodes.push_back(facts.st_ino);
    }
    return int(::syscall(SYS_fsync, fd));
}

using namespace platform;

namespace {

QByteArray contentOf(const QString &path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void put(const QString &path, const QByteArray &bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    file.write(bytes);
}

// The secure store names its files by a digest: the one a first write made.
QString secureItemPath() {
    SecureStore::remove(SecureStore::Scope::App, QStringLiteral("home.writes"), QStringLiteral("a"));
    const QDir folder(SecureStore::folder(SecureStore::Scope::App));
    const QStringList before = folder.entryList(QDir::Files);
    SecureStore::write(SecureStore::Scope::App, QStringLiteral("home.writes"), QStringLiteral("a"), "first");
    for (const QString &name : folder.entryList(QDir::Files))
        if (!before.contains(name)) return folder.filePath(name);
    return {};
}

TEST(HomeWrites, NothingStandingAtTheNameIsWrittenThroughAndTheFileIsTheOwnersAlone) {
    const struct {
        const char *name;
        std::function<QString()> path;
        std::function<QByteArray()> write;  // what the file holds after it
        // Reads what stands first and writes only over what it could read: a link at its name is left
        // alone (the device identity tests show it).
        bool readsFirst = false;
    } writers[] = {
        {"the preferences", [] { return UserDefaults::standard().fileName(); },
         [] {
             UserDefaults::standard().setValue(QStringLiteral("home.writes"), QStringLiteral("written"));
             UserDefaults::standard().synchronize();
             return QByteArray("written");
         }},
        {"a secure item", secureItemPath,
         [] {
             SecureStore::write(SecureStore::Scope::App, QStringLiteral("home.writes"), QStringLiteral("a"),
                                "written");
             return QByteArray("written");
         }},
        {"a keyed archive", [] { return AppHome::documents() + QStringLiteral("/home-writes-archive"); },
         [] {
             KeyedArchive::archiveRootDictionary(
                 {{QStringLiteral("k"), QStringLiteral("written")}},
                 AppHome::documents() + QStringLiteral("/home-writes-archive"));
             return QByteArray("written");
         }},
        {"the vendor identifier", [] { return AppHome::library() + QStringLiteral("/vendor-identifier"); },
         [] { return DeviceInfo::vendorIdentifier().value_or(QString()).toLatin1(); }, true},
    };
    const struct {
        const char *name;
        std::function<bool(const QString &outside, const QString &at)> plant;
        bool readable = true;  // by a reader that follows no link
    } planted[] = {
        {"a link to a file of the person's",
         [](const QString &outside, const QString &at) { return QFile::link(outside, at); }, false},
        {"a hard link to it",
         [](const QString &outside, const QString &at) {
             return ::link(QFile::encodeName(outside).constData(), QFile::encodeName(at).constData()) == 0;
         }},
        {"a file open to everyone",
         [](const QString &, const QString &at) {
             QFile file(at);
             return file.open(QIODevice::WriteOnly) && file.write("planted") == 7 &&
                    ::chmod(QFile::encodeName(at).constData(), 0666) == 0;
         }},
    };
    // Beside the home, on its file system: a hard link cannot cross one.
    QTemporaryDir outsideFolder(QFileInfo(AppHome::root()).path() + QStringLiteral("/outside-XXXXXX"));
    const QString outside = outsideFolder.filePath(QStringLiteral("profile"));
    for (const auto &writer : writers) {
        for (const auto &plant : planted) {
            if (writer.readsFirst && !plant.readable) continue;
            SCOPED_TRACE(std::string(writer.name) + ", " + plant.name);
            ASSERT_NO_FATAL_FAILURE(put(outside, "the person's own text"));
            const QString path = writer.path();
            ASSERT_FALSE(path.isEmpty());
            QFile::remove(path);
            ASSERT_TRUE(plant.plant(outside, path));

            const QByteArray expected = writer.write();

            EXPECT_EQ(contentOf(outside), "the person's own text");
            struct stat facts {};
            ASSERT_EQ(::lstat(QFile::encodeName(path).constData(), &facts), 0);
            EXPECT_TRUE(S_ISREG(facts.st_mode));
            EXPECT_EQ(facts.st_nlink, 1u);
            EXPECT_EQ(facts.st_mode & ACCESSPERMS, 0600u);
            EXPECT_TRUE(contentOf(path).contains(expected)) << contentOf(path).toStdString();
        }
    }
    UserDefaults::standard().remove(QStringLiteral("home.writes"));
}

ino_t inodeOf(const QString &path) {
    struct stat facts {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &facts), 0) << path.toStdString();
    return facts.st_ino;
}

// The file is synced, and then its folder: the rename lasts through a power loss as the bytes do.
TEST(HomeWrites, ASaveReportedAsDoneHasItsFileAndThenItsFolderSynced) {
    QTemporaryDir outside;
    const QString inHome = AppHome::documents() + QStringLiteral("/home-writes-synced");
    const QString elsewhere = outside.filePath(QStringLiteral("synced"));
    const struct {
        const char *name;
        QString path;
        std::function<bool()> write;
    } writes[] = {
        {"the preferences", UserDefaults::standard().fileName(),
         [] {
             UserDefaults::standard().setValue(QStringLiteral("home.writes"), 1);
             return true;
         }},
        {"a file in the home", inHome, [&] { return replaceFile(inHome, "synced"); }},
        {"a file elsewhere", elsewhere, [&] { return replaceFile(elsewhere, "synced"); }},
    };
    for (const auto &write : writes) {
        SCOPED_TRACE(write.name);
        {
            const std::lock_guard lock(synced().mutex);
            synced().inodes.clear();
            synced().listening = true;
        }
        const bool done = write.write();
        const std::lock_guard lock(synced().mutex);
        synced().listening = false;
        ASSERT_TRUE(done);
        const std::vector<ino_t> expected{inodeOf(write.path), inodeOf(QFileInfo(write.path).path())};
        ASSERT_GE(synced().inodes.size(), 2u);
        EXPECT_EQ(std::vector<ino_t>(synced().inodes.end() - 2, synced().inodes.end()), expected);
    }
    UserDefaults::standard().remove(QStringLiteral("home.writes"));
}

// A save killed between its side file and the rename leaves the side file behind, marked as the app's. At
// start the app removes those of earlier runs that are its own in the home's own folders, down to a bound;
// an earlier version's, unmarked, only as its saves made them (owner-only). A side file of this run (a save
// going on), another user's, a hidden file of another name, what a link leads to and anything in the photo
// library kept in the home (the person's own files, whatever their names) are left alone.
TEST(HomeWrites, SideFilesOfEarlierRunsAreRemovedAtStart) {
    QTemporaryDir parent;
    const orvotest::ScopedEnvironment moved("ORVO_HOME", parent.filePath("home").toUtf8());
    ASSERT_EQ(AppHome::refusal(), QString());
    const QDir home(AppHome::root());
    QTemporaryDir outside;
    const QString deep = QStringLiteral("Documents/") + QStringLiteral("d/").repeated(300);
    const QString within = QStringLiteral("Documents/") + QStringLiteral("d/").repeated(16);
    const QString inLibrary = QStringLiteral("PhotoLibrary/");
    enum Made { Plainly, ByAKilledSave, ByAKilledLibrarySave };
    struct File {
        QString path;  // of a killed save: the name it saved
        Made made;
        bool earlierRun;
        bool anotherUsers;
        mode_t mode;
        bool removed;
    } files[] = {
        {QStringLiteral("Library/Preferences/orvo.json"), ByAKilledSave, true, false, 0600, true},
        {QStringLiteral("Documents/notes.json"), ByAKilledSave, false, false, 0600, false},
        {within + QStringLiteral("held.json"), ByAKilledSave, true, false, 0600, true},
        {deep + QStringLiteral("deep.json"), ByAKilledSave, true, false, 0600, false},
        {inLibrary + QStringLiteral("saved.jpg"), ByAKilledLibrarySave, true, false, 0600, false},
        {QStringLiteral("Library/Preferences/.orvo.json.0k3jq9x7m2p1z"), Plainly, true, false, 0600, true},
        {QStringLiteral("Library/Caches/RemoteImages/.ab12.x1y2z3a4b5c"), Plainly, true, false, 0600, true},
        {QStringLiteral("Documents/.notes.0k3jq9x7m2p1z"), Plainly, false, false, 0600, false},
        {QStringLiteral("Documents/.notes.abcdefghijk"), Plainly, true, false, 0644, false},
        {QStringLiteral("Documents/.notes.txt"), Plainly, true, false, 0600, false},
        {QStringLiteral("Documents/.stranger.0k3jq9x7m2p1z"), Plainly, true, true, 0600, false},
        {outside.filePath(QStringLiteral(".linked.0k3jq9x7m2p1z")), Plainly, true, false, 0600, false},
        {inLibrary + QStringLiteral(".holiday.photographs"), Plainly, true, false, 0600, false},
        {inLibrary + QStringLiteral(".beach.1702652400000"), Plainly, true, false, 0600, false},
        {inLibrary + QStringLiteral(".notes.abcdefghijk"), Plainly, true, false, 0600, false},
        {inLibrary + QStringLiteral(".a.jpg.0k3jq9x7m2p1z"), Plainly, true, false, 0600, false},
    };
    ASSERT_TRUE(QFile::link(outside.path(), home.filePath(QStringLiteral("Documents/linked"))));
    ASSERT_TRUE(home.mkpath(deep));
    ASSERT_TRUE(home.mkpath(inLibrary));
    const int library =
        ::open(QFile::encodeName(home.filePath(inLibrary)).constData(), O_RDONLY | O_DIRECTORY);
    ASSERT_GE(library, 0);
    for (File &file : files) {
        if (file.anotherUsers && ::geteuid() != 0) continue;  // only root gives a file away
        const QString path = home.filePath(file.path);
        QDir().mkpath(QFileInfo(path).path());
        if (file.made == Plainly) {
            ASSERT_NO_FATAL_FAILURE(put(path, "half written"));
        } else {
            const QByteArray name = QFile::encodeName(QFileInfo(path).fileName());
            ASSERT_TRUE(orvotest::killedInTheMiddle([&] {
                if (file.made == ByAKilledSave)
                    AppHome::writeFile(path, QByteArray(64, 'x'));
                else
                    replaceFileAt(library, name, QByteArray(64, 'x'), Access::LikeFolder);
            })) << file.path.toStdString();
            QStringList sides;
            for (const QString &entry : QFileInfo(path).dir().entryList(QDir::Files | QDir::Hidden))
                if (isSideName(QFile::encodeName(entry))) sides << entry;
            ASSERT_EQ(sides.size(), 1) << file.path.toStdString();
            ASSERT_FALSE(QFile::exists(path)) << file.path.toStdString();
            file.path = QFileInfo(file.path).path() + u'/' + sides[0];
        }
        const QByteArray at = QFile::encodeName(home.filePath(file.path));
        ASSERT_EQ(::chmod(at.constData(), file.mode), 0);
        if (file.anotherUsers) ASSERT_EQ(::chown(at.constData(), 4321, 4321), 0);
        if (!file.earlierRun) continue;
        const timespec yesterday[2] = {{::time(nullptr) - 86400, 0}, {::time(nullptr) - 86400, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, at.constData(), yesterday, 0), 0);
    }
    ::close(library);

    AppHome::removeLeftSideFiles();

    for (const File &file : files) {
        if (file.anotherUsers && ::geteuid() != 0) continue;
        EXPECT_EQ(QFile::exists(home.filePath(file.path)), !file.removed) << file.path.toStdString();
    }
}

}  // namespace
