#pragma once

#include "platform/media/ImageDecoder.h"
#include "platform/ui/Image.h"

#include <QBuffer>
#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <optional>

namespace platform::media {

// One picture format's facts, in one place: whether a picture's bytes ask a bounded work of its reader,
// the picture's size, what a decode of it holds (its share of the decode budget, within the pixel cap),
// and the decode itself, where that format is decoded (in the app, or for HEIC in the decoder's own
// process). ImageDecoder tells the format from the bytes' signature and asks its home once.
class PictureFormat {
public:
    virtual ~PictureFormat() = default;

    // The home of a format the app takes; null for any other.
    static const PictureFormat *of(ImageDecoder::Format format);

    // Whether these bytes (all of a picture's) may go to a reader at all: its work on them stays within a
    // few passes over the picture. A refusal says why in the log.
    virtual bool boundsWork(QByteArrayView bytes) const;
    // The size as the picture is seen (sideways orientations swap the sides), from its header, read from
    // the start of `device`; `bytes` are all of the picture's where a format looks at more than its head
    // first (a TIFF's strip table). 0 x 0 when unreadable.
    virtual QSize size(QIODevice &device, QByteArrayView bytes) const = 0;
    // What decode(bytes, fill) holds, told before any pixel is held; none (with a log line) for a picture
    // past the cap or past the whole budget.
    virtual std::optional<qint64> share(const QByteArray &bytes, QSize fill) const = 0;
    // The picture, at least `fill` where it is that large (ImageDecoder::decode), decoded within its share
    // of the budget; null when refused or unreadable.
    virtual Image decode(const QByteArray &bytes, QSize fill) const = 0;
    // The orientation the header gives, no pixel decoded.
    virtual Image::Orientation orientation(const QByteArray &bytes) const = 0;

protected:
    // The bytes, open for reading.
    struct Buffer {
        explicit Buffer(const QByteArray &bytes);
        QBuffer device;
    };
    static qint64 areaOf(QSize size);
    // What a decode may hold: one larger than the whole budget would hold every other decode for as long
    // as it runs, and is refused; a refusal says why.
    static std::optional<qint64> withinBudget(qint64 bytes);
};

}  // namespace platform::media
