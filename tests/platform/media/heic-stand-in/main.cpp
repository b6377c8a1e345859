// A HEIC decoder that misbehaves on purpose, for the tests of the app's side of the decoder processes. It is
// spawned as the real one is but puts up no walls, and so also stands for the real decode outside them. By
// the size of the cell asked for:
//   1 x 1  a decode waits for ever, every thread asleep
//   2 x 2  a decode takes far more memory than its share
//   3 x 3  a decode spins for ever
//   4 x 4  a decode spends 0.6 s of processor time, then decodes
//   5 x 5  a decode answers a picture twice as wide as it declared, at its declared height, in rows of that
//   width 6 x 6  a decode answers rows of 2,147,483,632 bytes 7 x 7  a decode's answer comes with a
//   descriptor 8 x 8  the answer to a size request comes again, late, before the answer to the next request
//   9 x 9  after the answer to a decode, the next request ends it (SIGTERM) before it reads that request
//  10 x 10 after the answer to a decode, a second answer follows, unasked
//  11 x 11 a decode keeps a writable mapping of its pixels past its answer
//  12 x 12 a decode keeps a descriptor of the picture's bytes past its answer
//  13 x 13 a size request is answered 8192 x 8192, whatever the picture
//  14 x 14 a decode's thread cannot start (the C++ library throws)
//  15 x 15 a decode works slowly for ever: a little processor time, then a sleep, over and over
// Every other request is answered as the real decoder answers it. Built as orvo-heic-stand-in-unready, it
// aborts before it says it is ready.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>
#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <system_error>

namespace {

using platform::media::LibheifDecoder;
using namespace platform::media::heic;

double processorSeconds() {
    timespec spent{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
    return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
}

void spendProcessorTime(double seconds) {
    const double until = processorSeconds() + seconds;
    while (processorSeconds() < until) {
    }
}

LibheifDecoder::Decoded misbehaving(const QByteArray &data, QSize fill, int maxSide) {
    if (fill == QSize(1, 1))
        for (;;) ::pause();
    if (fill == QSize(3, 3))
        for (volatile unsigned long turns = 0;; turns = turns + 1) {
        }
    if (fill == QSize(15, 15))
        for (;;) {
            spendProcessorTime(0.004);
            const timespec nap{0, 40 * 1000 * 1000};
            ::nanosleep(&nap, nullptr);
        }
    if (fill == QSize(14, 14)) throw std::system_error(EAGAIN, std::generic_category(), "thread start");
    if (fill == QSize(2, 2)) {
        LibheifDecoder::Decoded decoded = LibheifDecoder::decode(data, fill, maxSide);
        // Through a pointer the compiler cannot see through, so that the allocation is not left out.
        void *(*volatile allocate)(size_t) = std::malloc;
        constexpr size_t kHog = size_t(1) << 30;
        void *hog = allocate(kHog);
        if (!hog) return {{}, decoded.declared, LibheifDecoder::kOutOfMemory};
        std::memset(hog, 1, kHog);
        std::free(hog);
        return decoded;
    }
    if (fill == QSize(4, 4)) spendProcessorTime(0.6);
    return LibheifDecoder::decode(data, fill, maxSide);
}

}  // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
#ifdef ORVO_STAND_IN_UNREADY
    std::abort();
#endif
    const int socket = kDecoderSocket;
    if (!sayReady(socket)) ::_exit(1);
    std::optional<Answer> late;
    for (;;) {
        Request request;
        Handed handed;
        const Received received = receiveRequest(socket, request, handed);
        if (received != Received::Request) ::_exit(received == Received::Closed ? 0 : 1);
        const QSize fill(request.fillWidth, request.fillHeight);
        const bool decode = request.ask == Ask::Decode;
        Answer answer = answerTo(request, handed[0].get(), handed[1].get(), &misbehaving);
        if (fill == QSize(5, 5) && decode) {
            answer.decodedWidth *= 2;
            answer.stride = qint32(rowBytes(answer.decodedWidth, answer.pixels));
        }
        if (fill == QSize(6, 6)) answer.stride = 2147483632;
        if (fill == QSize(13, 13) && !decode) answer.width = answer.height = 8192;
        if (fill == QSize(11, 11) && decode)
            ::mmap(nullptr, 4096, PROT_READ | PROT_WRITE, MAP_SHARED, handed[1].get(), 0);
        if (fill == QSize(12, 12) && decode) ::fcntl(handed[0].get(), F_DUPFD_CLOEXEC, 100);
        for (Fd &fd : handed) fd = Fd();
        if (late && !sendMessage(socket, &*late, sizeof *late)) ::_exit(1);
        late.reset();
        if (fill == QSize(8, 8) && !decode) late = answer;
        const int attached[] = {STDIN_FILENO};
        if (!sendMessage(socket, &answer, sizeof answer,
                         fill == QSize(7, 7) ? std::span<const int>(attached) : std::span<const int>()))
            ::_exit(1);
        if (fill == QSize(10, 10) && decode && !sendMessage(socket, &answer, sizeof answer)) ::_exit(1);
        if (fill == QSize(9, 9) && decode) {
            pollfd next{socket, POLLIN, 0};
            while (::poll(&next, 1, -1) < 0) {
            }
            ::raise(SIGTERM);
        }
    }
}
