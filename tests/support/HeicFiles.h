#pragma once

#include "platform/media/HeifDecoder.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace orvotest {

// A HEIC file of 478 bytes whose primary picture is derived from an item that does not exist: libheif's
// assertions abort the process that decodes it.
QByteArray heicOnWhichLibheifAborts();

// A real HEIC of `size`, a red picture; empty when this libheif has no HEVC encoder.
QByteArray redHeic(QSize size = {64, 48});

// A camera's 12-megapixel picture (4032 x 3024, a gradient under coloured rings) with its 320-pixel
// thumbnail, made once for the build (MadeOnce.h); empty when this libheif has no HEVC encoder.
const QByteArray &cameraHeic();

// The decoder program as the optimized build runs it, its memory limits and its strict list of calls in
// force: in a sanitized build, the copy built without the sanitizers.
QString plainHeicDecoder();

// Makes `decoder` the shared HEIF decoder while it lives.
class InstalledHeifDecoder {
public:
    explicit InstalledHeifDecoder(platform::media::HeifDecoder &decoder) {
        platform::media::HeifDecoder::setShared(&decoder);
    }
    ~InstalledHeifDecoder() { platform::media::HeifDecoder::setShared(nullptr); }
    InstalledHeifDecoder(const InstalledHeifDecoder &) = delete;
    InstalledHeifDecoder &operator=(const InstalledHeifDecoder &) = delete;
};

}  // namespace orvotest
