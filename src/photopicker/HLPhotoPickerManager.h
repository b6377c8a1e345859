/*
 * Declares the picker's model: one configuration, the album and cloud-download lists guarded by
 * lock_, and public selection lists that the add and delete methods keep in step. Item lists come
 * back through ListHandler as four views of one lazily built set of rows, together with the first
 * item whose selection was carried over from the previous list.
 */
#pragma once

#include "photopicker/HLAlbumItem.h"
#include "photopicker/HLPhotoItem.h"
#include "photopicker/HLPhotoItemList.h"
#include "photopicker/HLPhotoPickerConfig.h"
#include "platform/foundation/Lock.h"

#include <QList>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

// The model of one opening of the picker: albums, item lists, the selection and its limits.
class HLPhotoPickerManager {
public:
    using ItemList = QList<HLPhotoItemPtr>;
    // The lists make their items as rows are read (see HLPhotoItemList).
    using ListHandler = std::function<void(const HLPhotoItemList &all, const HLPhotoItemList &previewable,
                                           const HLPhotoItemList &photos, const HLPhotoItemList &videos,
                                           const HLPhotoItemPtr &firstSelected)>;

    HLPhotoPickerManager();

    // Made with the defaults when read before one was set.
    std::shared_ptr<HLPhotoPickerConfig> configuration() const;
    void setConfiguration(std::shared_ptr<HLPhotoPickerConfig> configuration);

    void getAllPhotoAlbums(const std::function<void(const HLAlbumItemPtr &)> &cameraRoll,
                           const std::function<void(const QList<HLAlbumItemPtr> &)> &albumList, bool isFirst);
    // Calls completeHandler before returning, once the cloud state and kind of every asset are
    // known.
    void getPhotoListWithAlbum(const HLAlbumItemPtr &album, const ListHandler &completeHandler);
    void addICloudModel(const HLPhotoItemPtr &item);
    // A copy taken under the lock; the full load may still be adding.
    QList<HLAlbumItemPtr> albumsCopy();
    QList<HLPhotoItemPtr> iCloudUploadCopy();

    std::optional<QString> maximumOfJudgment(const HLPhotoItemPtr &item) const;
    bool selectCountIsMaximum() const;
    bool selectPhotoCountIsMaximum() const;
    bool selectVideoCountIsMaximum() const;
    void configPhotoSelectedStatus();
    void changeModelVideoState(const HLPhotoItemPtr &item) const;

    qsizetype selectedCount() const { return selectedList.size(); }
    qsizetype selectedPhotoCount() const { return selectedPhotos.size(); }
    qsizetype selectedVideoCount() const { return selectedVideos.size(); }
    void selectedListAddPhotoModel(const HLPhotoItemPtr &item);
    void selectedListdeletePhotoModel(const HLPhotoItemPtr &item);
    void clearSelectedData();
    void addLocalImagePhotoWithList(const ItemList &items);

    // 0 leaves every item open, 1 blocks all unselected items, 2 leaves only pictures and 3 only
    // videos; set by configPhotoSelectedStatus.
    quint64 selectedStatus = 0;
    bool isOriginal = false;
    // The selection in order; each item's selectedIndex and badge text follow its place here.
    ItemList selectedList;
    ItemList selectedPhotos;
    ItemList selectedVideos;
    // Camera items, merged into every item list by getPhotoListWithAlbum.
    ItemList cameraList;
    ItemList cameraPhotos;
    ItemList cameraVideos;
    // The chosen part of cameraList; placeCameraItems takes each camera item's selection state
    // from here.
    ItemList selectedCameraList;
    ItemList selectedCameraPhotos;
    ItemList selectedCameraVideos;

    static const QString kOriginalDefaultsKey;

private:
    bool isDownloaded(const platform::photos::PhotoAsset &asset);
    void restoreSelection(const HLPhotoItemPtr &fresh, ItemList &pending, HLPhotoItemPtr &firstSelected);
    void placeCameraItems(qint64 albumIndex, bool reverseDate, HLPhotoItemList &all,
                          HLPhotoItemList &previewable, HLPhotoItemList &photos, HLPhotoItemList &videos);
    void renumber();

    // Mutable so that the const configuration() can make it on first read.
    mutable std::shared_ptr<HLPhotoPickerConfig> configuration_;
    platform::Lock lock_{QStringLiteral("HLPhotoPickerManager")};
    QList<HLAlbumItemPtr> albums_;  // under lock_
    ItemList iCloudUploadArray_;    // under lock_
};
