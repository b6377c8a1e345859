#include "platform/media/heic/ProcessHeifDecoder.h"

#include "platform/foundation/Logger.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/Landlock.h"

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

// The decoder's pixels, mapped where they are, once every field of the answer is checked against what the
// app asked for and the memory that came with it, which the decoder sealed: no one can change or shorten
// it after this. A refusal says why in `failure`.
QImage mapped(const Answer &answer, const Fd &pixels, QSize declared, std::string &failure) {
    const QSize size(answer.decodedWidth, answer.decodedHeight);
    if (!pixels || (answer.pixels != Pixels::Rgba8888 && answer.pixels != Pixels::Rgb888) || size.isEmpty()) {
        failure = "the HEIC decoder's pixels came in no form it knows";
        return {};
    }
    if (size.width() > declared.width() || size.height() > declared.height()) {
        failure = "the HEIC decoder's picture of " + std::to_string(size.width()) + " x " +
                  std::to_string(size.height()) + " is larger than the " + std::to_string(declared.width()) +
                  " x " + std::to_string(declared.height()) + " it declared";
        return {};
    }
    if (answer.stride != rowBytes(size.width(), answer.pixels)) {
        failure =
            "the HEIC decoder's rows of " + std::to_string(answer.stride) + " bytes are not its width's";
        return {};
    }
    const qint64 bytes = qint64(answer.stride) * size.height();
    constexpr int kSealed = F_SEAL_SHRINK | F_SEAL_WRITE;
    struct stat facts {};
    const int seals = ::fcntl(pixels.get(), F_GET_SEALS);
    if (seals < 0 || (seals & kSealed) != kSealed || ::fstat(pixels.get(), &facts) != 0 ||
        facts.st_size < bytes) {
        failure = "the HEIC decoder's pixels are not sealed in memory that holds all its rows";
        return {};
    }
    void *at = ::mmap(nullptr, size_t(bytes), PROT_READ, MAP_PRIVATE, pixels.get(), 0);
    if (at == MAP_FAILED) {
        failure = "the HEIC decoder's pixels did not map";
        return {};
    }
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

ProcessHeifDecoder::ProcessHeifDecoder(Options options)
    : options_(std::move(options)), most_(options_.most > 0 ? options_.most : QThread::idealThreadCount()) {}

ProcessHeifDecoder::ProcessHeifDecoder() : ProcessHeifDecoder(Options()) {}

ProcessHeifDecoder::~ProcessHeifDecoder() = default;

int ProcessHeifDecoder::kept() const {
    const std::lock_guard lock(mutex_);
    return int(kept_.size());
}

int ProcessHeifDecoder::mostAtOnce() const {
    const std::lock_guard lock(mutex_);
    return mostAtOnce_;
}

// Called with the lock held; what ended is dropped by the caller, after it.
std::unique_ptr<HeicProcess> ProcessHeifDecoder::waiting(
    std::vector<std::unique_ptr<HeicProcess>> &ended) const {
    while (!kept_.empty()) {
        std::unique_ptr<HeicProcess> process = std::move(kept_.back());
        kept_.pop_back();
        // One that ended while it waited (killed from outside), or has spent its life's processor time,
        // failed no picture: it is reaped and passed.
        if (process->isWaiting()) return process;
        ended.push_back(std::move(process));
    }
    return nullptr;
}

void ProcessHeifDecoder::keep(std::unique_ptr<HeicProcess> process) const {
    const std::lock_guard lock(mutex_);
    if (int(kept_.size()) < most_) kept_.push_back(std::move(process));
    // Past that it ends as it is dropped, after the lock.
}

std::optional<HeicProcess::Reply> ProcessHeifDecoder::ask(const Request &request, int bytes, qint64 share,
                                                          const char *refusal) const {
    if (bytes < 0) return std::nullopt;
    std::unique_ptr<HeicProcess> process;
    std::vector<std::unique_ptr<HeicProcess>> ended;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return atWork_ < most_; });
        ++atWork_;
        process = waiting(ended);
        // A new one starts: every other one is at work or kept.
        if (!process) mostAtOnce_ = std::max(mostAtOnce_, atWork_ + int(kept_.size()));
    }
    ended.clear();
    std::string failure;
    if (!process) {
        static std::once_flag said;
        std::call_once(said, [] {
            if (landlockVersion() == 0)
                log::error(
                    "HEIC decoders are held by their system-call filter alone: this kernel offers no "
                    "Landlock");
        });
        process = HeicProcess::start(options_.program, limits(), failure);
    }
    std::optional<HeicProcess::Reply> reply;
    if (process) reply = process->exchange(request, bytes, share, limits(), failure);
    if (reply) keep(std::move(process));
    process.reset();
    {
        const std::lock_guard lock(mutex_);
        --atWork_;
    }
    freed_.notify_one();
    if (!reply) log::error("{}: {}", refusal, failure);
    return reply;
}

QSize ProcessHeifDecoder::pixelSize(QIODevice &file) const {
    return sizes(file, {}).picture;
}

HeifDecoder::Sizes ProcessHeifDecoder::sizes(QIODevice &file, QSize fill) const {
    const Handed bytes(file);
    const Request request{Ask::Sizes, 0, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const std::optional<HeicProcess::Reply> reply = ask(request, bytes.fd(), 0, "HEIC picture size not read");
    if (!reply || reply->answer.verdict != Verdict::Done) return {};
    const Answer &answer = reply->answer;
    return {QSize(answer.width, answer.height), QSize(answer.decodedWidth, answer.decodedHeight)};
}

QImage ProcessHeifDecoder::decode(const QByteArray &data, QSize fill, QSize declared) const {
    if (options_.boxesChecked && !mainPictureIsWhole(data)) {
        log::error("HEIC picture not decoded: its main picture is not made of pictures it holds");
        return {};
    }
    if (!ImageDecoder::allowsPixels(declared)) return {};
    const Fd bytes = sharedCopy(data);
    const Request request{Ask::Decode, 0, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const qint64 share = qint64(declared.width()) * declared.height() * ImageDecoder::kHeifBytesPerPixel;
    const std::optional<HeicProcess::Reply> reply =
        ask(request, bytes.get(), share, "HEIC picture not decoded");
    if (!reply) return {};
    const Answer &answer = reply->answer;
    if (answer.verdict == Verdict::Done) {
        std::string failure;
        QImage picture = mapped(answer, reply->pixels, declared, failure);
        if (picture.isNull()) log::error("HEIC picture not decoded: {}", failure);
        return picture;
    }
    const QString refusal = refusalOf(answer);
    if (!refusal.isEmpty())
        log::error("HEIC picture of {} x {} pixels not decoded: {}", answer.width, answer.height,
                   log::safe(refusal));
    return {};
}

}  // namespace platform::media::heic
