#pragma once

#include <QByteArray>
#include <QImage>
#include <QSizeF>

// JPEG compression to a size limit (kilobytes) and a centre crop.
class HLImageHelper {
public:
    static QByteArray hl_compressImage(const QImage &image, int lengthLimit);
    static QByteArray hl_compressBySize(const QImage &image, int lengthLimit);
    static QByteArray hl_compressByQuality(const QImage &image, int lengthLimit);
    static QImage hl_cutCenterImage(const QImage &image, QSizeF maxSize);

    // Counts JPEG encodings (tests check how many passes a compression takes).
    static int encodeCount();
};
