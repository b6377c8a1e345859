/*
 * Takes HEIF box structures apart and builds them again for tests. `codedPictureOf` uses BoxReader
 * to pull the primary item's properties and bytes out of a file written by libheif. The builders
 * (`box`, `fullBox`, and the makers of "iinf", "iref", "iprp" and "iloc") assemble `heicFile` from
 * Items and References. An item's id is its place in the list plus one, and the first item is the
 * primary picture. Grid items' data go in "idat" and every other item's data go in "mdat", which
 * follows the "meta" box.
 */
#include "support/HeifItems.h"

#include "platform/media/heic/BoxReader.h"

#include <QByteArrayView>
#include <QtEndian>
#include <algorithm>
#include <map>

namespace orvotest::heif {

namespace {

using platform::media::heic::Box;
using platform::media::heic::BoxReader;
using platform::media::heic::nextBox;

// The boxes one after another.
std::vector<Box> boxesIn(QByteArrayView bytes) {
    // Collects boxes until `nextBox` gives none, so nothing after a box it cannot read is
    // returned.
    std::vector<Box> boxes;
    BoxReader reader(bytes);
    while (const std::optional<Box> box = nextBox(reader)) boxes.push_back(*box);
    return boxes;
}

// A missing child gives an empty view, so the readers built on it see no bytes instead of needing
// a separate check.
QByteArrayView bodyOf(QByteArrayView bytes, QByteArrayView type) {
    return platform::media::heic::childOf(bytes, type).value_or(QByteArrayView());
}

// The primary item's properties, in the order its associations give them.
std::optional<std::vector<Property>> propertiesOf(QByteArrayView iprp, quint64 item) {
    // "ipma" names these boxes by index from 1, in their order in "ipco".
    const std::vector<Box> boxes = boxesIn(bodyOf(iprp, "ipco"));
    BoxReader ipma(bodyOf(iprp, "ipma"));
    quint32 flags = 0;
    const int version = int(ipma.version(&flags));
    // With flags bit 0 set, an association takes two bytes instead of one; its top bit marks it
    // essential and the other bits give the index, so the one byte 0x83 means index 3, essential.
    const int indexSize = flags & 1 ? 2 : 1;
    for (quint64 entries = ipma.number(4); entries > 0 && !ipma.failed(); --entries) {
        // Version 0 stores item ids in 16 bits, and later versions store them in 32.
        const quint64 id = ipma.number(version < 1 ? 2 : 4);
        std::vector<Property> properties;
        for (quint64 count = ipma.number(1); count > 0; --count) {
            const quint64 association = ipma.number(indexSize);
            const quint64 essential = 1ULL << (indexSize * 8 - 1);
            const quint64 index = association & (essential - 1);
            // Index 0 and an index past the last box both fail the whole lookup instead of
            // skipping that property.
            if (index == 0 || index > boxes.size()) return std::nullopt;
            properties.push_back({boxes[index - 1].whole.toByteArray(), (association & essential) != 0});
        }
        // Other items' lists are read only to move past them; the wanted item's list is returned
        // only if the reader has not failed.
        if (id == item && !ipma.failed()) return properties;
    }
    return std::nullopt;
}

// The item's bytes, from its extents in the file.
std::optional<QByteArray> dataOf(QByteArrayView file, QByteArrayView iloc, quint64 item) {
    BoxReader reader(iloc);
    const int version = int(reader.version());
    const quint64 sizes = reader.number(2);
    // The 16-bit field packs four nibbles: the sizes of offsets, lengths and base offsets, and,
    // from version 1, of extent indexes. The 0x4400 that `locationsBox` writes gives 4, 4, 0 and
    // 0.
    const int offsetSize = int(sizes >> 12), lengthSize = int(sizes >> 8 & 15);
    const int baseSize = int(sizes >> 4 & 15), indexSize = version >= 1 ? int(sizes & 15) : 0;
    for (quint64 items = reader.number(version < 2 ? 2 : 4); items > 0 && !reader.failed(); --items) {
        const quint64 id = reader.number(version < 2 ? 2 : 4);
        // The construction method sits in the low four bits, and only method 0 (offsets into the
        // file) is returned below.
        const quint64 construction = version >= 1 ? reader.number(2) & 15 : 0;
        reader.number(2);  // its data's reference: this file
        const quint64 base = reader.wide(baseSize);
        QByteArray data;
        for (quint64 extents = reader.number(2); extents > 0; --extents) {
            reader.wide(indexSize);
            const quint64 offset = base + reader.wide(offsetSize), length = reader.wide(lengthSize);
            // An extent that runs past the end of the file fails the whole read.
            if (offset + length > quint64(file.size())) return std::nullopt;
            // An item's extents are joined in the order they are listed.
            data += file.sliced(qsizetype(offset), qsizetype(length));
        }
        if (id == item && construction == 0 && !reader.failed()) return data;
    }
    return std::nullopt;
}

// Appends `value` in big-endian order: quint16(0x4400) adds 0x44 and then 0x00.
template <typename T>
void put(QByteArray &to, T value) {
    char bytes[sizeof(T)];
    qToBigEndian(value, bytes);
    to.append(bytes, sizeof bytes);
}

// The size includes the 8-byte header, so a 10-byte body gives a size of 18.
QByteArray box(QByteArrayView type, const QByteArray &body) {
    QByteArray box;
    put(box, quint32(8 + body.size()));
    return box + type.toByteArray() + body;
}

// Version in the top byte and flags in the low 24 bits of one big-endian word.
QByteArray fullBox(QByteArrayView type, int version, quint32 flags, const QByteArray &body) {
    QByteArray header;
    put(header, quint32(version) << 24 | flags);
    return box(type, header + body);
}

// Every item's properties, each distinct box once (tiles share theirs), and which each item has.
QByteArray propertiesBox(const std::vector<Item> &items) {
    // Maps a property's whole box bytes to its 1-based place in "ipco", so identical boxes, such
    // as tiles' shared ones, are stored once.
    std::map<QByteArray, int> indexOf;
    QByteArray boxes;
    std::vector<std::vector<std::pair<int, bool>>> associations;
    for (const Item &item : items) {
        auto &ofItem = associations.emplace_back();
        for (const Property &property : item.properties) {
            // The new index is computed before the insertion, so the first distinct box gets 1 and
            // the next one gets 2.
            const auto [at, added] = indexOf.try_emplace(property.box, int(indexOf.size()) + 1);
            if (added) boxes += property.box;
            ofItem.emplace_back(at->second, property.essential);
        }
    }
    // A one-byte association has seven bits for the index, so more than 127 distinct boxes need
    // two-byte associations and flags 1.
    const bool wide = indexOf.size() > 127;
    QByteArray ipma;
    put(ipma, quint32(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        // Version 0 with 16-bit ids; item i has id i + 1.
        put(ipma, quint16(i + 1));
        put(ipma, quint8(associations[i].size()));
        for (const auto &[index, essential] : associations[i]) {
            if (wide)
                put(ipma, quint16(index | (essential ? 0x8000 : 0)));
            else
                put(ipma, quint8(index | (essential ? 0x80 : 0)));
        }
    }
    return box("iprp", box("ipco", boxes) + fullBox("ipma", 0, wide ? 1 : 0, ipma));
}

QByteArray itemsBox(const std::vector<Item> &items) {
    QByteArray entries;
    put(entries, quint16(items.size()));
    for (size_t i = 0; i < items.size(); ++i) {
        QByteArray entry;
        put(entry, quint16(i + 1));
        put(entry, quint16(0));                        // no protection
        entry += items[i].type + QByteArray(1, '\0');  // and no name
        // Version 2 entry; flags 1 marks the item hidden.
        entries += fullBox("infe", 2, items[i].hidden ? 1 : 0, entry);
    }
    return fullBox("iinf", 0, 0, entries);
}

QByteArray referencesBox(const std::vector<Reference> &references) {
    // With no references, no "iref" box is written at all.
    if (references.empty()) return {};
    QByteArray boxes;
    for (const Reference &reference : references) {
        QByteArray body;
        // `from` and `to` are places in the item list, turned into ids by adding one.
        put(body, quint16(reference.from + 1));
        put(body, quint16(reference.to.size()));
        for (const int to : reference.to) put(body, quint16(to + 1));
        boxes += box(reference.type, body);
    }
    return fullBox("iref", 0, 0, boxes);
}

bool inMeta(const Item &item) {
    return item.type == "grid";
}

// Where each item's data lies: in "idat" (construction 1) from its start, else in the file from `dataStart`.
QByteArray locationsBox(const std::vector<Item> &items, quint32 dataStart) {
    QByteArray body;
    put(body, quint16(0x4400));  // 32-bit offsets and lengths, no base offsets or indexes
    put(body, quint16(items.size()));
    // Two running offsets, one in "idat" from 0 and one in the file from `dataStart`; each item
    // advances the one that holds its data, in the same order in which `heicFile` joins the data.
    quint32 inIdat = 0, inMdat = dataStart;
    for (size_t i = 0; i < items.size(); ++i) {
        quint32 &offset = inMeta(items[i]) ? inIdat : inMdat;
        put(body, quint16(i + 1));
        // Construction method 1 places the data in "idat"; method 0 places it in the file.
        put(body, quint16(inMeta(items[i]) ? 1 : 0));
        put(body, quint16(0));  // this file
        put(body, quint16(1));  // one extent
        put(body, offset);
        put(body, quint32(items[i].data.size()));
        offset += quint32(items[i].data.size());
    }
    return fullBox("iloc", 1, 0, body);
}

}  // namespace

std::optional<Item> codedPictureOf(const QByteArray &file) {
    BoxReader meta(bodyOf(file, "meta"));
    // "meta" is a full box: reading its version and flags leaves `rest()` at its child boxes.
    meta.version();
    const QByteArrayView boxes = meta.rest();
    BoxReader pitm(bodyOf(boxes, "pitm"));
    // A version 0 "pitm" holds a 16-bit id, and later versions a 32-bit one.
    const quint64 primary = pitm.number(pitm.version() == 0 ? 2 : 4);
    // The readers' failures are checked only after all the reads.
    if (meta.failed() || pitm.failed()) return std::nullopt;
    std::optional<std::vector<Property>> properties = propertiesOf(bodyOf(boxes, "iprp"), primary);
    std::optional<QByteArray> data = dataOf(file, bodyOf(boxes, "iloc"), primary);
    // A picture the encoder wrapped in a grid has no coding of its own.
    if (!properties || !data ||
        std::none_of(properties->begin(), properties->end(),
                     [](const Property &property) { return property.type() == "hvcC"; }))
        return std::nullopt;
    // Keeps the properties in association order and the bytes joined, so the item can go straight
    // back into `heicFile`.
    return Item{"hvc1", std::move(*properties), std::move(*data)};
}

Property storedSize(QSize size) {
    QByteArray body;
    put(body, quint32(size.width()));
    put(body, quint32(size.height()));
    return {fullBox("ispe", 0, 0, body), false};
}

Property turn(int degrees) {
    // Quarter turns in two bits: 270 gives 3, 450 gives 1, and -90 gives -1 & 3 = 3.
    return {box("irot", QByteArray(1, char(degrees / 90 & 3))), true};
}

QByteArray gridDescription(QSize size, int rows, int columns) {
    // Sides in 16 bits, unless one needs 32 (flags 1).
    const bool wide = std::max(size.width(), size.height()) > 0xFFFF;
    QByteArray description;
    put(description, quint8(0));
    put(description, quint8(wide ? 1 : 0));
    // Rows and columns are stored minus one in a byte each, so each can be 1 to 256.
    put(description, quint8(rows - 1));
    put(description, quint8(columns - 1));
    for (const int side : {size.width(), size.height()}) {
        if (wide)
            put(description, quint32(side));
        else
            put(description, quint16(side));
    }
    return description;
}

QByteArray heicFile(const std::vector<Item> &items, const std::vector<Reference> &references) {
    QByteArray brands("heic");
    put(brands, quint32(0));
    // Major brand "heic", minor version 0, compatible brands "mif1" and "heic".
    const QByteArray ftyp = box("ftyp", brands + "mif1heic");
    QByteArray handler(4, '\0');
    handler += "pict" + QByteArray(13, '\0');  // three reserved words and no name
    QByteArray primary;
    // The primary item is id 1, the first in the list.
    put(primary, quint16(1));
    QByteArray idat, mdat;
    // Grids go into "idat" and every other item into "mdat", each in list order, matching the
    // offsets that `locationsBox` gives out.
    for (const Item &item : items) (inMeta(item) ? idat : mdat) += item.data;
    // The boxes' size does not depend on where the data starts, which follows them.
    const auto meta = [&](quint32 dataStart) {
        return fullBox("meta", 0, 0,
                       fullBox("hdlr", 0, 0, handler) + fullBox("pitm", 0, 0, primary) + itemsBox(items) +
                           referencesBox(references) + propertiesBox(items) + locationsBox(items, dataStart) +
                           box("idat", idat));
    };
    // Every offset has a fixed 32-bit width, so the "meta" box built with 0 has the same size as
    // the final one; adding the 8-byte "mdat" header gives the data's start, for example 24 + 300
    // + 8 = 332 for a 24-byte "ftyp" and a 300-byte "meta".
    const quint32 dataStart = quint32(ftyp.size() + meta(0).size() + 8);
    return ftyp + meta(dataStart) + box("mdat", mdat);
}

}  // namespace orvotest::heif
