#include "platform/media/ImageDecoder.h"

#include "platform/foundation/Logger.h"
#include "platform/media/DecodeBudget.h"
#include "platform/media/HeifDecoder.h"
#include "platform/media/PictureScaler.h"
#include "platform/media/PictureWork.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <optional>

namespace platform::media {

namespace {

// Read from the folder library's visit pool as well as the main thread.
std::atomic<qint64> cap{ImageDecoder::kMaxPixels};

using Orientation = Image::Orientation;

// Qt names the EXIF orientations by the turn that makes the picture upright.
Orientation orientationOf(QImageIOHandler::Transformations turn) {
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

QSize seenSize(QImageReader &reader) {
    const QSize stored = reader.size();
    if (!stored.isValid()) return {0, 0};
    return reader.transformation() & QImageIOHandler::TransformationRotate90 ? stored.transposed() : stored;
}

QSize valid(QSize size) {
    return size.isValid() ? size : QSize(0, 0);
}

// Qt's readers allocate by their own rule: a GIF's frame may be small while the screen it is drawn on, which
// the reader allocates, is not. Qt's allocation limit is held to the cap at four bytes a pixel (Qt's own
// default would refuse a phone camera's largest pictures), and what a reader gives is checked again.
void holdQtToTheCap() {
    constexpr qint64 kMiB = 1024 * 1024;
    QImageReader::setAllocationLimit(int((cap.load() * DecodeBudget::kBytesPerPixel + kMiB - 1) / kMiB));
}

// Qt's own name of the reader for a format it reads; none for HEIC and for anything not taken.
const char *qtReaderOf(ImageDecoder::Format format) {
    switch (format) {
        case ImageDecoder::Format::Jpeg:
            return "jpeg";
        case ImageDecoder::Format::Png:
            return "png";
        case ImageDecoder::Format::Gif:
            return "gif";
        case ImageDecoder::Format::Tiff:
            return "tiff";
        case ImageDecoder::Format::Heic:
        case ImageDecoder::Format::None:
            break;
    }
    return nullptr;
}

// The one reader the format names, never one Qt would choose from the bytes.
struct Reader {
    Reader(QIODevice &device, const char *format) : reader(&device, format) {
        static const bool held = (holdQtToTheCap(), true);
        Q_UNUSED(held);
        reader.setAutoDetectImageFormat(false);
        // The bitmap stays as stored; its orientation travels with it.
        reader.setAutoTransform(false);
    }
    QImageReader reader;
};

qint64 areaOf(QSize size) {
    return size.isValid() ? qint64(size.width()) * size.height() : 0;
}

// The size Qt's JPEG reader decodes at for a scaled size: the eighths of the picture (one to eight) that
// still cover it, scaled after.
QSize jpegDecodedSize(QSize stored, QSize scaled) {
    const double factor =
        std::min(double(stored.width()) / scaled.width(), double(stored.height()) / scaled.height());
    const int eighths = std::clamp(int(std::ceil(8 / factor)), 1, 8);
    return {(stored.width() * eighths + 7) / 8, (stored.height() * eighths + 7) / 8};
}

// What a reader holds while it decodes, told before any pixel is held: the bitmap in the format Qt tells
// from the header (16-bit and floating-point pictures take two to four times as much as 8-bit ones), what
// making it `scaled` takes, and the reader's own buffers beside them (PictureWork.h). JPEG's reader decodes
// at the eighths that cover `scaled` and Qt's scaler makes the rest; every other reader decodes whole and the
// bitmap is made small after (PictureScaler.h). A GIF's reader draws every frame on its whole screen.
qint64 readerBytes(QImageReader &reader, ImageDecoder::Format format, QByteArrayView bytes, QSize scaled) {
    const QImage::Format made = reader.imageFormat();
    const QSize stored = reader.size();
    switch (format) {
        case ImageDecoder::Format::Gif: {
            const GifCanvas canvas = gifCanvas(bytes);
            return bitmapBytes(canvas.screen, made) + bitmapBytes(canvas.restored, made) +
                   scaledDownBytes(canvas.screen, scaled, made);
        }
        case ImageDecoder::Format::Jpeg: {
            const QSize decoded = scaled.isEmpty() ? stored : jpegDecodedSize(stored, scaled);
            return bitmapBytes(decoded, made) + qtScalingBytes(decoded, scaled, made) +
                   jpegCoefficientBytes(bytes);
        }
        case ImageDecoder::Format::Tiff:
            return bitmapBytes(stored, made) + scaledDownBytes(stored, scaled, made) + tiffReaderBytes(bytes);
        default:
            return bitmapBytes(stored, made) + scaledDownBytes(stored, scaled, made);
    }
}

// Whether a GIF's frames draw enough of its screen to be worth holding it whole.
bool screenIsDrawn(const GifCanvas &canvas) {
    const qint64 screen = areaOf(canvas.screen);
    return screen <= ImageDecoder::kAnyGifScreenPixels ||
           screen <= canvas.drawn * ImageDecoder::kMostGifScreenPerDrawnPixel;
}

// Whether bytes of this format (their head, or all of a JPEG's) may go to a reader; a refusal says why.
bool isTaken(ImageDecoder::Format format, QByteArrayView bytes) {
    if (format == ImageDecoder::Format::None) {
        log::error("picture not decoded: not a format the app takes");
        return false;
    }
    if (format == ImageDecoder::Format::Jpeg &&
        jpegScans(bytes, ImageDecoder::kMaxJpegScans) > ImageDecoder::kMaxJpegScans) {
        log::error("picture not decoded: a JPEG of more than {} scans", ImageDecoder::kMaxJpegScans);
        return false;
    }
    if (format == ImageDecoder::Format::Tiff &&
        !tiffWorkIsBounded(bytes, ImageDecoder::kMaxJpegScans, ImageDecoder::maxPixels())) {
        log::error(
            "picture not decoded: a TIFF whose JPEG strips share bytes or have more than {} scans, or "
            "whose strip table does not read or names more strips than its size gives",
            ImageDecoder::kMaxJpegScans);
        return false;
    }
    if (format == ImageDecoder::Format::Gif && !screenIsDrawn(gifCanvas(bytes))) {
        log::error("picture not decoded: a GIF whose screen is far larger than its frames");
        return false;
    }
    return true;
}

// What a decode may hold: one larger than the whole budget would hold every other decode for as long as it
// runs, and is refused; a refusal says why.
std::optional<qint64> withinBudget(qint64 bytes) {
    if (bytes <= DecodeBudget::bytes()) return bytes;
    log::error("picture not decoded: its decode would hold {} bytes, more than the whole decode budget of {}",
               bytes, DecodeBudget::bytes());
    return std::nullopt;
}

// The size a picture of `stored` pixels is made for `fill` (as it is seen, so turned as it is stored): the
// least that still covers it, keeping the picture's aspect; empty where the picture is no larger.
QSize scaledFor(QSize stored, QImageIOHandler::Transformations turn, QSize fill) {
    if (fill.isEmpty()) return {};
    const QSize storedFill = turn & QImageIOHandler::TransformationRotate90 ? fill.transposed() : fill;
    const double factor = std::max(double(storedFill.width()) / stored.width(),
                                   double(storedFill.height()) / stored.height());
    if (factor >= 1) return {};
    return {std::max(1, int(std::ceil(stored.width() * factor))),
            std::max(1, int(std::ceil(stored.height() * factor)))};
}

// Whether a picture's pixels are within the cap, a refusal in the log. JPEG's reader decodes a picture of one
// scan at the eighths asked for, a row of blocks at a time: the cap holds for the size it decodes at, and its
// own pixels are held to maxScaledPixels, as the reader still reads every block of the file. Every other
// reader holds the whole picture (a JPEG of several scans its coefficients).
bool withinCap(ImageDecoder::Format format, QByteArrayView bytes, QSize stored, QSize scaled) {
    if (format != ImageDecoder::Format::Jpeg || scaled.isEmpty() || jpegCoefficientBytes(bytes) > 0)
        return ImageDecoder::allowsPixels(stored);
    if (areaOf(stored) > ImageDecoder::maxScaledPixels()) {
        log::error("picture of {} x {} pixels not decoded: more than {} pixels, even made small",
                   stored.width(), stored.height(), ImageDecoder::maxScaledPixels());
        return false;
    }
    return ImageDecoder::allowsPixels(jpegDecodedSize(stored, scaled));
}

// One decode made ready: what it holds, and the size it comes at (empty: as stored).
struct Plan {
    qint64 bytes = 0;
    QSize scaled;
};

// Makes the reader ready for one decode for `fill` and tells what that decode will hold; none for a picture
// past the cap or past the decode budget.
std::optional<Plan> prepare(QImageReader &reader, ImageDecoder::Format format, QByteArrayView bytes,
                            QSize fill) {
    const QSize stored = reader.size();
    if (stored.isEmpty()) return std::nullopt;
    const QSize scaled = scaledFor(stored, reader.transformation(), fill);
    if (!withinCap(format, bytes, stored, scaled)) return std::nullopt;
    if (format == ImageDecoder::Format::Gif && !ImageDecoder::allowsPixels(gifCanvas(bytes).screen))
        return std::nullopt;
    if (format == ImageDecoder::Format::Jpeg && !scaled.isEmpty()) reader.setScaledSize(scaled);
    const std::optional<qint64> bytesHeld = withinBudget(readerBytes(reader, format, bytes, scaled));
    if (!bytesHeld) return std::nullopt;
    return Plan{*bytesHeld, scaled};
}

Image read(QImageReader &reader, ImageDecoder::Format format, QByteArrayView bytes, QSize fill) {
    const std::optional<Plan> plan = prepare(reader, format, bytes, fill);
    if (!plan) return {};
    const QImageIOHandler::Transformations turn = reader.transformation();
    const DecodeBudget::Share share(plan->bytes);
    const QImage bitmap = reader.read();
    if (bitmap.isNull() || !ImageDecoder::allowsPixels(bitmap.size())) return {};
    // JPEG's reader made it small already.
    const QImage shown = format == ImageDecoder::Format::Jpeg ? bitmap : scaledDown(bitmap, plan->scaled);
    return shown.isNull() ? Image() : Image(shown, 1, orientationOf(turn));
}

// What libheif holds for what its boxes declare it decodes for `fill`: a stored thumbnail that covers it,
// else the picture; none past the cap.
std::optional<qint64> heifBytes(QIODevice &device, QSize fill) {
    const HeifDecoder::Sizes declared = HeifDecoder::shared().sizes(device, fill);
    if (!ImageDecoder::allowsPixels(declared.picture) || !ImageDecoder::allowsPixels(declared.decoded) ||
        !device.seek(0))
        return std::nullopt;
    return areaOf(declared.decoded) * ImageDecoder::kHeifBytesPerPixel;
}

Image readHeif(QIODevice &device, QSize fill) {
    const std::optional<qint64> need = heifBytes(device, fill);
    if (!need) return {};
    const DecodeBudget::Share share(*need);
    const QImage bitmap = HeifDecoder::shared().decode(device.readAll(), fill);
    // A coded picture larger than its boxes said is refused as well.
    return bitmap.isNull() || !ImageDecoder::allowsPixels(bitmap.size()) ? Image() : Image(bitmap);
}

// The size from the header; a JPEG's scans are not counted for it, as no scan is read. A TIFF reader reads
// the strip table with the header: `bytes`, all of a TIFF's, are looked at first.
QSize sizeOf(QIODevice &device, QByteArrayView bytes) {
    const ImageDecoder::Format format = ImageDecoder::formatOf(device.peek(16));
    if (format == ImageDecoder::Format::Heic) return valid(HeifDecoder::shared().pixelSize(device));
    if (!qtReaderOf(format)) return {0, 0};
    if (format == ImageDecoder::Format::Tiff && !tiffLayoutIsBounded(bytes, ImageDecoder::maxPixels())) {
        log::error(
            "picture size not read: a TIFF whose strip table does not read or names more strips than "
            "its size gives");
        return {0, 0};
    }
    Reader reader(device, qtReaderOf(format));
    return seenSize(reader.reader);
}

}  // namespace

qint64 ImageDecoder::maxPixels() {
    return cap.load();
}

void ImageDecoder::lowerMaxPixels(qint64 pixels) {
    cap.store(std::clamp<qint64>(pixels, 1, kMaxPixels));
    holdQtToTheCap();
}

qint64 ImageDecoder::maxScaledPixels() {
    return maxPixels() * (kMaxScaledPixels / kMaxPixels);
}

int ImageDecoder::maxSide() {
    return int(std::sqrt(double(maxPixels())));
}

// Checked before a pixel is held: a header may claim any size.
bool ImageDecoder::allowsPixels(QSize size) {
    if (size.isEmpty()) return false;
    const qint64 most = maxPixels();
    if (qint64(size.width()) * size.height() <= most) return true;
    log::error("picture of {} x {} pixels not decoded: more than {} pixels", size.width(), size.height(),
               most);
    return false;
}

bool ImageDecoder::isHeif(const QByteArray &head) {
    static const std::array<QByteArray, 5> brands = {"heic", "heix", "hevc", "hevx", "mif1"};
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    const QByteArray brand = head.mid(8, 4);
    return std::find(brands.begin(), brands.end(), brand) != brands.end();
}

ImageDecoder::Format ImageDecoder::formatOf(QByteArrayView head) {
    if (head.startsWith("\xFF\xD8\xFF")) return Format::Jpeg;
    if (head.startsWith("\x89PNG\r\n\x1A\n")) return Format::Png;
    if (head.startsWith("GIF87a") || head.startsWith("GIF89a")) return Format::Gif;
    if (head.startsWith(QByteArrayView("II*\0", 4)) || head.startsWith(QByteArrayView("MM\0*", 4)))
        return Format::Tiff;
    if (isHeif(head.first(std::min<qsizetype>(head.size(), 12)).toByteArray())) return Format::Heic;
    return Format::None;
}

Image ImageDecoder::decode(const QByteArray &data, QSize fill) {
    const Format format = formatOf(data);
    if (!isTaken(format, data)) return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    if (format == Format::Heic) return readHeif(buffer, fill);
    Reader reader(buffer, qtReaderOf(format));
    return read(reader.reader, format, data, fill);
}

qint64 ImageDecoder::shareOf(const QByteArray &data, QSize fill) {
    const Format format = formatOf(data);
    if (!isTaken(format, data)) return 0;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    if (format == Format::Heic) return heifBytes(buffer, fill).value_or(0);
    Reader reader(buffer, qtReaderOf(format));
    const std::optional<Plan> plan = prepare(reader.reader, format, data, fill);
    return plan ? plan->bytes : 0;
}

Image ImageDecoder::decodeFile(const QString &path, QSize fill) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    if (file.size() > kMaxFileBytes) {
        log::error("picture file of {} bytes not read: more than {}", file.size(), kMaxFileBytes);
        return {};
    }
    // Read to one byte past the limit: a file that grew since it was looked at is no smaller.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    return bytes.size() > kMaxFileBytes ? Image() : decode(bytes, fill);
}

std::vector<ImageDecoder::Frame> ImageDecoder::decodeFrames(const QByteArray &data, qint64 maxBytes) {
    if (formatOf(data) != Format::Gif) {
        const Image still = decode(data);
        if (still.isNull()) return {};
        return {Frame{still, 0}};
    }
    if (!isTaken(Format::Gif, data)) return {};
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    Reader gif(buffer, "gif");
    QImageReader &reader = gif.reader;
    const GifCanvas canvas = gifCanvas(data);
    if (!allowsPixels(reader.size()) || !allowsPixels(canvas.screen)) return {};
    // The reader draws each frame on its own screen, and each frame kept is a copy of it.
    const qint64 screen = std::max<qint64>(1, bitmapBytes(canvas.screen, QImage::Format_ARGB32));
    const qint64 kept = std::clamp<qint64>(maxBytes / screen, 1, std::max(1, reader.imageCount()));
    const std::optional<qint64> need =
        withinBudget(readerBytes(reader, Format::Gif, data, {}) + screen * kept);
    if (!need) return {};
    const DecodeBudget::Share share(*need);
    std::vector<Frame> frames;
    qint64 decoded = 0;
    while (reader.canRead()) {
        const QImage frame = reader.read();
        if (frame.isNull() || !allowsPixels(frame.size())) break;
        decoded += frame.sizeInBytes();
        if (decoded > maxBytes) break;
        frames.push_back({Image(frame), reader.nextImageDelay()});
        if (!reader.supportsAnimation()) break;
    }
    return frames;
}

QSize ImageDecoder::pixelSize(const QByteArray &data) {
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    return sizeOf(buffer, data);
}

QSize ImageDecoder::pixelSizeOfFile(const QString &path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {0, 0};
    if (formatOf(file.peek(16)) != Format::Tiff) return sizeOf(file, {});
    // A TIFF's strip table may lie anywhere in it: read whole, as for its decoding.
    const QByteArray bytes = file.read(kMaxFileBytes + 1);
    return bytes.size() > kMaxFileBytes ? QSize(0, 0) : pixelSize(bytes);
}

}  // namespace platform::media
