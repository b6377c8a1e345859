#include "platform/photos/FolderIndex.h"

#include "platform/foundation/AppHome.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QtEndian>
#include <bit>
#include <cmath>
#include <cstring>

namespace platform::photos {

namespace {

constexpr char kMagic[4] = {'O', 'P', 'I', 'X'};
constexpr quint32 kVersion = 1;
constexpr qsizetype kDigestBytes = 20;
constexpr qsizetype kMaxPathBytes = 4096;
constexpr int kMaxPixels = 1 << 20;
constexpr int kKinds = 3;  // none, picture, movie

QByteArray digest(QByteArrayView bytes) {
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha1);
}

// A path under the folder as the folder's listing spells it: no part of it is empty, "." or "..".
bool isPathUnderFolder(QStringView relative) {
    if (relative.isEmpty() || relative.contains(QChar(0))) return false;
    for (const QStringView part : relative.tokenize(u'/'))
        if (part.isEmpty() || part == u"." || part == u"..") return false;
    return true;
}

bool isSane(const FileFacts &facts) {
    const auto inRange = [](int side) { return side >= 0 && side <= kMaxPixels; };
    return facts.size >= 0 && facts.kind >= 0 && facts.kind < kKinds &&
           (!facts.pixels || (inRange(facts.pixels->width()) && inRange(facts.pixels->height()))) &&
           std::isfinite(facts.duration) && facts.duration >= 0;
}

template <typename T>
void put(QByteArray &out, T value) {
    const T little = qToLittleEndian(value);
    out.append(reinterpret_cast<const char *>(&little), sizeof little);
}

void putText(QByteArray &out, const QString &text) {
    const QByteArray utf8 = text.toUtf8();
    put(out, quint32(utf8.size()));
    out.append(utf8);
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
    QString takeText(qsizetype maxBytes) {
        const quint32 length = take<quint32>();
        if (length > quint32(maxBytes)) ok_ = false;
        return ok_ ? QString::fromUtf8(takeBytes(length)) : QString();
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

}  // namespace

FolderIndex::FolderIndex(const QString &root) : root_(QDir(root).absolutePath()) {}

QString FolderIndex::filePath() const {
    const QString name = QString::fromLatin1(digest(root_.toUtf8()).toHex());
    return QDir(AppHome::caches()).filePath(QStringLiteral("PhotoLibraryIndex/") + name);
}

FolderIndex::Entries FolderIndex::load() const {
    QFile file(filePath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > kMaxBytes) return {};
    return parse(file.read(kMaxBytes));
}

void FolderIndex::save(const Entries &entries) const {
    const QString path = filePath();
    const QByteArray bytes = serialized(entries);
    if (bytes.size() > kMaxBytes || !QDir().mkpath(QFileInfo(path).path())) return;
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) return;
    file.write(bytes);
    file.commit();
}

QByteArray FolderIndex::serialized(const Entries &entries) const {
    QByteArray out;
    out.append(kMagic, sizeof kMagic);
    put(out, kVersion);
    putText(out, root_);
    put(out, quint32(entries.size()));
    for (auto it = entries.cbegin(); it != entries.cend(); ++it) {
        const FileFacts &facts = it.value();
        const QSize pixels = facts.pixels.value_or(QSize(-1, -1));
        putText(out, it.key());
        put(out, facts.size);
        put(out, facts.modified);
        put(out, quint8(facts.kind));
        put(out, qint32(pixels.width()));
        put(out, qint32(pixels.height()));
        put(out, std::bit_cast<quint64>(facts.duration));
    }
    return out + digest(out);
}

FolderIndex::Entries FolderIndex::parse(const QByteArray &bytes) const {
    if (bytes.size() < kDigestBytes || bytes.size() > kMaxBytes) return {};
    const QByteArrayView body = QByteArrayView(bytes).chopped(kDigestBytes);
    if (digest(body) != QByteArrayView(bytes).last(kDigestBytes)) return {};
    Reader in(body);
    const bool ours = in.takeBytes(sizeof kMagic) == QByteArrayView(kMagic, sizeof kMagic) &&
                      in.take<quint32>() == kVersion && in.takeText(kMaxPathBytes) == root_;
    const quint32 count = in.take<quint32>();
    // An entry takes more than 32 bytes: a larger count is no count of these bytes.
    if (!ours || !in.ok() || count > quint64(in.remaining()) / 32) return {};
    Entries entries;
    entries.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        const QString relative = in.takeText(kMaxPathBytes);
        FileFacts facts;
        facts.size = in.take<qint64>();
        facts.modified = in.take<qint64>();
        facts.kind = in.take<quint8>();
        const qint32 width = in.take<qint32>();
        const qint32 height = in.take<qint32>();
        if (width != -1 || height != -1) facts.pixels = QSize(width, height);
        facts.duration = in.takeDouble();
        if (!in.ok() || !isPathUnderFolder(relative) || !isSane(facts) || entries.contains(relative))
            return {};
        entries.insert(relative, facts);
    }
    return in.remaining() == 0 ? entries : Entries();
}

}  // namespace platform::photos
