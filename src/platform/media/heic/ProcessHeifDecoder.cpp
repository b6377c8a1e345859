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

// Shared memory of `size` bytes, sealed with `seals`.
Fd sealedMemory(const char *name, qint64 size, int seals) {
    Fd memory(::memfd_create(name, MFD_CLOEXEC | MFD_ALLOW_SEALING));
    if (!memory || ::ftruncate(memory.get(), off_t(size)) != 0 ||
        ::fcntl(memory.get(), F_ADD_SEALS, seals) != 0)
        return {};
    return memory;
}

// Bytes in shared memory for the decoder to read, sealed whole: it can neither change nor grow them.
Fd sealedCopy(QByteArrayView bytes) {
    Fd memory(::memfd_create("heic-bytes", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    qsizetype written = 0;
    while (memory && written < bytes.size()) {
        const ssize_t wrote = ::write(memory.get(), bytes.data() + written, size_t(bytes.size() - written));
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return {};
        written += wrote;
    }
    if (!memory ||
        ::fcntl(memory.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return {};
    return memory;
}

// A file is handed over as its own descriptor, opened for reading only: the decoder reads it, and the app
// copies none of it.
class Handed {
public:
    explicit Handed(QIODevice &file) {
        const auto *onDisk = qobject_cast<QFileDevice *>(&file);
        fd_ = onDisk && !(onDisk->openMode() & QIODevice::WriteOnly) ? onDisk->handle() : -1;
        if (fd_ >= 0) return;
        if (const auto *buffer = qobject_cast<QBuffer *>(&file)) {
            copy_ = sealedCopy(buffer->data());
        } else if (file.seek(0)) {
            copy_ = sealedCopy(file.readAll());
        }
        fd_ = copy_.get();
    }
    int fd() const { return fd_; }

private:
    Fd copy_;
    int fd_ = -1;
};

std::string spoken(int width, int height) {
    return std::to_string(width) + " x " + std::to_string(height);
}

// The most memory a decode's pixels take: four bytes a pixel of what was declared, rows rounded up to four.
qint64 pixelBytes(QSize declared) {
    return rowBytes(declared.width(), Pixels::Rgba8888) * declared.height();
}

// Why a decode's answer breaks what the app asked: a picture larger than the decoder declared before the
// share was charged, rows other than its width's, or pixels the decoder still holds open for writing. Once
// this passes, the memory is sealed: nothing can change or shorten it. Empty when it keeps to it.
std::string broken(const Answer &answer, QSize declared, const Fd &memory) {
    if (answer.verdict != Verdict::Done) return {};
    const QSize size(answer.decodedWidth, answer.decodedHeight);
    if ((answer.pixels != Pixels::Rgba8888 && answer.pixels != Pixels::Rgb888) || size.isEmpty())
        return "the HEIC decoder's pixels came in no form it knows";
    if (size.width() > declared.width() || size.height() > declared.height())
        return "the HEIC decoder's picture of " + spoken(size.width(), size.height()) +
               " is larger than the " + spoken(declared.width(), declared.height()) + " it declared";
    if (answer.stride != rowBytes(size.width(), answer.pixels))
        return "the HEIC decoder's rows of " + std::to_string(answer.stride) + " bytes are not its width's";
    // Within the memory made for them, as the checks above already hold: the app never reads past it.
    if (qint64(answer.stride) * size.height() > pixelBytes(declared))
        return "the HEIC decoder's rows run past the memory made for them";
    if (::fcntl(memory.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return "the HEIC decoder still holds its pixels open for writing";
    return {};
}

// Why a sizes answer says more than the picture's own boxes declare (`boxes`): the share of the decode budget
// is charged for what it says. Empty when it keeps to them.
std::string oversized(const Answer &answer, QSize boxes) {
    if (answer.verdict != Verdict::Done) return {};
    if (answer.width > boxes.width() || answer.height > boxes.height())
        return "the HEIC decoder's picture of " + spoken(answer.width, answer.height) +
               " is larger than the " + spoken(boxes.width(), boxes.height()) + " its boxes declare";
    if (answer.width <= 0 || answer.height <= 0 || answer.decodedWidth <= 0 || answer.decodedHeight <= 0 ||
        qint64(answer.decodedWidth) * answer.decodedHeight > qint64(answer.width) * answer.height)
        return "the HEIC decoder's sizes of " + spoken(answer.width, answer.height) + " and " +
               spoken(answer.decodedWidth, answer.decodedHeight) + " are no picture's and its thumbnail's";
    return {};
}

struct Mapping {
    void *at;
    size_t size;
};

// The pixels of an answer that passed broken(), mapped where they are: read-only, a change to the picture
// makes a copy of it. The last copy of the picture unmaps it.
QImage mapped(const Answer &answer, const Fd &memory) {
    const size_t bytes = size_t(answer.stride) * size_t(answer.decodedHeight);
    void *at = ::mmap(nullptr, bytes, PROT_READ, MAP_PRIVATE, memory.get(), 0);
    if (at == MAP_FAILED) return {};
    return QImage(
        static_cast<const uchar *>(at), answer.decodedWidth, answer.decodedHeight, answer.stride,
        answer.pixels == Pixels::Rgba8888 ? QImage::Format_RGBA8888 : QImage::Format_RGB888,
        [](void *mapping) {
            const auto *held = static_cast<Mapping *>(mapping);
            ::munmap(held->at, held->size);
            delete held;
        },
        new Mapping{at, bytes});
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
    return int(kept_[0].size() + kept_[1].size());
}

int ProcessHeifDecoder::mostAtOnce() const {
    const std::lock_guard lock(mutex_);
    return mostAtOnce_;
}

// Called with the lock held; what ended is dropped by the caller, after it.
std::unique_ptr<HeicProcess> ProcessHeifDecoder::waiting(
    Origin origin, std::vector<std::unique_ptr<HeicProcess>> &ended) const {
    std::vector<std::unique_ptr<HeicProcess>> &kept = kept_[int(origin)];
    while (!kept.empty()) {
        std::unique_ptr<HeicProcess> process = std::move(kept.back());
        kept.pop_back();
        // One that ended while it waited (killed from outside), said something unasked or has spent its
        // life's processor time failed no picture: it is ended, reaped and passed.
        if (process->isWaiting()) return process;
        ended.push_back(std::move(process));
    }
    return nullptr;
}

void ProcessHeifDecoder::keep(Origin origin, std::unique_ptr<HeicProcess> process) const {
    const std::lock_guard lock(mutex_);
    std::vector<std::unique_ptr<HeicProcess>> &kept = kept_[int(origin)];
    if (int(kept.size()) < most_) kept.push_back(std::move(process));
    // Past that it ends as it is dropped, after the lock.
}

std::optional<Answer> ProcessHeifDecoder::ask(const Request &request, std::span<const int> handed,
                                              qint64 share, const char *refusal, const Check &check) const {
    for (const int fd : handed)
        if (fd < 0) return std::nullopt;
    const Origin origin = originOnThisThread();
    std::unique_ptr<HeicProcess> process;
    std::vector<std::unique_ptr<HeicProcess>> ended;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return atWork_ < most_; });
        ++atWork_;
        process = waiting(origin, ended);
        // A new one starts: every other one is at work or kept.
        if (!process) mostAtOnce_ = std::max(mostAtOnce_, atWork_ + int(kept_[0].size() + kept_[1].size()));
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
    std::optional<Answer> answer;
    if (process) answer = process->exchange(request, handed, share, limits(), failure);
    if (answer) failure = check(*answer);
    if (answer && failure.empty() && !process->holdsOnlyItsOwnDescriptors())
        failure = "the HEIC decoder kept a descriptor past its answer";
    if (!failure.empty()) answer.reset();
    // Never asked again once it broke what was asked: it ends as it is dropped.
    if (answer) keep(origin, std::move(process));
    process.reset();
    {
        const std::lock_guard lock(mutex_);
        --atWork_;
    }
    freed_.notify_one();
    if (!answer) log::error("{}: {}", refusal, failure);
    return answer;
}

QSize ProcessHeifDecoder::pixelSize(QIODevice &file) const {
    return sizes(file, {}).picture;
}

HeifDecoder::Sizes ProcessHeifDecoder::sizes(QIODevice &file, QSize fill) const {
    const std::optional<QSize> boxes = declaredSize(file);
    if (!boxes) {
        log::error("HEIC picture size not read: its boxes declare none");
        return {};
    }
    const Handed bytes(file);
    const Request request{Ask::Sizes, 0, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const int handed[] = {bytes.fd()};
    const std::optional<Answer> answer = ask(request, handed, 0, "HEIC picture size not read",
                                             [&](const Answer &answer) { return oversized(answer, *boxes); });
    if (!answer || answer->verdict != Verdict::Done) return {};
    return {QSize(answer->width, answer->height), QSize(answer->decodedWidth, answer->decodedHeight)};
}

QImage ProcessHeifDecoder::decode(const QByteArray &data, QSize fill, QSize declared) const {
    if (options_.boxesChecked && !mainPictureIsWhole(data)) {
        log::error("HEIC picture not decoded: its boxes declare no main picture it can make");
        return {};
    }
    if (!ImageDecoder::allowsPixels(declared)) return {};
    const Fd bytes = sealedCopy(data);
    const Fd pixels = sealedMemory("heic-pixels", pixelBytes(declared), F_SEAL_SHRINK | F_SEAL_GROW);
    const Request request{Ask::Decode, 0, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const qint64 share = qint64(declared.width()) * declared.height() * ImageDecoder::kHeifBytesPerPixel;
    const int handed[] = {bytes.get(), pixels.get()};
    const std::optional<Answer> answer =
        ask(request, handed, share, "HEIC picture not decoded",
            [&](const Answer &answer) { return broken(answer, declared, pixels); });
    if (!answer) return {};
    if (answer->verdict == Verdict::Done) {
        QImage picture = mapped(*answer, pixels);
        if (picture.isNull()) log::error("HEIC picture not decoded: its pixels did not map");
        return picture;
    }
    const QString refusal = refusalOf(*answer);
    if (!refusal.isEmpty())
        log::error("HEIC picture of {} x {} pixels not decoded: {}", answer->width, answer->height,
                   log::safe(refusal));
    return {};
}

}  // namespace platform::media::heic
