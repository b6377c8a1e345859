#pragma once

#include <QString>
#include <atomic>

namespace platform::media {

// Writes the movie's video again fitted into 960 x 540 (H.264, or MPEG-4 video without that encoder), with its
// sound, as MPEG-4, its index at the front when asked; stops at `cancelled`. An empty answer means it completed.
QString ffmpegExport(const QString &inputPath, const QString &outputPath, bool fastStart,
                     const std::atomic<bool> &cancelled);

}  // namespace platform::media
