#pragma once

#include "platform/media/formats/PictureFormat.h"

namespace platform::media {

// HEIC, through the HEIF decoder (HeifDecoder.h), which decodes in a process of the app's own: a file on
// which libheif aborts or hangs costs that picture, never the app. libheif bounds sides, not areas, and may
// build a grid larger than the picture declares: a picture is decoded only within the square of the cap
// and within its own declared sides. Its share is what libheif holds for each pixel of what it decodes (a
// stored thumbnail that covers the size asked for, else the picture) as its boxes declare its coding
// (heic::decodeShare), and it comes upright.
class HeicFormat : public PictureFormat {
public:
    QSize size(QIODevice &device, QByteArrayView bytes) const override;
    std::optional<qint64> share(const QByteArray &bytes, QSize fill) const override;
    Image decode(const QByteArray &bytes, QSize fill) const override;
    Image::Orientation orientation(const QByteArray &bytes) const override;

private:
    std::optional<QSize> declared(QIODevice &device, QSize fill) const;
};

}  // namespace platform::media
