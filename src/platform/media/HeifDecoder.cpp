#include "platform/media/HeifDecoder.h"

#include "platform/media/LibheifDecoder.h"

#include <atomic>

namespace platform::media {

namespace {

// The folder library reads sizes on the visit pool while a test may swap the decoder.
std::atomic<HeifDecoder *> installed{nullptr};

}  // namespace

HeifDecoder &HeifDecoder::shared() {
    static LibheifDecoder libheif;
    HeifDecoder *decoder = installed.load();
    return decoder ? *decoder : libheif;
}

void HeifDecoder::setShared(HeifDecoder *decoder) {
    installed.store(decoder);
}

}  // namespace platform::media
