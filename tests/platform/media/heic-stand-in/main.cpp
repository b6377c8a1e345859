// A HEIC decoder that misbehaves on purpose, for the tests of the app's side of the decoder processes. It is
// spawned as the real one is but puts up no walls, and so also stands for the real decode outside them. By
// the size of the cell asked for:
//   1 x 1  a decode waits for ever            2 x 2  a decode takes far more memory than its share
//   3 x 3  a decode spins for ever            4 x 4  a decode spends 0.6 s of processor time, then decodes
//   5 x 5  a decode answers a picture twice the size it declared
//   6 x 6  a decode answers rows of 2,147,483,632 bytes
//   7 x 7  a decode answers memory one row short of its rows
//   8 x 8  the answer to a size request comes again, late, before the answer to the next request
//   9 x 9  after the answer to a decode, the next request ends it (SIGTERM) before it reads that request
// Every other request is answered as the real decoder answers it.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"

#include <poll.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace {

using platform::media::LibheifDecoder;
using namespace platform::media::heic;

void spendProcessorTime(double seconds) {
    const auto now = [] {
        timespec spent{};
        ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &spent);
        return double(spent.tv_sec) + double(spent.tv_nsec) / 1e9;
    };
    const double until = now() + seconds;
    while (now() < until) {
    }
}

LibheifDecoder::Decoded misbehaving(const QByteArray &data, QSize fill, int maxSide) {
    if (fill == QSize(1, 1))
        for (;;) ::pause();
    if (fill == QSize(3, 3))
        for (volatile unsigned long turns = 0;; turns = turns + 1) {
        }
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
    LibheifDecoder::Decoded decoded = LibheifDecoder::decode(data, fill, maxSide);
    if (fill == QSize(5, 5)) decoded.image = decoded.image.scaled(decoded.image.size() * 2);
    if (fill == QSize(7, 7))
        decoded.image = decoded.image.copy(0, 0, decoded.image.width(), decoded.image.height() - 1);
    return decoded;
}

}  // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    const int socket = kDecoderSocket;
    if (!sayReady(socket)) ::_exit(1);
    std::optional<Answer> late;
    for (;;) {
        Request request;
        Fd input;
        const qint64 received = receiveMessage(socket, &request, sizeof request, input);
        if (received != qint64(sizeof request) || !input) ::_exit(received == 0 ? 0 : 1);
        Fd pixels;
        Answer answer = answerTo(request, input.get(), &misbehaving, pixels);
        const QSize fill(request.fillWidth, request.fillHeight);
        if (fill == QSize(6, 6)) answer.stride = 2147483632;
        if (fill == QSize(7, 7)) answer.decodedHeight += 1;
        if (late && !sendMessage(socket, &*late, sizeof *late, -1)) ::_exit(1);
        late.reset();
        if (fill == QSize(8, 8) && request.ask == Ask::Sizes) late = answer;
        if (!sendMessage(socket, &answer, sizeof answer, pixels.get())) ::_exit(1);
        if (fill == QSize(9, 9) && request.ask == Ask::Decode) {
            pollfd next{socket, POLLIN, 0};
            while (::poll(&next, 1, -1) < 0) {
            }
            ::raise(SIGTERM);
        }
    }
}
