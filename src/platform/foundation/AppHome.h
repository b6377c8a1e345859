#pragma once

#include "platform/foundation/FileRead.h"

#include <QByteArrayView>
#include <QString>

namespace platform {

// The application's private folders. $ORVO_HOME moves the whole home (tests use a temporary one);
// each folder is created on first use. All of it is the owner's alone: folders 0700, and every file the
// process writes there 0600 (through writeFile).
struct AppHome {
    // Why the home cannot be used, empty when it is the person's: each of its folders must be theirs and
    // open to no other user's writes (read rights left to others are taken back), and so must each folder
    // above it up to the person's own home or the file system's root, unless sticky (as /tmp is), since
    // whoever can rename a folder on the way can swap the home for their own. Writes by the folder's group
    // are the person's alone only in their private group (every entry of its number in the group database
    // lists no one else); an access list may let only the person and that group write. Made where
    // missing. The application refuses to start on any other answer.
    static QString refusal();

    // The same check, of the folders above too, runs before each use below: a home that fails it later,
    // while the app runs (swapped for another user's, it or a folder above opened to other users' writes),
    // is no longer used: a log line says why, and from then on these name a place where nothing can be
    // read or made.
    static QString root();
    static QString documents();
    static QString caches();       // Library/Caches
    static QString preferences();  // Library/Preferences
    static QString library();      // Library
    static QString tmp();

    // Whether `path` lies in the home (as its folders above spell it).
    static bool holds(const QString &path);
    // `bytes` as the file at `path` in the home, owner-only, its folders made where missing: through the
    // home's root held open and checked as it is held, never through a name that could be swapped on the
    // way (see replaceFileAt). False when the path is not in the home or the home is no longer used.
    static bool writeFile(const QString &path, QByteArrayView bytes);
    // The file at `path` in the home, through the home's root held open as writeFile's is (see FileRead).
    // Unreadable when the path is not in the home or the home is no longer used.
    static FileContents readFile(const QString &path, qint64 limit);
    // Moves the file at `path` in the home to a new name in the home when it is a plain file of the person's
    // own, of one name, past `limit` bytes: a file the app itself wrote too large for its reader. The name is
    // the first of `aside`, `aside`.1 to `aside`.9 where nothing stands: what stands at the others (a file,
    // a link, a folder) is not the app's to replace. A file of any other kind is left as it is. The name
    // taken; empty when nothing was moved.
    static QString setAsideTooLarge(const QString &path, qint64 limit, const QString &aside);
    // Removes the side files that writes of earlier runs, killed before their rename, left in the home's
    // own folders (Documents, Library, tmp), those of earlier versions too (see removeLeftSideFilesBeneath).
    static void removeLeftSideFiles();
};

}  // namespace platform
