#include "platform/photos/FolderIndex.h"

#include "platform/foundation/AppHome.h"
#include "platform/foundation/FileReplace.h"
#include "platform/photos/FolderFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QtEndian>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::photos {

namespace {

constexpr char kMagic[4] = {'O', 'P', 'I', 'X'};
// 2: entries in path order; 3: each file's identity, change time and times to the nanosecond. An index of
// an earlier version reads as none and is written anew.
constexpr quint32 kVersion = 3;
constexpr qsizetype kDigestBytes = 20;
constexpr qsizetype kMaxPathBytes = 4096;
constexpr int kMaxPixels = 1 << 20;
constexpr int kKinds = 3;  // none, picture, movie
// The fewest bytes an entry takes: a path's length and one byte of it, the stamp, the kind, the pixels and
// the length.
constexpr quint64 kEntryBytes = 4 + 1 + 5 * 8 + 1 + 2 * 4 + 8;

QByteArray digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

bool isSane(const FileFacts &facts) {
    const auto inRange = [](int side) { return side >= 0 && side <= kMaxPixels; };
    return facts.stamp.size >= 0 && facts.kind >= 0 && facts.kind < kKinds &&
           (!facts.pixels || (inRange(facts.pixels->width()) && inRange(facts.pixels->height()))) &&
           std::isfinite(facts.duration) && facts.duration >= 0;
}

template <typename T>
void put(QByteArray &out, T value) {
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void putText(QByteArray &out, QByteArrayView text) {
    put(out, quint32(text.size()));
    out.append(text);
}

// Reads the index's fields in turn; once a read runs past the end, every later one fails too.
class Reader {
public:
    explicit Reader(QByteArrayView bytes) : bytes_(bytes) {}

    template <typename T>
    T take() {
        T value{};
        if (!has(sizeof value)) return value;
        std::memcpy(&value, bytes_.data() + at_, sizeof value);
        at_ += qsizetype(sizeof value);
        return qFromLittleEndian(value);
    }
    double takeDouble() { return std::bit_cast<double>(take<quint64>()); }
    QByteArrayView takeBytes(qsizetype count) {
        if (count < 0 || !has(count)) return {};
        const QByteArrayView taken = bytes_.sliced(at_, count);
        at_ += count;
        return taken;
    }
    QByteArrayView takeText(qsizetype maxBytes) {
        const quint32 length = take<quint32>();
        if (length > quint32(maxBytes)) ok_ = false;
        return ok_ ? takeBytes(length) : QByteArrayView();
    }
    bool ok() const { return ok_; }
    qsizetype remaining() const { return bytes_.size() - at_; }

private:
    bool has(qsizetype count) {
        ok_ = ok_ && count <= remaining();
        return ok_;
    }

    QByteArrayView bytes_;
    qsizetype at_ = 0;
    bool ok_ = true;
};

// An entry's facts, which follow its path.
FileFacts takeFacts(Reader &in) {
    FileFacts facts;
    facts.stamp.size = in.take<qint64>();
    facts.stamp.modified = in.take<qint64>();
    facts.stamp.changed = in.take<qint64>();
    facts.stamp.inode = in.take<quint64>();
    facts.stamp.device = in.take<quint64>();
    facts.kind = in.take<quint8>();
    const qint32 width = in.take<qint32>();
    const qint32 height = in.take<qint32>();
    if (width != -1 || height != -1) facts.pixels = QSize(width, height);
    facts.duration = in.takeDouble();
    return facts;
}

}  // namespace

FolderIndex::FolderIndex(const QString &root) : root_(QDir(root).absolutePath()) {}

QString FolderIndex::filePath() const {
    const QString name = QString::fromLatin1(digest(root_.toUtf8()).toHex());
    return QDir(AppHome::caches()).filePath(QStringLiteral("PhotoLibraryIndex/") + name);
}

FileFacts FolderIndex::Table::facts(qsizetype i) const {
    // Checked whole when parsed: the facts read again the same.
    Reader in(QByteArrayView(bytes_).sliced(rows_[i].at + rows_[i].length));
    return takeFacts(in);
}

std::optional<FileFacts> FolderIndex::Table::find(QByteArrayView path) const {
    const auto row = std::lower_bound(
        rows_.cbegin(), rows_.cend(), path,
        [this](const Row &r, QByteArrayView p) { return QByteArrayView(bytes_).sliced(r.at, r.length) < p; });
    if (row == rows_.cend() || QByteArrayView(bytes_).sliced(row->at, row->length) != path)
        return std::nullopt;
    return facts(row - rows_.cbegin());
}

FolderIndex::Table FolderIndex::load() const {
    // Opened as a library file is: a link, a pipe or a device in its place reads as no index.
    const QFileInfo path(filePath());
    return parse(FolderFile::open(path.path(), path.fileName()).readWithin(kMaxBytes).value_or(QByteArray()));
}

void FolderIndex::save(const std::vector<IndexedFile> &entries) const {
    const QByteArray bytes = serialized(entries);
    if (bytes.size() <= kMaxBytes) replaceFile(filePath(), bytes);
}

QByteArray FolderIndex::serialized(const std::vector<IndexedFile> &entries) const {
    std::vector<const IndexedFile *> inOrder;
    inOrder.reserve(entries.size());
    // A path longer than an index reads is left out: its file is read again next time, the others are not.
    for (const IndexedFile &entry : entries)
        if (entry.path.size() <= kMaxPathBytes) inOrder.push_back(&entry);
    const auto byPath = [](const IndexedFile *a, const IndexedFile *b) {
        return QByteArrayView(a->path) < QByteArrayView(b->path);
    };
    if (!std::is_sorted(inOrder.cbegin(), inOrder.cend(), byPath))
        std::sort(inOrder.begin(), inOrder.end(), byPath);
    QByteArray out;
    out.append(kMagic, sizeof kMagic);
    put(out, kVersion);
    putText(out, root_.toUtf8());
    put(out, quint32(inOrder.size()));
    for (const IndexedFile *entry : inOrder) {
        const FileFacts &facts = entry->facts;
        const QSize pixels = facts.pixels.value_or(QSize(-1, -1));
        putText(out, entry->path);
        put(out, facts.stamp.size);
        put(out, facts.stamp.modified);
        put(out, facts.stamp.changed);
        put(out, facts.stamp.inode);
        put(out, facts.stamp.device);
        put(out, quint8(facts.kind));
        put(out, qint32(pixels.width()));
        put(out, qint32(pixels.height()));
        put(out, std::bit_cast<quint64>(facts.duration));
    }
    return out + digest(out);
}

FolderIndex::Table FolderIndex::parse(QByteArray bytes) const {
    if (bytes.size() < kDigestBytes || bytes.size() > kMaxBytes) return {};
    const QByteArrayView body = QByteArrayView(bytes).chopped(kDigestBytes);
    if (digest(body) != QByteArrayView(bytes).last(kDigestBytes)) return {};
    Reader in(body);
    const bool ours = in.takeBytes(sizeof kMagic) == QByteArrayView(kMagic, sizeof kMagic) &&
                      in.take<quint32>() == kVersion && in.takeText(kMaxPathBytes) == root_.toUtf8();
    const quint32 count = in.take<quint32>();
    // A larger count is no count of these bytes.
    if (!ours || !in.ok() || count > quint64(in.remaining()) / kEntryBytes) return {};
    Table table;
    table.rows_.reserve(count);
    QByteArrayView previous;
    for (quint32 i = 0; i < count; ++i) {
        const QByteArrayView relative = in.takeText(kMaxPathBytes);
        const bool sane = isSane(takeFacts(in));
        // Strictly in order: no path twice.
        if (!in.ok() || !sane || !isPathUnderFolder(relative) || (i > 0 && !(previous < relative))) return {};
        previous = relative;
        table.rows_.push_back({relative.data() - body.data(), relative.size()});
    }
    if (in.remaining() != 0) return {};
    table.bytes_ = std::move(bytes);
    return table;
}

}  // namespace platform::photos
