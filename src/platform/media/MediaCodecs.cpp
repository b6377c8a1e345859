#include "platform/media/MediaCodecs.h"

#include "platform/foundation/OwnLibrary.h"
#include "platform/media/HeifDecoder.h"

namespace platform::media {

namespace {

class NoHeif : public HeifDecoder {
public:
    QSize pixelSize(QIODevice &) const override { return {}; }
    QImage decode(const QByteArray &, QSize) const override { return {}; }
};

// Without the library no HEIC picture or movie reads, and no movie is made.
class NoCodecs : public MediaCodecs {
public:
    HeifDecoder &heif() override { return heif_; }
    VideoFacts videoFacts(const QString &) override { return {}; }
    QImage videoFrame(const QString &, double) override { return {}; }
    QString exportVideo(const QString &, const QString &, bool, const std::atomic<bool> &) override {
        return QStringLiteral("no movie codecs");
    }

private:
    NoHeif heif_;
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
