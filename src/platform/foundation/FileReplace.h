#pragma once

#include <QByteArrayView>
#include <QString>

namespace platform {

// How every file the app writes is put in place. A name in a folder that others can write (a shared photo
// library, a home swapped under the app) may be swapped for a link at any moment, so no file is ever
// opened for writing by its name: a new file is made beside it under a side name, written, synced, given
// its permission bits, renamed over the name, and the folder synced, so that a save reported as done
// survives a power loss. A link or a hard link at the name is replaced, never written through.

// Who may read what is written. The app's own files are the owner's alone, whatever stood at the name. A
// shared folder (a photo library others use) stays shared: a file that replaces another keeps the
// permission bits of the one it replaces, and a new file or folder takes its folder's read and search bits
// for group and others, never their write bits.
enum class Access { OwnerOnly, LikeFolder };

// `bytes` as the file `name` (one part, no slash) in the folder open as `folder`. False when any step
// fails; no new file is left behind then.
bool replaceFileAt(int folder, QByteArrayView name, QByteArrayView bytes, Access access = Access::OwnerOnly);

// The folder `relative` (parts joined by single slashes, none empty, "." or "..") beneath the folder open
// as `folder`, each part made where missing, no link followed in any part. -1 when it cannot be opened;
// the caller closes it.
int openFolderBeneath(int folder, QByteArrayView relative, Access access = Access::OwnerOnly);
// The same folder made where missing, not kept open: whether it stands now.
bool makeFolderBeneath(int folder, QByteArrayView relative, Access access = Access::OwnerOnly);

// `bytes` as the file at `relative` beneath the folder open as `folder`, its folders made where missing.
bool replaceFileBeneath(int folder, QByteArrayView relative, QByteArrayView bytes,
                        Access access = Access::OwnerOnly);

// `bytes` as the file at `path`: in the app home through the home's held folder (AppHome::writeFile),
// elsewhere through the path's folder, made where missing and opened once.
bool replaceFile(const QString &path, QByteArrayView bytes);

// Whether `name` (one part) is a side name: every save marks its side file with a prefix and a suffix of
// the app's own (`.orvo-save.<13 base-36 digits>.<the name>.orvo-part`), which no other file carries. A
// save killed before its rename leaves its side file behind.
bool isSideName(QByteArrayView name);

// Removes the file `name` in the folder open as `folder` when it is a side file a save of an earlier run
// left: a side name, a plain file, the process owner's and older than this run, so that no save of this
// run is cut short. Whether it was removed.
bool removeLeftSideFile(int folder, const char *name);

// Removes the side files saves of earlier runs left beneath the folder open as `folder`, in it and in the
// folders under it down to `depth` levels (no link followed). `unmarked`: also those of earlier versions,
// which carried no mark (`.<name>.<11 to 13 base-36 digits>`, owner-only): they cannot be told from a
// person's hidden files, so only a folder that holds none of the person's own is cleared of them.
void removeLeftSideFilesBeneath(int folder, int depth, bool unmarked);

}  // namespace platform
