// The walls around a HEIC decoder process: what a crafted picture that takes one over can still reach.
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ProcessHeifDecoder.h"
#include "platform/media/heic/decoder/Sandbox.h"

#include "support/AddressSanitizer.h"
#include "support/ChildProcesses.h"
#include "support/ConsoleLog.h"
#include "support/HeicFiles.h"
#include "support/HeicWriter.h"
#include "support/SourceTree.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/syscall.h>
#include <sys/uio.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

using platform::media::ImageDecoder;
using platform::media::heic::ProcessHeifDecoder;

namespace {

// A TCP socket listening on 127.0.0.1 while it lives.
class Listener {
public:
    Listener() : fd_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr *>(&address), length) != 0 ||
            ::listen(fd_, 4) != 0 || ::getsockname(fd_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
            return;
        address_ = address;
    }
    ~Listener() {
        if (fd_ >= 0) ::close(fd_);
    }
    Listener(const Listener &) = delete;
    Listener &operator=(const Listener &) = delete;

    bool listens() const { return address_.sin_port != 0; }
    const sockaddr_in &address() const { return address_; }

private:
    int fd_;
    sockaddr_in address_{};
};

// How a forked child that entered the sandbox and then tried something ended.
enum class Outcome { Refused, EndedByTheFilter, GotThrough, NoSandbox, Other };

// The child enters as a decoder does, holding no descriptor but the standard three.
Outcome inSandbox(const std::function<bool()> &attempt) {
    const pid_t child = ::fork();
    if (child == 0) {
        ::close_range(3, ~0U, 0);
        if (!platform::media::heic::enterSandbox()) ::_exit(2);
        ::_exit(attempt() ? 1 : 0);
    }
    int status = 0;
    while (::waitpid(child, &status, 0) < 0) {
    }
    if (WIFSIGNALED(status)) return WTERMSIG(status) == SIGSYS ? Outcome::EndedByTheFilter : Outcome::Other;
    switch (WEXITSTATUS(status)) {
        case 0:
            return Outcome::Refused;
        case 1:
            return Outcome::GotThrough;
        case 2:
            return Outcome::NoSandbox;
        default:
            return Outcome::Other;
    }
}

QByteArray procFile(pid_t pid, const char *name) {
    QFile file(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(name)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// An environment variable set while it lives.
class Variable {
public:
    Variable(const char *name, const char *value) : name_(name) { ::setenv(name, value, 1); }
    ~Variable() { ::unsetenv(name_); }
    Variable(const Variable &) = delete;
    Variable &operator=(const Variable &) = delete;

private:
    const char *name_;
};

}  // namespace

// Each row is tried in a child that has entered the sandbox: every way out fails or ends the child by the
// filter, while what a decode does still works.
TEST(HeicSandbox, ADecoderInItsSandboxReachesNoFileSocketProgramOrLimit) {
    QTemporaryFile readable;
    ASSERT_TRUE(readable.open());
    readable.write("secret");
    readable.flush();
    const QByteArray path = QFile::encodeName(readable.fileName());
    const Listener listener;
    ASSERT_TRUE(listener.listens());
    const pid_t parent = ::getpid();
    // A way out fails or ends the child by the filter. A file opened only fails: the C library opens one
    // while a decode works, and goes on without it.
    enum class Expected { Walled, Refused, GetsThrough };
    const struct {
        const char *attempt;
        std::function<bool()> gotThrough;
        Expected expected;
    } rows[] = {
        {"open a file the user can read", [&] { return ::open(path.constData(), O_RDONLY) >= 0; },
         Expected::Refused},
        {"open what the allocator reads when a thread's heap shrinks",
         [] { return ::open("/proc/sys/vm/overcommit_memory", O_RDONLY | O_CLOEXEC) >= 0; },
         Expected::Refused},
        {"connect to a socket on 127.0.0.1",
         [&] {
             const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
             return fd >= 0 && ::connect(fd, reinterpret_cast<const sockaddr *>(&listener.address()),
                                         sizeof listener.address()) == 0;
         },
         Expected::Walled},
        {"run a program",
         [] {
             char *const arguments[] = {const_cast<char *>("/bin/false"), nullptr};
             ::execve("/bin/false", arguments, nullptr);
             return false;
         },
         Expected::Walled},
        {"raise a limit",
         [] {
             rlimit files{};
             ::getrlimit(RLIMIT_NOFILE, &files);
             files.rlim_cur = files.rlim_max = files.rlim_max + 1;
             return ::setrlimit(RLIMIT_NOFILE, &files) == 0;
         },
         Expected::Walled},
        // Within the hard limit the kernel itself would let it: the soft one the app lowers for each picture.
        {"lift the app's processor-time limit up to its hard one",
         [] {
             rlimit time{};
             ::getrlimit(RLIMIT_CPU, &time);
             time.rlim_cur = time.rlim_max;
             return ::setrlimit(RLIMIT_CPU, &time) == 0;
         },
         Expected::Walled},
        {"start a process",
         [] {
             const pid_t forked = ::fork();
             if (forked == 0) ::_exit(0);
             return forked > 0;
         },
         Expected::Walled},
        {"read the app's memory",
         [&] {
             char byte = 0, theirs = 0;
             iovec mine{&byte, 1}, remote{&theirs, 1};
             return ::process_vm_readv(parent, &mine, 1, &remote, 1, 0) == 1;
         },
         Expected::Walled},
        {"signal the app's thread", [&] { return ::syscall(SYS_tgkill, parent, parent, 0) == 0; },
         Expected::Walled},
        {"signal the app", [&] { return ::kill(parent, 0) == 0; }, Expected::Walled},
        {"have the app signalled when a descriptor is ready",
         [&] { return ::fcntl(STDIN_FILENO, F_SETOWN, parent) == 0; }, Expected::Walled},
        {"decode on threads, in memory of its own",
         [] {
             bool ran = false;
             std::thread([&] { ran = std::malloc(1 << 20) != nullptr; }).join();
             return ran;
         },
         Expected::GetsThrough},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.attempt);
        const Outcome outcome = inSandbox(row.gotThrough);
        if (row.expected == Expected::Walled)
            EXPECT_TRUE(outcome == Outcome::Refused || outcome == Outcome::EndedByTheFilter) << int(outcome);
        else
            EXPECT_EQ(outcome, row.expected == Expected::Refused ? Outcome::Refused : Outcome::GotThrough);
    }
}

// The real decoder, once it has answered: walled in, with nothing of the app's environment or terminal,
// and hard limits.
TEST(HeicSandbox, ARunningDecoderIsWalledInWithNothingOfTheApps) {
    if (!orvotest::HeicWriter::available()) GTEST_SKIP() << "this libheif has no HEVC encoder";
    const Variable marker("ORVO_TEST_MARKER", "of the app");
    ProcessHeifDecoder decoder;
    const orvotest::InstalledHeifDecoder installed(decoder);
    const std::vector<pid_t> others = orvotest::childProcesses("orvo-heic-decoder");
    ASSERT_EQ(ImageDecoder::decode(orvotest::redHeic(), {20, 20}).bitmap().size(), QSize(64, 48));
    const std::vector<pid_t> running = orvotest::childProcesses("orvo-heic-decoder", others);
    ASSERT_EQ(running.size(), 1u);
    const pid_t pid = running.front();

    const QByteArray status = procFile(pid, "status");
    EXPECT_TRUE(status.contains("NoNewPrivs:\t1\n")) << status.toStdString();
    EXPECT_TRUE(status.contains("Seccomp:\t2\n")) << status.toStdString();
    EXPECT_TRUE(procFile(pid, "environ").isEmpty());
    for (const char *standard : {"0", "1", "2"})
        EXPECT_EQ(
            QFile::symLinkTarget(QStringLiteral("/proc/%1/fd/%2").arg(pid).arg(QLatin1String(standard))),
            QStringLiteral("/dev/null"))
            << "descriptor " << standard;

    const QList<QByteArray> limits = procFile(pid, "limits").split('\n');
    for (const char *limit :
         {"Max address space", "Max cpu time", "Max open files", "Max processes", "Max file size"}) {
        SCOPED_TRACE(limit);
#ifdef ORVO_ASAN
        if (QByteArray(limit) == "Max address space") continue;  // AddressSanitizer's shadow takes it
#endif
        const auto row = std::find_if(limits.begin(), limits.end(),
                                      [&](const QByteArray &line) { return line.startsWith(limit); });
        ASSERT_NE(row, limits.end());
        // "Max cpu time   <soft>   <hard>   seconds": the hard one is the third field from the end.
        const QList<QByteArray> fields = row->simplified().split(' ');
        ASSERT_GE(fields.size(), 3);
        EXPECT_NE(fields.at(fields.size() - 2), "unlimited") << row->toStdString();
    }
}

// Every HEIC the tests and the fuzz seeds hold decodes to the same pixels in the walled-in decoder as
// outside its walls (the stand-in decoder, which answers these as the real one does and puts up none), in
// the optimized build as well; none ends by the filter.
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
    ProcessHeifDecoder inside(walled), outside(open);
    const orvotest::ConsoleLog log;
    int decoded = 0;
    for (const auto &[name, bytes] : pictures) {
        for (const QSize fill : {QSize(), QSize(200, 200)}) {
            SCOPED_TRACE(name.toStdString() + (fill.isValid() ? " for a cell" : " whole"));
            ASSERT_FALSE(bytes.isEmpty());
            QImage expected, got;
            {
                const orvotest::InstalledHeifDecoder installed(outside);
                expected = ImageDecoder::decode(bytes, fill).bitmap();
            }
            {
                const orvotest::InstalledHeifDecoder installed(inside);
                got = ImageDecoder::decode(bytes, fill).bitmap();
            }
            EXPECT_EQ(got.isNull(), expected.isNull());
            EXPECT_TRUE(got == expected);
            decoded += got.isNull() ? 0 : 1;
        }
    }
    EXPECT_GE(decoded, 10);
    EXPECT_FALSE(log.contains("signal 31")) << log.text();
}
