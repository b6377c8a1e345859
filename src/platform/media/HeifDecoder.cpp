#include "platform/media/HeifDecoder.h"

#include "platform/media/MediaCodecs.h"

#include <atomic>

namespace platform::media {

namespace {

// The folder library reads sizes on the visit pool while a test may swap the decoder.
std::atomic<HeifDecoder *> installed{nullptr};

}  // namespace

HeifDecoder &HeifDecoder::shared() {
    HeifDecoder *decoder = installed.load();
    return decoder ? *decoder : MediaCodecs::shared().heif();
}

void HeifDecoder::setShared(HeifDecoder *decoder) {
    installed.store(decoder);
}

}  // namespace platform::media
