#pragma once

#include "platform/media/MediaCodecs.h"

namespace platform::media {

// MP4 and QuickTime movies through the FFmpeg libraries, in-process: nothing here starts a program.
VideoFacts ffmpegVideoFacts(const QString &path);
QImage ffmpegVideoFrame(const QString &path, double seconds);

}  // namespace platform::media
