#pragma once

#include "platform/ui/Image.h"

#include <QByteArray>
#include <QSize>
#include <QString>

namespace platform::media {

// Pictures from their bytes: JPEG, PNG, GIF and TIFF through Qt's readers, HEIC through the HEIF decoder.
// A picture keeps the orientation its file gives, as the camera stored it.
class ImageDecoder {
public:
    // Bytes that start like a HEIF file (an "ftyp" box of a HEIC brand).
    static bool isHeif(const QByteArray &head);

    // Null when the bytes are no picture we read.
    static Image decode(const QByteArray &data);
    static Image decodeFile(const QString &path);

    // The size as the picture is seen (sideways orientations swap the sides), from the header where the
    // format allows; 0 x 0 when unreadable.
    static QSize pixelSize(const QByteArray &data);
    static QSize pixelSizeOfFile(const QString &path);
};

}  // namespace platform::media
