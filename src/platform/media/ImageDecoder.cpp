#include "platform/media/ImageDecoder.h"

#include "platform/foundation/Logger.h"
#include "platform/media/HeifDecoder.h"
#include "platform/media/formats/GifFormat.h"
#include "platform/media/formats/PictureFormat.h"
#include "platform/media/formats/QtReadFormat.h"

#include <QBuffer>
#include <QFile>
#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <string_view>

namespace platform::media {

namespace {

// Read from the folder library's visit pool as well as the main thread.
std::atomic<qint64> cap{ImageDecoder::kMaxPixels};

// The home of the bytes' format, where it is one the app takes and the bytes ask a bounded work of its
// reader; a refusal says why.
const PictureFormat *takenFormat(QByteArrayView bytes) {
    const PictureFormat *format = PictureFormat::of(ImageDecoder::formatOf(bytes));
    if (!format) {
        log::error("picture not decoded: not a format the app takes");
        return nullptr;
    }
    return format->boundsWork(bytes) ? format : nullptr;
}

// The size from the header; a JPEG's scans are not counted for it, as no scan is read. A TIFF reader reads
// the strip table with the header: `bytes`, all of a TIFF's, are looked at first.
QSize sizeOf(QIODevice &device, QByteArrayView bytes) {
    const PictureFormat *format = PictureFormat::of(ImageDecoder::formatOf(device.peek(16)));
    return format ? format->size(device, bytes) : QSize(0, 0);
}

}  // namespace

qint64 ImageDecoder::maxPixels() {
    return cap.load();
}

void ImageDecoder::lowerMaxPixels(qint64 pixels) {
    cap.store(std::clamp<qint64>(pixels, 1, kMaxPixels));
    QtReadFormat::holdReadersToTheCap();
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
    // Constant data, never destroyed: a decode on a pool thread may still read it while the app's statics go.
    static constexpr std::array<std::string_view, 5> brands = {"heic", "heix", "hevc", "hevx", "mif1"};
    if (head.size() < 12 || head.mid(4, 4) != "ftyp") return false;
    const std::string_view brand(head.constData() + 8, 4);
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
    const PictureFormat *format = takenFormat(data);
    return format ? format->decode(data, fill) : Image();
}

qint64 ImageDecoder::shareOf(const QByteArray &data, QSize fill) {
    const PictureFormat *format = takenFormat(data);
    return format ? format->share(data, fill).value_or(0) : 0;
}

bool ImageDecoder::decodesWhole(const QByteArray &data, QSize fill) {
    if (fill.isEmpty()) return true;
    if (formatOf(data) != Format::Heic) return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    const HeifDecoder::Sizes sizes = HeifDecoder::shared().sizes(buffer, fill);
    return sizes.picture.isValid() && sizes.decoded == sizes.picture;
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
    if (formatOf(data) == Format::Gif) return GifFormat::shared().frames(data, maxBytes);
    const Image still = decode(data);
    if (still.isNull()) return {};
    return {Frame{still, 0}};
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

Image::Orientation ImageDecoder::orientationOf(const QByteArray &data) {
    const PictureFormat *format = PictureFormat::of(formatOf(data));
    return format ? format->orientation(data) : Image::Orientation::Up;
}

}  // namespace platform::media
