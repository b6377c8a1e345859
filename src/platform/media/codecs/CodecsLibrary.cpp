// The media library's entry: it installs the FFmpeg readers as it loads.
#include "platform/media/MediaCodecs.h"
#include "platform/media/codecs/FfmpegExport.h"
#include "platform/media/codecs/FfmpegVideo.h"

namespace platform::media {

namespace {

// Hands each MediaCodecs request to the matching FFmpeg function and keeps no state of its own.
class CodecsLibrary : public MediaCodecs {
public:
    VideoFacts videoFacts(const QString &path) override { return ffmpegVideoFacts(path); }
    QImage videoFrame(const QString &path, double seconds) override { return ffmpegVideoFrame(path, seconds); }
    QString exportVideo(const QString &inputPath, const QString &outputPath, bool fastStart,
                        const std::atomic<bool> &cancelled) override {
        return ffmpegExport(inputPath, outputPath, fastStart, cancelled);
    }
};

// Runs while this library's statics are initialised; the function-local static object lives until
// the program ends, so the pointer given to install() stays valid.
[[maybe_unused]] const bool installed = [] {
    static CodecsLibrary library;
    MediaCodecs::install(&library);
    return true;
}();

}  // namespace

}  // namespace platform::media
