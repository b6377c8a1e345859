#include "platform/ui/AnimatedImage.h"

#include "platform/media/ImageDecoder.h"

namespace platform {

AnimatedImage AnimatedImage::decode(const QByteArray &data) {
    AnimatedImage animated;
    int delays = 0;
    for (const media::ImageDecoder::Frame &frame :
         media::ImageDecoder::decodeFrames(data, kMaxDecodedBytes)) {
        animated.frames.push_back(frame.image);
        // A frame without a delay of its own is shown for a tenth of a second, as browsers do.
        delays += frame.delayMs > 0 ? frame.delayMs : 100;
    }
    animated.duration = delays / 1000.0;
    return animated;
}

}  // namespace platform
