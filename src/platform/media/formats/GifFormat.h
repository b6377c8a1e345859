#pragma once

#include "platform/media/formats/QtReadFormat.h"

#include <vector>

namespace platform::media {

// GIF, through Qt's reader, which draws every frame on the whole screen its header gives and holds that
// screen from the first frame on: a screen larger than a megapixel is read only where its frames draw at
// least a sixteenth of it, and the screen is held to the cap as well as the picture.
class GifFormat : public QtReadFormat {
public:
    GifFormat() : QtReadFormat("gif") {}
    static const GifFormat &shared();

    bool boundsWork(QByteArrayView bytes) const override;
    // ImageDecoder::decodeFrames of a GIF.
    std::vector<ImageDecoder::Frame> frames(const QByteArray &bytes, qint64 maxBytes) const;

protected:
    bool withinCap(QByteArrayView bytes, QSize stored, QSize scaled) const override;
    qint64 readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const override;
};

}  // namespace platform::media
