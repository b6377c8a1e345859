#pragma once

#include "platform/ui/Image.h"

#include <QByteArray>
#include <vector>

namespace platform {

// A picture that moves: its frames, shown in turn over one pass of `duration` seconds, again and again.
struct AnimatedImage {
    std::vector<Image> frames;
    double duration = 0;

    bool isNull() const { return frames.empty(); }
    // The first frame; null when there are none.
    Image firstFrame() const { return frames.empty() ? Image() : frames.front(); }

    // The frames of a GIF, within the picture decoder's bounds; a still picture gives one frame, bytes that
    // are no picture give none. Decoding stops once the frames take kMaxDecodedBytes, so a hostile file
    // cannot take all memory: the frames read by then stay. Slow for a large picture: not on the screen.
    static AnimatedImage decode(const QByteArray &data);
    static constexpr qint64 kMaxDecodedBytes = 256LL * 1024 * 1024;
};

}  // namespace platform
