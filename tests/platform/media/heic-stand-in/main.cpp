// A HEIC decoder that misbehaves on purpose, for the tests of the app's side of the decoder processes: a
// decode for a 1 x 1 cell hangs, one for a 2 x 2 cell takes far more memory than its share. Every other
// request is answered as the real decoder answers it.
#include "platform/media/heic/HeicWire.h"
#include "platform/media/heic/decoder/DecoderService.h"

#include <sys/prctl.h>
#include <unistd.h>
#include <csignal>
#include <vector>

namespace {

using platform::media::LibheifDecoder;

LibheifDecoder::Decoded misbehaving(const QByteArray &data, QSize fill, int maxSide) {
    if (fill == QSize(1, 1))
        for (;;) ::pause();
    if (fill == QSize(2, 2)) {
        const std::vector<char> hog(size_t(1) << 30, 1);
        const volatile char last = hog.back();
        Q_UNUSED(last);
    }
    return LibheifDecoder::decode(data, fill, maxSide);
}

}  // namespace

int main() {
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    ::_exit(platform::media::heic::serveRequests(platform::media::heic::kDecoderSocket, &misbehaving));
}
