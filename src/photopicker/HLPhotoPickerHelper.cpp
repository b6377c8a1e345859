/*
 * Stateless picker helpers: saving image data under the current user's image and thumbnail
 * folders, telling an image format from its first bytes, formatting byte counts and durations,
 * translating system album titles, and fitting a picture to the screen. They also save pictures or
 * videos into a named photo album. Album saving checks photo-library authorization first and asks
 * for it when undetermined. It then reuses or creates the album in the same library change that
 * adds the asset.
 */
#include "photopicker/HLPhotoPickerHelper.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/FileReplace.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/Image.h"
#include "uikit/HLFileManagerHelper.h"
#include "upload/HLUdpFileTaskManager.h"

#include <QDir>
#include <array>
#include <utility>

using namespace Qt::StringLiterals;

namespace {

// Returns the full path on success. It returns an empty string when the name is not plain, the
// folder is empty or the replace reports failure.
QString writeAtomically(const QString &folder, const QByteArray &data, const QString &name) {
    if (!HLPhotoPickerHelper::isPlainFileName(name) || folder.isEmpty()) return QString();
    const QString path = QDir(folder).filePath(name);
    return platform::replaceFile(path, data) ? path : QString();
}

}  // namespace

QString HLPhotoPickerHelper::createHashName(const QString &nameTemplate) {
    return HLUdpFileTaskManager::createHashName(nameTemplate);
}

// Accepts a single path component only, rejecting empty, ".", "..", either slash and a NUL
// character, so the joined path stays inside its folder.
bool HLPhotoPickerHelper::isPlainFileName(const QString &name) {
    return !name.isEmpty() && name != u"."_s && name != u".."_s && !name.contains(u'/') &&
           !name.contains(u'\\') && !name.contains(QChar(0));
}

QString HLPhotoPickerHelper::saveImageData(const QByteArray &data, const QString &name) {
    return writeAtomically(HLFileManagerHelper::imageDirectoryPathOfCurrentUser(), data, name);
}

QString HLPhotoPickerHelper::saveSmallImageData(const QByteArray &data, const QString &name) {
    return writeAtomically(smallImageDirectory(), data, name);
}

// cleanPath makes the two folders compare equal despite trailing separators. When they coincide,
// small images get their own subfolder so they cannot overwrite full images of the same name.
QString HLPhotoPickerHelper::smallImageDirectory() {
    const QString pictures = QDir::cleanPath(HLFileManagerHelper::imageDirectoryPathOfCurrentUser());
    const QString small = QDir::cleanPath(HLFileManagerHelper::thumbnailDirectoryPathOfCurrentUser());
    if (small != pictures) return small;
    return QDir(pictures).filePath(u"imagecache_Small"_s);
}

// Chosen from the first byte, with JPG returned for empty or unmatched data. A leading zero byte
// is HEIC only with at least 12 bytes and a listed brand at offset 4.
QString HLPhotoPickerHelper::contentTypeForImageData(const QByteArray &data) {
    if (data.isEmpty()) return u"JPG"_s;
    switch (quint8(data.at(0))) {
        case 0xFF:
            return u"JPEG"_s;
        case 0x89:
            return u"PNG"_s;
        case 0x47:
            return u"GIF"_s;
        case 0x49:
        case 0x4D:
            return u"TIFF"_s;
        case 0x00: {
            if (data.size() < 12) return u"JPG"_s;
            const QByteArray brand = data.mid(4, 8);
            static const std::array<QByteArray, 4> heic = {"ftypheic", "ftypheix", "ftyphevc", "ftyphevx"};
            for (const QByteArray &known : heic)
                if (brand == known) return u"HEIC"_s;
            return u"JPG"_s;
        }
        default:
            return u"JPG"_s;
    }
}

// Example: 104858 is integer-divided to 102, and 102/1024 prints "0.1M". 2048 prints "2K" and 500
// prints "500B". Above the first threshold the kilobytes are truncated before dividing.
QString HLPhotoPickerHelper::getBytesFromDataLength(qint64 length) {
    if (length >= 104858) return QString::asprintf("%0.1fM", double(length / 1024) / 1024.0);
    if (length >= 1024) return QString::asprintf("%0.0fK", double(length) / 1024.0);
    return QString::asprintf("%lldB", static_cast<long long>(length));
}

// Under a minute the result gets a "00:" prefix and two digits, while minutes are never padded.
// Example: 5 gives "00:05", 75 splits into 1 and 15 giving "1:15", and 605 gives "10:05".
QString HLPhotoPickerHelper::getVideoTimeFromDurationSecond(qint64 seconds) {
    const auto s = static_cast<long long>(seconds);
    if (s <= 9) return QString::asprintf("00:0%lld", s);
    if (s <= 59) return QString::asprintf("00:%lld", s);
    const long long minutes = s / 60;
    const long long rest = s % 60;
    if (rest <= 9) return QString::asprintf("%lld:0%lld", minutes, rest);
    return QString::asprintf("%lld:%lld", minutes, rest);
}

// Only exact matches are translated, and any other title comes back unchanged.
QString HLPhotoPickerHelper::transFormAlbumTitle(const QString &title) {
    static const std::array<std::pair<const char16_t *, const char16_t *>, 12> table = {{
        {u"Bursts", u"连拍快照"},
        {u"Recently Added", u"最近添加"},
        {u"Screenshots", u"屏幕快照"},
        {u"Camera Roll", u"相机胶卷"},
        {u"Selfies", u"自拍"},
        {u"My Photo Stream", u"我的照片流"},
        {u"Videos", u"视频"},
        {u"All Photos", u"所有照片"},
        {u"Slo-mo", u"慢动作"},
        {u"Recently Deleted", u"最近删除"},
        {u"Favorites", u"个人收藏"},
        {u"Panoramas", u"全景照片"},
    }};
    for (const auto &[english, chinese] : table)
        if (title == QStringView(english)) return QString::fromUtf16(chinese);
    return title;
}

QSizeF HLPhotoPickerHelper::calculateDisplaySize(const platform::Image &image) {
    return calculateDisplaySize(image.size());
}

// Example with a 375×812 screen: 300×900 has a ratio of 3 and a width of at least a third of 375,
// so it becomes 375×1125, taller than the screen. 1000×500 is only wider than the screen and
// becomes 375×187.5.
QSizeF HLPhotoPickerHelper::calculateDisplaySize(QSizeF imageSize) {
    const double w = imageSize.width();
    const double h = imageSize.height();
    const QSizeF screen = platform::DeviceInfo::screenSize();
    const double W = screen.width();
    const double H = screen.height();
    // A zero or negative side cannot be scaled, so the size is returned as given.
    if (w <= 0 || h <= 0) return imageSize;
    if (h / w >= 2.5 && w >= W / 3) return {W, W * h / w};
    // Larger in both directions: landscape or square pictures fit the width, and portrait ones fit
    // the height unless that is still too wide.
    if (w > W && h > H) {
        if (h <= w) return {W, h * W / w};
        const double fitted = w * H / h;
        if (fitted <= W) return {fitted, H};
        return {W, h * W / w};
    }
    if (w > W) return {W, h * W / w};
    if (h > H) return {w * H / h, H};
    return {w, h};
}

void HLPhotoPickerHelper::saveImageToAlbum(const platform::Image &image, const QString &albumName,
                                           std::function<void(bool)> completion) {
    saveToAlbum(
        [image](platform::photos::ChangeRequests &changes) { return changes.createAssetFromImage(image); },
        albumName, std::move(completion));
}

void HLPhotoPickerHelper::saveVideoToAlbum(const QString &videoFilePath, const QString &albumName,
                                           std::function<void(bool)> completion) {
    saveToAlbum(
        [videoFilePath](platform::photos::ChangeRequests &changes) {
            return changes.createAssetFromVideo(videoFilePath);
        },
        albumName, std::move(completion));
}

void HLPhotoPickerHelper::saveToAlbum(AssetRequest createAsset, QString albumName,
                                      std::function<void(bool)> completion) {
    using platform::photos::AuthorizationStatus;
    // An empty album name falls back to a fixed default title.
    if (albumName.isEmpty()) albumName = u"最近项目"_s;
    auto &library = platform::photos::PhotoLibrary::shared();
    const AuthorizationStatus status = library.authorizationStatus();
    if (status == AuthorizationStatus::Authorized) {
        saveToCollectionWithName(std::move(createAsset), albumName, std::move(completion));
    } else if (status == AuthorizationStatus::NotDetermined) {
        // The authorization answer is handled in this closure. A refusal reports false through the
        // main queue, and an authorized answer goes on to saving.
        library.requestAuthorization([createAsset = std::move(createAsset), albumName,
                                      completion =
                                          std::move(completion)](AuthorizationStatus answer) mutable {
            if (answer == AuthorizationStatus::Authorized) {
                saveToCollectionWithName(std::move(createAsset), albumName, std::move(completion));
            } else if (completion) {
                platform::dispatch::mainQueue([completion = std::move(completion)] { completion(false); });
            }
        });
    } else if (completion) {
        completion(false);
    }
}

void HLPhotoPickerHelper::saveToCollectionWithName(AssetRequest createAsset, const QString &albumName,
                                                   std::function<void(bool)> completion) {
    // Looked up before the change block, so the block either reuses that album or creates one in
    // the same change that adds the asset.
    const auto existing = getCurrentPhotoCollectionWithTitle(albumName);
    platform::photos::PhotoLibrary::shared().performChanges(
        [createAsset = std::move(createAsset), albumName,
         existing](platform::photos::ChangeRequests &changes) {
            const QString album =
                existing ? existing->localIdentifier : changes.createAssetCollection(albumName);
            changes.addAssets(album, {createAsset(changes)});
        },
        [completion = std::move(completion)](bool ok) {
            // The result is reported on the main queue, whichever queue performChanges answers on.
            if (completion) platform::dispatch::mainQueue([completion, ok] { completion(ok); });
        });
}

std::optional<platform::photos::AssetCollection> HLPhotoPickerHelper::getCurrentPhotoCollectionWithTitle(
    const QString &title) {
    using namespace platform::photos;
    // The first regular album whose title contains the given text is returned, so a partial title
    // also matches.
    for (const AssetCollection &album :
         PhotoLibrary::shared().fetchAssetCollections(kCollectionTypeAlbum, kSubtypeAlbumRegular))
        if (album.localizedTitle.contains(title)) return album;
    return std::nullopt;
}
