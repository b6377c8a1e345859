#pragma once

#include "platform/media/HeifDecoder.h"

namespace platform::media {

// HEIC through libheif, in-process.
class LibheifDecoder : public HeifDecoder {
public:
    QSize pixelSize(QIODevice &file) const override;
    QImage decode(const QByteArray &data, QSize fill) const override;
};

}  // namespace platform::media
