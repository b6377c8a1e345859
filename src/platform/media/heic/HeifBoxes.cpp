#include "platform/media/heic/HeifBoxes.h"

#include "platform/media/ImageDecoder.h"
#include "platform/media/heic/BoxReader.h"

#include <QHash>
#include <QIODevice>
#include <QList>
#include <QSet>
#include <algorithm>
#include <limits>

namespace platform::media::heic {

namespace {

// Phones write a file type, the meta box and the coded pictures; a meta box is a few kilobytes, tens for a
// grid of hundreds of tiles. Both readers of the top level keep to these bounds, so that they agree.
constexpr int kMostTopLevelBoxes = 64;
constexpr qint64 kLargestMeta = 4 * 1024 * 1024;

std::optional<QByteArrayView> metaOf(QByteArrayView file) {
    BoxReader reader(file);
    for (int i = 0; i < kMostTopLevelBoxes; ++i) {
        const std::optional<Box> box = nextBox(reader);
        if (!box) break;
        if (box->type == "meta")
            return box->body.size() <= kLargestMeta ? std::optional(box->body) : std::nullopt;
    }
    return std::nullopt;
}

// Reads each top-level box's header and seeks past its body, but for the meta box's.
std::optional<QByteArray> metaOf(QIODevice &file) {
    if (!file.seek(0)) return std::nullopt;
    for (int i = 0; i < kMostTopLevelBoxes; ++i) {
        const qint64 at = file.pos();
        const QByteArray head = file.read(16);
        BoxReader reader(head);
        const std::optional<BoxHeader> header = headerOf(reader);
        if (!header) return std::nullopt;
        const qint64 start = at + head.size() - reader.rest().size();
        const qint64 left = file.size() - start;
        const qint64 body = header->body == kToTheEnd ? left : header->body;
        if (body > left) return std::nullopt;
        if (header->type == "meta") {
            if (body > kLargestMeta || !file.seek(start)) return std::nullopt;
            QByteArray meta = file.read(body);
            return meta.size() == body ? std::optional(meta) : std::nullopt;
        }
        if (!file.seek(start + body)) return std::nullopt;
    }
    return std::nullopt;
}

// A meta box's children (past its version and flags) and the number of its primary item.
struct Meta {
    QByteArrayView boxes;
    quint32 primary;
};

std::optional<Meta> readMeta(QByteArrayView body) {
    BoxReader full(body);
    full.version();
    if (full.failed()) return std::nullopt;
    const QByteArrayView boxes = full.rest();
    const std::optional<QByteArrayView> pitm = childOf(boxes, "pitm");
    if (!pitm) return std::nullopt;
    BoxReader primaryBox(*pitm);
    const quint32 primary = primaryBox.number(primaryBox.version() == 0 ? 2 : 4);
    if (primaryBox.failed()) return std::nullopt;
    return Meta{boxes, primary};
}

// The properties of some items: the boxes ipco holds, as ipma associates them.
class Properties {
public:
    // Those of `items`; none when iprp does not read. A file without iprp gives no item any.
    static std::optional<Properties> read(QByteArrayView metaBoxes, const QSet<quint32> &items) {
        Properties properties;
        const std::optional<QByteArrayView> iprp = childOf(metaBoxes, "iprp");
        if (!iprp) return properties;
        const std::optional<QByteArrayView> ipco = childOf(*iprp, "ipco");
        if (!ipco) return std::nullopt;
        BoxReader held(*ipco);
        while (const std::optional<Box> box = nextBox(held))
            if (properties.held_.size() < kMostNumbered) properties.held_.append(*box);
        BoxReader boxes(*iprp);
        while (const std::optional<Box> box = nextBox(boxes))
            if (box->type == "ipma" && !properties.associate(box->body, items)) return std::nullopt;
        if (!held.atEnd() || !boxes.atEnd()) return std::nullopt;
        return properties;
    }

    // `item`'s properties in order; none when one of them is not held.
    std::optional<QList<Box>> of(quint32 item) const {
        QList<Box> boxes;
        for (const quint16 number : associated_.value(item)) {
            if (number == 0) continue;  // no property
            if (number > held_.size()) return std::nullopt;
            boxes.append(held_[number - 1]);
        }
        return boxes;
    }

    // The sides its ispe declares, unturned; none without one, or with a side of 0.
    std::optional<QSize> declared(quint32 item) const {
        const std::optional<QList<Box>> boxes = of(item);
        return boxes ? sidesOf(*boxes) : std::nullopt;
    }

    // As it is seen: each quarter or three-quarter turn swaps its sides.
    std::optional<QSize> seen(quint32 item) const {
        const std::optional<QList<Box>> boxes = of(item);
        std::optional<QSize> size = boxes ? sidesOf(*boxes) : std::nullopt;
        if (!size) return std::nullopt;
        for (const Box &box : *boxes) {
            if (box.type != "irot") continue;
            if (box.body.isEmpty()) return std::nullopt;
            if (box.body[0] & 1) size->transpose();  // its angle, in quarter turns, in the low two bits
        }
        return size;
    }

private:
    // Numbers of 15 bits at most name a property.
    static constexpr qsizetype kMostNumbered = 0x7fff;

    bool associate(QByteArrayView ipma, const QSet<quint32> &items) {
        BoxReader reader(ipma);
        const quint32 version = reader.number(1);
        const bool wide = reader.number(3) & 1;
        const quint32 entries = reader.number(4);
        for (quint32 i = 0; i < entries && !reader.failed(); ++i) {
            const quint32 item = reader.number(version == 0 ? 2 : 4);
            const quint32 count = reader.number(1);
            QList<quint16> *into = items.contains(item) ? &associated_[item] : nullptr;
            for (quint32 j = 0; j < count && !reader.failed(); ++j) {
                // The top bit marks a property as essential.
                const quint32 number = reader.number(wide ? 2 : 1) & (wide ? 0x7fff : 0x7f);
                if (into) into->append(quint16(number));
            }
        }
        return !reader.failed();
    }

    // The first ispe's sides; none with one of 0 or past what a size holds.
    static std::optional<QSize> sidesOf(const QList<Box> &properties) {
        const auto ispe = std::find_if(properties.cbegin(), properties.cend(),
                                       [](const Box &box) { return box.type == "ispe"; });
        if (ispe == properties.cend()) return std::nullopt;
        BoxReader reader(ispe->body);
        reader.version();
        const quint32 width = reader.number(4), height = reader.number(4);
        constexpr quint32 kLongest = std::numeric_limits<int>::max();
        if (reader.failed() || width == 0 || height == 0 || width > kLongest || height > kLongest)
            return std::nullopt;
        return QSize(int(width), int(height));
    }

    QList<Box> held_;  // ipco's boxes, numbered from 1
    QHash<quint32, QList<quint16>> associated_;
};

// How wide iloc's numbers are: 0, 4 or 8 bytes.
struct Widths {
    int offset, length, base, index;
};

// The first `most` bytes (fewer if it is shorter) of the data that `count` extents place in `source`, from
// `base` on; none when one does not lie within it.
std::optional<QByteArray> dataOf(BoxReader extents, quint32 count, const Widths &widths,
                                 QByteArrayView source, quint64 base, qsizetype most) {
    QByteArray bytes;
    // Each extent adds a byte at least or ends the walk, so `most` bounds it.
    for (quint32 i = 0; i < count && bytes.size() < most; ++i) {
        extents.wide(widths.index);
        const quint64 offset = extents.wide(widths.offset), length = extents.wide(widths.length);
        const quint64 size = quint64(source.size());
        if (extents.failed() || base > size || offset > size - base) return std::nullopt;
        const QByteArrayView rest = source.sliced(qsizetype(base + offset));
        if (length > quint64(rest.size())) return std::nullopt;
        const QByteArrayView extent =
            length == 0 ? rest : rest.first(qsizetype(length));  // 0: all that follows
        if (extent.isEmpty()) return std::nullopt;
        bytes.append(extent.first(std::min(extent.size(), most - bytes.size())));
    }
    return bytes;
}

// The first `most` bytes of each of `items`' data, in the file or the idat box as iloc places it. An item
// whose data does not read is left out; all are when iloc does not read.
QHash<quint32, QByteArray> leadingBytes(QByteArrayView file, QByteArrayView metaBoxes,
                                        const QSet<quint32> &items, qsizetype most) {
    const std::optional<QByteArrayView> iloc = childOf(metaBoxes, "iloc");
    if (!iloc) return {};
    const QByteArrayView idat = childOf(metaBoxes, "idat").value_or(QByteArrayView());
    BoxReader reader(*iloc);
    const quint32 version = reader.version();
    const quint32 sizes = reader.number(2);
    const Widths widths{int(sizes >> 12), int(sizes >> 8 & 15), int(sizes >> 4 & 15),
                        version == 0 ? 0 : int(sizes & 15)};
    for (const int width : {widths.offset, widths.length, widths.base, widths.index})
        if (width != 0 && width != 4 && width != 8) return {};
    if (version > 2) return {};
    const int idSize = version < 2 ? 2 : 4;
    const quint32 count = reader.number(idSize);
    QHash<quint32, QByteArray> found;
    for (quint32 i = 0; i < count && !reader.failed(); ++i) {
        const quint32 item = reader.number(idSize);
        const quint32 method = version == 0 ? 0 : reader.number(2) & 15;
        const quint32 otherFile = reader.number(2);
        const quint64 base = reader.wide(widths.base);
        const quint32 extentCount = reader.number(2);
        const QByteArrayView extents =
            reader.take(qsizetype(extentCount) * (widths.index + widths.offset + widths.length));
        // In the file or in idat; not in another file, nor made of other items.
        if (!items.contains(item) || found.contains(item) || otherFile != 0 || method > 1) continue;
        const std::optional<QByteArray> data =
            dataOf(BoxReader(extents), extentCount, widths, method == 0 ? file : idat, base, most);
        if (data) found.insert(item, *data);
    }
    return reader.failed() ? QHash<quint32, QByteArray>() : found;
}

// A grid's description: how many tiles it pastes, and the size of the picture it builds of them.
struct Grid {
    quint32 tiles;
    quint32 width;
    quint32 height;
};
// A version, flags (the lowest: sides of 32 bits, not 16), rows - 1, columns - 1, width, height.
constexpr qsizetype kLongestGrid = 12;

std::optional<Grid> gridOf(QByteArrayView description) {
    BoxReader reader(description);
    const quint32 version = reader.number(1);
    const int sideSize = reader.number(1) & 1 ? 4 : 2;
    const quint32 rows = reader.number(1) + 1, columns = reader.number(1) + 1;
    const quint32 width = reader.number(sideSize), height = reader.number(sideSize);
    if (reader.failed() || version != 0) return std::nullopt;
    return Grid{rows * columns, width, height};
}

struct Items {
    QHash<quint32, QByteArray> types;         // item -> its type
    QHash<quint32, QList<quint32>> sources;   // derived item -> what it is derived from
    QHash<quint32, QByteArray> descriptions;  // grid -> the first bytes of its data
    Properties properties;                    // each grid's
};

bool readTypes(QByteArrayView iinf, Items &items) {
    BoxReader reader(iinf);
    reader.number(reader.version() == 0 ? 2 : 4);  // the entry count, which the boxes themselves tell
    if (reader.failed()) return false;
    BoxReader entries(reader.rest());
    while (const std::optional<Box> box = nextBox(entries)) {
        if (box->type != "infe") continue;
        BoxReader entry(box->body);
        const quint32 version = entry.version();
        if (version < 2) continue;  // an item of no type: no picture
        const quint32 id = entry.number(version == 2 ? 2 : 4);
        entry.number(2);  // its protection
        const QByteArrayView type = entry.take(4);
        if (entry.failed()) return false;
        items.types.insert(id, type.toByteArray());
    }
    return entries.atEnd();
}

// Each reference of `type` in iref: from an item to the items it names.
bool readReferences(QByteArrayView iref, QByteArrayView type, QHash<quint32, QList<quint32>> &to) {
    BoxReader reader(iref);
    const int idSize = reader.version() == 0 ? 2 : 4;
    if (reader.failed()) return false;
    BoxReader references(reader.rest());
    while (const std::optional<Box> box = nextBox(references)) {
        if (box->type != type) continue;
        BoxReader reference(box->body);
        const quint32 from = reference.number(idSize);
        const quint32 count = reference.number(2);
        QList<quint32> &named = to[from];
        for (quint32 i = 0; i < count && !reference.failed(); ++i) named.append(reference.number(idSize));
        if (reference.failed()) return false;
    }
    return references.atEnd();
}

bool readSources(QByteArrayView iref, Items &items) {
    return readReferences(iref, "dimg", items.sources);
}

// The bit depth a property declares: an HEVC configuration's luma and chroma, or each channel of "pixi";
// 0 for any other property.
int bitDepthOf(const Box &property) {
    BoxReader reader(property.body);
    int deepest = 0;
    if (property.type == "hvcC") {
        // Its version, profile, compatibility (4), constraints (6), level, segmentation (2), parallelism and
        // chroma come before the depths, each less 8 in its low three bits.
        reader.take(17);
        for (int i = 0; i < 2; ++i) deepest = std::max(deepest, int(reader.number(1) & 7) + 8);
    } else if (property.type == "pixi") {
        reader.version();
        for (quint32 channels = reader.number(1); channels > 0 && !reader.failed(); --channels)
            deepest = std::max(deepest, int(reader.number(1)));
    }
    return reader.failed() ? 0 : deepest;
}

bool isCoded(const QByteArray &type) {
    return type == "hvc1" || type == "av01";
}

bool isDerived(const QByteArray &type) {
    return type == "grid" || type == "iden" || type == "iovl";
}

// Derivations nest a few deep in files cameras write; deeper ones are refused rather than followed.
constexpr int kDeepestDerivation = 8;

// Each item is judged once, however many derivations share it: a few hundred bytes of references cannot
// make this walk the same sources over and over.
class Judge {
public:
    explicit Judge(const Items &items) : items_(items) {}

    bool isWhole(quint32 id) {
        if (const auto known = judged_.constFind(id); known != judged_.cend()) return *known;
        const auto type = items_.types.constFind(id);
        bool whole = false;
        if (type == items_.types.cend() || through_.contains(id))
            whole = false;
        else if (isCoded(*type))
            whole = true;
        else if (isDerived(*type) && through_.size() < kDeepestDerivation)
            whole = (*type != "grid" || gridIsDeclared(id)) && sourcesAreWhole(id);
        // A derivation met again through itself is refused where it is met, not judged for good.
        if (!through_.contains(id)) judged_.insert(id, whole);
        return whole;
    }

private:
    // libheif builds a grid at the size its description gives, whatever its ispe declares, and pastes a
    // source into each tile.
    bool gridIsDeclared(quint32 id) const {
        const std::optional<Grid> grid = gridOf(items_.descriptions.value(id));
        const std::optional<QSize> declared = items_.properties.declared(id);
        return grid && declared && grid->width <= quint32(declared->width()) &&
               grid->height <= quint32(declared->height()) &&
               items_.sources.value(id).size() == qsizetype(grid->tiles);
    }

    bool sourcesAreWhole(quint32 id) {
        const QList<quint32> sources = items_.sources.value(id);
        if (sources.isEmpty()) return false;
        through_.insert(id);
        bool whole = true;
        for (const quint32 source : sources) {
            if (isWhole(source)) continue;
            whole = false;
            break;
        }
        through_.remove(id);
        return whole;
    }

    const Items &items_;
    QHash<quint32, bool> judged_;
    QSet<quint32> through_;
};

// Counts are held below this, so that the sum of two never overflows: far beyond any picture's.
constexpr qint64 kMostCounted = qint64(1) << 61;

qint64 countedSum(qint64 a, qint64 b) {
    return std::min(a + b, kMostCounted);
}

// What libheif makes of pictures, from their declared sizes: each picture is walked once, however many
// derivations paste it, and one that reaches itself makes nothing.
class Making {
public:
    explicit Making(const Items &items) : items_(items) {}

    // The pixels `id` counts where it is pasted: its own, and a derived picture's sources' as pasted into it.
    std::optional<qint64> pasted(quint32 id) {
        if (const auto known = pasted_.constFind(id); known != pasted_.cend()) return *known;
        const std::optional<QSize> size = items_.properties.declared(id);
        const bool derived = isDerived(items_.types.value(id));
        if (!size || through_.contains(id) || (derived && through_.size() >= kDeepestDerivation))
            return std::nullopt;
        longestSide_ = std::max<qint64>({longestSide_, size->width(), size->height()});
        std::optional<qint64> pixels = std::min(qint64(size->width()) * size->height(), kMostCounted);
        if (derived) {
            through_.insert(id);
            for (const quint32 source : items_.sources.value(id)) {
                const std::optional<qint64> inSource = pasted(source);
                pixels = inSource ? std::optional(countedSum(*pixels, *inSource)) : std::nullopt;
                if (!pixels) break;
            }
            through_.remove(id);
        }
        if (pixels) pasted_.insert(id, *pixels);
        return pixels;
    }

    // The pixels libheif counts making `id`: a derived picture's as pasted, none of a coded one's.
    std::optional<qint64> derived(quint32 id) {
        const std::optional<qint64> pixels = pasted(id);
        if (!pixels) return std::nullopt;
        return isDerived(items_.types.value(id)) ? *pixels : 0;
    }

    qint64 longestSide() const { return longestSide_; }

private:
    const Items &items_;
    QHash<quint32, qint64> pasted_;
    QSet<quint32> through_;
    qint64 longestSide_ = 0;
};

std::optional<QSize> sizeDeclaredIn(QByteArrayView metaBody) {
    const std::optional<Meta> meta = readMeta(metaBody);
    if (!meta) return std::nullopt;
    const std::optional<Properties> properties = Properties::read(meta->boxes, {meta->primary});
    return properties ? properties->seen(meta->primary) : std::nullopt;
}

}  // namespace

std::optional<Coding> declaredCoding(QByteArrayView file) {
    const std::optional<QByteArrayView> body = metaOf(file);
    const std::optional<Meta> meta = body ? readMeta(*body) : std::nullopt;
    if (!meta) return std::nullopt;
    QHash<quint32, QList<quint32>> sources, auxiliaries;
    if (const std::optional<QByteArrayView> iref = childOf(meta->boxes, "iref");
        iref && (!readReferences(*iref, "dimg", sources) || !readReferences(*iref, "auxl", auxiliaries)))
        return std::nullopt;
    QSet<quint32> described{meta->primary};
    if (!sources.value(meta->primary).isEmpty()) described.insert(sources.value(meta->primary).first());
    const std::optional<Properties> properties = Properties::read(meta->boxes, described);
    if (!properties) return std::nullopt;
    Coding coding;
    for (const quint32 item : described) {
        const std::optional<QList<Box>> boxes = properties->of(item);
        if (!boxes) return std::nullopt;
        for (const Box &property : *boxes) coding.bitDepth = std::max(coding.bitDepth, bitDepthOf(property));
    }
    for (auto named = auxiliaries.cbegin(); named != auxiliaries.cend(); ++named)
        coding.alpha = coding.alpha || named->contains(meta->primary);
    return coding;
}

qint64 decodeShare(QByteArrayView file, QSize decoded) {
    const Coding coding = declaredCoding(file).value_or(Coding{16, true});
    return qint64(decoded.width()) * decoded.height() *
           ImageDecoder::heifBytesPerPixel(coding.bitDepth, coding.alpha);
}

bool mainPictureIsWhole(QByteArrayView file) {
    const std::optional<QByteArrayView> body = metaOf(file);
    const std::optional<Meta> meta = body ? readMeta(*body) : std::nullopt;
    if (!meta) return false;
    const std::optional<QByteArrayView> iinf = childOf(meta->boxes, "iinf");
    Items items;
    if (!iinf || !readTypes(*iinf, items)) return false;
    const std::optional<QByteArrayView> iref = childOf(meta->boxes, "iref");
    if (iref && !readSources(*iref, items)) return false;
    QSet<quint32> grids;
    for (auto type = items.types.cbegin(); type != items.types.cend(); ++type)
        if (*type == "grid") grids.insert(type.key());
    std::optional<Properties> properties = Properties::read(meta->boxes, grids);
    if (!properties) return false;
    items.properties = std::move(*properties);
    items.descriptions = leadingBytes(file, meta->boxes, grids, kLongestGrid);
    return Judge(items).isWhole(meta->primary);
}

int declaredTiles(QByteArrayView file) {
    const std::optional<QByteArrayView> body = metaOf(file);
    const std::optional<Meta> meta = body ? readMeta(*body) : std::nullopt;
    const std::optional<QByteArrayView> iinf = meta ? childOf(meta->boxes, "iinf") : std::nullopt;
    const std::optional<QByteArrayView> iref = meta ? childOf(meta->boxes, "iref") : std::nullopt;
    Items items;
    if (!iinf || !iref || !readTypes(*iinf, items) || !readSources(*iref, items) ||
        items.types.value(meta->primary) != "grid")
        return 1;
    return std::max<int>(int(items.sources.value(meta->primary).size()), 1);
}

std::optional<Extent> declaredExtent(QByteArrayView file, quint32 item) {
    const std::optional<QByteArrayView> body = metaOf(file);
    const std::optional<Meta> meta = body ? readMeta(*body) : std::nullopt;
    const std::optional<QByteArrayView> iinf = meta ? childOf(meta->boxes, "iinf") : std::nullopt;
    Items items;
    if (!iinf || !readTypes(*iinf, items)) return std::nullopt;
    QHash<quint32, QList<quint32>> auxiliaries;
    if (const std::optional<QByteArrayView> iref = childOf(meta->boxes, "iref");
        iref && (!readSources(*iref, items) || !readReferences(*iref, "auxl", auxiliaries)))
        return std::nullopt;
    const QList<quint32> ids = items.types.keys();
    std::optional<Properties> properties =
        Properties::read(meta->boxes, QSet<quint32>(ids.begin(), ids.end()));
    if (!properties) return std::nullopt;
    items.properties = std::move(*properties);
    QList<quint32> made{item};
    for (auto named = auxiliaries.cbegin(); named != auxiliaries.cend(); ++named)
        if (named->contains(item)) made.append(named.key());
    Making making(items);
    Extent extent;
    for (const quint32 picture : made) {
        const std::optional<qint64> pixels = making.derived(picture);
        if (!pixels) return std::nullopt;
        extent.derivedPixels = countedSum(extent.derivedPixels, *pixels);
    }
    extent.longestSide = making.longestSide();
    return extent;
}

std::optional<QList<Transform>> declaredTransforms(QByteArrayView file, quint32 item) {
    const std::optional<QByteArrayView> body = metaOf(file);
    const std::optional<Meta> meta = body ? readMeta(*body) : std::nullopt;
    const std::optional<Properties> properties = meta ? Properties::read(meta->boxes, {item}) : std::nullopt;
    const std::optional<QList<Box>> boxes = properties ? properties->of(item) : std::nullopt;
    if (!boxes) return std::nullopt;
    QList<Transform> transforms;
    for (const Box &box : *boxes) {
        if (box.type == "clap") transforms.append({Transform::Crop});
        if (box.type != "irot" && box.type != "imir") continue;
        if (box.body.isEmpty()) return std::nullopt;
        // A turn's angle is in the low two bits, a mirror's axis in the lowest.
        if (box.type == "irot") transforms.append({Transform::Turn, box.body[0] & 3});
        if (box.type == "imir") transforms.append({Transform::Mirror, box.body[0] & 1});
    }
    return transforms;
}

std::optional<QSize> declaredSize(QByteArrayView file) {
    const std::optional<QByteArrayView> meta = metaOf(file);
    return meta ? sizeDeclaredIn(*meta) : std::nullopt;
}

std::optional<QSize> declaredSize(QIODevice &file) {
    if (!file.isReadable() || file.isSequential()) return std::nullopt;
    const qint64 at = file.pos();
    const std::optional<QByteArray> meta = metaOf(file);
    file.seek(at);
    return meta ? sizeDeclaredIn(*meta) : std::nullopt;
}

}  // namespace platform::media::heic
