#pragma once

#include "platform/media/formats/QtReadFormat.h"

namespace platform::media {

// JPEG, through Qt's reader. Each scan is one more pass over the whole picture: a JPEG of more scans than
// cameras and encoders write is refused before a reader sees it. A picture of one scan is read a row of
// blocks at a time and scaled as it is read, at the eighths of it that cover the size asked for: the cap
// holds for the size it is read at, and its own pixels are held to ImageDecoder::maxScaledPixels, as the
// reader still reads every block. One of several scans (a progressive one) is gathered whole first.
class JpegFormat : public QtReadFormat {
public:
    JpegFormat() : QtReadFormat("jpeg") {}
    bool boundsWork(QByteArrayView bytes) const override;

    // Start-of-scan markers of a JPEG, counted up to one past `most`.
    static int scans(QByteArrayView jpeg, int most);

protected:
    bool withinCap(QByteArrayView bytes, QSize stored, QSize scaled) const override;
    qint64 readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const override;
    bool scalesAsItReads() const override;
};

}  // namespace platform::media
