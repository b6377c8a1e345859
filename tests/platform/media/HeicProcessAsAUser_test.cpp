// The HEIC decoders of an app that runs as a user rather than as root, where the kernel holds the user's
// processes to a limit, and closes a process's /proc entry to a user who may not read its program. Each test
// runs its app in a fresh copy of this binary (gtest's threadsafe death test) that becomes a user of its own.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ProcessFacts.h"
#include "platform/media/heic/ProcessHeifDecoder.h"

#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/EventLoop.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <thread>

using platform::media::ImageDecoder;
using platform::media::heic::ProcessHeifDecoder;

namespace {

// A user no other process runs as, so that every process of it is the test's.
constexpr uid_t kUser = 61234;

// Death tests of the threadsafe kind while it lives: the copy starts afresh, not as a fork of a process with
// threads; the kind before is put back.
class ThreadsafeDeathTests {
public:
    ThreadsafeDeathTests() : before_(GTEST_FLAG_GET(death_test_style)) {
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
    ~ThreadsafeDeathTests() { GTEST_FLAG_SET(death_test_style, before_); }
    ThreadsafeDeathTests(const ThreadsafeDeathTests &) = delete;
    ThreadsafeDeathTests &operator=(const ThreadsafeDeathTests &) = delete;

private:
    std::string before_;
};

// In the copy: every thread of it becomes kUser, without root's rights, for good. The app home and keychain
// folders its main made go first, while it may still remove them: its exit runs no destructor.
void becomeTheUser() {
    for (const char *made : {"ORVO_HOME", "ORVO_KEYCHAIN_DIR"})
        QDir(qEnvironmentVariable(made)).removeRecursively();
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kUser, kUser, kUser) != 0 ||
        ::setresuid(kUser, kUser, kUser) != 0) {
        std::fprintf(stderr, "could not become user %d\n", int(kUser));
        std::_Exit(2);
    }
}

// In the copy: ends it, 0 when `held`, else with `why` on its standard error, where the test shows it.
[[noreturn]] void endWith(bool held, const std::string &why) {
    if (!held) std::fprintf(stderr, "%s\n", why.c_str());
    std::fflush(stderr);
    std::_Exit(held ? 0 : 1);
}

ProcessHeifDecoder::Options standIn(const QString &program = QStringLiteral("orvo-heic-stand-in")) {
    ProcessHeifDecoder::Options options;
    options.program = program;
    options.timeLimit = std::chrono::seconds(5);
    options.idleLimit = std::chrono::seconds(2);
    options.waitLimit = std::chrono::seconds(20);
    return options;
}

// A thread and a process the app starts: what it cannot when its user's limit is used up.
std::string startAThreadAndAProcess() {
    try {
        std::thread([] {}).join();
    } catch (const std::system_error &failure) {
        return std::string("the app could not start a thread: ") + failure.what();
    }
    char program[] = "/bin/true";
    char *arguments[] = {program, nullptr};
    pid_t pid = -1;
    if (const int error = ::posix_spawn(&pid, program, nullptr, nullptr, arguments, nullptr); error != 0)
        return std::string("the app could not start a process: ") + std::strerror(error);
    ::waitpid(pid, nullptr, 0);
    return {};
}

// The app's part, in the copy: a decoder that starts threads until the kernel refuses one takes none of the
// processes the app keeps for itself. The user's limit leaves the decoder room for three threads beside the
// 64 the app keeps (a figure this test states), so that the app does not end it for its threads first.
void appWhileADecoderUsesUpItsLimit(const QByteArray &good) {
    becomeTheUser();
    {
        // The thread that starts decoders, started once for good, is counted with the app's.
        ProcessHeifDecoder first(standIn());
        const orvotest::InstalledHeifDecoder installed(first);
        if (ImageDecoder::decode(good, {20, 20}).isNull()) endWith(false, "the first picture did not decode");
    }
    const int appThreads = platform::media::heic::threadCount(0);
    // The app's threads, the one that asks, the decoder, three of its threads, and what the app keeps.
    const rlim_t most = rlim_t(appThreads + 1 + 1 + 3 + 64);
    const rlimit processes{most, most};
    if (appThreads <= 0 || ::setrlimit(RLIMIT_NPROC, &processes) != 0) endWith(false, "no limit set");

    ProcessHeifDecoder decoder(standIn());
    const orvotest::InstalledHeifDecoder installed(decoder);
    const orvotest::ConsoleLog log;
    bool decoded = true;
    std::thread asking([&] { decoded = !ImageDecoder::decode(good, {17, 17}).isNull(); });
    const bool holding =
        orvotest::waitUntil([] { return !orvotest::childProcesses("orvo-held-all").empty(); }, 20000);
    const std::string failure = holding ? startAThreadAndAProcess() : "the decoder never held its threads";
    asking.join();
    if (failure.empty() && decoded) endWith(false, "the decoder that held its threads answered");
    endWith(failure.empty(), failure + "\n" + log.text());
}

// The app's part, in the copy: a decoder whose program the user may not read cannot be looked into, and is
// refused as such, not taken for one that kept a descriptor; the same program the user may read decodes, but
// not a picture on which it closes its /proc entry to the user itself: what it keeps cannot be read, and is
// not taken for nothing. The user may make no control group, and the log says once why the decoders' threads
// are held by the app's counts alone. The copy's own folder of programs (the user's) goes with it.
void appWithADecoderItMayNotRead(const QByteArray &good, const QString &folder) {
    becomeTheUser();
    // Looked for as the app's own programs are, beside it.
    const QString name = QDir(QCoreApplication::applicationDirPath()).relativeFilePath(folder);
    const orvotest::ConsoleLog log;
    bool readableDecoded = false, refused = false, closedRefused = false;
    {
        ProcessHeifDecoder decoder(standIn(name + QStringLiteral("/readable")));
        const orvotest::InstalledHeifDecoder installed(decoder);
        readableDecoded = !ImageDecoder::decode(good, {20, 20}).isNull();
        closedRefused = ImageDecoder::decode(good, {39, 39}).isNull();
    }
    {
        ProcessHeifDecoder decoder(standIn(name + QStringLiteral("/unreadable")));
        const orvotest::InstalledHeifDecoder installed(decoder);
        refused = ImageDecoder::decode(good, {20, 20}).isNull();
    }
    QDir(folder).removeRecursively();
    endWith(
        readableDecoded && refused && closedRefused &&
            log.contains("the app cannot look into the HEIC decoder: its /proc entry is closed to the app's "
                         "user") &&
            log.contains("HEIC picture of 64 x 48 pixels not decoded: the app cannot read the HEIC decoder's "
                         "descriptors") &&
            !log.contains("kept a descriptor") &&
            log.text().find("HEIC decoders' threads are held by the app's counts alone: the app may not make "
                            "a control group") == log.text().rfind("HEIC decoders' threads are held") &&
            log.contains("HEIC decoders' threads are held by the app's counts alone"),
        log.text());
}

class HeicProcessAsAUser : public ::testing::Test {
protected:
    void SetUp() override {
        if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
        if (::geteuid() != 0) GTEST_SKIP() << "only root becomes another user";
    }
    const QByteArray good = orvotest::redHeic();
    const ThreadsafeDeathTests threadsafe;
};

}  // namespace

TEST_F(HeicProcessAsAUser, TheAppStartsThreadsAndProcessesWhileADecoderTriesToUseUpTheLimit) {
    EXPECT_EXIT(appWhileADecoderUsesUpItsLimit(good), testing::ExitedWithCode(0), "");
}

TEST_F(HeicProcessAsAUser, ADecoderTheAppCannotLookIntoIsRefusedForThat) {
    // Copies of the stand-in in a temporary folder of the user's, one the user may only run (0711), one it
    // may also read (0755). The copy that runs the app makes a folder of its own, and removes it as the user.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    ASSERT_EQ(::chown(QFile::encodeName(folder.path()).constData(), kUser, kUser), 0);
    const QString source = QCoreApplication::applicationDirPath() + QStringLiteral("/../orvo-heic-stand-in");
    const struct {
        const char *file;
        mode_t mode;
    } copies[] = {{"unreadable", 0711}, {"readable", 0755}};
    for (const auto &[file, mode] : copies) {
        const QString path = folder.filePath(QLatin1String(file));
        ASSERT_TRUE(QFile::copy(source, path)) << source.toStdString();
        ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), mode), 0);
    }
    EXPECT_EXIT(appWithADecoderItMayNotRead(good, folder.path()), testing::ExitedWithCode(0), "");
}
