// Every file the app writes in its home is put in place by a rename: whatever stood at its name (a link to
// one of the person's files, a hard link to one, a file open to everyone) is replaced, never written
// through, and the new file is the owner's alone.
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/AppHome.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/SecureStore.h"
#include "platform/foundation/UserDefaults.h"

#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <functional>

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
             KeyedArchive::archiveRootDictionary({{QStringLiteral("k"), QStringLiteral("written")}},
                                                 AppHome::documents() + QStringLiteral("/home-writes-archive"));
             return QByteArray("written");
         }},
        {"the vendor identifier", [] { return AppHome::library() + QStringLiteral("/vendor-identifier"); },
         [] { return DeviceInfo::vendorIdentifier().toLatin1(); }},
    };
    const struct {
        const char *name;
        std::function<bool(const QString &outside, const QString &at)> plant;
    } planted[] = {
        {"a link to a file of the person's",
         [](const QString &outside, const QString &at) { return QFile::link(outside, at); }},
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
            SCOPED_TRACE(std::string(writer.name) + ", " + plant.name);
            put(outside, "the person's own text");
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

}  // namespace
