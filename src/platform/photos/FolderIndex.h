#pragma once

#include "platform/photos/FolderListing.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QSize>
#include <QString>
#include <optional>
#include <vector>

namespace platform::photos {

// What a file's own bytes tell, read once and kept while the file stays the one stamped. A picture's pixel
// size is read when first asked for.
struct FileFacts {
    FileStamp stamp;
    int kind = 0;
    std::optional<QSize> pixels;
    double duration = 0;

    bool describes(const FileStamp &file) const { return stamp == file; }
};

// One file's facts by its path under the folder, spelt as the file system spells it.
struct IndexedFile {
    QByteArray path;
    FileFacts facts;
};

// The facts of a library's files kept on disk, in the app's caches, one index per library folder: the
// first reading in a new process reads only the files that changed since. The index is outside input:
// it is read within bounds, one damaged in any way (cut short, changed, of another folder, out of order)
// reads as empty, and its paths are only keys that the folder's own listing looks up, never files to open.
// Its entries are in the byte order of their paths, as the listing's, so the two are matched side by side.
class FolderIndex {
public:
    // The entries as read: the file's bytes are kept whole, checked, and each entry is read from them
    // when asked for, so a large index costs no allocation per entry and little memory beside its bytes.
    class Table {
    public:
        qsizetype size() const { return qsizetype(rows_.size()); }
        QByteArrayView path(qsizetype i) const {
            return QByteArrayView(bytes_).sliced(rows_[i].at, rows_[i].length);
        }
        FileFacts facts(qsizetype i) const;
        // The facts kept for a path, or none.
        std::optional<FileFacts> find(QByteArrayView path) const;

    private:
        friend class FolderIndex;
        // Where an entry's path lies in the bytes; its facts follow it.
        struct Row {
            qsizetype at = 0;
            qsizetype length = 0;
        };
        QByteArray bytes_;
        std::vector<Row> rows_;
    };

    static constexpr qint64 kMaxBytes = 64 << 20;

    explicit FolderIndex(const QString &root);

    QString filePath() const;
    Table load() const;
    // The entries of distinct paths, in any order.
    void save(const std::vector<IndexedFile> &entries) const;

    QByteArray serialized(const std::vector<IndexedFile> &entries) const;
    // The entries the bytes hold for this folder; none when they are damaged.
    Table parse(QByteArray bytes) const;

private:
    QString root_;
};

}  // namespace platform::photos
