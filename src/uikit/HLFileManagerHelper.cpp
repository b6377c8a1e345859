/*
 * Resolves paths in the app's sandbox folders and in per-user folders below Documents and
 * Temporary, refusing any caller-given name or path that could step out of its folder. Checks run
 * through isPlainName() and isPlainPath(), and joining runs through joined() or inFolder(), which
 * answer with an empty path on refusal; the bool overloads then make the folder with madeFolder().
 * Per-user paths ask the shared instance's delegate for the signed-in uid through ofCurrentUser().
 * When there is no uid, they fall back to the Caches folder itself. Image reads build on the same
 * paths and give a null image for an empty one.
 */
#include "uikit/HLFileManagerHelper.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/HLHash.h"
#include "platform/foundation/AppHome.h"
#include "uikit/PodBundleHelp.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>

using namespace Qt::StringLiterals;

namespace {

// "/", "\", ".", ".." or an empty name would lead out of the folder or name another one.
bool isPlainName(const QString &name) {
    // Also refuses a NUL character inside the name.
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

// A relative path made of plain names; empty is the folder itself.
bool isPlainPath(const QString &path) {
    if (path.isEmpty()) return true;
    // Splitting on "/" makes a leading, trailing or doubled slash produce an empty part, which
    // isPlainName() refuses. So "/etc" and "a//b" are refused, while "a/b" passes.
    const QStringList parts = path.split(u'/');
    return std::all_of(parts.begin(), parts.end(), isPlainName);
}

// Empty when the path is not plain, so nothing is read or written outside the folder.
QString joined(const QString &folder, const QString &path) {
    if (!isPlainPath(path)) return {};
    // An empty path answers the folder itself, so the bool overloads can make and return the base
    // folder.
    return path.isEmpty() ? folder : QDir(folder).filePath(path);
}

QString inFolder(const QString &folder, const QString &name) {
    return isPlainName(name) ? QDir(folder).filePath(name) : QString();
}

QString madeFolder(const QString &path) {
    // mkpath() makes missing parents too; its result is not checked, and the path is returned
    // either way. An empty path is passed through, so a refused path stays empty and no folder is
    // made.
    if (!path.isEmpty() && !QFileInfo(path).isDir()) QDir().mkpath(path);
    return path;
}

QString uidFolder(qint32 uid) {
    // A negative uid gives "-5", which is still a plain name.
    return QString::number(uid);
}

// Documents/U/name, made.
QString userFolder(qint32 uid, const QString &name) {
    // The name may hold "/", as in "SkinPath/AllUser", since it is checked as a path, and the
    // whole chain of folders is made.
    return HLFileManagerHelper::pathForDocumentsDirectoryWithPath(uidFolder(uid) + u'/' + name, true);
}

std::optional<qint32> currentUid() {
    HLFileManagerHelperDelegate *d = HLFileManagerHelper::shared().delegate();
    // No delegate set, or one no longer held, counts as nobody signed in.
    return d ? d->fileManagerCurrentUserUid() : std::nullopt;
}

// The current user's folder, or the Caches folder when nobody tells who is signed in.
template <typename Path>
QString ofCurrentUser(Path path) {
    const std::optional<qint32> uid = currentUid();
    // The fallback is the Caches root, not a per-user subfolder, so file names then land directly
    // in Caches.
    return uid ? path(*uid) : HLFileManagerHelper::pathForCachesDirectory();
}

QString launchAdFile(const QString &name) {
    // The LaunchAdCache folder is made on each call; the file name is fixed here, so it is not
    // checked.
    return QDir(HLFileManagerHelper::pathForDocumentsDirectoryWithPath(QStringLiteral("LaunchAdCache"), true))
        .filePath(name);
}

}  // namespace

HLFileManagerHelper &HLFileManagerHelper::shared() {
    // A function-local static is made on first use, and C++11 makes its initialisation
    // thread-safe.
    static HLFileManagerHelper helper;
    return helper;
}

QString HLFileManagerHelper::pathForApplicationSupportDirectory() {
    // Unlike the other standard folders, Application Support is made on each request.
    return madeFolder(QDir(platform::AppHome::library()).filePath(QStringLiteral("Application Support")));
}
QString HLFileManagerHelper::pathForCachesDirectory() {
    return platform::AppHome::caches();
}
QString HLFileManagerHelper::pathForDocumentsDirectory() {
    return platform::AppHome::documents();
}
QString HLFileManagerHelper::pathForLibraryDirectory() {
    return platform::AppHome::library();
}
QString HLFileManagerHelper::pathForTemporaryDirectory() {
    return platform::AppHome::tmp();
}
QString HLFileManagerHelper::pathForMainBundleDirectory() {
    return mainBundlePath();
}

QString HLFileManagerHelper::pathForApplicationSupportDirectoryWithPath(const QString &path) {
    return joined(pathForApplicationSupportDirectory(), path);
}
QString HLFileManagerHelper::pathForCachesDirectoryWithPath(const QString &path) {
    return joined(pathForCachesDirectory(), path);
}
QString HLFileManagerHelper::pathForDocumentsDirectoryWithPath(const QString &path) {
    return joined(pathForDocumentsDirectory(), path);
}
QString HLFileManagerHelper::pathForLibraryDirectoryWithPath(const QString &path) {
    return joined(pathForLibraryDirectory(), path);
}
QString HLFileManagerHelper::pathForTemporaryDirectoryWithPath(const QString &path) {
    return joined(pathForTemporaryDirectory(), path);
}
QString HLFileManagerHelper::pathForMainBundleDirectoryWithPath(const QString &path) {
    return joined(pathForMainBundleDirectory(), path);
}

QString HLFileManagerHelper::pathForApplicationSupportDirectoryWithPath(const QString &path, bool) {
    return madeFolder(pathForApplicationSupportDirectoryWithPath(path));
}
QString HLFileManagerHelper::pathForCachesDirectoryWithPath(const QString &path, bool) {
    return madeFolder(pathForCachesDirectoryWithPath(path));
}
QString HLFileManagerHelper::pathForDocumentsDirectoryWithPath(const QString &path, bool) {
    return madeFolder(pathForDocumentsDirectoryWithPath(path));
}
QString HLFileManagerHelper::pathForLibraryDirectoryWithPath(const QString &path, bool) {
    return madeFolder(pathForLibraryDirectoryWithPath(path));
}
QString HLFileManagerHelper::pathForTemporaryDirectoryWithPath(const QString &path, bool) {
    return madeFolder(pathForTemporaryDirectoryWithPath(path));
}

QString HLFileManagerHelper::pathForPlistNamed(const QString &name) {
    // The name is checked before ".plist" is appended, so "a/b" cannot reach another bundle
    // folder; nothing is made in the bundle.
    return isPlainName(name) ? pathForMainBundleDirectoryWithPath(name + QStringLiteral(".plist"))
                             : QString();
}

bool HLFileManagerHelper::existsItemAtPath(const QString &path) {
    // An empty path, which is the answer to a refused name, counts as not existing instead of
    // being checked.
    return !path.isEmpty() && QFileInfo::exists(path);
}

platform::Image HLFileManagerHelper::readFileAtPathAsImage(const QString &path) {
    return path.isEmpty() ? platform::Image() : platform::Image::fromFile(path);
}

QString HLFileManagerHelper::documentsDirectoryWithUid(qint32 uid) {
    return pathForDocumentsDirectoryWithPath(uidFolder(uid), true);
}
QString HLFileManagerHelper::tmpDirectoryPathOfCurrentUser() {
    return ofCurrentUser(tmpDirectoryPathWithUid);
}
QString HLFileManagerHelper::tmpDirectoryPathWithUid(qint32 uid) {
    // Gives Temporary/U/tempCache, made on request; the nested name passes isPlainPath() part by
    // part.
    return pathForTemporaryDirectoryWithPath(uidFolder(uid) + QStringLiteral("/tempCache"), true);
}
QString HLFileManagerHelper::imageDirectoryPathOfCurrentUser() {
    return ofCurrentUser(imageDirectoryPathWithUid);
}
QString HLFileManagerHelper::imageDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("imagecache"));
}
QString HLFileManagerHelper::thumbnailDirectoryPathOfCurrentUser() {
    return ofCurrentUser(thumbnailDirectoryPathWithUid);
}
QString HLFileManagerHelper::thumbnailDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("imagecache_Small"));
}
QString HLFileManagerHelper::emojiCollectionDirectoryPathOfCurrentUser() {
    return ofCurrentUser(emojiCollectionDirectoryPathWithUid);
}
QString HLFileManagerHelper::emojiCollectionDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("collectImage"));
}
QString HLFileManagerHelper::videoDirectoryPathOfCurrentUser() {
    return ofCurrentUser(videoDirectoryPathWithUid);
}
QString HLFileManagerHelper::videoDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("VideoRecorder"));
}
QString HLFileManagerHelper::shortVideoListPlayCachePathOfCurrentUser() {
    return ofCurrentUser(shortVideoListPlayCachePathWithUid);
}
QString HLFileManagerHelper::shortVideoListPlayCachePathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("ShortVideoPlayCache"));
}
QString HLFileManagerHelper::voiceDirectoryPathOfCurrentUser() {
    return ofCurrentUser(voiceDirectoryPathWithUid);
}
QString HLFileManagerHelper::voiceDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("VoiceRecord"));
}
QString HLFileManagerHelper::memoDirectoryPathOfCurrentUser() {
    return ofCurrentUser(memoDirectoryPathWithUid);
}
QString HLFileManagerHelper::memoDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("downloadMemo"));
}
QString HLFileManagerHelper::codeImageDirectoryPathOfCurrentUser() {
    return ofCurrentUser(codeImageDirectoryPathWithUid);
}
QString HLFileManagerHelper::codeImageDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("codeImage"));
}
QString HLFileManagerHelper::headImagesDirectoryPathOfCurrentUser() {
    return ofCurrentUser(headImagesDirectoryPathWithUid);
}
QString HLFileManagerHelper::headImagesDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("HeadImages"));
}
QString HLFileManagerHelper::fileDirectoryPathOfCurrentUser() {
    return ofCurrentUser(fileDirectoryPathWithUid);
}
QString HLFileManagerHelper::fileDirectoryPathWithUid(qint32 uid) {
    return userFolder(uid, QStringLiteral("downLoadFiles"));
}
QString HLFileManagerHelper::archieveDataDirectoryPathOfCurrentUser() {
    return ofCurrentUser([](qint32 uid) { return userFolder(uid, QStringLiteral("ArchieveData")); });
}
QString HLFileManagerHelper::deprecatedFilesPathWithUid(qint32 uid) {
    // Unlike the other per-user folders, these deprecated ones are not made, so the caller may get
    // a path that does not exist.
    return pathForDocumentsDirectoryWithPath(uidFolder(uid) + QStringLiteral("/download"));
}
QString HLFileManagerHelper::deprecatedGifsPathWithUid(qint32 uid) {
    return pathForDocumentsDirectoryWithPath(uidFolder(uid) + QStringLiteral("/gifCache"));
}
QString HLFileManagerHelper::localDBPathOfCurrentUser() {
    return ofCurrentUser(
        [](qint32 uid) { return documentsDirectoryWithUid(uid) + QStringLiteral("/ALL_DB.db"); });
}
QString HLFileManagerHelper::chatSkinDirectoryPathForAllUsers() {
    return ofCurrentUser([](qint32 uid) {
        // The SkinPath/AllUser folder is made under the user's Documents folder, but the skin.png
        // file itself is not.
        return QDir(userFolder(uid, QStringLiteral("SkinPath/AllUser"))).filePath(QStringLiteral("skin.png"));
    });
}
QString HLFileManagerHelper::chatSkinDirectoryPathWithId(qint32 chatId, bool isGroup) {
    return ofCurrentUser([&](qint32 uid) {
        const QString kind =
            isGroup ? QStringLiteral("SkinPath/Discuss/") : QStringLiteral("SkinPath/Person/");
        // Example: group chat 42 gives Documents/U/SkinPath/Discuss/42/skin.png. The lambda takes
        // isGroup and chatId by reference, which holds because ofCurrentUser() calls it before
        // returning.
        return QDir(userFolder(uid, kind + QString::number(chatId))).filePath(QStringLiteral("skin.png"));
    });
}

QString HLFileManagerHelper::logRecordsDirectoryPath() {
    return pathForDocumentsDirectoryWithPath(QStringLiteral("LogRecords"), true);
}
QString HLFileManagerHelper::sysSkinDirectoryPath() {
    return pathForDocumentsDirectoryWithPath(QStringLiteral("sysSkinCache"), true);
}
QString HLFileManagerHelper::sysSkinDirectoryPathWithFilename(const QString &filename) {
    return inFolder(sysSkinDirectoryPath(), filename);
}
QString HLFileManagerHelper::pathForLaunchFestivalImageCache() {
    return launchAdFile(QStringLiteral("festivalImage.jpg"));
}
QString HLFileManagerHelper::pathForLaunchLaunchAdImageCache() {
    return launchAdFile(QStringLiteral("adImage.jpg"));
}
QString HLFileManagerHelper::pathForLaunchLaunchDefaultImageCache() {
    return launchAdFile(QStringLiteral("defaultImage.jpg"));
}
QString HLFileManagerHelper::publicDataDBPath() {
    // Plain concatenation in Documents; no folder is made.
    return pathForDocumentsDirectory() + QStringLiteral("/ALL_PUBLIC.db");
}

QString HLFileManagerHelper::imageDirectoryPathOfCurrentUserWithFilename(const QString &filename) {
    // A file name that is not plain is refused, but the image folder has already been made by
    // then.
    return inFolder(imageDirectoryPathOfCurrentUser(), filename);
}

QString HLFileManagerHelper::filePathOfCurrentUserWithFileurl(const QString &fileurl,
                                                              const QString &filename) {
    if (!isPlainName(filename)) return {};
    // Without a uid the base is the Caches root, so the digest folder is made directly in Caches;
    // the file itself is not created.
    const QString folder = QStringLiteral("%1/%2").arg(fileDirectoryPathOfCurrentUser(), hl_hash(fileurl));
    // mkpath() also makes the user's download folder when it is missing; its result is not
    // checked.
    if (!existsItemAtPath(folder)) QDir().mkpath(folder);
    return QDir(folder).filePath(filename);
}

platform::Image HLFileManagerHelper::readFileOfCurrentUserAsImageWithFilename(const QString &filename) {
    const std::optional<qint32> uid = currentUid();
    // Unlike the path finders, no uid gives no picture rather than a Caches fallback, and a name
    // that is not plain is refused before any read.
    if (!uid || !isPlainName(filename)) return {};
    // Looks in full images, then thumbnails, then collected ones, and the first that loads wins.
    // The lookup does not make these folders.
    for (const QString &folder :
         {QStringLiteral("imagecache"), QStringLiteral("imagecache_Small"), QStringLiteral("collectImage")}) {
        const platform::Image image = readFileAtPathAsImage(
            pathForDocumentsDirectoryWithPath(uidFolder(*uid) + u'/' + folder + u'/' + filename));
        if (!image.isNull()) return image;
    }
    return {};
}

platform::Image HLFileManagerHelper::readChatSkinWithChatId(qint32 chatId, bool isGroup) {
    const platform::Image skin = readFileAtPathAsImage(chatSkinDirectoryPathWithId(chatId, isGroup));
    // The per-chat skin wins; the all-users skin is read only when that one is missing or does not
    // load.
    return skin.isNull() ? readFileAtPathAsImage(chatSkinDirectoryPathForAllUsers()) : skin;
}
