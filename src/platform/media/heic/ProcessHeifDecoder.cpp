#include "platform/media/heic/ProcessHeifDecoder.h"

#include "platform/foundation/Logger.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/HeifBoxes.h"
#include "platform/media/heic/Landlock.h"
#include "platform/media/heic/decoder/LibheifDecoder.h"

#include <fcntl.h>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <QBuffer>
#include <QFileDevice>
#include <QThread>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <mutex>
#include <utility>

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

// Why the decoder still holds the pixels' memory open for writing (a mapping kept), whatever it answered:
// kept past a refusal, it would hold that memory past every limit of its own, and write into the pixels of
// the next picture it shares. Once this passes, the memory is sealed: nothing can change or shorten it.
std::string keptOpen(const Fd &memory) {
    if (::fcntl(memory.get(), F_ADD_SEALS, F_SEAL_WRITE | F_SEAL_SEAL) == 0) return {};
    return "the HEIC decoder still holds its pixels open for writing";
}

// Why a decode's answer breaks what the app asked: a picture larger than the decoder declared before the
// share was charged, or rows other than its width's. Empty when it keeps to it.
std::string broken(const Answer &answer, QSize declared) {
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

// Why the decoder refused: its own words, or that it gave none.
QString refusalOf(const Answer &answer) {
    const QString said =
        QString::fromUtf8(answer.refusal, qsizetype(::strnlen(answer.refusal, sizeof answer.refusal)));
    return said.isEmpty() ? QStringLiteral("the HEIC decoder gave no reason") : said;
}

// A decoder's refusal that says the decode found no memory under its limit: the same picture may decode on
// a decoder that holds less.
bool outOfMemory(const Answer &answer) {
    return ::strncmp(answer.refusal, LibheifDecoder::kOutOfMemory, sizeof answer.refusal) == 0;
}

// Whether a decoder that ended by `signal` with its picture read crashed on it: the picture's own fault, not
// its time or memory running out, which the app's limits and the kernel's end by other signals.
bool crashedOn(int signal) {
    for (const int crash : {SIGSEGV, SIGABRT, SIGSYS, SIGBUS, SIGILL, SIGFPE})
        if (signal == crash) return true;
    return false;
}

void sayOnceWhetherLandlockWalls() {
    static std::once_flag said;
    std::call_once(said, [] {
        if (landlockVersion() == 0)
            log::error(
                "HEIC decoders are held by their system-call filter alone: this kernel offers no Landlock");
    });
}

}  // namespace

ProcessHeifDecoder::ProcessHeifDecoder(Options options)
    : options_(std::move(options)),
      most_(options_.most > 0 ? options_.most : QThread::idealThreadCount()),
      appEnds_(::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK)) {}

ProcessHeifDecoder::ProcessHeifDecoder() : ProcessHeifDecoder(Options()) {}

ProcessHeifDecoder::~ProcessHeifDecoder() = default;

void ProcessHeifDecoder::quit() {
    std::vector<std::unique_ptr<HeicProcess>> kept;
    {
        const std::lock_guard lock(mutex_);
        quit_ = true;
        for (std::vector<std::unique_ptr<HeicProcess>> &ofOrigin : kept_)
            std::move(ofOrigin.begin(), ofOrigin.end(), std::back_inserter(kept));
        kept_[0].clear();
        kept_[1].clear();
    }
    // Wakes every wait for a decoder, which then ends its own: only the thread that reaps a process signals
    // it, so no signal can reach another that took its number.
    const quint64 one = 1;
    if (::write(appEnds_.get(), &one, sizeof one) != qint64(sizeof one))
        log::error("HEIC decoders at work were not told that the app ends: {}", std::strerror(errno));
    freed_.notify_all();
    kept.clear();
    std::unique_lock lock(mutex_);
    freed_.wait(lock, [&] { return atWork_ + ending_ == 0; });
}

int ProcessHeifDecoder::kept() const {
    const std::lock_guard lock(mutex_);
    return int(kept_[0].size() + kept_[1].size());
}

int ProcessHeifDecoder::mostAtOnce() const {
    const std::lock_guard lock(mutex_);
    return mostAtOnce_;
}

bool ProcessHeifDecoder::take(Origin origin, std::chrono::seconds backstop, bool reuse,
                              std::unique_ptr<HeicProcess> &process) const {
    // What is let go here, with why where it failed no picture: ended and reaped after the lock, and before
    // this thread starts one.
    std::vector<std::pair<std::unique_ptr<HeicProcess>, std::string>> letGo;
    {
        std::unique_lock lock(mutex_);
        freed_.wait(lock, [&] { return quit_ || atWork_ + ending_ < most_; });
        if (quit_) return false;
        ++atWork_;
        std::vector<std::unique_ptr<HeicProcess>> &kept = kept_[int(origin)];
        while (reuse && !process && !kept.empty()) {
            std::unique_ptr<HeicProcess> last = std::move(kept.back());
            kept.pop_back();
            std::string why = last->whyNotWaiting(backstop);
            if (why.empty())
                process = std::move(last);
            else
                letGo.emplace_back(std::move(last), std::move(why));
        }
        // A new one starts: the other origin's longest kept gives way, so that there are `most` in all.
        std::vector<std::unique_ptr<HeicProcess>> &others = kept_[1 - int(origin)];
        const auto inAll = [&] { return atWork_ + ending_ + int(kept.size() + others.size()); };
        while (!process && !others.empty() && inAll() > most_) {
            letGo.emplace_back(std::move(others.front()), std::string());
            others.erase(others.begin());
        }
        if (!process) mostAtOnce_ = std::max(mostAtOnce_, inAll());
        ending_ += int(letGo.size());
    }
    if (letGo.empty()) return true;
    for (auto &[ended, why] : letGo) {
        if (!why.empty()) log::error("HEIC decoder let go before it was asked again: {}", why);
        ended.reset();
    }
    {
        const std::lock_guard lock(mutex_);
        ending_ -= int(letGo.size());
    }
    freed_.notify_all();
    return true;
}

void ProcessHeifDecoder::giveBack(Origin origin, std::unique_ptr<HeicProcess> process) const {
    if (const std::string why = process ? process->rest() : std::string(); !why.empty()) {
        log::error("HEIC decoder let go after its answer: {}", why);
        process.reset();
    }
    {
        const std::lock_guard lock(mutex_);
        if (process && !quit_) kept_[int(origin)].push_back(std::move(process));
    }
    // Once the app ends, ended and reaped before its slot is given back.
    process.reset();
    {
        const std::lock_guard lock(mutex_);
        --atWork_;
    }
    freed_.notify_all();
}

std::optional<Answer> ProcessHeifDecoder::ask(const Request &request, std::span<const int> handed,
                                              qint64 share, int tiles,
                                              const std::function<void(const std::string &)> &refused,
                                              const Check &check) const {
    for (const int fd : handed) {
        if (fd >= 0) continue;
        HeifDecoder::notePassingFailure();
        refused(std::string("the app found no memory to hand it over: ") + std::strerror(errno));
        return std::nullopt;
    }
    const Origin origin = originOnThisThread();
    const HeicProcess::Limits picture = limits(bounds::processorNeed(share, tiles));
    const auto appEnds = [&] {
        HeifDecoder::notePassingFailure();
        refused("the app ends");
        return std::nullopt;
    };
    for (bool again = false;; again = true) {
        std::unique_ptr<HeicProcess> process;
        if (!take(origin, bounds::processorBackstop(share, tiles), !again, process)) return appEnds();
        // A kept decoder may have been taken over by a picture before: whatever it does is not this one's.
        const bool kept = bool(process);
        HeicProcess::Failure failure;
        if (!process) {
            sayOnceWhetherLandlockWalls();
            process = HeicProcess::start(options_.program, limits({}), appEnds_.get(), failure.why);
        }
        std::optional<Answer> answer;
        if (process) answer = process->exchange(request, handed, share, tiles, picture, failure);
        // What it keeps before what it answered: the check seals the pixels' memory once they pass, and a
        // picture that goes to a new decoder needs that memory as it was made.
        if (answer) failure.why = process->keptDescriptor();
        if (answer && failure.why.empty()) failure.why = check(*answer);
        if (!failure.why.empty()) {
            // Never asked again once it failed: ended and reaped before its slot is given back.
            answer.reset();
            process.reset();
        }
        giveBack(origin, std::move(process));
        if (answer) return answer;
        if (quitting()) return appEnds();
        if (kept && !again) {
            log::error("HEIC decoder kept from before failed, its picture goes to a new one: {}",
                       failure.why);
            continue;
        }
        if (failure.beforeItsAnswer && !again) {
            log::error("HEIC decoder ended before it answered, its picture goes to a new one: {}",
                       failure.why);
            continue;
        }
        if (!crashedOn(failure.signal)) HeifDecoder::notePassingFailure();
        refused(failure.why);
        return std::nullopt;
    }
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
    const auto refused = [&](const std::string &why) {
        log::error("HEIC picture size not read (its boxes declare {}): {}",
                   spoken(boxes->width(), boxes->height()), log::safe(QString::fromStdString(why)));
    };
    const Handed bytes(file);
    const Request request{Ask::Sizes, 0, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const int handed[] = {bytes.fd()};
    const std::optional<Answer> answer =
        ask(request, handed, 0, 1, refused, [&](const Answer &answer) { return oversized(answer, *boxes); });
    if (!answer) return {};
    if (answer->verdict != Verdict::Done) {
        if (outOfMemory(*answer)) HeifDecoder::notePassingFailure();
        refused(refusalOf(*answer).toStdString());
        return {};
    }
    return {QSize(answer->width, answer->height), QSize(answer->decodedWidth, answer->decodedHeight)};
}

QImage ProcessHeifDecoder::decode(const QByteArray &data, QSize fill, QSize declared) const {
    const auto refused = [&](const std::string &why) {
        log::error("HEIC picture of {} x {} pixels not decoded: {}", declared.width(), declared.height(),
                   log::safe(QString::fromStdString(why)));
    };
    if (declared.isEmpty()) {
        log::error("HEIC picture not decoded: no size was declared for it");
        return {};
    }
    if (options_.boxesChecked && !mainPictureIsWhole(data)) {
        refused("its boxes declare no main picture it can make");
        return {};
    }
    if (!ImageDecoder::allowsPixels(declared)) return {};
    const Fd bytes = sealedCopy(data);
    const Fd pixels = sealedMemory("heic-pixels", pixelBytes(declared), F_SEAL_SHRINK | F_SEAL_GROW);
    const Request request{Ask::Decode, 0, fill.width(), fill.height(), ImageDecoder::maxSide()};
    const qint64 share = decodeShare(data, declared);
    // A stored thumbnail is one picture, whatever the main one is pasted of.
    const int tiles = declared == declaredSize(data) ? declaredTiles(data) : 1;
    const int handed[] = {bytes.get(), pixels.get()};
    const std::optional<Answer> answer =
        ask(request, handed, share, tiles, refused, [&](const Answer &answer) {
            // Sealed only once the answer passes: a picture whose decoder failed goes to a new one in it.
            const std::string wrong = broken(answer, declared);
            return wrong.empty() ? keptOpen(pixels) : wrong;
        });
    if (!answer) return {};
    if (answer->verdict != Verdict::Done) {
        if (outOfMemory(*answer)) HeifDecoder::notePassingFailure();
        refused(refusalOf(*answer).toStdString());
        return {};
    }
    QImage picture = mapped(*answer, pixels);
    if (picture.isNull()) {
        HeifDecoder::notePassingFailure();
        refused(std::string("its pixels did not map: ") + std::strerror(errno));
    }
    return picture;
}

}  // namespace platform::media::heic
