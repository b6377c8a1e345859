#include "platform/media/heic/decoder/DecoderService.h"

#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/DecoderBounds.h"
#include "platform/media/heic/HeicWire.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <system_error>
#include <vector>

namespace platform::media::heic {

namespace {

// The bytes of the file handed over, read into one buffer that serves the next pictures as well: memory
// this process already holds, where a mapping of each file is faulted in page by page for every picture,
// which costs a small picture more than its decode. A large picture's buffer is let go after it.
class Read {
public:
    explicit Read(int fd) {
        struct stat facts {};
        if (::fstat(fd, &facts) != 0 || facts.st_size <= 0) return;
        if (facts.st_size > ImageDecoder::kMaxFileBytes) {
            why_ = "its file of " + std::to_string(facts.st_size) + " bytes is larger than the " +
                   std::to_string(ImageDecoder::kMaxFileBytes) + " the app reads";
            return;
        }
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
    // Why there are none.
    const std::string &why() const { return why_; }

private:
    static std::vector<char> &buffer() {
        static std::vector<char> kept;
        return kept;
    }
    QByteArray bytes_;
    std::string why_ = "its bytes could not be read";
};

void refuse(Answer &answer, const std::string &why) {
    const size_t length = std::min(why.size(), sizeof answer.refusal - 1);
    std::memcpy(answer.refusal, why.data(), length);
    answer.refusal[length] = '\0';
}

// The bitmap's rows, each rowBytes() long, written into the memory the app made for them, which holds them
// all or the picture is refused. The mapping goes before the answer: the app seals the memory against
// writing once it has the answer, which fails while a writable mapping of it stands.
bool writeInto(int memory, const QImage &image, Pixels format) {
    struct stat facts {};
    const qint64 stride = rowBytes(image.width(), format);
    const size_t size = size_t(stride) * size_t(image.height());
    if (::fstat(memory, &facts) != 0 || facts.st_size < qint64(size)) return false;
    void *at = ::mmap(nullptr, size, PROT_WRITE, MAP_SHARED, memory, 0);
    if (at == MAP_FAILED) return false;
    const size_t row = size_t(image.width()) * (format == Pixels::Rgba8888 ? 4 : 3);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(static_cast<char *>(at) + y * stride, image.constScanLine(y), row);
    ::munmap(at, size);
    return true;
}

Answer sizesOf(const QByteArray &bytes, QSize fill) {
    std::string refusal;
    const HeifDecoder::Sizes sizes = LibheifDecoder::sizes(bytes, fill, refusal);
    Answer answer;
    if (sizes.picture.isEmpty() || sizes.decoded.isEmpty()) {
        refuse(answer, refusal);
        return answer;
    }
    answer.verdict = Verdict::Done;
    answer.width = sizes.picture.width();
    answer.height = sizes.picture.height();
    answer.decodedWidth = sizes.decoded.width();
    answer.decodedHeight = sizes.decoded.height();
    return answer;
}

// The limits of the decode are the app's, set from outside for this picture: its share of the decode budget
// as its memory, and its time.
Answer decoded(const QByteArray &bytes, QSize fill, int maxSide, DecodeFunction decode, int memory) {
    Answer answer;
    const LibheifDecoder::Decoded picture = decode(bytes, fill, maxSide);
    answer.width = picture.declared.width();
    answer.height = picture.declared.height();
    const QImage &image = picture.image;
    if (image.isNull()) {
        refuse(answer, picture.refusal.empty() ? std::string("its decode failed") : picture.refusal);
        return answer;
    }
    if (image.format() != QImage::Format_RGB888 && image.format() != QImage::Format_RGBA8888) {
        refuse(answer, "its decode made pixels of another format");
        return answer;
    }
    const Pixels format = image.format() == QImage::Format_RGBA8888 ? Pixels::Rgba8888 : Pixels::Rgb888;
    if (!writeInto(memory, image, format)) {
        refuse(answer, "its pixels did not fit the memory the app gave them");
        return answer;
    }
    answer.verdict = Verdict::Done;
    answer.decodedWidth = image.width();
    answer.decodedHeight = image.height();
    answer.stride = qint32(rowBytes(image.width(), format));
    answer.pixels = format;
    return answer;
}

}  // namespace

Answer answerTo(const Request &request, int bytes, int pixels, DecodeFunction decode) {
    const QSize fill(request.fillWidth, request.fillHeight);
    Answer answer;
    // Whatever a library throws costs this picture alone, with its reason. A thread that could not start
    // found no room for its stack within the data limit: memory refused, as a failed allocation is.
    try {
        const Read file(bytes);
        if (!file) refuse(answer, file.why());
        if (file && request.ask == Ask::Sizes) answer = sizesOf(file.bytes(), fill);
        if (file && request.ask == Ask::Decode)
            answer = decoded(file.bytes(), fill, request.maxSide, decode, pixels);
    } catch (const std::bad_alloc &) {
        answer = {};
        refuse(answer, LibheifDecoder::kOutOfMemory);
    } catch (const std::system_error &failure) {
        answer = {};
        refuse(answer, failure.code() == std::errc::resource_unavailable_try_again
                           ? std::string(LibheifDecoder::kOutOfMemory)
                           : std::string("its decode failed: ") + failure.what());
    } catch (const std::exception &failure) {
        answer = {};
        refuse(answer, std::string("its decode failed: ") + failure.what());
    } catch (...) {
        answer = {};
        refuse(answer, "its decode failed");
    }
    answer.number = request.number;
    return answer;
}

bool sayReady(int socket) {
    Answer ready;
    ready.number = kReady;
    ready.verdict = Verdict::Done;
    ready.memoryHeld = bounds::kMemoryIsHeld;
    return sendMessage(socket, &ready, sizeof ready);
}

Received receiveRequest(int socket, Request &request, Handed &handed) {
    const qint64 received = receiveMessage(socket, &request, sizeof request, handed);
    if (received == 0) return Received::Closed;
    // The bytes always; the pixels' memory with a decode, and only then.
    const bool whole = received == qint64(sizeof request) && handed[0] &&
                       (request.ask == Ask::Sizes || request.ask == Ask::Decode) &&
                       bool(handed[1]) == (request.ask == Ask::Decode);
    return whole ? Received::Request : Received::OutOfForm;
}

int serveRequests(int socket, DecodeFunction decode) {
    if (!sayReady(socket)) return 1;
    for (;;) {
        Request request;
        Handed handed;
        const Received received = receiveRequest(socket, request, handed);
        if (received == Received::Closed) return 0;
        if (received == Received::OutOfForm) return 1;
        const Answer answer = answerTo(request, handed[0].get(), handed[1].get(), decode);
        // The pixels' memory goes before the answer: the decoder keeps nothing of the app's.
        for (Fd &fd : handed) fd = Fd();
        if (!sendMessage(socket, &answer, sizeof answer)) return 1;
    }
}

}  // namespace platform::media::heic
