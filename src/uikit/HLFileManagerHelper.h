#pragma once

#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/Image.h"

#include <QString>
#include <optional>

// Tells the helper who is signed in; without an answer every per-user folder is the Caches folder.
class HLFileManagerHelperDelegate {
public:
    virtual ~HLFileManagerHelperDelegate() = default;
    virtual std::optional<qint32> fileManagerCurrentUserUid() { return std::nullopt; }
};

// The sandbox's standard folders and the per-user folders of the kit. Folders are made when their
// path is asked for (the two deprecated ones excepted); a failure to make one is left to the writer.
// A caller's file name must be one plain name (not empty, ".", "..", nor holding "/" or "\"), a caller's
// path plain names joined by "/": otherwise the answer is an empty path (or no picture).
class HLFileManagerHelper {
public:
    static HLFileManagerHelper &shared();

    // Held weakly.
    void setDelegate(HLFileManagerHelperDelegate *delegate) { delegate_.set(delegate); }
    HLFileManagerHelperDelegate *delegate() const { return delegate_.get(); }

    static QString pathForApplicationSupportDirectory();
    static QString pathForCachesDirectory();
    static QString pathForDocumentsDirectory();
    static QString pathForLibraryDirectory();
    static QString pathForTemporaryDirectory();
    static QString pathForMainBundleDirectory();

    static QString pathForApplicationSupportDirectoryWithPath(const QString &path);
    static QString pathForCachesDirectoryWithPath(const QString &path);
    static QString pathForDocumentsDirectoryWithPath(const QString &path);
    static QString pathForLibraryDirectoryWithPath(const QString &path);
    static QString pathForTemporaryDirectoryWithPath(const QString &path);
    static QString pathForMainBundleDirectoryWithPath(const QString &path);

    // The folder is made whenever it is missing, whatever the flag says.
    static QString pathForApplicationSupportDirectoryWithPath(const QString &path, bool create);
    static QString pathForCachesDirectoryWithPath(const QString &path, bool create);
    static QString pathForDocumentsDirectoryWithPath(const QString &path, bool create);
    static QString pathForLibraryDirectoryWithPath(const QString &path, bool create);
    static QString pathForTemporaryDirectoryWithPath(const QString &path, bool create);

    static QString pathForPlistNamed(const QString &name);
    static bool existsItemAtPath(const QString &path);
    static platform::Image readFileAtPathAsImage(const QString &path);

    static QString documentsDirectoryWithUid(qint32 uid);
    static QString tmpDirectoryPathOfCurrentUser();
    static QString tmpDirectoryPathWithUid(qint32 uid);
    static QString imageDirectoryPathOfCurrentUser();
    static QString imageDirectoryPathWithUid(qint32 uid);
    static QString thumbnailDirectoryPathOfCurrentUser();
    static QString thumbnailDirectoryPathWithUid(qint32 uid);
    static QString emojiCollectionDirectoryPathOfCurrentUser();
    static QString emojiCollectionDirectoryPathWithUid(qint32 uid);
    static QString videoDirectoryPathOfCurrentUser();
    static QString videoDirectoryPathWithUid(qint32 uid);
    static QString shortVideoListPlayCachePathOfCurrentUser();
    static QString shortVideoListPlayCachePathWithUid(qint32 uid);
    static QString voiceDirectoryPathOfCurrentUser();
    static QString voiceDirectoryPathWithUid(qint32 uid);
    static QString memoDirectoryPathOfCurrentUser();
    static QString memoDirectoryPathWithUid(qint32 uid);
    static QString codeImageDirectoryPathOfCurrentUser();
    static QString codeImageDirectoryPathWithUid(qint32 uid);
    static QString headImagesDirectoryPathOfCurrentUser();
    static QString headImagesDirectoryPathWithUid(qint32 uid);
    static QString fileDirectoryPathOfCurrentUser();
    static QString fileDirectoryPathWithUid(qint32 uid);
    static QString archieveDataDirectoryPathOfCurrentUser();
    static QString deprecatedFilesPathWithUid(qint32 uid);
    static QString deprecatedGifsPathWithUid(qint32 uid);
    static QString localDBPathOfCurrentUser();
    static QString chatSkinDirectoryPathForAllUsers();
    static QString chatSkinDirectoryPathWithId(qint32 chatId, bool isGroup);

    static QString logRecordsDirectoryPath();
    static QString sysSkinDirectoryPath();
    static QString sysSkinDirectoryPathWithFilename(const QString &filename);
    static QString pathForLaunchFestivalImageCache();
    static QString pathForLaunchLaunchAdImageCache();
    static QString pathForLaunchLaunchDefaultImageCache();
    static QString publicDataDBPath();

    static QString imageDirectoryPathOfCurrentUserWithFilename(const QString &filename);
    // In a folder per address (its digest) under the user's download folder.
    static QString filePathOfCurrentUserWithFileurl(const QString &fileurl, const QString &filename);
    static platform::Image readFileOfCurrentUserAsImageWithFilename(const QString &filename);
    static platform::Image readChatSkinWithChatId(qint32 chatId, bool isGroup);

private:
    HLFileManagerHelper() = default;

    platform::WeakDelegate<HLFileManagerHelperDelegate> delegate_;
};
