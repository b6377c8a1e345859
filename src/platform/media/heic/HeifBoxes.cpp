#include "platform/media/heic/HeifBoxes.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QtEndian>
#include <optional>

namespace platform::media::heic {

namespace {

// Reads big-endian numbers from the front of `bytes`; one past the end leaves it failed.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    quint32 number(int size) {
        if (failed_ || size > bytes_.size()) {
            failed_ = true;
            return 0;
        }
        quint32 value = 0;
        for (int i = 0; i < size; ++i) value = value << 8 | quint8(bytes_[i]);
        bytes_ = bytes_.sliced(size);
        return value;
    }
    QByteArrayView take(qsizetype size) {
        if (failed_ || size < 0 || size > bytes_.size()) {
            failed_ = true;
            return {};
        }
        const QByteArrayView taken = bytes_.first(size);
        bytes_ = bytes_.sliced(size);
        return taken;
    }
    // The version of a full box, its flags passed.
    quint32 version() {
        const quint32 version = number(1);
        number(3);
        return version;
    }
    QByteArrayView rest() const { return bytes_; }
    bool atEnd() const { return bytes_.isEmpty(); }
    bool failed() const { return failed_; }

private:
    QByteArrayView bytes_;
    bool failed_ = false;
};

struct Box {
    QByteArrayView type;
    QByteArrayView body;
};

// The next box of `reader`; none at the end or for a box that runs past it.
std::optional<Box> nextBox(Reader &reader) {
    if (reader.atEnd()) return std::nullopt;
    const qint64 size32 = reader.number(4);
    const QByteArrayView type = reader.take(4);
    qint64 size = size32;
    qint64 header = 8;
    if (size32 == 1) {
        const qint64 high = reader.number(4), low = reader.number(4);
        if (high > 0) return std::nullopt;  // no file we read is that long
        size = low;
        header = 16;
    } else if (size32 == 0) {
        size = header + reader.rest().size();
    }
    if (reader.failed() || size < header) return std::nullopt;
    const QByteArrayView body = reader.take(size - header);
    if (reader.failed()) return std::nullopt;
    return Box{type, body};
}

// The first box of `type` among those of `bytes`; none when absent or when a box before it does not read.
std::optional<QByteArrayView> childOf(QByteArrayView bytes, QByteArrayView type) {
    Reader reader(bytes);
    while (const std::optional<Box> box = nextBox(reader))
        if (box->type == type) return box->body;
    return std::nullopt;
}

struct Items {
    QHash<quint32, QByteArray> types;        // item -> its type
    QHash<quint32, QList<quint32>> sources;  // derived item -> what it is derived from
};

bool readTypes(QByteArrayView iinf, Items &items) {
    Reader reader(iinf);
    reader.number(reader.version() == 0 ? 2 : 4);  // the entry count, which the boxes themselves tell
    if (reader.failed()) return false;
    Reader entries(reader.rest());
    while (const std::optional<Box> box = nextBox(entries)) {
        if (box->type != "infe") continue;
        Reader entry(box->body);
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

bool readSources(QByteArrayView iref, Items &items) {
    Reader reader(iref);
    const int idSize = reader.version() == 0 ? 2 : 4;
    if (reader.failed()) return false;
    Reader references(reader.rest());
    while (const std::optional<Box> box = nextBox(references)) {
        if (box->type != "dimg") continue;
        Reader reference(box->body);
        const quint32 from = reference.number(idSize);
        const quint32 count = reference.number(2);
        QList<quint32> &sources = items.sources[from];
        for (quint32 i = 0; i < count && !reference.failed(); ++i) sources.append(reference.number(idSize));
        if (reference.failed()) return false;
    }
    return references.atEnd();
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
            whole = sourcesAreWhole(id);
        // A derivation met again through itself is refused where it is met, not judged for good.
        if (!through_.contains(id)) judged_.insert(id, whole);
        return whole;
    }

private:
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

}  // namespace

bool mainPictureIsWhole(QByteArrayView file) {
    const std::optional<QByteArrayView> meta = childOf(file, "meta");
    if (!meta) return false;
    Reader full(*meta);
    full.version();
    if (full.failed()) return false;
    const QByteArrayView boxes = full.rest();
    const std::optional<QByteArrayView> pitm = childOf(boxes, "pitm");
    const std::optional<QByteArrayView> iinf = childOf(boxes, "iinf");
    if (!pitm || !iinf) return false;
    Reader primaryBox(*pitm);
    const quint32 primary = primaryBox.number(primaryBox.version() == 0 ? 2 : 4);
    Items items;
    if (primaryBox.failed() || !readTypes(*iinf, items)) return false;
    const std::optional<QByteArrayView> iref = childOf(boxes, "iref");
    if (iref && !readSources(*iref, items)) return false;
    return Judge(items).isWhole(primary);
}

}  // namespace platform::media::heic
