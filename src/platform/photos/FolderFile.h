#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <memory>
#include <optional>

namespace platform::photos {

// A path under a folder as a listing spells it: no part of it is empty, "." or "..".
bool isPathUnderFolder(QByteArrayView relative);

// The folder `root` names, where the name leads (a link to a folder counts): what lies beneath it is opened
// from it. -1 when it cannot be opened; the caller closes it.
int openRootFolder(const QString &root);

// Opens `relative` (parts joined by single slashes, none empty, "." or "..") under the folder open as
// `folder`, following a link in no part of it, the last one included: a part swapped for a link while
// the library reads leads nowhere. `flags` are open(2)'s for the last part. -1 when it cannot be opened.
int openBeneath(int folder, QByteArrayView relative, int flags);
// The same one part at a time, for kernels that cannot resolve a whole path beneath a folder.
int openBeneathByParts(int folder, QByteArrayView relative, int flags);

// A plain file of the library, held open: whatever its name comes to point to later, what is read
// through it is the file that was opened. Copies share the one descriptor, closed with the last copy.
class FolderFile {
public:
    FolderFile() = default;
    // The root itself is taken where it leads; below it no link is followed.
    static FolderFile open(const QString &root, QByteArrayView relative);
    static FolderFile open(const QString &root, const QString &relative);
    static FolderFile openAt(int root, QByteArrayView relative);

    bool isOpen() const { return bool(descriptor_); }
    // Up to `count` bytes from its start; none when reading fails (an I/O error).
    std::optional<QByteArray> head(qsizetype count) const;
    // The whole file when it holds at most `limit` bytes, as it stands when read (it may have grown since
    // it was opened); none when it holds more, also when it grows past the limit while read, or when
    // reading fails.
    std::optional<QByteArray> readWithin(qint64 limit) const;
    // A name of this very file, for readers that only take a path (the movie reader): it names the
    // file held here, not whatever its own name leads to now. Good while this handle or a copy lives.
    QString path() const;
    // Keeps the file open for as long as the answer lives.
    std::shared_ptr<const void> holder() const { return descriptor_; }

private:
    struct Descriptor;
    // Up to `limit` bytes from the start; `expected` only sizes the first buffer. None when reading fails.
    std::optional<QByteArray> read(qint64 limit, qint64 expected) const;

    std::shared_ptr<const Descriptor> descriptor_;
};

}  // namespace platform::photos
