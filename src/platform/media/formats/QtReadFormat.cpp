/*
 * Reads a picture through the Qt reader its format names, in one order for a share and for a
 * decode. prepare finds the size asked for, checks the cap and prices the decode through the
 * subclass hooks (withinCap, readerBytes, scalesAsItReads). Only then does decode take its share
 * of the budget and read. The first Reader built sets Qt's allocation limit from the cap. The
 * bitmap stays as stored, and its orientation comes beside it from the reader's transformation.
 */
#include "platform/media/formats/QtReadFormat.h"

#include "platform/media/DecodeBudget.h"
#include "platform/media/PictureScaler.h"

#include <algorithm>
#include <cmath>

namespace platform::media {

namespace {

using Orientation = Image::Orientation;

// Qt names the EXIF orientations by the turn that makes the picture upright.
Orientation orientationFor(QImageIOHandler::Transformations turn) {
    // Transformations is a set of flags, so it is switched on as an int: each case matches one
    // combined value, and none or anything unlisted reads as Up.
    switch (int(turn)) {
        case QImageIOHandler::TransformationMirror:
            return Orientation::UpMirrored;
        case QImageIOHandler::TransformationRotate180:
            return Orientation::Down;
        case QImageIOHandler::TransformationFlip:
            return Orientation::DownMirrored;
        case QImageIOHandler::TransformationFlipAndRotate90:
            return Orientation::LeftMirrored;
        case QImageIOHandler::TransformationRotate90:
            return Orientation::Right;
        case QImageIOHandler::TransformationMirrorAndRotate90:
            return Orientation::RightMirrored;
        case QImageIOHandler::TransformationRotate270:
            return Orientation::Left;
        default:
            return Orientation::Up;
    }
}

// The size a picture of `stored` pixels is made for `fill` (as it is seen, so turned as it is stored): the
// least that still covers it, keeping the picture's aspect; empty where the picture is no larger.
QSize scaledFor(QSize stored, QImageIOHandler::Transformations turn, QSize fill) {
    // An empty fill asks for the whole picture.
    if (fill.isEmpty()) return {};
    // A quarter-turned picture is stored with its sides swapped, so the fill is swapped to match
    // them.
    const QSize storedFill = turn & QImageIOHandler::TransformationRotate90 ? fill.transposed() : fill;
    // The larger ratio keeps both sides covered. For a stored 4000 x 3000 and a fill of 1000 x
    // 600, the ratios are 0.25 and 0.2, and 0.25 gives 1000 x 750.
    const double factor =
        std::max(double(storedFill.width()) / stored.width(), double(storedFill.height()) / stored.height());
    if (factor >= 1) return {};
    return {std::max(1, int(std::ceil(stored.width() * factor))),
            std::max(1, int(std::ceil(stored.height() * factor)))};
}

}  // namespace

void QtReadFormat::holdReadersToTheCap() {
    // Qt takes the limit in whole MiB, so the cap's bytes are rounded up and a picture at the cap
    // is still allowed.
    constexpr qint64 kMiB = 1024 * 1024;
    QImageReader::setAllocationLimit(
        int((ImageDecoder::maxPixels() * DecodeBudget::kBytesPerPixel + kMiB - 1) / kMiB));
}

QtReadFormat::Reader::Reader(QIODevice &device, const char *format) : reader(&device, format) {
    // A local static is set once, on the first Reader ever built, so the limit is in place before
    // any reader allocates.
    static const bool held = (holdReadersToTheCap(), true);
    Q_UNUSED(held);
    reader.setAutoDetectImageFormat(false);
    // The bitmap stays as stored; its orientation travels with it.
    reader.setAutoTransform(false);
}

QtReadFormat::Reader QtReadFormat::readerOf(QIODevice &device) const {
    return Reader(device, reader_);
}

Image::Orientation QtReadFormat::orientationOf(const QImageReader &reader) const {
    return orientationFor(reader.transformation());
}

bool QtReadFormat::headerReads(QByteArrayView) const {
    return true;
}

bool QtReadFormat::withinCap(QByteArrayView, QSize stored, QSize) const {
    return ImageDecoder::allowsPixels(stored);
}

qint64 QtReadFormat::readerBytes(QImageReader &reader, QByteArrayView, QSize scaled) const {
    return bitmapBytes(reader.size(), reader.imageFormat()) +
           scaledDownBytes(reader.size(), scaled, reader.imageFormat());
}

bool QtReadFormat::scalesAsItReads() const {
    return false;
}

QSize QtReadFormat::size(QIODevice &device, QByteArrayView bytes) const {
    // The header check runs first, so a TIFF whose strip table is refused never reaches Qt's
    // reader.
    if (!headerReads(bytes)) return {0, 0};
    Reader reader = readerOf(device);
    const QSize stored = reader.reader.size();
    if (!stored.isValid()) return {0, 0};
    // Quarter-turned pictures report their sides as they are seen.
    return reader.reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed()
                                                                                    : stored;
}

std::optional<QtReadFormat::Plan> QtReadFormat::prepare(QImageReader &reader, QByteArrayView bytes,
                                                        QSize fill) const {
    const QSize stored = reader.size();
    // An empty size means the header did not read.
    if (stored.isEmpty()) return std::nullopt;
    const QSize scaled = scaledFor(stored, reader.transformation(), fill);
    if (!withinCap(bytes, stored, scaled)) return std::nullopt;
    // The scaled size must be set before read(). A reader that scales afterwards is sized whole
    // here and made small later.
    if (scalesAsItReads() && !scaled.isEmpty()) reader.setScaledSize(scaled);
    const std::optional<qint64> held = withinBudget(readerBytes(reader, bytes, scaled));
    if (!held) return std::nullopt;
    return Plan{*held, scaled};
}

std::optional<qint64> QtReadFormat::share(const QByteArray &bytes, QSize fill) const {
    Buffer buffer(bytes);
    Reader reader = readerOf(buffer.device);
    const std::optional<Plan> plan = prepare(reader.reader, bytes, fill);
    return plan ? std::optional(plan->bytes) : std::nullopt;
}

Image QtReadFormat::decode(const QByteArray &bytes, QSize fill) const {
    Buffer buffer(bytes);
    Reader reader = readerOf(buffer.device);
    const std::optional<Plan> plan = prepare(reader.reader, bytes, fill);
    if (!plan) return {};
    // The share is a local held across the read and the scaling. A budget that cannot grant it
    // gives null.
    const DecodeBudget::Share share(plan->bytes);
    if (!share) return {};
    const QImage bitmap = reader.reader.read();
    // The bitmap is checked against the cap again, since what the reader returns can differ from
    // what its header declared.
    if (bitmap.isNull() || !ImageDecoder::allowsPixels(bitmap.size())) return {};
    // A reader that scales as it reads already gives the scaled size.
    const QImage shown = scalesAsItReads() ? bitmap : scaledDown(bitmap, plan->scaled);
    return shown.isNull() ? Image() : Image(shown, 1, orientationOf(reader.reader));
}

Image::Orientation QtReadFormat::orientation(const QByteArray &bytes) const {
    // A header that is refused is not read, and its orientation is Up.
    if (!headerReads(bytes)) return Image::Orientation::Up;
    Buffer buffer(bytes);
    return orientationOf(readerOf(buffer.device).reader);
}

}  // namespace platform::media
