#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

namespace platform::media {

// Reads HEIC pictures. The shared decoder is libheif's; tests put in one of their own.
class HeifDecoder {
public:
    virtual ~HeifDecoder() = default;

    static HeifDecoder &shared();
    static void setShared(HeifDecoder *decoder);  // nullptr puts libheif's back

    // The primary picture's size as it is seen (its turns applied); empty when unreadable.
    virtual QSize pixelSize(const QByteArray &data) const = 0;
    // The primary picture, upright; null when unreadable.
    virtual QImage decode(const QByteArray &data) const = 0;
};

}  // namespace platform::media
