#pragma once

#include <QByteArray>
#include <QHash>
#include <QSize>
#include <QString>
#include <optional>

namespace platform::photos {

// What a file's own bytes tell, read once and kept while its size and time stay. A picture's pixel size
// is read when first asked for.
struct FileFacts {
    qint64 size = -1;
    qint64 modified = 0;  // milliseconds since the epoch
    int kind = 0;
    std::optional<QSize> pixels;
    double duration = 0;

    // The facts hold while the file keeps its size and time.
    bool describes(qint64 fileSize, qint64 fileModified) const {
        return size == fileSize && modified == fileModified;
    }
};

// The facts of a library's files kept on disk, in the app's caches, one index per library folder: the
// first reading in a new process reads only the files that changed since. The index is outside input:
// it is read within bounds, one damaged in any way (cut short, changed, of another folder) reads as
// empty, and its paths are only keys that the folder's own listing looks up, never files to open.
class FolderIndex {
public:
    using Entries = QHash<QString, FileFacts>;  // by path under the folder
    static constexpr qint64 kMaxBytes = 64 << 20;

    explicit FolderIndex(const QString &root);

    QString filePath() const;
    Entries load() const;
    void save(const Entries &entries) const;

    QByteArray serialized(const Entries &entries) const;
    // The entries the bytes hold for this folder; none when they are damaged.
    Entries parse(const QByteArray &bytes) const;

private:
    QString root_;
};

}  // namespace platform::photos
