/*
 * Declares the picker's grid screen, a view controller that is also the delegate for the album
 * list, the grid cells, the bottom bar and the preview screen, so all of their callbacks arrive at
 * this one object. A caller configures it through setConfig, setDelegate, setIsPush and
 * setLastSelectedList, and viewDidLoad then runs the private setup and loading steps declared
 * below. The current album, its items in allArray_, the manager and the views form shared state
 * that the navigation, tap, pan and delegate handlers all read and change.
 */
#pragma once

#include "photopicker/HLAlbumItem.h"
#include "photopicker/HLPhotoItemList.h"
#include "photopicker/HLPhotoPickerAlbumListDelegate.h"
#include "photopicker/HLPhotoPickerBarViewDelegate.h"
#include "photopicker/HLPhotoPickerConfig.h"
#include "photopicker/HLPhotoPickerPicListCellDelegate.h"
#include "photopicker/HLPhotoPickerPicListVCDelegate.h"
#include "photopicker/HLPhotoPickerPreviewVCDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>
#include <optional>

class HLPhotoPickerBarView;
class HLPhotoPickerManager;

namespace platform {
class CollectionView;
class CollectionViewLayout;
class PanGestureRecognizer;
}  // namespace platform

// The picker's entry screen: the items of one album in a grid (the camera roll at first), the bottom
// bar, and the album list behind the right navigation button. Taps and swipes over the cells select.
class HLPhotoPickerPicListVC : public platform::ViewController,
                               public HLPhotoPickerAlbumListDelegate,
                               public HLPhotoPickerPicListCellDelegate,
                               public HLPhotoPickerBarViewDelegate,
                               public HLPhotoPickerPreviewVCDelegate {
    Q_OBJECT
public:
    static constexpr double kBarHeight = 50;
    static constexpr double kHomeIndicatorLift = 34;

    explicit HLPhotoPickerPicListVC(QObject *parent = nullptr);
    ~HLPhotoPickerPicListVC() override;

    // The config arrives as a shared pointer and is moved in, so the caller and this controller
    // hold the same object, and a later change by either is seen by both.
    void setConfig(std::shared_ptr<HLPhotoPickerConfig> config) { config_ = std::move(config); }
    // Held weakly; the caller is a QObject.
    void setDelegate(HLPhotoPickerPicListVCDelegate *delegate);
    void setIsPush(bool isPush) { isPush_ = isPush; }
    // Copies only the list of item pointers; the items themselves are shared with the caller, not
    // duplicated.
    void setLastSelectedList(const QList<HLPhotoItemPtr> &items) { lastSelectedList_ = items; }

    // The side of the grid's squares for a screen width and a column count.
    static double itemSide(double screenWidth, qint64 rowCount);
    // The gap between squares of a row: the same in every row, the last one too.
    static double columnGap(double screenWidth, qint64 rowCount, double side);

    void navLeftClick();
    void navRightClick();
    void collectionViewDidSelectItem(platform::IndexPath path);
    void onPanForSelection(platform::PanGestureRecognizer *pan);

    void didAlbumListSelectAlbum(const HLAlbumItemPtr &album) override;
    // Fixed at true, pairing with the override of picListCellRequestICloudAssetComplete below.
    bool answersICloudComplete() const override { return true; }
    void picListCellRequestICloudAssetComplete(HLPhotoPickerPicListCell *cell) override;
    void bottomBarDidClickEditBtn() override;
    void bottomBarDidClickOriginalBtn() override;
    void bottomBarDidClickDoneBtn() override;
    // Fixed at true, pairing with the override of bottomBarDidClickPreviewBtn below.
    bool answersPreview() const override { return true; }
    void bottomBarDidClickPreviewBtn() override;
    int implementedMethods() const override;
    void photoPickerPreviewDidPop() override;
    void photoPickerPreviewDidClickOriginalBtn() override;
    void photoPickerPreviewDidClickSendBtn() override;
    void photoPickerPreviewDidSendEdit(const platform::Image &image) override;
    void photoPickerPreviewDownLoadICloudAssetCompletePhoto(const HLPhotoItemPtr &item) override;

    // These accessors return references or raw pointers and hand out no ownership.
    const std::shared_ptr<HLPhotoPickerManager> &manager() const { return manager_; }
    const HLAlbumItemPtr &albumItem() const { return albumItem_; }
    const HLPhotoItemList &allArray() const { return allArray_; }
    platform::View *panGesView() const { return panGesView_; }
    platform::CollectionView *photoListView() const { return photoListView_; }
    platform::CollectionViewLayout *flowLayout() const;
    HLPhotoPickerBarView *bottomBarView() const { return bottomBarView_; }
    // Reads through the QPointer, so it yields null once the alert object has been destroyed.
    platform::AlertController *warningAlertCtl() const { return warningAlertCtl_; }

protected:
    void viewDidLoad() override;

private:
    HLPhotoPickerPicListVCDelegate *delegate() const;
    void setupNavigation();
    void setupManager();
    void setupViews();
    void layoutViews();
    void startLoading();
    void showRefusal();
    void firstLoad();
    void loadPhotoList();
    void showPhotoList(const HLPhotoItemList &all, const HLPhotoItemPtr &firstSelected);
    void refreshBar();
    void writeOriginal();
    void iCloudCompleted(const HLPhotoItemPtr &item);
    void reloadVisibleCells();
    void showLimitAlert(const QString &title);
    void openPreview(const QList<HLPhotoItemPtr> &items);

    std::shared_ptr<HLPhotoPickerConfig> config_;
    // Reached only through delegate(); the WeakDelegate does not keep the caller alive.
    platform::WeakDelegate<HLPhotoPickerPicListVCDelegate> delegate_;
    bool isPush_ = false;
    QList<HLPhotoItemPtr> lastSelectedList_;
    std::shared_ptr<HLPhotoPickerManager> manager_;
    HLAlbumItemPtr albumItem_;
    HLPhotoItemList allArray_;
    platform::View *panGesView_ = nullptr;
    platform::CollectionView *photoListView_ = nullptr;
    HLPhotoPickerBarView *bottomBarView_ = nullptr;
    platform::PanGestureRecognizer *pan_ = nullptr;
    // Empty when no index path is recorded; std::optional keeps that case apart from every real
    // path.
    std::optional<platform::IndexPath> lastGesIndexPath_;
    // QPointer resets itself to null when the alert is deleted, so a stale alert is never reached
    // through this field.
    QPointer<platform::AlertController> warningAlertCtl_;
};
