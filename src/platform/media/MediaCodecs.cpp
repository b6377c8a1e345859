#include "platform/media/MediaCodecs.h"

#include "platform/foundation/OwnLibrary.h"

#include <atomic>
#include <mutex>

// The ThreadSanitizer build links the codecs in and names no library.
#ifndef ORVO_MEDIA_LIBRARY
#define ORVO_MEDIA_LIBRARY ""
#endif

namespace platform::media {

namespace {

std::atomic<MediaCodecs *> installed{nullptr};

}  // namespace

MediaCodecs &MediaCodecs::shared() {
    static std::once_flag loading;
    std::call_once(loading, [] {
        openOwnLibrary(QStringLiteral("liborvo_media.so"), QStringLiteral(ORVO_MEDIA_LIBRARY),
                       [] { return installed.load() != nullptr; });
    });
    return *installed.load();
}

void MediaCodecs::install(MediaCodecs *codecs) {
    installed.store(codecs);
}

}  // namespace platform::media
