// The application program started on an app home that is not the person's alone: it says why and ends
// before it reads or writes anything there.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace Qt::StringLiterals;

namespace {

TEST(AppHomeRefusal, TheProgramEndsWithTheReasonOnAHomeOthersCanChange) {
    const struct {
        const char *name;
        mode_t mode;
        uid_t owner;  // 0: the person running the test
        const char *reason;
    } cases[] = {
        {"writable by everyone", 0777, 0, "is writable by other users"},
        {"another user's", 0700, 4321, "belongs to another user"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        const QString home = folder.filePath(u"home"_s);
        ASSERT_TRUE(QDir().mkdir(home));
        ASSERT_EQ(::chmod(QFile::encodeName(home), c.mode), 0);
        if (c.owner != 0) {
            if (::geteuid() != 0) continue;  // only root gives a folder away
            ASSERT_EQ(::chown(QFile::encodeName(home), c.owner, c.owner), 0);
        }

        QProcess app;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(u"ORVO_HOME"_s, home);
        environment.insert(u"ORVO_KEYCHAIN_DIR"_s, folder.filePath(u"keychain"_s));
        environment.insert(u"ORVO_EXIT_AFTER_FIRST_FRAME"_s, u"1"_s);
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
        app.setProcessEnvironment(environment);
        // The programs are built next to the test binaries' folder.
        app.start(QCoreApplication::applicationDirPath() + u"/../orvo"_s, {});
        ASSERT_TRUE(app.waitForStarted()) << app.errorString().toStdString();
        ASSERT_TRUE(app.waitForFinished(60000));
        const QByteArray said = app.readAllStandardError();

        EXPECT_EQ(app.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(app.exitCode(), 1);
        EXPECT_TRUE(said.contains("the app home cannot be used")) << said.toStdString();
        EXPECT_TRUE(said.contains(c.reason)) << said.toStdString();
        EXPECT_EQ(QDir(home).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
                  QStringList());
        EXPECT_FALSE(QDir(folder.filePath(u"keychain"_s)).exists());
    }
}

// Under a umask of 002, what user-private groups give, every folder made on the way is writable by the
// person's own group: the program starts there all the same.
TEST(AppHomeRefusal, TheProgramStartsOnAHomeMadeUnderAUmaskOf002) {
    if (::geteuid() != 0) GTEST_SKIP() << "root's group is its own; another account's may be shared";
    QTemporaryDir folder;
    const mode_t earlier = ::umask(002);
    const bool madeAll = QDir().mkpath(folder.filePath(u"checkout/out/demo"_s));
    ::umask(earlier);
    ASSERT_TRUE(madeAll);
    ASSERT_EQ(::chmod(QFile::encodeName(folder.path()), 0775), 0);

    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ORVO_HOME"_s, folder.filePath(u"checkout/out/demo/home"_s));
    environment.insert(u"ORVO_KEYCHAIN_DIR"_s, folder.filePath(u"checkout/out/demo/keychain"_s));
    environment.insert(u"ORVO_EXIT_AFTER_FIRST_FRAME"_s, u"1"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    app.setProcessEnvironment(environment);
    app.start(QCoreApplication::applicationDirPath() + u"/../orvo"_s, {});
    ASSERT_TRUE(app.waitForStarted()) << app.errorString().toStdString();
    ASSERT_TRUE(app.waitForFinished(120000));
    const QByteArray said = app.readAllStandardError() + app.readAllStandardOutput();

    EXPECT_EQ(app.exitCode(), 0) << said.toStdString();
    EXPECT_FALSE(said.contains("the app home cannot be used")) << said.toStdString();
    EXPECT_TRUE(said.contains("first-frame")) << said.toStdString();
}

}  // namespace
