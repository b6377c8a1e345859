#include "platform/media/PictureWork.h"

#include <QtEndian>
#include <algorithm>
#include <cstring>
#include <map>
#include <optional>
#include <set>
#include <vector>

namespace platform::media {

namespace {

// The fields that say how a TIFF picture is stored (TIFF 6.0's numbers).
enum Tag : quint16 {
    kCompression = 259,
    kStripOffsets = 273,
    kStripByteCounts = 279,
    kTileOffsets = 324,
    kTileByteCounts = 325,
};
constexpr quint32 kOldJpeg = 6;
constexpr quint32 kJpeg = 7;
constexpr qsizetype kEntryBytes = 12;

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

// Unsigned byte, short and long values; other types are none of a strip table's.
std::optional<std::vector<quint32>> valuesOf(const TiffBytes &tiff, const Field &field) {
    const qsizetype width = field.type == 1 ? 1 : field.type == 3 ? 2 : field.type == 4 ? 4 : 0;
    if (width == 0 || field.count > quint32(tiff.size() / width)) return std::nullopt;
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

// The fields of the first directory that tell where its picture lies; none when the directory cannot be
// read or names one of them twice (readers differ on which one counts).
std::optional<Layout> layoutOf(const TiffBytes &tiff) {
    static const std::set<quint16> kLayoutTags = {kCompression, kStripOffsets, kStripByteCounts, kTileOffsets,
                                                  kTileByteCounts};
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

}  // namespace

// Segments are stepped over by their lengths, so markers inside them (an EXIF thumbnail's) do not count; in
// coded data a marker byte is always followed by a zero, a restart marker or the next segment.
int jpegScans(QByteArrayView jpeg, int most) {
    const auto *bytes = reinterpret_cast<const uchar *>(jpeg.data());
    const qsizetype size = jpeg.size();
    int scans = 0;
    qsizetype at = 2;  // past the start of the picture
    while (scans <= most && at + 1 < size) {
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
        if (kind == 0xDA) ++scans;
        at += 2 + ((qsizetype(bytes[at + 2]) << 8) | bytes[at + 3]);
    }
    return scans;
}

bool tiffWorkIsBounded(QByteArrayView bytes, int mostScans) {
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

}  // namespace platform::media
