#pragma once

#include "platform/ui/Image.h"

#include <QByteArray>

namespace platform::media {

// PNG and JPEG bytes of a picture, written as it is seen (its orientation turned into the pixels, since
// neither file keeps ours). Empty when the picture is null or the writer fails.
class ImageEncoder {
public:
    static QByteArray png(const Image &image);
    // quality from 0 (smallest file) to 1 (best picture); values outside are held to the ends.
    static QByteArray jpeg(const Image &image, double quality);
};

}  // namespace platform::media
