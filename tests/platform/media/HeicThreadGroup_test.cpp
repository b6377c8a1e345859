// The pids control group each HEIC decoder runs in where the system offers the app one: made for the
// decoder, holding it to the threads a decode runs, and gone with it; and the groups an app that no longer
// runs left behind.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ControlGroups.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/ThreadGroup.h"

#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/DisabledTestRun.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/ProcessStates.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

using platform::media::ImageDecoder;
using platform::media::heic::ProcessHeifDecoder;
using platform::media::heic::ThreadGroup;

namespace {

// A child that waits for ever; once told through its pipe, it first starts a child of its own that does,
// and writes that one's pid back.
class Waiting {
public:
    Waiting() {
        if (::pipe(ask_) != 0 || ::pipe(answer_) != 0) return;
        pid_ = ::fork();
        if (pid_ != 0) return;
        char byte;
        if (::read(ask_[0], &byte, 1) == 1) {
            const pid_t grandchild = ::fork();
            if (grandchild == 0) {
                // Holding none of the test's output, which a reader would wait on were it left running.
                const int null = ::open("/dev/null", O_WRONLY);
                ::dup2(null, STDOUT_FILENO);
                ::dup2(null, STDERR_FILENO);
                for (;;) ::pause();
            }
            (void)!::write(answer_[1], &grandchild, sizeof grandchild);
        }
        for (;;) ::pause();
    }
    ~Waiting() {
        end();
        for (const int fd : {ask_[0], ask_[1], answer_[0], answer_[1]}) ::close(fd);
    }
    Waiting(const Waiting &) = delete;
    Waiting &operator=(const Waiting &) = delete;

    pid_t pid() const { return pid_; }
    pid_t startAChild() {
        pid_t grandchild = -1;
        if (::write(ask_[1], "!", 1) != 1 ||
            ::read(answer_[0], &grandchild, sizeof grandchild) != sizeof grandchild)
            return -1;
        return grandchild;
    }
    // Ended and reaped, as a decoder is before its group goes.
    void end() {
        if (pid_ <= 0) return;
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    int ask_[2] = {-1, -1}, answer_[2] = {-1, -1};
    pid_t pid_ = -1;
};

bool exists(const std::string &path) {
    struct stat facts {};
    return ::stat(path.c_str(), &facts) == 0;
}

std::string contentOf(const std::string &path) {
    QFile file(QString::fromStdString(path));
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed().toStdString() : std::string();
}

// Whether `pid` is gone, or left only for its parent to reap.
bool ended(pid_t pid) {
    const char state = orvotest::stateOf(pid);
    return state == 0 || state == 'Z';
}

class HeicThreadGroup : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_GT(waiting.pid(), 0);
        std::string why;
        group = ThreadGroup::hold(waiting.pid(), 3, why);
        if (!group) GTEST_SKIP() << "this system offers the app no pids control group: " << why;
        folder = std::filesystem::path(group->path()).parent_path().string();
    }
    Waiting waiting;
    std::unique_ptr<ThreadGroup> group;
    std::string folder;  // the app's own group, where each decoder's is made
};

}  // namespace

// This process's group is read from the hierarchy of the controller asked for, or the unified one where no
// hierarchy of its own holds it, as its /proc entry lists them; each is found where its hierarchy is mounted.
TEST(HeicControlGroups, AGroupIsReadFromItsControllersHierarchyAndFoundWhereItIsMounted) {
    QFile listed(QStringLiteral("/proc/self/cgroup"));
    ASSERT_TRUE(listed.open(QIODevice::ReadOnly));
    int read = 0;
    for (const QByteArray &line : listed.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split(':');
        if (fields.size() < 3) continue;
        const std::string path = line.mid(fields.at(0).size() + fields.at(1).size() + 2).toStdString();
        const std::string controller =
            fields.at(1).isEmpty() ? "no-such-controller" : fields.at(1).split(',').first().toStdString();
        SCOPED_TRACE(line.toStdString());
        const auto group = platform::media::heic::controlGroupOf(0, controller);
        ASSERT_TRUE(group);
        EXPECT_EQ(group->unified, fields.at(1).isEmpty());
        EXPECT_EQ(group->path, path);
        const std::string folder = platform::media::heic::folderOf(*group, controller);
        if (!folder.empty()) EXPECT_TRUE(exists(folder + "/cgroup.procs")) << folder;
        ++read;
    }
    if (read == 0) GTEST_SKIP() << "this process is in no control group";
}

// A group's folder is found under the mount of its hierarchy that reaches it: mounted from the top, or from a
// group above it (as a container mounts its own), with the mount point's escapes read; not under a mount of
// another controller, of the other kind of hierarchy, or of a group beside it whose name only begins as its.
TEST(HeicControlGroups, AGroupsFolderIsUnderTheMountThatReachesIt) {
    using platform::media::heic::ControlGroup;
    const std::string v1Top = "30 25 0:27 / /sys/fs/cgroup/pids rw - cgroup cgroup rw,pids\n";
    const std::string v1Mine = "31 25 0:27 /box /mnt/my\\040pids rw master:4 - cgroup cgroup rw,pids\n";
    const std::string other = "32 25 0:28 / /sys/fs/cgroup/cpu rw - cgroup cgroup rw,cpu,cpuacct\n";
    const std::string v2 = "33 25 0:29 / /sys/fs/cgroup/unified rw - cgroup2 cgroup2 rw\n";
    const struct {
        std::string mounts;
        ControlGroup group;
        const char *controller;
        std::string folder;
    } cases[] = {
        {v1Top, {false, "/"}, "pids", "/sys/fs/cgroup/pids"},
        {v1Top, {false, "/a/b"}, "pids", "/sys/fs/cgroup/pids/a/b"},
        {v1Mine, {false, "/box"}, "pids", "/mnt/my pids"},
        {v1Mine, {false, "/box/app"}, "pids", "/mnt/my pids/app"},
        {v1Mine, {false, "/boxes"}, "pids", ""},
        {v1Mine, {false, "/"}, "pids", ""},
        {other, {false, "/"}, "pids", ""},
        {other, {false, "/x"}, "cpu", "/sys/fs/cgroup/cpu/x"},
        {v2, {false, "/"}, "pids", ""},
        {v2, {true, "/user.slice"}, "pids", "/sys/fs/cgroup/unified/user.slice"},
        {v1Top, {true, "/"}, "pids", ""},
        {other + v2 + v1Top, {false, "/a"}, "pids", "/sys/fs/cgroup/pids/a"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(platform::media::heic::folderIn(c.mounts, c.group, c.controller), c.folder)
            << c.mounts << c.group.path;
}

// A group of its own, named for the app and the process, holds the process to its bound, and goes once the
// process has been reaped.
TEST_F(HeicThreadGroup, AGroupHoldsItsProcessAndGoesWithIt) {
    const std::string name =
        ThreadGroup::kNamePrefix + std::to_string(::getpid()) + '.' + std::to_string(waiting.pid());
    EXPECT_EQ(group->path(), folder + '/' + name);
    const auto held = platform::media::heic::controlGroupOf(waiting.pid(), "pids");
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->path.ends_with('/' + name)) << held->path;
    EXPECT_EQ(contentOf(group->path() + "/pids.max"), "3");
    EXPECT_FALSE(group->refusedAThread());
    waiting.end();
    group.reset();
    EXPECT_FALSE(exists(folder + '/' + name));
}

// What the process started ends with the group, though the process itself was reaped first.
TEST_F(HeicThreadGroup, WhatTheProcessStartedEndsWithTheGroup) {
    const pid_t grandchild = waiting.startAChild();
    ASSERT_GT(grandchild, 0);
    const std::string path = group->path();
    waiting.end();
    EXPECT_FALSE(ended(grandchild));
    const orvotest::ConsoleLog log;
    group.reset();
    EXPECT_TRUE(ended(grandchild));
    EXPECT_FALSE(exists(path));
    EXPECT_TRUE(log.text().empty()) << log.text();
    if (!ended(grandchild)) ::kill(grandchild, SIGKILL);
}

// Groups of this kind that an app no longer running left are removed as the next one is made; a group of
// an app still running (pid 1), one that still holds a process, and one not of this kind stay. (Other test
// processes make groups meanwhile, and remove the empty ones of a dead app as well.)
TEST_F(HeicThreadGroup, GroupsAnAppNoLongerRunningLeftAreRemoved) {
    Waiting gone;
    const pid_t deadApp = gone.pid();
    gone.end();
    const std::string prefix = folder + '/' + ThreadGroup::kNamePrefix;
    const std::string mine = std::to_string(::getpid());
    const std::string left = prefix + std::to_string(deadApp) + ".7";
    const std::string ofARunningApp = prefix + "1." + mine;
    const std::string holding = prefix + std::to_string(deadApp) + '.' + mine;
    const std::string another = folder + "/orvo-test-another-group." + mine;
    struct Removed {
        std::vector<std::string> groups;
        ~Removed() {
            for (const std::string &group : groups) ::rmdir(group.c_str());
        }
    } removed{{left, ofARunningApp, holding, another}};
    for (const std::string &made : {left, ofARunningApp, another})
        ASSERT_EQ(::mkdir(made.c_str(), 0700), 0) << made << ": " << std::strerror(errno);
    // Made anew should another process remove it, empty, before it holds a process.
    Waiting held;
    bool holds = false;
    for (int tries = 0; tries < 100 && !holds; ++tries) {
        ::mkdir(holding.c_str(), 0700);
        QFile procs(QString::fromStdString(holding + "/cgroup.procs"));
        holds = procs.open(QIODevice::WriteOnly) && procs.write(QByteArray::number(held.pid())) > 0 &&
                procs.flush();
    }
    ASSERT_TRUE(holds) << holding;
    Waiting next;
    std::string why;
    const std::unique_ptr<ThreadGroup> made = ThreadGroup::hold(next.pid(), 3, why);
    EXPECT_TRUE(made) << why;
    EXPECT_FALSE(exists(left));
    EXPECT_TRUE(exists(ofARunningApp));
    EXPECT_TRUE(exists(holding));
    EXPECT_TRUE(exists(another));
    held.end();
}

// Through the app's decoder: each decoder runs in a group of its own, which goes with it; one that starts a
// burst of threads and ends them between two of the app's counts is refused the threads past the bound,
// and ended for trying; the next picture decodes.
TEST_F(HeicThreadGroup, EachDecoderRunsInItsOwnGroupThatRefusesItABurstOfThreads) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const QByteArray good = orvotest::redHeic();
    ProcessHeifDecoder::Options options;
    options.program = QStringLiteral("orvo-heic-stand-in");
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-stand-in");
    const orvotest::ConsoleLog log;
    EXPECT_TRUE(ImageDecoder::decode(good, {43, 43}).isNull());
    EXPECT_TRUE(
        log.contains("HEIC picture of 64 x 48 pixels not decoded: the HEIC decoder tried to run more "
                     "than the 17 threads a decode runs"))
        << log.text();
    ASSERT_EQ(ImageDecoder::decode(good, {20, 20}).bitmap().size(), QSize(64, 48)) << log.text();
    const std::vector<pid_t> kept = orvotest::childProcesses("orvo-heic-stand-in", others);
    ASSERT_EQ(kept.size(), 1u);
    const std::string path = folder + '/' + ThreadGroup::kNamePrefix + std::to_string(::getpid()) + '.' +
                             std::to_string(kept.front());
    EXPECT_EQ(contentOf(path + "/pids.max"), "17");
    decoder.quit();
    EXPECT_FALSE(exists(path));
}

// Started by the test below in a process of its own: the app's own decoder decodes a picture and is kept as
// the app ends.
TEST(HeicThreadGroupAtTheEnd, DISABLED_DecodesAndEnds) {
    std::printf("the app runs as %d\n", int(::getpid()));
    std::fflush(stdout);
    EXPECT_EQ(ImageDecoder::decode(orvotest::redHeic(), {20, 20}).bitmap().size(), QSize(64, 48));
}

// An app that ends with a decoder kept leaves no group of it behind.
TEST_F(HeicThreadGroup, AnAppThatEndsLeavesNoGroupBehind) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const orvotest::DisabledTestRun child =
        orvotest::runDisabledTests(QStringLiteral("HeicThreadGroupAtTheEnd.DISABLED_*"),
                                   QProcessEnvironment::systemEnvironment(), 120000);
    ASSERT_TRUE(child.finished) << child.output.toStdString();
    EXPECT_EQ(child.exitCode, 0) << child.output.toStdString();
    const QRegularExpressionMatch app =
        QRegularExpression(QStringLiteral("the app runs as (\\d+)")).match(child.output);
    ASSERT_TRUE(app.hasMatch()) << child.output.toStdString();
    const std::string ofTheApp = ThreadGroup::kNamePrefix + app.captured(1).toStdString() + '.';
    for (const auto &entry : std::filesystem::directory_iterator(folder))
        EXPECT_NE(entry.path().filename().string().rfind(ofTheApp, 0), 0u) << entry.path();
}
