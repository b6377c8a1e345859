#include "platform/ui/AnimatedImage.h"

#include <QBuffer>
#include <QMovie>

namespace platform {

AnimatedImage AnimatedImage::decode(const QByteArray &data) {
    AnimatedImage animated;
    QByteArray bytes(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QMovie movie(&buffer);
    if (!movie.isValid()) return animated;
    qint64 decoded = 0;
    int delays = 0;
    for (bool more = movie.jumpToFrame(0); more; more = movie.jumpToNextFrame()) {
        const QImage frame = movie.currentImage();
        if (frame.isNull()) break;
        decoded += frame.sizeInBytes();
        if (decoded > kMaxDecodedBytes) break;
        animated.frames.emplace_back(frame);
        // A frame without a delay of its own is shown for a tenth of a second, as browsers do.
        const int delay = movie.nextFrameDelay();
        delays += delay > 0 ? delay : 100;
        if (movie.frameCount() > 0 && int(animated.frames.size()) >= movie.frameCount()) break;
    }
    animated.duration = delays / 1000.0;
    return animated;
}

}  // namespace platform
