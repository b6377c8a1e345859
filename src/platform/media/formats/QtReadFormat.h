#pragma once

#include "platform/media/formats/PictureFormat.h"

#include <QImageReader>

namespace platform::media {

// A format one of Qt's readers reads: the one the format names, never one Qt would choose from the bytes,
// its bitmap left as stored with its orientation beside it. A decode for a smaller size is made small once
// read (PictureScaler.h), but where the reader scales as it reads (JPEG). A plain one is PNG's.
class QtReadFormat : public PictureFormat {
public:
    explicit QtReadFormat(const char *reader) : reader_(reader) {}

    QSize size(QIODevice &device, QByteArrayView bytes) const override;
    std::optional<qint64> share(const QByteArray &bytes, QSize fill) const override;
    Image decode(const QByteArray &bytes, QSize fill) const override;
    Image::Orientation orientation(const QByteArray &bytes) const override;

    // Qt's readers allocate by their own rule: a GIF's frame may be small while the screen it is drawn on,
    // which the reader allocates, is not. Qt's allocation limit is held to the cap at four bytes a pixel
    // (Qt's own default would refuse a phone camera's largest pictures), and what a reader gives is checked
    // again. Called again when the cap is lowered.
    static void holdReadersToTheCap();

protected:
    // The reader of this format over `device`.
    class Reader {
    public:
        Reader(QIODevice &device, const char *format);
        QImageReader reader;
    };
    Reader readerOf(QIODevice &device) const;
    Image::Orientation orientationOf(const QImageReader &reader) const;

    // Whether a reader may read the header with the size: a TIFF's reads its whole strip table with it.
    virtual bool headerReads(QByteArrayView bytes) const;
    // Whether a decode of a picture of `stored` pixels made `scaled` (empty: whole) stays within the cap; a
    // refusal in the log. The reader holds the whole picture.
    virtual bool withinCap(QByteArrayView bytes, QSize stored, QSize scaled) const;
    // What the reader holds while it decodes, beside its bitmap in the format Qt tells from the header
    // (16-bit and floating-point pictures take two to four times as much as 8-bit ones) and what making it
    // `scaled` takes.
    virtual qint64 readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const;
    // Whether the reader makes the picture `scaled` as it reads it.
    virtual bool scalesAsItReads() const;

    // One decode made ready: what it holds, and the size it comes at (empty: as stored).
    struct Plan {
        qint64 bytes = 0;
        QSize scaled;
    };
    // Makes the reader ready for one decode for `fill` and tells what that decode will hold; none for a
    // picture past the cap or past the decode budget.
    std::optional<Plan> prepare(QImageReader &reader, QByteArrayView bytes, QSize fill) const;

private:
    const char *reader_;
};

}  // namespace platform::media
