#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// How every file the app writes is put in place. A name in a folder that others can write (a shared photo
// library, a home swapped under the app) may be swapped for a link at any moment, so no file is ever
// opened for writing by its name: a new file is made beside it, owner-only whatever stood there before,
// written, synced, and renamed over the name. A link or a hard link at the name is replaced, never
// written through.

// `bytes` as the file `name` (one part, no slash) in the folder open as `folder`. False when any step
// fails; no new file is left behind then.
bool replaceFileAt(int folder, QByteArrayView name, QByteArrayView bytes);

// The folder `relative` (parts joined by single slashes, none empty, "." or "..") beneath the folder open
// as `folder`, each part made 0700 where missing, no link followed in any part. -1 when it cannot be
// opened; the caller closes it.
int openFolderBeneath(int folder, QByteArrayView relative);
// The same folder made where missing, not kept open: whether it stands now.
bool makeFolderBeneath(int folder, QByteArrayView relative);

// `bytes` as the file at `relative` beneath the folder open as `folder`, its folders made where missing.
bool replaceFileBeneath(int folder, QByteArrayView relative, QByteArrayView bytes);

// `bytes` as the file at `path`: in the app home through the home's held folder (AppHome::writeFile),
// elsewhere through the path's folder, made where missing and opened once.
bool replaceFile(const QString &path, QByteArrayView bytes);

}  // namespace platform
