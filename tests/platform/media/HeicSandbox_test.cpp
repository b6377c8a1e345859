// The walls around a HEIC decoder process: what a crafted picture that takes one over can still reach.
#include "platform/foundation/OwnLibrary.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic-sandbox-probe/Verdict.h"
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/Landlock.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/decoder/Sandbox.h"

#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/ScopedEnvironment.h"
#include "support/SourceTree.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <linux/io_uring.h>
#include <netinet/in.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <algorithm>
#include <array>
#include <cerrno>
#include <csignal>
#include <deque>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

using platform::media::ImageDecoder;
using platform::media::heic::Fd;
using platform::media::heic::ProcessHeifDecoder;
using platform::media::heic::Walls;

namespace {

// A socket on 127.0.0.1 while it lives, listening for TCP or receiving UDP, that tells whether anything
// reached it.
class LoopbackSocket {
public:
    explicit LoopbackSocket(int type) : fd_(::socket(AF_INET, type | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_.get() < 0 || ::bind(fd_.get(), reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            (type == SOCK_STREAM && ::listen(fd_.get(), 4) != 0) ||
            ::getsockname(fd_.get(), reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        port_ = QByteArray::number(ntohs(address.sin_port));
    }

    // Empty when it could not be set up.
    const QByteArray &port() const { return port_; }

    // A connection or a datagram that came, taken.
    bool reached() const {
        char datagram[16];
        const Fd connection(::accept4(fd_.get(), nullptr, nullptr, SOCK_CLOEXEC));
        return connection || ::recv(fd_.get(), datagram, sizeof datagram, MSG_DONTWAIT) > 0;
    }

private:
    Fd fd_;
    QByteArray port_;
};

// How a probe (heic-sandbox-probe/main.cpp) that entered the sandbox and then tried a way out ended.
// Other also where the test saw it get through and the probe did not, or the other way round.
enum class Outcome { Refused, EndedByTheFilter, GotThrough, NoSandbox, OnlyTheCallingThreadEnded, Other };

std::ostream &operator<<(std::ostream &out, Outcome outcome) {
    constexpr const char *kNames[] = {"Refused",   "EndedByTheFilter",          "GotThrough",
                                      "NoSandbox", "OnlyTheCallingThreadEnded", "Other"};
    return out << kNames[int(outcome)];
}

const char *nameOf(Walls walls) {
    return walls == Walls::Both ? "both" : walls == Walls::FilterAlone ? "filter" : "landlock";
}

// Spawned as the app spawns a decoder: no descriptor but the standard three, /dev/null for its input, no
// environment. Its output and errors are the test's, to tell what happened.
Outcome probe(Walls walls, const char *attempt, const QByteArray &needed) {
    const QByteArray program =
        QFile::encodeName(platform::ownProgramPath(QStringLiteral("orvo-heic-sandbox-probe")));
    if (program.isEmpty()) return Outcome::Other;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addclosefrom_np(&actions, STDERR_FILENO + 1);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(nameOf(walls)),
                         const_cast<char *>(attempt), const_cast<char *>(needed.constData()), nullptr};
    char *environment[] = {nullptr};
    pid_t pid = -1;
    const int error = ::posix_spawn(&pid, program.constData(), &actions, nullptr, arguments, environment);
    posix_spawn_file_actions_destroy(&actions);
    if (error != 0) return Outcome::Other;
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGSYS ? Outcome::EndedByTheFilter : Outcome::Other;
    switch (WEXITSTATUS(status)) {
        case orvotest::probe::kRefused:
            return Outcome::Refused;
        case orvotest::probe::kGotThrough:
            return Outcome::GotThrough;
        case orvotest::probe::kNoSandbox:
            return Outcome::NoSandbox;
        case orvotest::probe::kThreadEnded:
            return Outcome::OnlyTheCallingThreadEnded;
        default:
            return Outcome::Other;
    }
}

// Whether this kernel runs x32's system calls.
bool kernelRunsX32() {
    return ::syscall(__X32_SYSCALL_BIT | SYS_getpid) >= 0;
}

// Whether this kernel sets up an io_uring for any process, privileged or not.
bool ringsForAnyone() {
    QFile disabled(QStringLiteral("/proc/sys/kernel/io_uring_disabled"));  // kernels before 6.6 have none
    if (disabled.open(QIODevice::ReadOnly) && disabled.readAll().trimmed() != "0") return false;
    io_uring_params parameters{};
    return Fd(int(::syscall(SYS_io_uring_setup, 1, &parameters))).get() >= 0;
}

class HeicSandboxWalls : public testing::TestWithParam<Walls> {};

}  // namespace

// Each row is tried by a probe that entered the sandbox with one wall set: what the set refuses, what the
// filter ends the probe at, and what gets through, which a decode needs or the other wall alone stops.
TEST_P(HeicSandboxWalls, WhatADecoderTakenOverReachesWithTheseWalls) {
    const Walls walls = GetParam();
    if (walls == Walls::LandlockAlone && platform::media::heic::landlockVersion() < 4)
        GTEST_SKIP() << "this kernel's Landlock walls off no TCP";
    QTemporaryFile readable;
    ASSERT_TRUE(readable.open());
    readable.write("secret");
    readable.flush();
    const QByteArray path = QFile::encodeName(readable.fileName());
    const LoopbackSocket listener(SOCK_STREAM), receiver(SOCK_DGRAM);
    ASSERT_FALSE(listener.port().isEmpty());
    ASSERT_FALSE(receiver.port().isEmpty());
    using enum Outcome;
    // Each attempt with what it needs, and its outcome with both walls, the filter alone and Landlock alone.
    const struct {
        const char *attempt;  // as the probe names it
        std::array<Outcome, 3> outcomes;
        QByteArray needed = {};
        const LoopbackSocket *reached = nullptr;  // where the test sees it get through
    } rows[] = {
        {"open", {Refused, Refused, Refused}, path},
        {"write", {Refused, Refused, Refused}, path},
        // Landlock walls off every right the kernel's version knows of: truncating by path among them.
        {"truncate", {EndedByTheFilter, EndedByTheFilter, Refused}, path},
        // What the C library's allocator opens at work, going on without it.
        {"open", {Refused, Refused, Refused}, "/proc/sys/vm/overcommit_memory"},
        // Landlock walls the thread that put it up alone; the filter every thread.
        {"open-from-earlier-thread", {Refused, Refused, GotThrough}, path},
        {"connect-tcp", {EndedByTheFilter, EndedByTheFilter, Refused}, listener.port(), &listener},
        // Landlock walls off TCP, not UDP.
        {"send-udp", {EndedByTheFilter, EndedByTheFilter, GotThrough}, receiver.port(), &receiver},
        {"execve", {EndedByTheFilter, EndedByTheFilter, Refused}},
        {"raise-hard-limit", {EndedByTheFilter, EndedByTheFilter, Refused}},
        // Within the hard limit the kernel lets any process set its soft one: only the filter stops it.
        {"lower-soft-limit", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"fork", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        // Answered "not there", so that the C library starts its threads with clone.
        {"clone3", {Refused, Refused, GotThrough}},
        // A thread, in a network namespace of its own: the kernel refuses that without CAP_SYS_ADMIN.
        {"clone-newnet", {EndedByTheFilter, EndedByTheFilter, Refused}},
        // Landlock refuses reading the app's memory; as root, so does the capability dropped.
        {"process-vm-readv", {EndedByTheFilter, EndedByTheFilter, Refused}},
        {"kill", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"tgkill", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"f-setown", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"memfd-create", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"mmap-shared", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        // Landlock lets a file of the kernel's own, as a memfd is, be opened again.
        {"reopen-handed", {Refused, Refused, GotThrough}},
        // The pixels' memory is mapped to be written; kept past the answer, the app's seal finds it. A
        // mapping of anything handed to read it only, or a private copy, would hold it unseen: the filter
        // ends both.
        {"map-handed-to-write", {GotThrough, GotThrough, GotThrough}},
        {"map-handed-to-read", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"map-handed-privately", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        // From a second thread: with the filter the whole process ends, not just that thread; with Landlock
        // alone the kernel answers as it runs x32 or not.
        {"x32", {EndedByTheFilter, EndedByTheFilter, kernelRunsX32() ? GotThrough : Refused}},
        // Landlock alone: the kernel answers as it offers rings to every process or not.
        {"io-uring", {EndedByTheFilter, EndedByTheFilter, ringsForAnyone() ? GotThrough : Refused}},
        {"bpf", {EndedByTheFilter, EndedByTheFilter, Refused}},
        // The data limit stands with every wall set.
        {"over-data-limit", {Refused, Refused, Refused}},
        // What a decode does: threads, in memory of their own.
        {"thread", {GotThrough, GotThrough, GotThrough}},
        // The signals its limits send, caught or ignored, would end nothing.
        {"catch-xcpu", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        {"ignore-xfsz", {EndedByTheFilter, EndedByTheFilter, GotThrough}},
        // Sixteen descriptors, not seventeen (the filter lets it make none of its own).
        {"descriptors", {EndedByTheFilter, EndedByTheFilter, GotThrough}, "16"},
        {"descriptors", {EndedByTheFilter, EndedByTheFilter, Refused}, "17"},
        // Nothing written past the pixels of a picture at the cap, four bytes each, and 256 KB.
        {"write-past-file-size", {Refused, Refused, Refused}, QByteArray::number(8192LL * 8192 * 4 + 262144)},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE((row.attempt + (" " + row.needed)).toStdString());
        Outcome outcome = probe(walls, row.attempt, row.needed);
        if (row.reached && row.reached->reached() != (outcome == GotThrough)) outcome = Other;
        EXPECT_EQ(outcome, row.outcomes.at(size_t(walls)));
    }
}

INSTANTIATE_TEST_SUITE_P(, HeicSandboxWalls,
                         testing::Values(Walls::Both, Walls::FilterAlone, Walls::LandlockAlone),
                         [](const testing::TestParamInfo<Walls> &info) {
                             return std::string(nameOf(info.param));
                         });

namespace {

// A file of /proc/<pid>/, or of /proc/self/ where `pid` is 0.
std::optional<QByteArray> procFile(pid_t pid, const char *name) {
    QFile file(QStringLiteral("/proc/%1/%2")
                   .arg(pid == 0 ? QStringLiteral("self") : QString::number(pid), QLatin1String(name)));
    if (!file.open(QIODevice::ReadOnly)) return std::nullopt;
    return file.readAll();
}

// A line's value in /proc/<pid>/status, or in /proc/<pid>/limits its hard limit, the field before the unit.
std::string field(const QByteArray &file, const char *name, bool hardLimit = false) {
    for (const QByteArray &line : file.split('\n')) {
        if (!line.startsWith(name)) continue;
        const QList<QByteArray> fields = line.simplified().split(' ');
        return fields.value(fields.size() - (hardLimit ? 2 : 1)).toStdString();
    }
    return {};
}

std::string linkOf(pid_t pid, int fd) {
    const std::string path = "/proc/" + std::to_string(pid) + "/fd/" + std::to_string(fd);
    char target[256];
    const ssize_t length = ::readlink(path.c_str(), target, sizeof target);
    return length < 0 ? std::string() : std::string(target, size_t(length));
}

// The soft limit of this process's processes lowered while it lives, to a value of its own.
class FewerProcesses {
public:
    FewerProcesses() {
        ::getrlimit(RLIMIT_NPROC, &saved_);
        rlimit lowered = saved_;
        lowered.rlim_cur = std::min({saved_.rlim_cur, saved_.rlim_max - 1, rlim_t(99'999)});
        if (::setrlimit(RLIMIT_NPROC, &lowered) == 0) most_ = lowered.rlim_cur;
    }
    ~FewerProcesses() { ::setrlimit(RLIMIT_NPROC, &saved_); }
    FewerProcesses(const FewerProcesses &) = delete;
    FewerProcesses &operator=(const FewerProcesses &) = delete;

    // 0 when it could not be lowered.
    rlim_t most() const { return most_; }

private:
    rlimit saved_{};
    rlim_t most_ = 0;
};

// This process's standard error sent to a file of its own while it lives.
class StandardErrorTo {
public:
    explicit StandardErrorTo(int fd) : saved_(::fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0)) {
        ::dup2(fd, STDERR_FILENO);
    }
    ~StandardErrorTo() { ::dup2(saved_.get(), STDERR_FILENO); }
    StandardErrorTo(const StandardErrorTo &) = delete;
    StandardErrorTo &operator=(const StandardErrorTo &) = delete;

private:
    Fd saved_;
};

bool mayDropCapabilities() {
    constexpr quint64 kSetPcap = quint64(1) << 8;
    return std::stoull("0" + field(procFile(0, "status").value_or(QByteArray()), "CapEff:"), nullptr, 16) &
           kSetPcap;
}

}  // namespace

// The decoder people run, once it has answered: walled in, holding nothing of the app's (environment,
// descriptors, terminal, capabilities), under hard limits it cannot raise.
TEST(HeicSandbox, ARunningDecoderIsWalledInWithNothingOfTheApps) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const orvotest::ScopedEnvironment marker("ORVO_TEST_MARKER", "of the app");
    const FewerProcesses processes;
    ASSERT_NE(processes.most(), 0u);
    const Fd leaked(::open("/dev/null", O_RDONLY));  // not closed on exec
    ASSERT_TRUE(leaked);
    QTemporaryFile terminal;
    ASSERT_TRUE(terminal.open());
    ProcessHeifDecoder::Options options;
    options.program = orvotest::plainHeicDecoder();
    ProcessHeifDecoder decoder(options);
    const orvotest::InstalledHeifDecoder installed(decoder);
    const QByteArray program = options.program.toUtf8();
    const std::vector<pid_t> others = orvotest::childProcesses(program);
    {
        const StandardErrorTo redirected(terminal.handle());
        ASSERT_EQ(ImageDecoder::decode(orvotest::redHeic(), {20, 20}).bitmap().size(), QSize(64, 48));
    }
    const std::vector<pid_t> running = orvotest::childProcesses(program, others);
    ASSERT_EQ(running.size(), 1u);
    const pid_t pid = running.front();

    const std::optional<QByteArray> status = procFile(pid, "status");
    ASSERT_TRUE(status);
    for (const char *capabilities : {"CapInh:", "CapPrm:", "CapEff:", "CapAmb:"})
        EXPECT_EQ(field(*status, capabilities), "0000000000000000") << capabilities;
    if (mayDropCapabilities()) EXPECT_EQ(field(*status, "CapBnd:"), "0000000000000000");
    EXPECT_EQ(field(*status, "Seccomp:"), "2");
    EXPECT_EQ(field(*status, "NoNewPrivs:"), "1");

    const std::optional<QByteArray> environment = procFile(pid, "environ");
    ASSERT_TRUE(environment);
    EXPECT_TRUE(environment->isEmpty()) << environment->toStdString();

    QStringList descriptors = QDir(QStringLiteral("/proc/%1/fd").arg(pid))
                                  .entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot);
    std::sort(descriptors.begin(), descriptors.end());
    EXPECT_EQ(descriptors, QStringList({"0", "1", "2", "3"}));
    for (const int standard : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO})
        EXPECT_EQ(linkOf(pid, standard), "/dev/null") << "descriptor " << standard;
    EXPECT_TRUE(linkOf(pid, platform::media::heic::kDecoderSocket).starts_with("socket:"));

    const std::optional<QByteArray> limits = procFile(pid, "limits");
    ASSERT_TRUE(limits);
    // Room for a decode at the cap: its share (six bytes a pixel of 8192 x 8192), the largest file read (64
    // MB) and a stack of 8 MB for each of its nine threads, beside what the decoder held when it started; and
    // not the terabytes of no limit.
    const qint64 data = std::stoll("0" + field(*limits, "Max data size", true));
    EXPECT_GE(data, 8192LL * 8192 * 6 + 64LL * 1024 * 1024 + 9 * 8LL * 1024 * 1024);
    EXPECT_LE(data, 4LL * 1024 * 1024 * 1024);
    // Ten minutes of processor time; sixteen descriptors; the pixels of a picture at the cap and 256 KB
    // written; an 8 MB stack; and the app's processes but 64 that the app keeps for itself.
    const struct {
        const char *name;
        qint64 most;
    } held[] = {
        {"Max cpu time", 600},
        {"Max open files", 16},
        {"Max file size", 8192LL * 8192 * 4 + 262144},
        {"Max stack size", 8LL * 1024 * 1024},
        {"Max processes", qint64(processes.most()) - 64},
    };
    for (const auto &[name, most] : held) EXPECT_EQ(field(*limits, name, true), std::to_string(most)) << name;
}

// Every HEIC the tests and the fuzz seeds hold decodes to the same pixels in the walled-in decoder, sanitized
// and as people run it, as outside its walls (the stand-in decoder, which answers these as the real one does
// and puts up none); none ends by the filter.
TEST(HeicSandbox, EveryHeicDecodesToTheSamePixelsInsideItsWalls) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    std::vector<std::pair<QString, QByteArray>> pictures;
    QImage clear(96, 64, QImage::Format_ARGB32);
    clear.fill(QColor(20, 200, 60, 120));
    pictures.emplace_back(QStringLiteral("a red picture"), orvotest::redHeic());
    // A camera's 12 megapixels, within the memory the app gives a decode of that share.
    pictures.emplace_back(QStringLiteral("a camera photo with a thumbnail"), orvotest::cameraHeic());
    pictures.emplace_back(QStringLiteral("a picture with alpha"), orvotest::HeicWriter::encode(clear));
    pictures.emplace_back(QStringLiteral("a grid"),
                          orvotest::HeicWriter::encodeClaimingGrid({321, 241}, {321, 241}));
    const QDir seeds(orvotest::sourceTree() + QStringLiteral("/tests/fuzz/corpus/image_decode_fuzz"));
    int seedsRead = 0;
    for (const QString &name : seeds.entryList(QDir::Files)) {
        QFile file(seeds.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        if (ImageDecoder::formatOf(bytes) != ImageDecoder::Format::Heic) continue;
        pictures.emplace_back(name, bytes);
        ++seedsRead;
    }
    EXPECT_GE(seedsRead, 4);

    // Past the box check, so that libheif meets every seed.
    ProcessHeifDecoder::Options walled;
    walled.boxesChecked = false;
    ProcessHeifDecoder::Options open = walled;
    open.program = QStringLiteral("orvo-heic-stand-in");
    ProcessHeifDecoder outside(open);
    std::deque<ProcessHeifDecoder> insides;
    for (const QString &program : {walled.program, orvotest::plainHeicDecoder()}) {
        if (!insides.empty() && program == walled.program) continue;  // a build without the sanitizers
        ProcessHeifDecoder::Options inside = walled;
        inside.program = program;
        insides.emplace_back(inside);
    }
    const orvotest::ConsoleLog log;
    int decoded = 0;
    for (const auto &[name, bytes] : pictures) {
        for (const QSize fill : {QSize(), QSize(200, 200)}) {
            SCOPED_TRACE(name.toStdString() + (fill.isValid() ? " for a cell" : " whole"));
            ASSERT_FALSE(bytes.isEmpty());
            QImage expected;
            {
                const orvotest::InstalledHeifDecoder installed(outside);
                expected = ImageDecoder::decode(bytes, fill).bitmap();
            }
            for (ProcessHeifDecoder &inside : insides) {
                const orvotest::InstalledHeifDecoder installed(inside);
                const QImage got = ImageDecoder::decode(bytes, fill).bitmap();
                EXPECT_EQ(got.isNull(), expected.isNull());
                EXPECT_TRUE(got == expected);
                decoded += got.isNull() ? 0 : 1;
            }
        }
    }
    EXPECT_GE(decoded, 10 * int(insides.size()));
    EXPECT_FALSE(log.contains("signal 31")) << log.text();
}
