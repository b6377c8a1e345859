#include "platform/media/MediaCodecs.h"

#include "platform/foundation/OwnLibrary.h"

// The ThreadSanitizer build links the codecs in and names no library.
#ifndef ORVO_MEDIA_LIBRARY
#define ORVO_MEDIA_LIBRARY ""
#endif

namespace platform::media {

namespace {

OwnLibraryPart<MediaCodecs> &part() {
    static OwnLibraryPart<MediaCodecs> codecs(QStringLiteral("liborvo_media.so"),
                                              QStringLiteral(ORVO_MEDIA_LIBRARY));
    return codecs;
}

}  // namespace

MediaCodecs &MediaCodecs::shared() {
    return part().get();
}

void MediaCodecs::install(MediaCodecs *codecs) {
    part().install(codecs);
}

}  // namespace platform::media
