#include "platform/ui/AnimatedImage.h"

#include "platform/media/ImageDecoder.h"

#include <QBuffer>
#include <QImageReader>

namespace platform {

AnimatedImage AnimatedImage::decode(const QByteArray &data) {
    AnimatedImage animated;
    QByteArray bytes(data);
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    // The reader itself, not a movie: a movie's frame delays follow its own timer and vary with the load.
    QImageReader reader(&buffer);
    if (!media::ImageDecoder::allowsPixels(reader.size())) return animated;
    qint64 decoded = 0;
    int delays = 0;
    while (reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull()) break;
        decoded += frame.sizeInBytes();
        if (decoded > kMaxDecodedBytes) break;
        animated.frames.emplace_back(frame);
        // A frame without a delay of its own is shown for a tenth of a second, as browsers do.
        const int delay = reader.nextImageDelay();
        delays += delay > 0 ? delay : 100;
        if (!reader.supportsAnimation()) break;
    }
    animated.duration = delays / 1000.0;
    return animated;
}

}  // namespace platform
