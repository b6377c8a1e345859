/*
 * Hands out the movie codecs through an OwnLibraryPart named for the media library, with NoCodecs
 * given as its fallback, and lets the library install its own.
 */
#include "platform/media/MediaCodecs.h"

#include "platform/foundation/OwnLibrary.h"

namespace platform::media {

namespace {

// Without the library no movie reads, and no movie is made.
class NoCodecs : public MediaCodecs {
public:
    VideoFacts videoFacts(const QString &) override { return {}; }
    QImage videoFrame(const QString &, double) override { return {}; }
    QString exportVideo(const QString &, const QString &, bool, const std::atomic<bool> &) override {
        // With these codecs every export fails with this reason, so a session ends Failed and
        // removes its output.
        return QStringLiteral("no movie codecs");
    }
};

OwnLibraryPart<MediaCodecs> &part() {
    static NoCodecs none;
    static OwnLibraryPart<MediaCodecs> codecs(QStringLiteral("liborvo_media.so"), none);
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
