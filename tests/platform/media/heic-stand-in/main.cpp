// A HEIC decoder that misbehaves on purpose, for the tests of the app's side of the decoder processes: a
// decode for a 1 x 1 cell waits for ever, one for a 3 x 3 cell spins for ever, one for a 2 x 2 cell takes
// far more memory than its share. Every other request is answered as the real decoder answers it.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"

#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <new>

namespace {

using platform::media::LibheifDecoder;

LibheifDecoder::Decoded misbehaving(const QByteArray &data, QSize fill, int maxSide,
                                    const LibheifDecoder::BeforePixels &beforePixels) {
    if (fill == QSize(1, 1))
        for (;;) ::pause();
    if (fill == QSize(3, 3))
        for (volatile unsigned long turns = 0;; turns = turns + 1) {
        }
    if (fill == QSize(2, 2)) {
        beforePixels(QSize(64, 48));
        // Through a pointer the compiler cannot see through, so that the allocation is not left out.
        void *(*volatile allocate)(size_t) = std::malloc;
        constexpr size_t kHog = size_t(1) << 30;
        void *hog = allocate(kHog);
        if (!hog) throw std::bad_alloc();
        std::memset(hog, 1, kHog);
        std::free(hog);
    }
    return LibheifDecoder::decode(data, fill, maxSide, beforePixels);
}

}  // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::_exit(platform::media::heic::serveRequests(platform::media::heic::kDecoderSocket, &misbehaving));
}
