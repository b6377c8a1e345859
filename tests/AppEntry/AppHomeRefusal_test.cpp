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

// The program run on `home` until it shows its first frame or refuses: its exit and what it said.
struct Ended {
    QProcess::ExitStatus status = QProcess::CrashExit;
    int code = -1;
    QByteArray said;
};

Ended runOn(const QString &home, const QString &keychain) {
    QProcess app;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"ORVO_HOME"_s, home);
    environment.insert(u"ORVO_KEYCHAIN_DIR"_s, keychain);
    environment.insert(u"ORVO_EXIT_AFTER_FIRST_FRAME"_s, u"1"_s);
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    environment.insert(u"ASAN_OPTIONS"_s, u"detect_leaks=0"_s);
    app.setProcessEnvironment(environment);
    // The programs are built next to the test binaries' folder.
    app.start(QCoreApplication::applicationDirPath() + u"/../orvo"_s, {});
    EXPECT_TRUE(app.waitForStarted()) << app.errorString().toStdString();
    EXPECT_TRUE(app.waitForFinished(120000));
    return {app.exitStatus(), app.exitCode(), app.readAllStandardError() + app.readAllStandardOutput()};
}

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

        const Ended ended = runOn(home, folder.filePath(u"keychain"_s));
        EXPECT_EQ(ended.status, QProcess::NormalExit);
        EXPECT_EQ(ended.code, 1);
        EXPECT_TRUE(ended.said.contains("the app home cannot be used")) << ended.said.toStdString();
        EXPECT_TRUE(ended.said.contains(c.reason)) << ended.said.toStdString();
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

    const Ended ended =
        runOn(folder.filePath(u"checkout/out/demo/home"_s), folder.filePath(u"checkout/out/demo/keychain"_s));
    EXPECT_EQ(ended.code, 0) << ended.said.toStdString();
    EXPECT_FALSE(ended.said.contains("the app home cannot be used")) << ended.said.toStdString();
    EXPECT_TRUE(ended.said.contains("first-frame")) << ended.said.toStdString();
}

}  // namespace
