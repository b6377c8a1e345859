#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

class QIODevice;

namespace platform::media {

// Reads HEIC pictures. The shared decoder is libheif's; tests put in one of their own.
class HeifDecoder {
public:
    virtual ~HeifDecoder() = default;

    static HeifDecoder &shared();
    static void setShared(HeifDecoder *decoder);  // nullptr puts libheif's back

    // The primary picture's size as it is seen (its turns applied), read from the boxes that describe it
    // and never from the coded picture; empty when unreadable.
    virtual QSize pixelSize(QIODevice &file) const = 0;
    // The primary picture, upright; null when unreadable, or (with a log line) when its coded picture is
    // larger than its boxes say or has another size than they declare. With a `fill` size, a stored
    // thumbnail that still covers it may come instead.
    virtual QImage decode(const QByteArray &data, QSize fill) const = 0;
};

}  // namespace platform::media
