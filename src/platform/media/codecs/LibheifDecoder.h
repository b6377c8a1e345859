#pragma once

#include "platform/media/HeifDecoder.h"

namespace platform::media {

// HEIC through libheif, in-process.
class LibheifDecoder : public HeifDecoder {
public:
    QSize pixelSize(const QByteArray &data) const override;
    QImage decode(const QByteArray &data) const override;
};

}  // namespace platform::media
