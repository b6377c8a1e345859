#pragma once

#include <QImage>
#include <QSize>
#include <QString>
#include <atomic>

namespace platform::media {

// What a movie file says of itself; `valid` false when it holds no video stream we can read.
struct VideoFacts {
    bool valid = false;
    QSize size{0, 0};  // as shown: a movie recorded sideways has its sides swapped
    double duration = 0;  // seconds
};

// The FFmpeg libraries (with their encoders' libraries) weigh more than the rest of the app: they sit in a
// library of their own (liborvo_media), loaded with the first movie read, so a start that reads none never
// loads them. Any thread.
class MediaCodecs {
public:
    virtual ~MediaCodecs() = default;

    virtual VideoFacts videoFacts(const QString &path) = 0;
    // The key frame at or before `seconds` (the start for a shorter movie), upright; null when nothing decodes.
    virtual QImage videoFrame(const QString &path, double seconds) = 0;
    // The 960 x 540 export (ExportSession); an empty answer means it completed, else what stopped it.
    virtual QString exportVideo(const QString &inputPath, const QString &outputPath, bool fastStart,
                                const std::atomic<bool> &cancelled) = 0;

    // Loads the library on first use; without it, codecs that read and make nothing.
    static MediaCodecs &shared();
    // The library's part: called as it loads.
    static void install(MediaCodecs *codecs);
};

}  // namespace platform::media
