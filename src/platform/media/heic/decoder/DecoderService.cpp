#include "platform/media/heic/decoder/DecoderService.h"

#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/HeicWire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

namespace platform::media::heic {

namespace {

// AddressSanitizer reserves terabytes of address space for its shadow before the first request: under it
// no address-space limit can apply, and the memory of a decode is not held (its time still is).
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kAddressSpaceIsHeld = false;
#elif defined(__has_feature)
constexpr bool kAddressSpaceIsHeld = !__has_feature(address_sanitizer);
#else
constexpr bool kAddressSpaceIsHeld = true;
#endif

// What a decode holds beside its share: the file's bytes, libheif's tables and the decoder's own buffers.
constexpr qint64 kRoomBesideTheShare = 96LL * 1024 * 1024;
// A backstop behind the app's own time limit, which ends a decoder that hangs as well as one that spins.
constexpr rlim_t kProcessorSecondsPerDecode = 30;

// The bytes of the file handed over, read into one buffer that serves the next pictures as well: memory
// this process already holds, where a mapping of each file is faulted in page by page for every picture,
// which costs a small picture more than its decode. A large picture's buffer is let go after it.
class Read {
public:
    explicit Read(int fd) {
        struct stat facts {};
        if (::fstat(fd, &facts) != 0 || facts.st_size <= 0 || facts.st_size > ImageDecoder::kMaxFileBytes)
            return;
        buffer().resize(size_t(facts.st_size));
        size_t got = 0;
        while (got < buffer().size()) {
            const ssize_t read = ::pread(fd, buffer().data() + got, buffer().size() - got, off_t(got));
            if (read < 0 && errno == EINTR) continue;
            if (read <= 0) return;
            got += size_t(read);
        }
        bytes_ = QByteArray::fromRawData(buffer().data(), qsizetype(buffer().size()));
    }
    ~Read() {
        constexpr size_t kKeptBytes = 16 * 1024 * 1024;
        if (buffer().capacity() > kKeptBytes) std::vector<char>().swap(buffer());
    }
    Read(const Read &) = delete;
    Read &operator=(const Read &) = delete;

    // The bytes in place, no copy.
    const QByteArray &bytes() const { return bytes_; }
    explicit operator bool() const { return !bytes_.isEmpty(); }

private:
    static std::vector<char> &buffer() {
        static std::vector<char> kept;
        return kept;
    }
    QByteArray bytes_;
};

qint64 areaOf(QSize size) {
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

qint64 addressSpaceNow() {
    long pages = 0;
    if (FILE *statm = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(statm, "%ld", &pages) != 1) pages = 0;
        std::fclose(statm);
    }
    return qint64(pages) * ::sysconf(_SC_PAGESIZE);
}

rlim_t processorSecondsSoFar() {
    rusage used{};
    ::getrusage(RUSAGE_SELF, &used);
    return rlim_t(used.ru_utime.tv_sec + used.ru_stime.tv_sec + 1);
}

// The limits of one decode, lifted again when it ends: its address space grows by its share at most.
class DecodeLimits {
public:
    explicit DecodeLimits(qint64 share) {
        ::getrlimit(RLIMIT_AS, &memory_);
        ::getrlimit(RLIMIT_CPU, &processor_);
        if (kAddressSpaceIsHeld) {
            rlimit held = memory_;
            held.rlim_cur =
                std::min(memory_.rlim_max, rlim_t(addressSpaceNow() + share + kRoomBesideTheShare));
            ::setrlimit(RLIMIT_AS, &held);
        }
        rlimit spent = processor_;
        spent.rlim_cur = std::min(processor_.rlim_max, processorSecondsSoFar() + kProcessorSecondsPerDecode);
        ::setrlimit(RLIMIT_CPU, &spent);
    }
    ~DecodeLimits() {
        ::setrlimit(RLIMIT_AS, &memory_);
        ::setrlimit(RLIMIT_CPU, &processor_);
    }
    DecodeLimits(const DecodeLimits &) = delete;
    DecodeLimits &operator=(const DecodeLimits &) = delete;

private:
    rlimit memory_{}, processor_{};
};

void refuse(Answer &answer, const std::string &why) {
    const size_t length = std::min(why.size(), sizeof answer.refusal - 1);
    std::memcpy(answer.refusal, why.data(), length);
    answer.refusal[length] = '\0';
}

// The bitmap's bytes in shared memory, sealed: the app maps them as they are, and no one can change or
// shorten them once it has them.
Fd sealedCopy(const QImage &image) {
    Fd memory(::memfd_create("heic-picture", MFD_CLOEXEC | MFD_ALLOW_SEALING));
    const char *bits = reinterpret_cast<const char *>(image.constBits());
    const size_t size = size_t(image.sizeInBytes());
    size_t written = 0;
    while (memory && written < size) {
        const ssize_t wrote = ::write(memory.get(), bits + written, size - written);
        if (wrote < 0 && errno == EINTR) continue;
        if (wrote <= 0) return {};
        written += size_t(wrote);
    }
    if (!memory ||
        ::fcntl(memory.get(), F_ADD_SEALS, F_SEAL_SHRINK | F_SEAL_GROW | F_SEAL_WRITE | F_SEAL_SEAL) != 0)
        return {};
    return memory;
}

Answer sizesOf(const QByteArray &bytes, QSize fill) {
    const HeifDecoder::Sizes sizes = LibheifDecoder::sizes(bytes, fill);
    Answer answer;
    if (sizes.picture.isEmpty() || sizes.decoded.isEmpty()) return answer;
    answer.verdict = Verdict::Done;
    answer.width = sizes.picture.width();
    answer.height = sizes.picture.height();
    answer.decodedWidth = sizes.decoded.width();
    answer.decodedHeight = sizes.decoded.height();
    return answer;
}

// The decode's memory limit is the share the app charged for it: what libheif holds for what it decodes.
Answer decoded(const QByteArray &bytes, QSize fill, int maxSide, DecodeFunction decode, Fd &pixels) {
    Answer answer;
    QSize declared;
    std::optional<DecodeLimits> limits;
    LibheifDecoder::Decoded picture;
    try {
        picture = decode(bytes, fill, maxSide, [&](QSize size) {
            declared = size;
            limits.emplace(areaOf(size) * ImageDecoder::kHeifBytesPerPixel);
        });
    } catch (const std::bad_alloc &) {
        refuse(answer, LibheifDecoder::kOutOfMemory);
    }
    answer.width = declared.width();
    answer.height = declared.height();
    const QImage &image = picture.image;
    if (image.isNull()) {
        if (!picture.refusal.empty()) refuse(answer, picture.refusal);
        return answer;
    }
    if (image.format() != QImage::Format_RGB888 && image.format() != QImage::Format_RGBA8888) return answer;
    pixels = sealedCopy(image);
    if (!pixels) {
        refuse(answer, "its pixels found no shared memory");
        return answer;
    }
    answer.verdict = Verdict::Done;
    answer.decodedWidth = image.width();
    answer.decodedHeight = image.height();
    answer.stride = qint32(image.bytesPerLine());
    answer.pixels = image.format() == QImage::Format_RGBA8888 ? Pixels::Rgba8888 : Pixels::Rgb888;
    return answer;
}

}  // namespace

int serveRequests(int socket, DecodeFunction decode) {
    for (;;) {
        Request request;
        Fd input;
        const qint64 received = receiveMessage(socket, &request, sizeof request, input);
        if (received == 0) return 0;
        if (received != qint64(sizeof request) || !input) return 1;
        const QSize fill(request.fillWidth, request.fillHeight);
        const Read file(input.get());
        Answer answer;
        Fd pixels;
        if (file && request.ask == Ask::Sizes) answer = sizesOf(file.bytes(), fill);
        if (file && request.ask == Ask::Decode)
            answer = decoded(file.bytes(), fill, request.maxSide, decode, pixels);
        if (!sendMessage(socket, &answer, sizeof answer, pixels.get())) return 1;
    }
}

}  // namespace platform::media::heic
