#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <optional>

namespace platform {

// How the app reads a file it keeps. Whatever may stand at a name (a link, a pipe that would hold the
// reader until someone writes to it, a device, a file grown without end) is read only as a plain file,
// opened without waiting and following no link, and only up to a limit the reader names.

// What reading a file found. A file that stands but cannot be read is no missing file: a reader that
// would make a missing one anew must not do so over it.
struct FileContents {
    enum class Found { Read, Absent, Unreadable };
    Found found = Found::Absent;
    QByteArray bytes;  // what was read

    // The bytes when read; none when nothing could be read, whatever the reason.
    std::optional<QByteArray> read() const {
        return found == Found::Read ? std::optional(bytes) : std::nullopt;
    }
};

// Up to `limit` bytes from the start of the file open as `fd`, `expected` a hint of its size; none when
// reading fails. The descriptor's own position is left alone.
std::optional<QByteArray> readUpTo(int fd, qint64 limit, qint64 expected);

// The folder `relative` (parts joined by single slashes, none empty, "." or "..") beneath the folder open
// as `folder`, following no link in any part. -1 when it cannot be opened; the caller closes it.
int openExistingFolderBeneath(int folder, QByteArrayView relative);

// The file at `relative` beneath the folder open as `folder`, read whole when it holds at most `limit`
// bytes. Absent only when nothing stands at its name or a folder on the way is missing.
FileContents readFileBeneath(int folder, QByteArrayView relative, qint64 limit);

// The file at `path`: in the app home through the home's held folder (AppHome::readFile), elsewhere
// through the path's folder.
FileContents readFile(const QString &path, qint64 limit);

}  // namespace platform
