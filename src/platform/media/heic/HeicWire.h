#pragma once

#include <QtGlobal>
#include <span>
#include <utility>

// What the app and its HEIC decoder process (decoder/main.cpp) say to each other over their socket: one
// request, one answer, each a single datagram. A request carries the descriptor of the picture's bytes and,
// to a decode, the memory the app made for its pixels; an answer carries none.
namespace platform::media::heic {

// The descriptor the decoder process reads its requests on.
inline constexpr int kDecoderSocket = 3;
// The number of the decoder's first answer, unasked: it is walled in and waits for requests, which are
// numbered from 1.
inline constexpr quint32 kReady = 0;

enum class Ask : quint32 { Sizes = 1, Decode = 2 };

// The descriptors that come with a request: the bytes, and with a decode the pixels' memory.
inline constexpr int kMostDescriptors = 2;

struct Request {
    Ask ask = Ask::Sizes;
    quint32 number = 0;  // its answer's: an answer to another request is no answer to this one
    qint32 fillWidth = -1, fillHeight = -1;  // no fill: the whole picture
    qint32 maxSide = 0;                      // the app's pixel cap, as the side of a square
};

enum class Verdict : quint32 { Done = 0, Refused = 1 };
enum class Pixels : quint32 { Rgb888 = 1, Rgba8888 = 2 };

struct Answer {
    quint32 number = 0;  // the request's
    Verdict verdict = Verdict::Refused;
    // Sizes: the primary picture's, as seen. Decode: the picture's boxes declare this much.
    qint32 width = 0, height = 0;
    // Sizes: what a decode with the fill asked for decodes (a covering thumbnail, else the picture).
    // Decode: the bitmap written into the memory that came with the request, from its start.
    qint32 decodedWidth = 0, decodedHeight = 0;
    qint32 stride = 0;  // rowBytes() of the width, nothing else
    Pixels pixels = Pixels::Rgb888;
    // Ready: whether the decoder's memory can be held (DecoderBounds.h), said before it reads any picture.
    quint32 memoryHeld = 0;
    // Why a request was refused, as plain text (libheif's own words where the decoder has nothing better).
    char refusal[160] = {};
};

// The bytes of one row of decoded pixels, rounded up to four as a bitmap's rows are.
constexpr qint64 rowBytes(qint32 width, Pixels pixels) {
    return (qint64(width) * (pixels == Pixels::Rgba8888 ? 4 : 3) + 3) / 4 * 4;
}

// A descriptor that closes with its owner.
class Fd {
public:
    Fd() = default;
    explicit Fd(int fd) : fd_(fd) {}
    Fd(Fd &&other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd &operator=(Fd &&other) noexcept;
    ~Fd();

    int get() const { return fd_; }
    explicit operator bool() const { return fd_ >= 0; }
    int release() { return std::exchange(fd_, -1); }

private:
    int fd_ = -1;
};

// One datagram of `size` bytes with `fds` beside it (at most kMostDescriptors); false when not all went.
bool sendMessage(int socket, const void *data, size_t size, std::span<const int> fds = {});
// One datagram into `data`: its length (0 at the other end's close, -1 on a failure), with the descriptors
// that came with it in `fds`, in order (closed on exec). A longer datagram, or more descriptors than `fds`
// holds, reads as a failure, and every descriptor that came is closed.
qint64 receiveMessage(int socket, void *data, size_t size, std::span<Fd> fds = {});

}  // namespace platform::media::heic
