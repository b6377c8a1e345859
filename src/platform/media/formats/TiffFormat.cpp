#include "platform/media/formats/TiffFormat.h"

#include "platform/foundation/Logger.h"
#include "platform/media/formats/JpegFormat.h"

#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform::media {

namespace {

// The fields that say how a TIFF picture is stored (TIFF 6.0's numbers).
enum Tag : quint16 {
    kImageWidth = 256,
    kImageLength = 257,
    kBitsPerSample = 258,
    kCompression = 259,
    kStripOffsets = 273,
    kSamplesPerPixel = 277,
    kRowsPerStrip = 278,
    kStripByteCounts = 279,
    kPlanarConfiguration = 284,
    kTileWidth = 322,
    kTileLength = 323,
    kTileOffsets = 324,
    kTileByteCounts = 325,
};
constexpr quint32 kOldJpeg = 6;
constexpr quint32 kJpeg = 7;
constexpr qsizetype kEntryBytes = 12;
constexpr quint32 kSeparatePlanes = 2;
// Strips (or tiles) any picture may have, and beyond them one for each this many pixels: a strip of one
// row of a picture 16 pixels wide.
constexpr double kAnyPictureStrips = 4096;
constexpr double kLeastPixelsPerStrip = 16;
// A reader keeps each strip's offset and length as eight bytes.
constexpr qint64 kTableBytesPerStrip = 16;

// A TIFF's bytes in the order its header names.
class TiffBytes {
public:
    explicit TiffBytes(QByteArrayView bytes) : bytes_(bytes), little_(bytes.startsWith("II")) {}

    qsizetype size() const { return bytes_.size(); }
    QByteArrayView range(qsizetype at, qsizetype length) const { return bytes_.sliced(at, length); }

    std::optional<quint32> number(qsizetype at, qsizetype width) const {
        if (at < 0 || width > 4 || at > size() - width) return std::nullopt;
        const void *from = bytes_.data() + at;
        switch (width) {
            case 1:
                return quint8(bytes_[at]);
            case 2:
                return little_ ? qFromLittleEndian<quint16>(from) : qFromBigEndian<quint16>(from);
            case 4:
                return little_ ? qFromLittleEndian<quint32>(from) : qFromBigEndian<quint32>(from);
        }
        return std::nullopt;
    }

private:
    QByteArrayView bytes_;
    bool little_;
};

// One field of a directory: its values' type and count, and the entry that holds them.
struct Field {
    quint16 type = 0;
    quint32 count = 0;
    qsizetype entry = -1;
};

// Unsigned byte, short and long values; other types are none of a strip table's. 0 for other types.
qsizetype widthOf(const Field &field) {
    return field.type == 1 ? 1 : field.type == 3 ? 2 : field.type == 4 ? 4 : 0;
}

// Whether the field's values may lie within the file, read or not.
bool fitsIn(const TiffBytes &tiff, const Field &field) {
    const qsizetype width = widthOf(field);
    return width != 0 && field.count <= quint32(tiff.size() / width);
}

std::optional<std::vector<quint32>> valuesOf(const TiffBytes &tiff, const Field &field) {
    const qsizetype width = widthOf(field);
    if (!fitsIn(tiff, field)) return std::nullopt;
    qsizetype at = field.entry + 8;
    if (qsizetype(field.count) * width > 4) {
        const std::optional<quint32> offset = tiff.number(at, 4);
        if (!offset) return std::nullopt;
        at = *offset;
    }
    if (at > tiff.size() - qsizetype(field.count) * width) return std::nullopt;
    std::vector<quint32> values(field.count);
    for (quint32 i = 0; i < field.count; ++i) values[i] = *tiff.number(at + i * width, width);
    return values;
}

using Layout = std::map<quint16, Field>;

// The fields of the first directory that tell the size of its picture and where it lies; none when the
// directory cannot be read or names one of them twice (readers differ on which one counts).
std::optional<Layout> layoutOf(const TiffBytes &tiff) {
    static const std::set<quint16> kLayoutTags = {
        kImageWidth,      kImageLength,  kBitsPerSample,   kCompression,         kStripOffsets,
        kSamplesPerPixel, kRowsPerStrip, kStripByteCounts, kPlanarConfiguration, kTileWidth,
        kTileLength,      kTileOffsets,  kTileByteCounts};
    const std::optional<quint32> directory = tiff.number(4, 4);
    const std::optional<quint32> entries = directory ? tiff.number(*directory, 2) : std::nullopt;
    if (!entries || qsizetype(*directory) + 2 + *entries * kEntryBytes > tiff.size()) return std::nullopt;
    Layout layout;
    for (quint32 i = 0; i < *entries; ++i) {
        const qsizetype entry = *directory + 2 + i * kEntryBytes;
        const quint16 tag = quint16(*tiff.number(entry, 2));
        if (!kLayoutTags.contains(tag)) continue;
        const Field field{quint16(*tiff.number(entry + 2, 2)), *tiff.number(entry + 4, 4), entry};
        if (!layout.emplace(tag, field).second) return std::nullopt;
    }
    return layout;
}

std::optional<std::vector<quint32>> valuesOf(const TiffBytes &tiff, const Layout &layout, quint16 tag) {
    const auto found = layout.find(tag);
    return found == layout.end() ? std::nullopt : valuesOf(tiff, found->second);
}

std::optional<quint32> firstOf(const TiffBytes &tiff, const Layout &layout, quint16 tag) {
    const auto values = valuesOf(tiff, layout, tag);
    return values && !values->empty() ? std::optional(values->front()) : std::nullopt;
}

// How the first picture is cut into strips (or tiles), as a reader counts them from its sizes.
struct Geometry {
    double width = 0, height = 0;
    double samples = 1;  // in each strip: all of a pixel's, or one plane's
    double bitsPerSample = 1;
    bool tiled = false;
    double stripWidth = 0, stripRows = 0;  // a strip spans the picture's width
    double count = 0;                      // strips (or tiles), of all planes
};

std::optional<Geometry> geometryOf(const TiffBytes &tiff, const Layout &layout) {
    const auto width = firstOf(tiff, layout, kImageWidth);
    const auto height = firstOf(tiff, layout, kImageLength);
    const quint32 samples = firstOf(tiff, layout, kSamplesPerPixel).value_or(1);
    if (!width || !height || samples == 0) return std::nullopt;
    Geometry shape;
    shape.width = *width;
    shape.height = *height;
    const bool separate = firstOf(tiff, layout, kPlanarConfiguration).value_or(1) == kSeparatePlanes;
    const double planes = separate ? samples : 1;
    shape.samples = separate ? 1 : samples;
    if (layout.contains(kBitsPerSample)) {
        const auto bits = valuesOf(tiff, layout, kBitsPerSample);
        if (!bits || bits->empty()) return std::nullopt;
        shape.bitsPerSample = *std::max_element(bits->begin(), bits->end());
    }
    shape.tiled =
        layout.contains(kTileWidth) || layout.contains(kTileLength) || layout.contains(kTileOffsets);
    if (shape.tiled) {
        const quint32 tileWidth = firstOf(tiff, layout, kTileWidth).value_or(0);
        const quint32 tileLength = firstOf(tiff, layout, kTileLength).value_or(0);
        if (tileWidth == 0 || tileLength == 0) return std::nullopt;
        shape.stripWidth = tileWidth;
        shape.stripRows = tileLength;
        shape.count = planes * std::ceil(shape.width / tileWidth) * std::ceil(shape.height / tileLength);
    } else {
        const quint32 rows = firstOf(tiff, layout, kRowsPerStrip).value_or(~quint32(0));
        if (rows == 0) return std::nullopt;
        shape.stripWidth = shape.width;
        shape.stripRows = std::min<double>(rows, shape.height);
        shape.count = planes * std::ceil(shape.height / rows);
    }
    return shape;
}

// Whether the first picture of a TIFF names a strip (or tile) table a reader may read: no more strips than
// its rows give (tiles than its grid gives), one for each 16 pixels at most past the first 4096, the
// pixels counted up to `mostPixels`, each table within the file, and no field that places them named
// twice (readers differ on which one counts).
bool layoutIsBounded(QByteArrayView bytes, qint64 mostPixels) {
    const TiffBytes tiff(bytes);
    const std::optional<Layout> layout = layoutOf(tiff);
    const std::optional<Geometry> shape = layout ? geometryOf(tiff, *layout) : std::nullopt;
    if (!shape) return false;
    const double pixels = std::min(shape->width * shape->height, double(mostPixels));
    const double most = std::max(kAnyPictureStrips, std::floor(pixels / kLeastPixelsPerStrip));
    if (shape->count > most) return false;
    for (const quint16 table : {kStripOffsets, kStripByteCounts, kTileOffsets, kTileByteCounts}) {
        const auto field = layout->find(table);
        if (field != layout->end() && (field->second.count > most || !fitsIn(tiff, field->second)))
            return false;
    }
    return true;
}

// What a TIFF reader holds beside the bitmap: its strip (or tile) tables, eight bytes for each offset and
// each length, and one strip (or tile) decoded. Only for a TIFF whose layout is bounded.
qint64 stripBytes(QByteArrayView bytes) {
    const TiffBytes tiff(bytes);
    const std::optional<Layout> layout = layoutOf(tiff);
    const std::optional<Geometry> shape = layout ? geometryOf(tiff, *layout) : std::nullopt;
    if (!shape) return 0;
    const double row = std::ceil(shape->stripWidth * shape->samples * shape->bitsPerSample / 8);
    return qint64(std::min(shape->count * kTableBytesPerStrip + row * shape->stripRows, 1e15));
}

// Whether the first picture of a TIFF (the one a reader decodes) asks a bounded work: its layout is
// bounded, and it is not JPEG-compressed, or its JPEG strips (or tiles) lie apart, none empty, and have no
// more than `mostScans` scans each.
bool workIsBounded(QByteArrayView bytes, int mostScans, qint64 mostPixels) {
    if (!layoutIsBounded(bytes, mostPixels)) return false;
    const TiffBytes tiff(bytes);
    const std::optional<Layout> layout = layoutOf(tiff);
    if (!layout) return false;
    const auto compression =
        layout->contains(kCompression) ? valuesOf(tiff, *layout, kCompression) : std::vector<quint32>{1};
    if (!compression || compression->empty()) return false;
    if (compression->front() != kJpeg && compression->front() != kOldJpeg) return true;

    // Strips or tiles, never both: readers differ on which they take. Missing or empty counts a reader
    // guesses, as far as the end of the file.
    const bool tiled = layout->contains(kTileOffsets);
    if (tiled == layout->contains(kStripOffsets)) return false;
    const auto offsets = valuesOf(tiff, *layout, tiled ? kTileOffsets : kStripOffsets);
    const auto counts = valuesOf(tiff, *layout, tiled ? kTileByteCounts : kStripByteCounts);
    if (!offsets || !counts || offsets->size() != counts->size()) return false;

    std::vector<std::pair<qsizetype, qsizetype>> strips;  // where each starts and ends, within the file
    for (size_t i = 0; i < offsets->size(); ++i) {
        if (counts->at(i) == 0) return false;
        const qsizetype start = std::min<qsizetype>(offsets->at(i), tiff.size());
        strips.emplace_back(start, std::min<qsizetype>(start + counts->at(i), tiff.size()));
    }
    std::sort(strips.begin(), strips.end());
    for (size_t i = 0; i < strips.size(); ++i) {
        const auto [start, end] = strips[i];
        if (i > 0 && start < strips[i - 1].second) return false;
        if (JpegFormat::scans(tiff.range(start, end - start), mostScans) > mostScans) return false;
    }
    return true;
}

}  // namespace

bool TiffFormat::boundsWork(QByteArrayView bytes) const {
    if (workIsBounded(bytes, ImageDecoder::kMaxJpegScans, ImageDecoder::maxPixels())) return true;
    log::error(
        "picture not decoded: a TIFF whose JPEG strips share bytes or have more than {} scans, or whose "
        "strip table does not read or names more strips than its size gives",
        ImageDecoder::kMaxJpegScans);
    return false;
}

bool TiffFormat::headerReads(QByteArrayView bytes) const {
    if (layoutIsBounded(bytes, ImageDecoder::maxPixels())) return true;
    log::error(
        "picture size not read: a TIFF whose strip table does not read or names more strips than its size "
        "gives");
    return false;
}

// Beside the bitmap, its strip table and one strip.
qint64 TiffFormat::readerBytes(QImageReader &reader, QByteArrayView bytes, QSize scaled) const {
    return QtReadFormat::readerBytes(reader, bytes, scaled) + stripBytes(bytes);
}

}  // namespace platform::media
