/*
 * Runs one HEIC decoder program as a child over a Unix seqpacket socket and measures its requests.
 * The constructor spawns it and waits for its ready answer. decode() first asks for the decoded
 * size, to size the pixel memory. ask() then sets the child's soft data limit, hands it memory
 * files, samples its data size on a thread until the answer comes, and reports the peak and the
 * processor time.
 */
#include "support/DecoderProgram.h"

#include "platform/foundation/OwnLibrary.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/ProcessFacts.h"

#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <QFile>
#include <algorithm>
#include <atomic>
#include <string>
#include <thread>

namespace orvotest {

using namespace platform::media::heic;

DecoderProgram::DecoderProgram(const QString &program) {
    const QByteArray path = QFile::encodeName(platform::ownProgramPath(program));
    int ends[2];
    // A seqpacket socket keeps each request and each answer one message. Close-on-exec on both
    // ends leaves the child only the copy at kDecoderSocket, because dup2 clears that flag.
    if (path.isEmpty() || ::socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) return;
    socket_ = Fd(ends[0]);
    // The parent's copy of the child's end is closed when the constructor returns.
    const Fd child(ends[1]);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, child.get(), kDecoderSocket);
    const std::string parent = std::to_string(::getpid());
    char *arguments[] = {const_cast<char *>(path.constData()), const_cast<char *>(parent.c_str()), nullptr};
    // The child gets an empty environment and this process's pid as its one argument.
    char *environment[] = {nullptr};
    if (::posix_spawn(&pid_, path.constData(), &actions, nullptr, arguments, environment) != 0) pid_ = -1;
    posix_spawn_file_actions_destroy(&actions);
    Answer ready;
    // A child that never says it is ready is killed and reaped, so no zombie stays, and the object
    // then tests false.
    if (pid_ > 0 && receiveMessage(socket_.get(), &ready, sizeof ready) != qint64(sizeof ready)) {
        ::kill(pid_, SIGKILL);
        ::waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }
}

DecoderProgram::~DecoderProgram() {
    socket_ = Fd();
    if (pid_ <= 0) return;
    ::kill(pid_, SIGKILL);
    ::waitpid(pid_, nullptr, 0);
}

qint64 DecoderProgram::data() const {
    return dataBytes(pid_);
}

qint64 DecoderProgram::resident() const {
    QFile status(QStringLiteral("/proc/%1/status").arg(pid_));
    if (!status.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:")) return line.mid(6).trimmed().split(' ').value(0).toLongLong() * 1024;
    return 0;
}

std::optional<QSize> DecoderProgram::decodedSize(const QByteArray &bytes, QSize fill) {
    const Request request{Ask::Sizes, 0, fill.isValid() ? fill.width() : -1,
                          fill.isValid() ? fill.height() : -1, platform::media::ImageDecoder::maxSide()};
    const std::optional<Asked> asked = ask(request, bytes, 0, 0);
    if (!asked || asked->answer.verdict != Verdict::Done) return std::nullopt;
    return QSize(asked->answer.decodedWidth, asked->answer.decodedHeight);
}

std::optional<DecoderProgram::Asked> DecoderProgram::decode(const QByteArray &bytes, QSize fill,
                                                            qint64 dataLimit) {
    const std::optional<QSize> size = decodedSize(bytes, fill);
    if (!size) return std::nullopt;
    const Request request{Ask::Decode, 0, fill.isValid() ? fill.width() : -1,
                          fill.isValid() ? fill.height() : -1, platform::media::ImageDecoder::maxSide()};
    // The pixel memory file is sized from the first answer: a 100×50 result needs rowBytes(100,
    // Rgba8888) × 50 bytes.
    return ask(request, bytes, rowBytes(size->width(), Pixels::Rgba8888) * size->height(), dataLimit);
}

std::optional<DecoderProgram::Asked> DecoderProgram::ask(Request request, const QByteArray &bytes,
                                                         qint64 pixelBytes, qint64 dataLimit) {
    rlimit data{};
    if (pid_ <= 0 || ::prlimit(pid_, RLIMIT_DATA, nullptr, &data) != 0) return std::nullopt;
    // A dataLimit above the hard limit is cut down to it; 0 or less sets the soft limit to the
    // hard one.
    data.rlim_cur = dataLimit > 0 ? std::min(data.rlim_max, rlim_t(dataLimit)) : data.rlim_max;
    const Fd file(::memfd_create("heic-bytes", MFD_CLOEXEC));
    const Fd pixels(::memfd_create("heic-pixels", MFD_CLOEXEC));
    if (::prlimit(pid_, RLIMIT_DATA, &data, nullptr) != 0 ||
        ::write(file.get(), bytes.constData(), size_t(bytes.size())) != bytes.size() ||
        ::ftruncate(pixels.get(), pixelBytes) != 0)
        return std::nullopt;
    // Request numbers go on from kReady, one per request.
    request.number = ++asked_;
    const int handed[] = {file.get(), pixels.get()};
    Asked asked;
    // The peak starts from the data held before the request.
    asked.peak = dataBytes(pid_);
    const std::chrono::milliseconds before = processorTime(pid_).value_or(std::chrono::milliseconds());
    std::atomic<bool> answered = false;
    {
        // Its data read over and over while it works: the kernel keeps no peak of it.
        std::jthread reader([&] {
            while (!answered) asked.peak = std::max(asked.peak, dataBytes(pid_));
        });
        // A size request hands over only the picture's bytes; a decode also hands over the pixel
        // file.
        const bool sent = sendMessage(socket_.get(), &request, sizeof request,
                                      std::span<const int>(handed, request.ask == Ask::Decode ? 2 : 1));
        // A decoder that hangs is given up after ten minutes, past the longest decode's processor time, so
        // that its caller goes on.
        pollfd ready{socket_.get(), POLLIN, 0};
        const bool read =
            sent && ::poll(&ready, 1, 600'000) == 1 &&
            receiveMessage(socket_.get(), &asked.answer, sizeof asked.answer) == qint64(sizeof asked.answer);
        // This is set before the block is left on every path, because the jthread joins there and
        // its loop would otherwise never end.
        answered = true;
        if (!read) return std::nullopt;
    }
    // If the processor time can no longer be read, the difference is zero.
    asked.processor = processorTime(pid_).value_or(before) - before;
    return asked;
}

}  // namespace orvotest
