#include "platform/media/heic/ProcessHeifDecoder.h"

#include "platform/foundation/Logger.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/HeifBoxes.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFileDevice>
#include <QThread>
#include <cerrno>
#include <cstring>

namespace platform::media::heic {

namespace {

// Bytes in shared memory, for the decoder to map.
Fd sharedCopy(QByteArrayView bytes) {
    Fd memory(::memfd_create("heic-bytes", MFD_CLOEXEC));
    qsizetype written = 0;
    while (memory && written < bytes.size()) {
        const ssize_t wrote = ::write(memory.get(), bytes.data() + written, size_t(bytes.size() - written));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return {};
        written += wrote;
    }
    return memory;
}

// A file is handed over as its own descriptor: the decoder reads it, and the app copies none of it.
class Handed {
public:
    explicit Handed(QIODevice &file) {
        const auto *onDisk = qobject_cast<QFileDevice *>(&file);
        fd_ = onDisk ? onDisk->handle() : -1;
        if (fd_ >= 0) return;
        if (const auto *buffer = qobject_cast<QBuffer *>(&file)) {
            copy_ = sharedCopy(buffer->data());
        } else if (file.seek(0)) {
            copy_ = sharedCopy(file.readAll());
        }
        fd_ = copy_.get();
    }
    int fd() const { return fd_; }

private:
    Fd copy_;
    int fd_ = -1;
};

struct Mapping {
    void *at;
    size_t size;
};

// The decoder's pixels, mapped where they are. Every field of the answer is checked against the memory
// that came with it, which the decoder sealed: no one can change or shorten it after this.
QImage mapped(const Answer &answer, const Fd &pixels) {
    const QSize size(answer.decodedWidth, answer.decodedHeight);
    const int depth = answer.pixels == Pixels::Rgba8888 ? 4 : answer.pixels == Pixels::Rgb888 ? 3 : 0;
    const int maxSide = ImageDecoder::maxSide();
    if (!pixels || depth == 0 || size.isEmpty() || size.width() > maxSide || size.height() > maxSide ||
        answer.stride < qint64(size.width()) * depth || answer.stride % 4 != 0)
        return {};
    const qint64 bytes = qint64(answer.stride) * size.height();
    constexpr int kSealed = F_SEAL_SHRINK | F_SEAL_WRITE;
    struct stat facts {};
    const int seals = ::fcntl(pixels.get(), F_GET_SEALS);
    if (seals < 0 || (seals & kSealed) != kSealed || ::fstat(pixels.get(), &facts) != 0 ||
        facts.st_size < bytes)
        return {};
    void *at = ::mmap(nullptr, size_t(bytes), PROT_READ, MAP_PRIVATE, pixels.get(), 0);
    if (at == MAP_FAILED) return {};
    // Read-only: a change to the picture makes a copy of it. The last copy of the picture unmaps it.
    return QImage(
        static_cast<const uchar *>(at), size.width(), size.height(), answer.stride,
        answer.pixels == Pixels::Rgba8888 ? QImage::Format_RGBA8888 : QImage::Format_RGB888,
        [](void *mapping) {
            const auto *held = static_cast<Mapping *>(mapping);
            ::munmap(held->at, held->size);
            delete held;
        },
        new Mapping{at, size_t(bytes)});
}

QString refusalOf(const Answer &answer) {
    return QString::fromUtf8(answer.refusal, qsizetype(::strnlen(answer.refusal, sizeof answer.refusal)));
}

}  // namespace

ProcessHeifDecoder::ProcessHeifDecoder(Options options) : options_(std::move(options)) {}

ProcessHeifDecoder::ProcessHeifDecoder() : ProcessHeifDecoder(Options()) {}

ProcessHeifDecoder::~ProcessHeifDecoder() = default;

int ProcessHeifDecoder::kept() const {
    const std::lock_guard lock(mutex_);
    return int(kept_.size());
}

std::unique_ptr<HeicProcess> ProcessHeifDecoder::waiting() const {
    std::vector<std::unique_ptr<HeicProcess>> ended;
    const std::lock_guard lock(mutex_);
    while (!kept_.empty()) {
        std::unique_ptr<HeicProcess> process = std::move(kept_.back());
        kept_.pop_back();
        // One that ended while it waited (killed from outside) failed no picture: it is reaped and passed.
        if (process->isWaiting()) return process;
        ended.push_back(std::move(process));
    }
    return nullptr;
}

void ProcessHeifDecoder::keep(std::unique_ptr<HeicProcess> process) const {
    const int most = options_.mostKept > 0 ? options_.mostKept : QThread::idealThreadCount();
    const std::lock_guard lock(mutex_);
    if (int(kept_.size()) < most) kept_.push_back(std::move(process));
    // Past that it ends as it is dropped, after the lock.
}

std::optional<HeicProcess::Reply> ProcessHeifDecoder::ask(const Request &request, int bytes,
                                                          const char *refusal) const {
    if (bytes < 0) return std::nullopt;
    std::string failure;
    std::unique_ptr<HeicProcess> process = waiting();
    if (!process) process = HeicProcess::start(options_.program, failure);
    std::optional<HeicProcess::Reply> reply;
    if (process) reply = process->exchange(request, bytes, {options_.timeLimit, options_.waitLimit}, failure);
    if (!reply) {
        log::error("{}: {}", refusal, failure);
        return std::nullopt;
    }
    keep(std::move(process));
    return reply;
}

QSize ProcessHeifDecoder::pixelSize(QIODevice &file) const {
    return sizes(file, {}).picture;
}

HeifDecoder::Sizes ProcessHeifDecoder::sizes(QIODevice &file, QSize fill) const {
    const Handed bytes(file);
    const Request request{Ask::Sizes, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const std::optional<HeicProcess::Reply> reply = ask(request, bytes.fd(), "HEIC picture size not read");
    if (!reply || reply->answer.verdict != Verdict::Done) return {};
    const Answer &answer = reply->answer;
    return {QSize(answer.width, answer.height), QSize(answer.decodedWidth, answer.decodedHeight)};
}

QImage ProcessHeifDecoder::decode(const QByteArray &data, QSize fill) const {
    if (options_.boxesChecked && !mainPictureIsWhole(data)) {
        log::error("HEIC picture not decoded: its main picture is not made of pictures it holds");
        return {};
    }
    const Fd bytes = sharedCopy(data);
    const Request request{Ask::Decode, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const std::optional<HeicProcess::Reply> reply = ask(request, bytes.get(), "HEIC picture not decoded");
    if (!reply) return {};
    const Answer &answer = reply->answer;
    if (answer.verdict == Verdict::Done) {
        QImage picture = mapped(answer, reply->pixels);
        if (picture.isNull()) log::error("HEIC picture not decoded: the HEIC decoder's pixels did not map");
        return picture;
    }
    const QString refusal = refusalOf(answer);
    if (!refusal.isEmpty())
        log::error("HEIC picture of {} x {} pixels not decoded: {}", answer.width, answer.height,
                   log::safe(refusal));
    return {};
}

}  // namespace platform::media::heic
