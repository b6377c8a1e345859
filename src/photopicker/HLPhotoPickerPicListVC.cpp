/*
 * Runs the photo picker's grid screen. Once the library grants access, it loads the first album's
 * items on a background job and shows them in a left-aligned grid of squares. Taps and pan-drags
 * become selections held in a shared HLPhotoPickerManager. The album list, the preview and the
 * bottom bar all act on that same manager and call back here, and each callback refreshes the grid
 * or the bar from it. Done and edit are passed on to HLPhotoPickerDoneStep and
 * HLPhotoPickerEditHandOff, and cloud items are downloaded by their cells and reported back
 * through iCloudCompleted.
 */
#include "photopicker/HLPhotoPickerPicListVC.h"

#include "photopicker/HLPhotoPickerAlbumListVC.h"
#include "photopicker/HLPhotoPickerBarView.h"
#include "photopicker/HLPhotoPickerDoneStep.h"
#include "photopicker/HLPhotoPickerEditHandOff.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLPhotoPickerPicListCell.h"
#include "photopicker/HLPhotoPickerPreviewVC.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PanGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "uikit/OVSystemSettingHelper.h"
#include "uikit/UIBarButtonItem+HLCreate.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include <cmath>

namespace {

const QString kAllPhotosTitle = QStringLiteral("所有照片");

}  // namespace

HLPhotoPickerPicListVC::HLPhotoPickerPicListVC(QObject *parent) : ViewController(parent) {}

HLPhotoPickerPicListVC::~HLPhotoPickerPicListVC() = default;

void HLPhotoPickerPicListVC::setDelegate(HLPhotoPickerPicListVCDelegate *delegate) {
    delegate_.set(delegate);
}

HLPhotoPickerPicListVCDelegate *HLPhotoPickerPicListVC::delegate() const {
    return delegate_.get();
}

// Side of one square for n columns: three points per column plus 1 on an odd whole width or 2 on
// an even one are taken off first. For example, a width of 375 with 4 columns is odd, so the side
// is (375 - 13) / 4 = 90.5; a width of 414 with 4 columns gives (414 - 14) / 4 = 100. A row count
// below 1 is treated as 1.
double HLPhotoPickerPicListVC::itemSide(double screenWidth, qint64 rowCount) {
    const qint64 n = std::max<qint64>(1, rowCount);
    const double e = qint64(std::floor(screenWidth)) % 2 == 1 ? 1 : 2;
    return (screenWidth - (3.0 * double(n) + e)) / double(n);
}

// Width 375, 4 columns, side 90.5: (375 - 4 - 362) / 3 = 3. Width 414, side 100: (410 - 400) / 3 =
// 3.333… is cut to 3.333. One column has no gap, and a negative gap becomes 0.
double HLPhotoPickerPicListVC::columnGap(double screenWidth, qint64 rowCount, double side) {
    const qint64 n = std::max<qint64>(1, rowCount);
    if (n == 1) return 0;
    // What a full row leaves between its squares, cut to a thousandth of a point so that a full row
    // never comes out a hair too long for its line.
    const double gap = (screenWidth - 4 - double(n) * side) / double(n - 1);
    return std::max(0.0, std::floor(gap * 1000) / 1000);
}

// Null until setupViews has made the grid.
platform::CollectionViewLayout *HLPhotoPickerPicListVC::flowLayout() const {
    return photoListView_ ? photoListView_->collectionViewLayout() : nullptr;
}

// The order matters. setupViews reads the manager's configuration, its isOriginal flag and its
// restored selection, so setupManager must run first. Loading starts only after the grid exists to
// receive the items.
void HLPhotoPickerPicListVC::viewDidLoad() {
    view()->setBackgroundColor(Qt::white);
    setTitle(kAllPhotosTitle);
    setupNavigation();
    setupManager();
    setupViews();
    startLoading();
}

void HLPhotoPickerPicListVC::setupNavigation() {
    navigationItem()->setLeftBarButtonItem(photoPickerBackItem(this, [this] { navLeftClick(); }));
    navigationItem()->setRightBarButtonItem(itemWithTarget(
        this, [this] { navRightClick(); },
        photoPickerImage(QStringLiteral("icon_pod_photoPicker_nav_brand_normal")),
        photoPickerImage(QStringLiteral("icon_pod_photoPicker_nav_brand_high")), platform::EdgeInsets{}));
}

// Re-enters an earlier selection. Camera images and recorded videos go to the manager as one list,
// and every other item is added one at a time, in list order. A configuration, when one was set,
// is handed over before any item.
void HLPhotoPickerPicListVC::setupManager() {
    manager_ = std::make_shared<HLPhotoPickerManager>();
    if (config_) manager_->setConfiguration(config_);
    if (lastSelectedList_.isEmpty()) return;
    QList<HLPhotoItemPtr> cameraItems;
    for (const HLPhotoItemPtr &item : lastSelectedList_)
        if (item->type == HLPhotoItem::CameraImage || item->type == HLPhotoItem::RecordedVideo)
            cameraItems.append(item);
    if (!cameraItems.isEmpty()) manager_->addLocalImagePhotoWithList(cameraItems);
    for (const HLPhotoItemPtr &item : lastSelectedList_)
        if (item->type != HLPhotoItem::CameraImage && item->type != HLPhotoItem::RecordedVideo)
            manager_->selectedListAddPhotoModel(item);
    // The bar comes later; its first refresh reads the restored counts.
}

void HLPhotoPickerPicListVC::setupViews() {
    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
    // View type 2 gets no bottom bar and no pan selection, because a tap there opens the preview
    // at once.
    const bool single = config->selectedStatusViewType() == 2;
    panGesView_ = new platform::View(view());
    if (!single) {
        bottomBarView_ = new HLPhotoPickerBarView(QRectF(0, 0, view()->bounds().width(), kBarHeight), false,
                                                  false, config, view());
        bottomBarView_->setBackgroundColor(Qt::white);
        bottomBarView_->setDelegate(this);
        bottomBarView_->configOriginalBtnSelected(manager_->isOriginal);
        // With nothing restored, the bar keeps its starting state.
        if (!lastSelectedList_.isEmpty()) refreshBar();
    }

    // A short last row keeps the columns of the full rows above it instead of spreading out.
    auto layout = std::make_unique<platform::LeftAlignedCollectionViewLayout>();
    const double width = platform::DeviceInfo::screenSize().width();
    const double side = itemSide(width, config->rowCount);
    layout->minimumInteritemSpacing = columnGap(width, config->rowCount, side);
    layout->minimumLineSpacing = 3;
    layout->sectionInset = {0, 2, 0, 2};
    layout->headerReferenceSize = {0, 3};
    layout->footerReferenceSize = {0, 3};
    layout->itemSize = {side, side};
    photoListView_ = new platform::CollectionView(std::move(layout), panGesView_);
    photoListView_->setBackgroundColor(Qt::white);
    photoListView_->setAlwaysBounceVertical(true);
    photoListView_->registerCell(HLPhotoPickerPicListCell::kReuseIdentifier,
                                 [] { return new HLPhotoPickerPicListCell; });
    // The section is ignored: the whole grid is a single run of allArray_.
    photoListView_->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        return int(allArray_.size());
    };
    photoListView_->dataSource.cellForItem = [this](platform::CollectionView *list,
                                                    platform::IndexPath path) {
        const HLPhotoItemPtr item = allArray_.at(path.row);
        const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
        // Marks the item as having had a cell; iCloudCompleted reloads an item's cell only when
        // this flag is set.
        item->rowCount = config->rowCount;
        item->dateCellIsVisible = true;
        auto *cell = static_cast<HLPhotoPickerPicListCell *>(
            list->dequeueReusableCell(HLPhotoPickerPicListCell::kReuseIdentifier, path));
        cell->setManager(manager_);
        cell->setDelegate(this);
        // The manager's selectedStatus goes to every cell as it is configured, so a change to it
        // only shows in cells that are configured again.
        cell->configPicListCell(item, manager_->selectedStatus, config->selectedStatusViewType());
        return cell;
    };
    photoListView_->delegate.didSelectItem = [this](platform::CollectionView *list,
                                                    platform::IndexPath path) {
        // The grid keeps no highlight of its own; what is chosen lives in the manager and in each
        // cell's badge.
        list->deselectItem(path);
        collectionViewDidSelectItem(path);
    };
    photoListView_->delegate.didEndDisplayingCell =
        [](platform::CollectionView *list, platform::CollectionViewCell *cell, platform::IndexPath path) {
            auto *gridCell = static_cast<HLPhotoPickerPicListCell *>(cell);
            // A reload ends the cells still in sight and shows their items again at once: a download
            // goes on. Only a cell that scrolled away takes its download along.
            const QRectF sight(list->contentOffset(), list->bounds().size());
            if (list->frameForItem(path).intersects(sight))
                gridCell->cancelThumbnailRequest();
            else
                gridCell->cancelRequest();
        };

    // Drag selection needs room for at least two items and a multi-select screen.
    if (!single && config->maxNum() >= 2)
        pan_ = new platform::PanGestureRecognizer(
            panGesView_, [this](platform::PanGestureRecognizer *pan) { onPanForSelection(pan); });

    layoutViews();
    // Recomputed on every layout of the root view, so the bar follows size and safe-area changes.
    connect(view(), &platform::View::didLayoutSubviews, this, [this] { layoutViews(); });
}

void HLPhotoPickerPicListVC::layoutViews() {
    const QRectF area = view()->bounds();
    double gridBottom = area.height();
    if (bottomBarView_) {
        platform::Window *window = platform::Window::keyWindow();
        // The bar is lifted only when the key window has a bottom safe inset. The grid then ends
        // at the bar's top edge.
        const double lift = window && window->safeAreaInsets().bottom() > 0 ? kHomeIndicatorLift : 0;
        bottomBarView_->setFrame({0, area.height() - lift - kBarHeight, area.width(), kBarHeight});
        gridBottom = bottomBarView_->frame().top();
    }
    panGesView_->setFrame({0, 0, area.width(), gridBottom});
    photoListView_->setFrame(panGesView_->bounds());
}

void HLPhotoPickerPicListVC::startLoading() {
    // The activity HUD stays up until showPhotoList hides it, including for a library with no
    // camera roll.
    hl_showActivityMessage(view(), QString());
    auto answer = platform::guard(this, [this](platform::photos::AuthorizationStatus status) {
        if (status == platform::photos::AuthorizationStatus::Authorized) {
            firstLoad();
        } else {
            showRefusal();
        }
    });
    // The authorization answer may arrive on any thread, so it is forwarded to the main queue
    // before it touches views.
    platform::photos::PhotoLibrary::shared().requestAuthorization(
        [answer](platform::photos::AuthorizationStatus status) mutable {
            platform::dispatch::mainQueue([answer, status]() mutable { answer(status); });
        });
}

// The title is reset and the album button removed, so a refused library cannot open the album
// list. The alert's single action opens the system settings.
void HLPhotoPickerPicListVC::showRefusal() {
    setTitle(kAllPhotosTitle);
    navigationItem()->setRightBarButtonItem(nullptr);
    vq_showPlaceholderViewWithType(view(), 2, QStringLiteral("无法访问相册 请在设置-隐私-相册中允许访问相册"),
                                   {});
    auto *alert = new platform::AlertController(QStringLiteral("无法访问相册"),
                                                QStringLiteral("请在设置-隐私-相册中允许访问相册"),
                                                platform::AlertController::Style::Alert);
    alert->addAction({QStringLiteral("确定"), platform::AlertAction::Style::Default,
                      [] { OVSystemSettingHelper::ov_gotoSystermSettings(); }});
    presentViewController(alert, true);
}

void HLPhotoPickerPicListVC::firstLoad() {
    // Both loads run on background jobs; what they find reaches the screen on the main queue only.
    const std::function<void(const HLPhotoItemList &, const HLPhotoItemPtr &)> showList = platform::guard(
        this, [this](const HLPhotoItemList &all, const HLPhotoItemPtr &first) { showPhotoList(all, first); });
    const std::function<void(const HLAlbumItemPtr &)> setAlbum =
        platform::guard(this, [this](const HLAlbumItemPtr &album) { albumItem_ = album; });
    const std::shared_ptr<HLPhotoPickerManager> manager = manager_;
    platform::dispatch::global([manager, showList, setAlbum] {
        bool found = false;
        // found is captured by reference and read only after getAllPhotoAlbums returns, so only
        // album callbacks made before that return count.
        manager->getAllPhotoAlbums(
            [&](const HLAlbumItemPtr &album) {
                found = true;
                platform::dispatch::mainQueue([setAlbum, album] { setAlbum(album); });
                manager->getPhotoListWithAlbum(
                    album,
                    [showList](const HLPhotoItemList &all, const HLPhotoItemList &, const HLPhotoItemList &,
                               const HLPhotoItemList &, const HLPhotoItemPtr &first) {
                        platform::dispatch::mainQueue([showList, all, first] { showList(all, first); });
                    });
                // After an album is found, another background pass of getAllPhotoAlbums is
                // started, with no callbacks and false as its last argument.
                platform::dispatch::global([manager] { manager->getAllPhotoAlbums({}, {}, false); });
            },
            {}, true);
        // A library without a camera roll: the empty grid shows instead of a waiting HUD for ever.
        if (!found) platform::dispatch::mainQueue([showList] { showList({}, nullptr); });
    });
}

// Does nothing until an album is known. It calls showPhotoList straight from the manager's
// callback, with no hop to the main queue.
void HLPhotoPickerPicListVC::loadPhotoList() {
    if (!albumItem_) return;
    manager_->getPhotoListWithAlbum(
        albumItem_,
        [this](const HLPhotoItemList &all, const HLPhotoItemList &, const HLPhotoItemList &,
               const HLPhotoItemList &, const HLPhotoItemPtr &first) { showPhotoList(all, first); });
}

void HLPhotoPickerPicListVC::showPhotoList(const HLPhotoItemList &all, const HLPhotoItemPtr &firstSelected) {
    // Replaces the whole list. reloadData and layoutIfNeeded come before any scroll, so
    // scrollToItem works on laid-out frames.
    allArray_ = all;
    hl_hideHUD(view());
    photoListView_->reloadData();
    photoListView_->layoutIfNeeded();
    // The grid is dimmed to 0.3, and after 0.1 s it fades back to full over 0.2 s.
    photoListView_->setAlpha(0.3);
    platform::dispatch::after(0.1, photoListView_, [list = photoListView_] {
        platform::animate(list, 0.2, [list] { list->setAlpha(1); });
    });

    // The first selected item is centred when it is in the list. Otherwise, when reverseDate is
    // off, the grid scrolls to the end: with 50 items it goes to index 49. An empty list leaves
    // the offset alone.
    const qsizetype firstIndex = firstSelected ? allArray_.indexOf(firstSelected) : -1;
    if (firstIndex >= 0) {
        photoListView_->scrollToItem({0, int(firstIndex)}, platform::CollectionView::ScrollPosition::Center);
    } else if (!manager_->configuration()->reverseDate && !allArray_.isEmpty()) {
        photoListView_->scrollToItem({0, int(allArray_.size() - 1)},
                                     platform::CollectionView::ScrollPosition::End);
    }
}

void HLPhotoPickerPicListVC::refreshBar() {
    // Single-select screens have no bar, so there is nothing to refresh.
    if (!bottomBarView_) return;
    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
    bottomBarView_->refreshBarViewStateWithAllListCount(
        manager_->selectedCount(), manager_->selectedPhotoCount(), manager_->selectedVideos.size(),
        config->photoCanEdit, config->videoCanEdit);
}

// Persists the current original flag under the manager's defaults key and flushes it at once.
void HLPhotoPickerPicListVC::writeOriginal() {
    platform::UserDefaults &defaults = platform::UserDefaults::standard();
    defaults.setValue(HLPhotoPickerManager::kOriginalDefaultsKey, manager_->isOriginal);
    defaults.synchronize();
}

// Only cells on screen are reloaded; cells scrolled off are configured afresh when they are
// dequeued.
void HLPhotoPickerPicListVC::reloadVisibleCells() {
    photoListView_->reloadItems(photoListView_->indexPathsForVisibleItems());
}

void HLPhotoPickerPicListVC::navLeftClick() {
    // Pops only when this screen was pushed and has a navigation controller; in every other case
    // it dismisses itself.
    if (isPush_ && navigationController()) {
        navigationController()->popViewController(true);
    } else {
        dismissViewController(true);
    }
}

// The album list shares this manager and reports its choice back through didAlbumListSelectAlbum.
// Without a navigation controller it is never shown.
void HLPhotoPickerPicListVC::navRightClick() {
    auto *albums = new HLPhotoPickerAlbumListVC;
    albums->setManager(manager_);
    albums->setDelegate(this);
    albums->setIsPush(isPush_);
    albums->setPickerScreen(this);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(albums, true);
}

void HLPhotoPickerPicListVC::didAlbumListSelectAlbum(const HLAlbumItemPtr &album) {
    albumItem_ = album;
    setTitle(album->albumName);
    loadPhotoList();
}

// Reloads only this item's cell, and only when it has had one and is still in allArray_. The
// manager is told of the finished download in every case.
void HLPhotoPickerPicListVC::iCloudCompleted(const HLPhotoItemPtr &item) {
    if (item->dateCellIsVisible) {
        const qsizetype index = allArray_.indexOf(item);
        if (index >= 0) photoListView_->reloadItems({{int(item->dateSection), int(index)}});
    }
    manager_->addICloudModel(item);
}

void HLPhotoPickerPicListVC::picListCellRequestICloudAssetComplete(HLPhotoPickerPicListCell *cell) {
    // A missing cell or item is ignored.
    if (cell && cell->photoItem()) iCloudCompleted(cell->photoItem());
}

void HLPhotoPickerPicListVC::bottomBarDidClickEditBtn() {
    HLPhotoPickerEditHandOff::bottomBarDidClickEditBtn(manager_, {this, isPush_, delegate_});
}

void HLPhotoPickerPicListVC::bottomBarDidClickOriginalBtn() {
    // The flag is flipped here and then stored, so the next picker starts with the same choice.
    manager_->isOriginal = !manager_->isOriginal;
    writeOriginal();
}

void HLPhotoPickerPicListVC::bottomBarDidClickDoneBtn() {
    HLPhotoPickerDoneStep::run(manager_, {this, isPush_, delegate_});
}

void HLPhotoPickerPicListVC::bottomBarDidClickPreviewBtn() {
    openPreview(manager_->selectedList);
}

void HLPhotoPickerPicListVC::openPreview(const QList<HLPhotoItemPtr> &items) {
    auto *preview = new HLPhotoPickerPreviewVC;
    preview->setDelegate(this);
    preview->setModelArray(items);
    preview->setManager(manager_);
    preview->setCurrentModelIndex(0);
    if (platform::NavigationController *navigation = navigationController())
        navigation->pushViewController(preview, true);
}

// Bit mask of the preview callbacks this screen answers.
int HLPhotoPickerPicListVC::implementedMethods() const {
    return DidPop | DidClickOriginalBtn | DidClickSendBtn | DidSendEdit | DownLoadICloudAssetCompletePhoto;
}

// The preview shares the manager and may have changed the selection, so every cell and the bar are
// rebuilt.
void HLPhotoPickerPicListVC::photoPickerPreviewDidPop() {
    photoListView_->reloadData();
    refreshBar();
}

void HLPhotoPickerPicListVC::photoPickerPreviewDidClickOriginalBtn() {
    // This handler does not flip manager_->isOriginal; it only stores and mirrors whatever value
    // the shared manager holds.
    writeOriginal();
    if (bottomBarView_) bottomBarView_->configOriginalBtnSelected(manager_->isOriginal);
}

void HLPhotoPickerPicListVC::photoPickerPreviewDidClickSendBtn() {
    bottomBarDidClickDoneBtn();
}

void HLPhotoPickerPicListVC::photoPickerPreviewDidSendEdit(const platform::Image &image) {
    HLPhotoPickerEditHandOff::photoPickerPreviewDidSendEdit({this, isPush_, delegate_}, image);
}

void HLPhotoPickerPicListVC::photoPickerPreviewDownLoadICloudAssetCompletePhoto(const HLPhotoItemPtr &item) {
    // A request ID of 0 means there is nothing to cancel. Either way, the item then takes the same
    // completion path as a cell download.
    if (item->iCloudRequestID != 0)
        platform::photos::PhotoLibrary::shared().imageManager().cancelImageRequest(item->iCloudRequestID);
    iCloudCompleted(item);
}

void HLPhotoPickerPicListVC::showLimitAlert(const QString &title) {
    // Only one limit alert shows at a time. Until its button clears warningAlertCtl_, further
    // calls are dropped, so a pan across ten items past the limit raises a single alert.
    if (warningAlertCtl_) return;
    auto *alert = new platform::AlertController(title, QString(), platform::AlertController::Style::Alert);
    alert->addAction({QStringLiteral("我知道了"), platform::AlertAction::Style::Default,
                      platform::guard(this, [this] { warningAlertCtl_ = nullptr; })});
    warningAlertCtl_ = alert;
    presentViewController(alert, true);
}

void HLPhotoPickerPicListVC::collectionViewDidSelectItem(platform::IndexPath path) {
    // Goes through the on-screen cell, so an item with no visible cell is ignored.
    auto *cell = static_cast<HLPhotoPickerPicListCell *>(photoListView_->cellForItem(path));
    if (!cell || !cell->photoItem()) return;
    const HLPhotoItemPtr item = cell->photoItem();
    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();

    // A cloud item is never selected by a tap. It either starts its cell's download, unless one is
    // already running, or shows a 1.5 s message when downloads are off.
    if (item->isICloud) {
        if (config->downloadICloudAsset) {
            if (!item->isDownloadRunning()) cell->startRequestICloudAsset();
        } else if (platform::Window *window = platform::Window::keyWindow()) {
            hl_showMessageWithGestureEnable(
                window, QStringLiteral("尚未从iCloud上下载，请至系统相册下载完毕后选择"), 1.5);
        }
        return;
    }

    const quint64 viewType = config->selectedStatusViewType();
    // Single choice replaces the whole selection with this item and goes straight to the preview.
    if (viewType == 2 || (viewType == 1 && item->subType == 1)) {
        manager_->clearSelectedData();
        manager_->selectedListAddPhotoModel(item);
        openPreview({item});
        return;
    }

    // A second tap deselects the item and drops its cached images. All visible cells are reloaded
    // so every badge reflects the new selection.
    if (item->selected) {
        item->thumbPhoto = platform::Image();
        item->previewPhoto = platform::Image();
        manager_->selectedListdeletePhotoModel(item);
        reloadVisibleCells();
        refreshBar();
        return;
    }

    // A non-empty refusal text stops the selection. An absent or empty one lets it go on.
    if (const std::optional<QString> refusal = manager_->maximumOfJudgment(item);
        refusal && !refusal->isEmpty()) {
        showLimitAlert(*refusal);
        return;
    }
    // Status 3 accepts only subType 1, status 2 accepts only subType 0, and either one drops any
    // other item silently. Status 1 refuses everything with an alert.
    const quint64 before = manager_->selectedStatus;
    switch (before) {
        case 3:
            if (item->subType != 1) return;
            break;
        case 2:
            if (item->subType != 0) return;
            break;
        case 1: {
            // The counted message shows maxNum, as in "…%1…" with maxNum 9. It is used when items
            // are selected together or the config type is 0 or 1.
            const bool counted = config->selectTogether || config->type == 0 || config->type == 1;
            showLimitAlert(counted ? QStringLiteral("你最多只能选择%1张照片").arg(config->maxNum())
                                   : QStringLiteral("已达到最大选择上限"));
            return;
        }
        default:
            break;
    }

    // The thumbnail already shown in the cell is kept on the item.
    item->thumbPhoto = cell->imageView()->image();
    manager_->selectedListAddPhotoModel(item);
    cell->configSelectedStatus(true);
    // Other visible cells are reloaded only when adding this item changed selectedStatus;
    // otherwise only this cell's badge updates.
    if (manager_->selectedStatus != before) reloadVisibleCells();
    refreshBar();
}

// Each time the finger enters a visible cell, that cell's item toggles once. lastGesIndexPath_
// stops the same cell toggling again while the finger stays on it.
void HLPhotoPickerPicListVC::onPanForSelection(platform::PanGestureRecognizer *pan) {
    const QPointF point = pan->locationInView(photoListView_);
    const float x = float(point.x()), y = float(point.y());
    for (const platform::IndexPath &path : photoListView_->indexPathsForVisibleItems()) {
        const QRectF frame = photoListView_->frameForItem(path);
        // Edges count as inside. A point in the 3-point gaps hits no cell, so lastGesIndexPath_
        // keeps the previous cell, and going back into that cell across the gap does not toggle it
        // again.
        const bool inside = x >= float(frame.left()) && x <= float(frame.left() + frame.width()) &&
                            y >= float(frame.top()) && y <= float(frame.top() + frame.height());
        if (!inside) continue;
        if (lastGesIndexPath_ != path) collectionViewDidSelectItem(path);
        lastGesIndexPath_ = path;
    }
    // Cleared when the gesture ends, so the next drag may start on the cell where this one
    // stopped.
    if (pan->state() == platform::PanGestureRecognizer::State::Ended) lastGesIndexPath_.reset();
}
