#include "platform/media/PictureWork.h"

#include <QRect>
#include <QtEndian>
#include <algorithm>
#include <cmath>
#include <cstring>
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

// Visits each segment of a JPEG in turn, its kind and where its body (past its length) starts, until the
// visit says stop. Segments are stepped over by their lengths, so markers inside them (an EXIF thumbnail's)
// are not visited; in coded data a marker byte is always followed by a zero, a restart marker or the next
// segment.
template <typename Visit>
void walkJpeg(QByteArrayView jpeg, Visit visit) {
    const auto *bytes = reinterpret_cast<const uchar *>(jpeg.data());
    const qsizetype size = jpeg.size();
    qsizetype at = 2;  // past the start of the picture
    while (at + 1 < size) {
        const void *marker = std::memchr(bytes + at, 0xFF, size_t(size - at));
        if (!marker) break;
        at = static_cast<const uchar *>(marker) - bytes;
        if (at + 1 >= size) break;
        const uchar kind = bytes[at + 1];
        if (kind == 0xD9) break;  // the end of the picture
        const bool standalone =
            kind == 0x00 || kind == 0xFF || kind == 0x01 || (kind >= 0xD0 && kind <= 0xD7);
        if (standalone || at + 3 >= size) {
            at += kind == 0xFF ? 1 : 2;
            continue;
        }
        if (!visit(kind, at + 4)) break;
        at += 2 + ((qsizetype(bytes[at + 2]) << 8) | bytes[at + 3]);
    }
}

bool isJpegFrame(uchar kind) {
    // SOF0 to SOF15, but for the Huffman and arithmetic tables and the reserved one.
    return kind >= 0xC0 && kind <= 0xCF && kind != 0xC4 && kind != 0xC8 && kind != 0xCC;
}

qint64 roundUp(qint64 value, qint64 step) {
    return (value + step - 1) / step * step;
}

quint16 bigEndian16(QByteArrayView bytes, qsizetype at) {
    return qFromBigEndian<quint16>(bytes.data() + at);
}

quint16 littleEndian16(QByteArrayView bytes, qsizetype at) {
    return qFromLittleEndian<quint16>(bytes.data() + at);
}

}  // namespace

int jpegScans(QByteArrayView jpeg, int most) {
    int scans = 0;
    walkJpeg(jpeg, [&](uchar kind, qsizetype) {
        if (kind == 0xDA) ++scans;
        return scans <= most;
    });
    return scans;
}

qint64 jpegCoefficientBytes(QByteArrayView jpeg) {
    int scans = 0;
    qsizetype frame = -1;
    bool progressive = false;
    walkJpeg(jpeg, [&](uchar kind, qsizetype body) {
        if (kind == 0xDA) ++scans;
        if (frame < 0 && isJpegFrame(kind)) {
            frame = body;
            progressive = (kind & 0x03) == 0x02;  // SOF2, SOF6, SOF10 and SOF14
        }
        return frame < 0 || (!progressive && scans < 2);
    });
    if (frame < 0 || (!progressive && scans < 2) || frame + 6 > jpeg.size()) return 0;
    const qint64 height = bigEndian16(jpeg, frame + 1);
    const qint64 width = bigEndian16(jpeg, frame + 3);
    const int components = quint8(jpeg[frame + 5]);
    if (frame + 6 + 3 * components > jpeg.size()) return 0;
    const auto sampling = [&](int component) { return quint8(jpeg[frame + 6 + 3 * component + 1]); };
    int widest = 0, tallest = 0;
    for (int c = 0; c < components; ++c) {
        widest = std::max(widest, sampling(c) >> 4);
        tallest = std::max(tallest, sampling(c) & 0x0F);
    }
    if (widest == 0 || tallest == 0) return 0;  // no decoder reads it
    // Each component's blocks of 64 two-byte coefficients, its rows and columns of blocks rounded up to
    // whole units of its sampling.
    constexpr qint64 kBlockBytes = 64 * 2;
    qint64 bytes = 0;
    for (int c = 0; c < components; ++c) {
        const int across = sampling(c) >> 4, down = sampling(c) & 0x0F;
        const qint64 columns = roundUp((width * across + 8 * widest - 1) / (8 * widest), std::max(across, 1));
        const qint64 rows = roundUp((height * down + 8 * tallest - 1) / (8 * tallest), std::max(down, 1));
        bytes += columns * rows * kBlockBytes;
    }
    return bytes;
}

bool tiffLayoutIsBounded(QByteArrayView bytes, qint64 mostPixels) {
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

qint64 tiffReaderBytes(QByteArrayView bytes) {
    const TiffBytes tiff(bytes);
    const std::optional<Layout> layout = layoutOf(tiff);
    const std::optional<Geometry> shape = layout ? geometryOf(tiff, *layout) : std::nullopt;
    if (!shape) return 0;
    const double row = std::ceil(shape->stripWidth * shape->samples * shape->bitsPerSample / 8);
    return qint64(std::min(shape->count * kTableBytesPerStrip + row * shape->stripRows, 1e15));
}

bool tiffWorkIsBounded(QByteArrayView bytes, int mostScans, qint64 mostPixels) {
    if (!tiffLayoutIsBounded(bytes, mostPixels)) return false;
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
        if (jpegScans(tiff.range(start, end - start), mostScans) > mostScans) return false;
    }
    return true;
}

GifCanvas gifCanvas(QByteArrayView gif) {
    const auto *bytes = reinterpret_cast<const uchar *>(gif.data());
    const qsizetype size = gif.size();
    constexpr qsizetype kHeaderBytes = 13, kDescriptorBytes = 10;
    GifCanvas canvas;
    if (size < kHeaderBytes) return canvas;
    const auto colourTable = [](uchar flags) {
        return flags & 0x80 ? 3 * (qsizetype(2) << (flags & 0x07)) : 0;
    };
    qsizetype at = kHeaderBytes + colourTable(bytes[10]);
    // Steps over data sub-blocks up to the empty one that ends them; false when the bytes end first.
    const auto skipBlocks = [&] {
        while (at < size) {
            const uchar length = bytes[at++];
            if (length == 0) return true;
            at += length;
        }
        return false;
    };
    QRect screen;
    bool restoresNext = false;
    while (at < size) {
        if (bytes[at] == 0x21 && at + 2 < size) {  // an extension; a graphic control one tells the disposal
            const uchar label = bytes[at + 1];
            at += 2;
            if (label == 0xF9 && at + 1 < size && bytes[at] >= 1)
                restoresNext = ((bytes[at + 1] >> 2) & 7) == 3;
            if (!skipBlocks()) break;
        } else if (bytes[at] == 0x2C && at + kDescriptorBytes <= size) {
            const QRect frame(littleEndian16(gif, at + 1), littleEndian16(gif, at + 3),
                              littleEndian16(gif, at + 5), littleEndian16(gif, at + 7));
            if (screen.isNull()) {
                // A reader takes a screen of no width or height from the first frame.
                const int width = littleEndian16(gif, 6), height = littleEndian16(gif, 8);
                screen = QRect(0, 0, width ? width : frame.right() + 1, height ? height : frame.bottom() + 1);
                canvas.screen = screen.size();
            }
            const QRect drawn = frame & screen;
            canvas.drawn += qint64(drawn.width()) * drawn.height();
            if (restoresNext) canvas.restored = canvas.restored.expandedTo(drawn.size());
            restoresNext = false;
            at += kDescriptorBytes + colourTable(bytes[at + 9]) + 1;  // and the code size
            if (!skipBlocks()) break;
        } else {
            break;  // the trailer, or bytes a reader stops at
        }
    }
    return canvas;
}

}  // namespace platform::media
