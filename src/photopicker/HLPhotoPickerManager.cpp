/*
 * Builds the picker's model from the photo library. It fetches the albums, turns one album's
 * assets into four lazily built item lists, and keeps the selection lists, their badge numbers and
 * the selection limits. getAllPhotoAlbums fills albums_ and clears the cloud-download list, both
 * under lock_ because album visits may run concurrently. getPhotoListWithAlbum decides each
 * asset's kind and cloud state into an Entry table, which the lists' item factory reads on first
 * access; selections from an earlier list are moved to the fresh items by matching assets, and
 * camera items are merged in last. The add and delete methods keep selectedList, the typed lists
 * and selectedStatus in step, so selection changes should go through them.
 */
#include "photopicker/HLPhotoPickerManager.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/PhotoLibrary.h"

#include <QSet>
#include <mutex>
#include <vector>

using namespace platform::photos;

// Read once by the constructor to seed isOriginal; a value stored earlier is found only while the
// key text stays exactly as it is.
const QString HLPhotoPickerManager::kOriginalDefaultsKey =
    QStringLiteral("PXUserDefaultsKeyOfPhotoPickerOrigianl");

namespace {

// Type 0 fetches images only and type 1 videos only; any other type leaves mediaType at the
// FetchOptions default.
FetchOptions optionsFor(const HLPhotoPickerConfig &config) {
    FetchOptions options;
    options.sortByCreationDate = config.creationDateSort;
    if (config.type == 0) options.mediaType = MediaType::Image;
    if (config.type == 1) options.mediaType = MediaType::Video;
    return options;
}

// Types 0, 1, 2 and 4 count as pictures and 3 and 5 as videos; an item of any other type is
// neither, so maximumOfJudgment skips both its kind checks and its duration checks.
bool isPhotoKind(const HLPhotoItem &item) {
    return item.type == 0 || item.type == 1 || item.type == 2 || item.type == 4;
}

bool isVideoKind(const HLPhotoItem &item) {
    return item.type == 3 || item.type == 5;
}

// Both sides are compared as unsigned, so a negative limit becomes huge and is never reached,
// while a limit of 0 is reached at once, even with nothing selected.
bool reached(qsizetype count, qint64 limit) {
    return quint64(count) >= quint64(limit);
}

// Too short (1) or too long (2) to send; else the state stays.
quint64 videoStateOf(double seconds, double shortest, double longest, quint64 state) {
    // The lower bound is exclusive and the upper inclusive: with shortest 2 and longest 61, 1.9 s
    // gives 1, 60.9 s keeps the state and 61 s gives 2. When both could hold, the short test wins.
    if (seconds < shortest) return 1;
    if (seconds >= longest) return 2;
    return state;
}

// Matches by pointer identity, not by asset, so only the very object that was stored is found; -1
// when absent.
qsizetype indexOfItem(const HLPhotoPickerManager::ItemList &list, const HLPhotoItemPtr &item) {
    return list.indexOf(item);
}

// What getPhotoListWithAlbum decides per asset before any item exists; the item factory copies
// these fields when a row is first read.
struct Entry {
    quint64 type = HLPhotoItem::Photo;
    quint64 subType = 0;
    quint64 videoState = 0;
    qint64 dateItem = 0;
    bool isICloud = false;
};

// Images get subType 0 and videos subType 1 with a duration state; any other media type keeps the
// Entry defaults.
void setKind(Entry &entry, const PhotoAsset &asset, const HLPhotoPickerConfig &config, bool liveSupported) {
    if (asset.mediaType() == MediaType::Image) {
        entry.subType = 0;
        // The suffix test is case sensitive, so only names ending in upper-case GIF count, and a
        // GIF turned off in the configuration shows as a plain photo. A live picture needs
        // mediaSubtypes equal to kSubtypePhotoLive exactly, and shows as live only when both
        // lookLivePhoto and liveSupported hold.
        if (asset.facts().filename.endsWith(QLatin1StringView("GIF")))
            entry.type = config.lookGifPhoto ? HLPhotoItem::Gif : HLPhotoItem::Photo;
        else if (asset.mediaSubtypes() == kSubtypePhotoLive)
            entry.type = config.lookLivePhoto && liveSupported ? HLPhotoItem::LivePhoto : HLPhotoItem::Photo;
    } else if (asset.mediaType() == MediaType::Video) {
        entry.subType = 1;
        entry.type = HLPhotoItem::Video;
        // Videos shorter than 2 s get state 1 and those of videoMaxDuration + 1 s or more get 2:
        // with a maximum of 60, a 60.5 s clip stays at 0.
        entry.videoState = videoStateOf(asset.duration(), 2, config.videoMaxDuration + 1, 0);
    }
}

}  // namespace

HLPhotoPickerManager::HLPhotoPickerManager()
    : isOriginal(platform::UserDefaults::standard().value(kOriginalDefaultsKey).toBool()) {}

std::shared_ptr<HLPhotoPickerConfig> HLPhotoPickerManager::configuration() const {
    // Made on first read, so callers never get null. A later setConfiguration replaces the
    // pointer, but holders of the earlier one keep the old object.
    if (!configuration_) configuration_ = std::make_shared<HLPhotoPickerConfig>();
    return configuration_;
}

void HLPhotoPickerManager::setConfiguration(std::shared_ptr<HLPhotoPickerConfig> configuration) {
    configuration_ = std::move(configuration);
}

// With isFirst, only the library-wide album goes to cameraRoll and albumList is never called; when
// that album is missing, neither callback runs. Otherwise every non-empty album goes to albumList.
// Both callbacks may be empty.
void HLPhotoPickerManager::getAllPhotoAlbums(
    const std::function<void(const HLAlbumItemPtr &)> &cameraRoll,
    const std::function<void(const QList<HLAlbumItemPtr> &)> &albumList, bool isFirst) {
    {
        // Cleared under the lock because the copy methods may read during the load. Emptying the
        // cloud list makes assets downloaded earlier count as in the cloud again in the next item
        // list.
        std::lock_guard guard(lock_);
        albums_.clear();
        iCloudUploadArray_.clear();
    }
    const FetchOptions options = optionsFor(*configuration());
    PhotoLibrary &library = PhotoLibrary::shared();
    const QList<AssetCollection> smart =
        library.fetchAssetCollections(kCollectionTypeSmartAlbum, kSubtypeAlbumRegular);
    if (isFirst) {
        for (const AssetCollection &collection : smart) {
            if (collection.subtype != kSubtypeSmartAlbumUserLibrary) continue;
            // This album never enters albums_, and its index is left as the new object has it.
            auto album = std::make_shared<HLAlbumItem>();
            album->result = library.fetchAssets(collection, options);
            album->count = album->result.size();
            album->albumName = collection.localizedTitle;
            if (cameraRoll) cameraRoll(album);
            return;
        }
        return;
    }
    // Visits may run at once, so each one locks only to add its album. The library-wide album is
    // put in front; this code does not fix the order of the others.
    library.visitConcurrently(smart, [&](const AssetCollection &collection) {
        const QList<PhotoAsset> assets = library.fetchAssets(collection, options);
        if (assets.isEmpty()) return;
        // Albums titled 最近删除 after transFormAlbumTitle are left out. Smart albums store their
        // untransformed title, while the user albums below store the transformed one.
        if (HLPhotoPickerHelper::transFormAlbumTitle(collection.localizedTitle) == QStringLiteral("最近删除"))
            return;
        auto album = std::make_shared<HLAlbumItem>();
        album->count = assets.size();
        album->albumName = collection.localizedTitle;
        album->result = assets;
        std::lock_guard guard(lock_);
        if (collection.subtype == kSubtypeSmartAlbumUserLibrary)
            albums_.prepend(album);
        else
            albums_.append(album);
    });
    const QList<AssetCollection> user =
        library.fetchAssetCollections(kCollectionTypeAlbum, kSubtypeSmartAlbumUserLibrary);
    library.visitConcurrently(user, [&](const AssetCollection &collection) {
        const QList<PhotoAsset> assets = library.fetchAssets(collection, options);
        if (assets.isEmpty()) return;
        auto album = std::make_shared<HLAlbumItem>();
        album->count = assets.size();
        album->albumName = HLPhotoPickerHelper::transFormAlbumTitle(collection.localizedTitle);
        album->result = assets;
        std::lock_guard guard(lock_);
        albums_.append(album);
    });
    QList<HLAlbumItemPtr> list;
    {
        std::lock_guard guard(lock_);
        // Indices are given only after both passes, so each album's index is its final place in
        // the list handed out.
        for (qsizetype i = 0; i < albums_.size(); ++i) albums_[i]->index = i;
        list = albums_;
    }
    if (albumList) albumList(list);
}

QList<HLAlbumItemPtr> HLPhotoPickerManager::albumsCopy() {
    std::lock_guard guard(lock_);
    return albums_;
}

QList<HLPhotoItemPtr> HLPhotoPickerManager::iCloudUploadCopy() {
    std::lock_guard guard(lock_);
    return iCloudUploadArray_;
}

// A duplicate pointer is ignored. isDownloaded later matches by asset, so the next item list shows
// these assets as local.
void HLPhotoPickerManager::addICloudModel(const HLPhotoItemPtr &item) {
    std::lock_guard guard(lock_);
    if (!iCloudUploadArray_.contains(item)) iCloudUploadArray_.append(item);
}

// Takes the lock on each call and scans the whole list, so building an item list costs the number
// of assets times the number of downloads.
bool HLPhotoPickerManager::isDownloaded(const PhotoAsset &asset) {
    std::lock_guard guard(lock_);
    for (const HLPhotoItemPtr &item : std::as_const(iCloudUploadArray_))
        if (item->asset == asset) return true;
    return false;
}

// The old item leaves pending, so it is matched only once. fresh takes its place in selectedList
// and in one typed list, and the badge number and cached pictures carry over.
void HLPhotoPickerManager::restoreSelection(const HLPhotoItemPtr &fresh, ItemList &pending,
                                            HLPhotoItemPtr &firstSelected) {
    const auto found = std::find_if(pending.begin(), pending.end(),
                                    [&](const HLPhotoItemPtr &old) { return old->asset == fresh->asset; });
    if (found == pending.end()) return;
    const HLPhotoItemPtr old = *found;
    pending.erase(found);
    fresh->selected = true;
    const auto replace = [&](ItemList &list) {
        const qsizetype at = indexOfItem(list, old);
        if (at >= 0) list[at] = fresh;
    };
    replace(selectedList);
    // The typed list follows the old item's type: 4 to the camera photos, 0 to 2 to the photos, 5
    // to the camera videos, and 3 or any other type to the videos.
    switch (old->type) {
        case 4:
            replace(selectedCameraPhotos);
            break;
        case 0:
        case 1:
        case 2:
            replace(selectedPhotos);
            break;
        case 5:
            replace(selectedCameraVideos);
            break;
        default:
            replace(selectedVideos);
            break;
    }
    fresh->thumbPhoto = old->thumbPhoto;
    fresh->previewPhoto = old->previewPhoto;
    fresh->selectIndexStr = old->selectIndexStr;
    fresh->selectedIndex = old->selectedIndex;
    // firstSelected ends as the first restored item in visiting order, so with reverseDate it is
    // the newest.
    if (!firstSelected) firstSelected = fresh;
}

void HLPhotoPickerManager::getPhotoListWithAlbum(const HLAlbumItemPtr &album,
                                                 const ListHandler &completeHandler) {
    const HLPhotoPickerConfig &config = *configuration();
    HLPhotoItemPtr firstSelected;
    // A copy, because restoreSelection erases matched items from it; whatever stays is the
    // selection whose asset is not in this album.
    ItemList pending = selectedList;
    // Live pictures show as such only when the system version text reads as a number of 9.1 or
    // above.
    const bool liveSupported = platform::DeviceInfo::systemVersion().toDouble() >= 9.1;

    // Visited in the fetch's order, or newest first with reverseDate.
    const QList<PhotoAsset> assets = album->result;
    // Example with 5 assets and reverseDate: last is 4, so row 0 reads asset 4 and row 4 reads
    // asset 0. Without reverseDate last is -1, and rows map straight to assets.
    const qsizetype last = config.reverseDate ? assets.size() - 1 : -1;
    const auto assetAt = [assets, last](qsizetype at) -> const PhotoAsset & {
        return assets.at(last >= 0 ? last - at : at);
    };
    // Every item is decided here as if it were made now; only the objects wait for their first read.
    auto entries = std::make_shared<std::vector<Entry>>(size_t(assets.size()));
    // The factory captures the asset list, the entries and the album index by value, so items made
    // later still see this build's data.
    const auto items = HLPhotoItemList::items(
        assets.size(),
        [assetAt, entries, clarityScale = config.clarityScale(), albumIndex = album->index](qsizetype at) {
            const Entry &entry = entries->at(size_t(at));
            auto item = std::make_shared<HLPhotoItem>();
            item->asset = assetAt(at);
            item->clarityScale = clarityScale;
            item->isICloud = entry.isICloud;
            item->type = entry.type;
            item->subType = entry.subType;
            item->videoState = entry.videoState;
            item->currentAlbumIndex = albumIndex;
            item->dateItem = entry.dateItem;
            item->dateSection = 0;
            return item;
        });
    // All four lists are built on the same factory; they differ only in which rows appendEntry
    // gives them.
    HLPhotoItemList all(items), previewable(items), photos(items), videos(items);
    // The identifiers of the carried selection give a quick test before restoreSelection's linear
    // search. Old items without an asset are never matched.
    QSet<QString> pendingIds;
    for (const HLPhotoItemPtr &old : std::as_const(pending))
        if (!old->asset.isNull()) pendingIds.insert(old->asset.localIdentifier());

    for (qsizetype at = 0; at < assets.size(); ++at) {
        const PhotoAsset &asset = assetAt(at);
        Entry &entry = (*entries)[size_t(at)];
        const AssetFacts &facts = asset.facts();
        // An asset downloaded through addICloudModel since the last album load is taken as local.
        if (facts.isCloudPlaceholder && !isDownloaded(asset)) entry.isICloud = true;
        setKind(entry, asset, config, liveSupported);
        if (asset.mediaType() == MediaType::Image)
            photos.appendEntry(at);
        else if (asset.mediaType() == MediaType::Video)
            videos.appendEntry(at);
        // photos and videos hold every image and video, whatever its cloud state. Without
        // filtration, all holds every asset and previewable leaves out cloud assets unless
        // downloadICloudAsset is set; with filtration, both drop cloud assets.
        if (!config.filtrationICloudAsset) {
            all.appendEntry(at);
            if (!entry.isICloud || config.downloadICloudAsset) previewable.appendEntry(at);
        } else if (!entry.isICloud) {
            all.appendEntry(at);
            previewable.appendEntry(at);
        }
        // The index of the last item kept in all, so a dropped asset gets its kept predecessor's
        // index, or -1 when none was kept yet. This and the kind must be set before
        // restoreSelection below makes the row's item, because that read copies the entry.
        entry.dateItem = all.size() - 1;
        // A selection carried over from the last list takes its new item now.
        if (!pendingIds.isEmpty() && pendingIds.contains(facts.localIdentifier))
            restoreSelection(HLPhotoItemList::item(items, at), pending, firstSelected);
    }

    // Camera items are placed after every row, so reverse placement puts them ahead of all library
    // rows.
    placeCameraItems(album->index, config.reverseDate, all, previewable, photos, videos);
    if (completeHandler) completeHandler(all, previewable, photos, videos, firstSelected);
}

// The camera's pictures join every list: in front when the newest come first, else at the end.
void HLPhotoPickerManager::placeCameraItems(qint64 albumIndex, bool reverseDate, HLPhotoItemList &all,
                                            HLPhotoItemList &previewable, HLPhotoItemList &photos,
                                            HLPhotoItemList &videos) {
    // Separate front counters keep camera items in cameraList order at the head of each list. With
    // [A photo, B video] and reverseDate, all gets [A, B, …], photos [A, …] and videos [B, …].
    qsizetype front = 0, frontPhotos = 0, frontVideos = 0;
    for (const HLPhotoItemPtr &camera : std::as_const(cameraList)) {
        // Selection state comes from selectedCameraList, so a camera item removed by
        // selectedListdeletePhotoModel shows unselected; its badge number is its place in
        // selectedList plus one.
        if (selectedCameraList.contains(camera)) {
            camera->selected = true;
            camera->selectedIndex = selectedList.indexOf(camera);
            camera->selectIndexStr = QString::number(camera->selectedIndex + 1);
        } else {
            camera->selected = false;
            camera->selectIndexStr = QString();
            camera->selectedIndex = 0;
        }
        camera->currentAlbumIndex = albumIndex;
        camera->dateSection = 0;
        // subType 1 goes to the videos and anything else to the photos. Camera items join all and
        // previewable whatever the cloud filtering.
        HLPhotoItemList &typed = camera->subType == 1 ? videos : photos;
        if (reverseDate) {
            all.insert(front, camera);
            previewable.insert(front++, camera);
            if (camera->subType == 1)
                typed.insert(frontVideos++, camera);
            else
                typed.insert(frontPhotos++, camera);
        } else {
            all.append(camera);
            previewable.append(camera);
            typed.append(camera);
        }
    }
}

// Returns the message explaining why item cannot be added, or nullopt when it can. The first
// failing test wins, in this order: overall limit, single-kind limits, mixed-kind rules, then
// duration.
std::optional<QString> HLPhotoPickerManager::maximumOfJudgment(const HLPhotoItemPtr &item) const {
    const HLPhotoPickerConfig &config = *configuration();
    // Puts n in place of each %ld in the message.
    const auto number = [](const char16_t *format, qint64 n) {
        return QString::fromUtf16(format).replace(QStringLiteral("%ld"), QString::number(n));
    };
    if (reached(selectedList.size(), config.maxNum()))
        return number(u"最多只能选择%ld张照片", config.maxNum());
    if (config.type == 0 && selectPhotoCountIsMaximum())
        return number(u"最多只能选择%ld张图片", config.photoMaxNum());
    if (config.type == 1 && selectVideoCountIsMaximum())
        return number(u"最多只能选择%ld个视频", config.videoMaxNum());
    // Type 2 allows both kinds. A picture is refused when videos are allowed, selectTogether is
    // off and a video is already chosen; the same holds the other way round for a video.
    if (config.type == 2 && isPhotoKind(*item)) {
        if (config.videoMaxNum() >= 1 && !config.selectTogether && !selectedVideos.isEmpty())
            return QStringLiteral("图片不能和视频同时选择");
        if (selectPhotoCountIsMaximum()) return number(u"最多只能选择%ld张图片", config.photoMaxNum());
    }
    if (config.type == 2 && isVideoKind(*item)) {
        if (config.photoMaxNum() >= 1 && !config.selectTogether && !selectedPhotos.isEmpty())
            return QStringLiteral("视频不能和图片同时选择");
        if (selectVideoCountIsMaximum()) return number(u"最多只能选择%ld个视频", config.videoMaxNum());
    }
    // The upper bound is videoMaxDuration + 1 and inclusive: with a maximum of 60, 60.9 s passes
    // and 61 s is refused. The messages show the limits cut to whole seconds.
    if (isVideoKind(*item)) {
        const double d = item->asset.duration();
        if (d < config.videoMinDuration)
            return QStringLiteral("不能分享低于%1秒的视频").arg(int(config.videoMinDuration));
        if (d >= config.videoMaxDuration + 1)
            return QStringLiteral("不能分享超过%1秒的视频").arg(int(config.videoMaxDuration));
    }
    return std::nullopt;
}

bool HLPhotoPickerManager::selectCountIsMaximum() const {
    return reached(selectedList.size(), configuration()->maxNum());
}

bool HLPhotoPickerManager::selectPhotoCountIsMaximum() const {
    return reached(selectedPhotos.size(), configuration()->photoMaxNum());
}

bool HLPhotoPickerManager::selectVideoCountIsMaximum() const {
    return reached(selectedVideos.size(), configuration()->videoMaxNum());
}

// selectedStatus 1 blocks every unselected item, 2 leaves only pictures open and 3 only videos, as
// the list cell masks them. Example: type 2 without selectTogether, a picture limit of 9 and one
// picture chosen gives 2; with 9 chosen it gives 1. With selectTogether, a full video count gives
// 2 even when no picture is chosen.
void HLPhotoPickerManager::configPhotoSelectedStatus() {
    const HLPhotoPickerConfig &config = *configuration();
    if (selectCountIsMaximum()) {
        selectedStatus = 1;
    } else if (config.type == 0) {
        selectedStatus = selectPhotoCountIsMaximum() ? 1 : 0;
    } else if (config.type == 1) {
        selectedStatus = selectVideoCountIsMaximum() ? 1 : 0;
    } else if (config.selectTogether) {
        selectedStatus = selectVideoCountIsMaximum() ? 2 : 0;
    } else if (!selectedPhotos.isEmpty()) {
        selectedStatus = selectPhotoCountIsMaximum() ? 1 : 2;
    } else if (!selectedVideos.isEmpty()) {
        selectedStatus = selectVideoCountIsMaximum() ? 1 : 3;
    } else {
        selectedStatus = 0;
    }
}

// Only items of subType 1 change: library videos use the asset's duration with a 2 s floor,
// recorded ones use videoDuration() with a 3 s floor, and any other type returns. An in-range
// duration keeps the state, so a state of 1 or 2 is never set back to 0 here.
void HLPhotoPickerManager::changeModelVideoState(const HLPhotoItemPtr &item) const {
    if (item->subType != 1) return;
    const double longest = configuration()->videoMaxDuration + 1;
    double d = 0;
    double shortest = 0;
    if (item->type == HLPhotoItem::Video) {
        d = item->asset.duration();
        shortest = 2;
    } else if (item->type == HLPhotoItem::RecordedVideo) {
        d = item->videoDuration();
        shortest = 3;
    } else {
        return;
    }
    item->videoState = videoStateOf(d, shortest, longest, item->videoState);
}

// Nothing here checks for duplicates or limits, so a caller that needs the limits asks
// maximumOfJudgment first. The badge text is one-based and the index zero-based; an item whose
// subType is neither 0 nor 1 joins only selectedList.
void HLPhotoPickerManager::selectedListAddPhotoModel(const HLPhotoItemPtr &item) {
    if (item->subType == 0) selectedPhotos.append(item);
    if (item->subType == 1) selectedVideos.append(item);
    selectedList.append(item);
    item->selected = true;
    item->selectedIndex = selectedList.size() - 1;
    item->selectIndexStr = QString::number(selectedList.size());
    configPhotoSelectedStatus();
}

void HLPhotoPickerManager::selectedListdeletePhotoModel(const HLPhotoItemPtr &item) {
    item->selected = false;
    item->selectIndexStr = QString();
    item->selectedIndex = 0;
    if (item->subType == 0) selectedPhotos.removeAll(item);
    if (item->subType == 1) selectedVideos.removeAll(item);
    selectedList.removeAll(item);
    // A camera item stays unselected in the next item list too.
    selectedCameraList.removeAll(item);
    selectedCameraPhotos.removeAll(item);
    selectedCameraVideos.removeAll(item);
    // Closes the gap so the badges run from 1 to n again: removing the second of three gives the
    // third index 1 and text "2".
    renumber();
    configPhotoSelectedStatus();
}

void HLPhotoPickerManager::renumber() {
    for (qsizetype i = 0; i < selectedList.size(); ++i) {
        selectedList[i]->selectedIndex = i;
        selectedList[i]->selectIndexStr = QString::number(i + 1);
    }
}

// Empties only the lists: the items keep their selected flags and badge texts, cameraList keeps
// its items, and selectedStatus is not recomputed.
void HLPhotoPickerManager::clearSelectedData() {
    selectedList.clear();
    selectedPhotos.clear();
    selectedVideos.clear();
    selectedCameraList.clear();
    selectedCameraPhotos.clear();
    selectedCameraVideos.clear();
}

// Each item counts as a chosen camera picture and goes into six lists. Its selected flag and badge
// are set the next time placeCameraItems runs, and selectedStatus is not recomputed here.
void HLPhotoPickerManager::addLocalImagePhotoWithList(const ItemList &items) {
    for (const HLPhotoItemPtr &item : items) {
        cameraPhotos.append(item);
        selectedCameraPhotos.append(item);
        cameraList.append(item);
        selectedCameraList.append(item);
        selectedPhotos.append(item);
        selectedList.append(item);
    }
}
