/*
 * Shows the items of modelArray_ one full-screen page at a time. The navigation bar carries a
 * select badge or a send button, with a thumbnail strip and the bottom bar below. viewDidLoad
 * builds these in a fixed order. Scrolling moves currentModelIndex_ and the edit state at once,
 * while currentModel_, the high-quality request, the badge and the strip's mark follow only when a
 * page settles or is picked in the strip. Selection changes go straight into the manager's
 * selectedList; other events reach the weak delegate only for the calls it implements, or, in a
 * top preview, its send blocks.
 */
#include "photopicker/HLPhotoPickerPreviewVC.h"

#include "photopicker/HLPhotoPickerBarView.h"
#include "photopicker/HLPhotoPickerDoneStep.h"
#include "photopicker/HLPhotoPickerEditHandOff.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "photopicker/HLPreviewBar.h"
#include "photopicker/HLPreviewPageList.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/system/StatusBar.h"
#include "platform/ui/Animation.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Window.h"

namespace {

const QString kSelectedImage = QStringLiteral("icon_pod_photoPicker_status_selected");
const QString kUnselectedImage = QStringLiteral("icon_pod_photoPicker_status_disable");
// Seconds of the bars' fade in setSubviewAlphaAnimate.
constexpr double kBarsFade = 0.15;

// Chooses between the taller and the shorter bar heights in layoutViews; false when there is no
// key window.
bool hasBottomSafeArea() {
    platform::Window *window = platform::Window::keyWindow();
    return window && window->safeAreaInsets().bottom() > 0;
}

}  // namespace

HLPhotoPickerPreviewVC::HLPhotoPickerPreviewVC(QObject *parent) : ViewController(parent) {}

HLPhotoPickerPreviewVC::~HLPhotoPickerPreviewVC() {
    if (HLPhotoPickerPreviewCell *cell = pageCell(currentModelIndex_)) cell->cancelRequest();
    if (!platform::system::StatusBar::isHidden()) return;
    if (platform::NavigationController *stack = navigationController())
        stack->setNavigationBarHidden(false, false);
}

void HLPhotoPickerPreviewVC::setDelegate(HLPhotoPickerPreviewVCDelegate *delegate) {
    delegate_.set(delegate);
}

HLPhotoPickerPreviewVCDelegate *HLPhotoPickerPreviewVC::delegate() const {
    return delegate_.get();
}

int HLPhotoPickerPreviewVC::preferredStatusBarStyle() const {
    // Before viewDidLoad has made a manager, the base class's style is used.
    return manager_ ? manager_->configuration()->statusBarStyle : ViewController::preferredStatusBarStyle();
}

bool HLPhotoPickerPreviewVC::singlePhotoStyle() const {
    // Dereferences manager_ unchecked, so it is called only after viewDidLoad has made sure one
    // exists; type 2 turns on the single-picture layout, with the send button and hidden bars.
    return manager_->configuration()->selectedStatusViewType() == 2;
}

void HLPhotoPickerPreviewVC::viewDidLoad() {
    // A manager is made here when the caller gave none, so every later step can dereference
    // manager_.
    if (!manager_) manager_ = std::make_shared<HLPhotoPickerManager>();
    view()->setBackgroundColor(Qt::black);
    // The back button is the only way back.
    setBackSwipeEnabled(false);
    setupNavigation();
    setupPageList();
    setupBars();
    // The strip is tied to the bottom bar's top, so the list and both bars must exist before the
    // constraints are made.
    layoutViews();
    // Refreshes the counts and sets the edit button for the starting page.
    configBottomBarStatus(currentModelIndex_, true);
}

void HLPhotoPickerPreviewVC::viewWillAppear(bool animated) {
    ViewController::viewWillAppear(animated);
    // Runs once: later appearances, such as returning from the editor, keep whatever page was
    // turned to.
    if (startPagePlaced_) return;
    startPagePlaced_ = true;
    // Opened elsewhere than the first page, the pages start where the strip and the index point.
    if (currentModelIndex_ <= 0 || currentModelIndex_ >= modelArray_.size()) return;
    // Both layouts come first so the list has its pages' frames when the offset is set; index 3
    // starts at 3 × pageStride().
    view()->layoutIfNeeded();
    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset({HLPreviewPageList::pageStride() * double(currentModelIndex_), 0});
}

void HLPhotoPickerPreviewVC::setupNavigation() {
    navigationItem()->setLeftBarButtonItem(photoPickerBackItem(this, [this] { navLeftClick(); }));

    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
    rightBarButton_ = new platform::Button(platform::Button::Type::Custom);
    rightBarButton_->setFrame({0, 0, 44, 44});
    rightBarButton_->setTitleColor(config->badgeNumColor);
    rightBarButton_->setTitleColor(config->badgeNumDisableColor, platform::Button::Disabled);
    // In the single-picture layout the button is the send button and no badge label is made, which
    // is why showSelectState returns early there.
    if (singlePhotoStyle()) {
        rightBarButton_->setTitle(QStringLiteral("使用"));
        connect(rightBarButton_, &platform::Button::touchUpInside, this,
                [this] { navSinglePicSelectClick(); });
    } else {
        // The first page is always a chosen item.
        rightBarButton_->setImage(photoPickerImage(kSelectedImage));
        connect(rightBarButton_, &platform::Button::touchUpInside, this, [this] { navRightBtnClick(); });
        selectIndexLabel_ = new platform::Label(rightBarButton_);
        selectIndexLabel_->setFrame({12, 0, 20, 44});
        selectIndexLabel_->setTextAlignment(Qt::AlignCenter);
        selectIndexLabel_->setFont(platform::Font::system(14));
        selectIndexLabel_->setBackgroundColor(Qt::transparent);
        selectIndexLabel_->setTextColor(config->badgeNumColor);
        selectIndexLabel_->setAdjustsFontSizeToFitWidth(true);
        selectIndexLabel_->setText(QStringLiteral("1"));
        // Taps go to the button under it.
        selectIndexLabel_->setUserInteractionEnabled(false);
    }
    // Hidden in a top preview; showSelectState still updates its image and label.
    rightBarButton_->setHidden(isTopPhotoPreview_);
    navigationItem()->setRightBarButtonItem(new platform::BarButtonItem(rightBarButton_));
}

void HLPhotoPickerPreviewVC::setupPageList() {
    collectionView_ = HLPreviewPageList::make(view());
    collectionView_->setBackgroundColor(Qt::black);
    // One page per item; the section argument is ignored.
    collectionView_->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        return int(modelArray_.size());
    };
    collectionView_->dataSource.cellForItem = [this](platform::CollectionView *list,
                                                     platform::IndexPath path) {
        auto *cell = static_cast<HLPhotoPickerPreviewCell *>(
            list->dequeueReusableCell(HLPreviewPageList::kCellId, path));
        cell->setModel(modelArray_.value(path.item()));
        cell->setCellDidPlayVideoBtn(platform::guard(this, [this](bool playing) {
            // A video that starts while the bars show fades them out, and one that stops while
            // they are hidden brings them back; the other two cases change nothing.
            const bool shown = bottomView_->alpha() == 1;
            if (playing == shown) setSubviewAlphaAnimate(true);
        }));
        cell->setCellDownloadICloudAssetComplete(platform::guard(this, [this](
                                                                           HLPhotoPickerPreviewCell *done) {
            // Forwarded with the finished cell's item, only when the delegate exists and
            // implements this call.
            HLPhotoPickerPreviewVCDelegate *told = delegate();
            if (told && told->implements(HLPhotoPickerPreviewVCDelegate::DownLoadICloudAssetCompletePhoto))
                told->photoPickerPreviewDownLoadICloudAssetCompletePhoto(done->model());
        }));
        cell->setCellTapClick(platform::guard(this, [this] { setSubviewAlphaAnimate(true); }));
        return cell;
    };
    collectionView_->scrollDelegate.didScroll = [this](platform::ScrollView *list) {
        // The edit state follows the page under the finger at once, using the new index before it
        // is stored; currentModel_ and the high-quality request wait for didEndDecelerating.
        const qsizetype index = HLPreviewPageList::pageIndex(list->contentOffset().x(), modelArray_.size());
        configBottomBarStatus(index, false);
        currentModelIndex_ = index;
    };
    collectionView_->scrollDelegate.didEndDecelerating = [this](platform::ScrollView *) {
        scrollViewDidEndDecelerating();
    };
}

void HLPhotoPickerPreviewVC::setupBars() {
    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
    const double width = platform::DeviceInfo::screenSize().width();
    bottomPreBarView_ = new HLPreviewBar(QRectF(0, 0, width, kStripHeight), view());
    bottomPreBarView_->setBackgroundColor(Qt::white);
    bottomPreBarView_->setBorderWidth(4);
    bottomPreBarView_->setBorderColor(config->btnNormalColor);
    // The strip gets the page list and marks the starting page.
    bottomPreBarView_->setDataSource(modelArray_);
    bottomPreBarView_->setSelectAsset(modelArray_.value(currentModelIndex_));
    bottomPreBarView_->setDidSelectItem(
        platform::guard(this, [this](const HLPhotoItemPtr &item) { stripDidSelectItem(item); }));

    // Sized by the constraints, so no frame is given; its button taps come back through the
    // HLPhotoPickerBarViewDelegate overrides below.
    bottomView_ = new HLPhotoPickerBarView(QRectF(), true, false, config, view());
    bottomView_->setBackgroundColor(Qt::white);
    bottomView_->setDelegate(this);
    bottomView_->configOriginalBtnSelected(manager_->isOriginal);

    // In the single-picture layout both bars are hidden but still built, since
    // configBottomBarStatus and setSubviewAlphaAnimate use them.
    if (singlePhotoStyle()) {
        bottomView_->setHidden(true);
        bottomPreBarView_->setHidden(true);
    }
}

void HLPhotoPickerPreviewVC::layoutViews() {
    const platform::Anchors area = view()->anchors();
    const bool safeArea = hasBottomSafeArea();
    // The list sticks out kSideOverhang past each side, giving the gap between pages, and reaches
    // 88 points above the view's top with a bottom safe area, 64 without.
    platform::ConstraintMaker::make(collectionView_)
        .left(area.left, -HLPreviewPageList::kSideOverhang)
        .right(area.right, HLPreviewPageList::kSideOverhang)
        .bottom(area.bottom)
        .top(area.top, safeArea ? -88 : -64);
    // The bottom bar is 84 points tall over a bottom safe area, 50 otherwise; the strip sits on
    // its top edge.
    platform::ConstraintMaker::make(bottomView_)
        .left(area.left)
        .right(area.right)
        .bottom(area.bottom)
        .height(safeArea ? 84 : 50);
    platform::ConstraintMaker::make(bottomPreBarView_)
        .left(area.left)
        .right(area.right)
        .bottom(bottomView_->anchors().top)
        .height(kStripHeight);
}

HLPhotoPickerPreviewCell *HLPhotoPickerPreviewVC::pageCell(qsizetype index) const {
    // Nothing before the list exists or for an index outside modelArray_; the pages are section 0.
    if (!collectionView_ || index < 0 || index >= modelArray_.size()) return nullptr;
    return static_cast<HLPhotoPickerPreviewCell *>(collectionView_->cellForItem({0, int(index)}));
}

HLPhotoPickerPreviewCell *HLPhotoPickerPreviewVC::currentPreviewCell(const HLPhotoItemPtr &model) const {
    return model ? pageCell(currentModelIndex_) : nullptr;
}

void HLPhotoPickerPreviewVC::requestHDImageOfCurrentPage() {
    // Does nothing until currentModel_ is set, or while the list has no cell for the current
    // index.
    if (HLPhotoPickerPreviewCell *cell = currentPreviewCell(currentModel_)) cell->requestHDImage();
}

void HLPhotoPickerPreviewVC::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    // An index outside the list gives a null item, and then neither this request nor the retry
    // does anything.
    currentModel_ = modelArray_.value(currentModelIndex_);
    if (currentPreviewCell(currentModel_)) {
        requestHDImageOfCurrentPage();
        return;
    }
    // The page may not be laid out yet.
    platform::dispatch::after(0.25, this, [this] { requestHDImageOfCurrentPage(); });
}

void HLPhotoPickerPreviewVC::viewWillDisappear(bool animated) {
    ViewController::viewWillDisappear(animated);
    if (HLPhotoPickerPreviewCell *cell = pageCell(currentModelIndex_)) {
        // The flag reaches the cell before cancelRequest runs, then is cleared so it covers this
        // disappearance only.
        cell->setStopCancel(stopCancel_);
        cell->cancelRequest();
    }
    stopCancel_ = false;
}

void HLPhotoPickerPreviewVC::showSelectState(const HLPhotoItemPtr &item) {
    // No badge label exists in the single-picture layout.
    if (singlePhotoStyle()) return;
    if (manager_->selectedList.contains(item)) {
        selectIndexLabel_->setText(item->selectIndexStr);
        selectIndexLabel_->setHidden(false);
        rightBarButton_->setImage(photoPickerImage(kSelectedImage));
    } else {
        selectIndexLabel_->setHidden(true);
        rightBarButton_->setImage(photoPickerImage(kUnselectedImage));
    }
}

void HLPhotoPickerPreviewVC::scrollViewDidEndDecelerating() {
    if (modelArray_.isEmpty()) return;
    // Only here, in viewDidAppear and in a strip pick does currentModel_ catch up with
    // currentModelIndex_.
    currentModel_ = modelArray_.value(currentModelIndex_);
    requestHDImageOfCurrentPage();
    showSelectState(currentModel_);
    bottomPreBarView_->setSelectAsset(currentModel_);
}

void HLPhotoPickerPreviewVC::stripDidSelectItem(const HLPhotoItemPtr &item) {
    const qsizetype index = modelArray_.indexOf(item);
    // An item not in modelArray_ is ignored.
    if (index < 0) return;
    configBottomBarStatus(index, false);
    currentModelIndex_ = index;
    // Pages sit kSideOverhang in from the list's left edge, so the offset subtracts it; the jump
    // is not animated and the layout follows at once, so the page's cell exists when its request
    // is made.
    const QRectF page = collectionView_->frameForItem({0, int(index)});
    collectionView_->setContentOffset({page.left() - HLPreviewPageList::kSideOverhang, page.top()}, false);
    collectionView_->layoutIfNeeded();
    currentModel_ = item;
    requestHDImageOfCurrentPage();
    showSelectState(item);
}

void HLPhotoPickerPreviewVC::navRightBtnClick() {
    // Before the first appearance no page is current, so a tap does nothing.
    if (!currentModel_) return;
    if (manager_->selectedList.contains(currentModel_)) {
        selectIndexLabel_->setHidden(true);
        rightBarButton_->setImage(photoPickerImage(kUnselectedImage));
        manager_->selectedListdeletePhotoModel(currentModel_);
    } else {
        rightBarButton_->setImage(photoPickerImage(kSelectedImage));
        manager_->selectedListAddPhotoModel(currentModel_);
        // The label reads selectIndexStr only after the manager has added the item.
        selectIndexLabel_->setText(currentModel_->selectIndexStr);
        selectIndexLabel_->setHidden(false);
    }
    // Counts are refreshed since the selection changed, and the strip reloads to show it.
    configBottomBarStatus(currentModelIndex_, true);
    bottomPreBarView_->reloadData();
}

void HLPhotoPickerPreviewVC::configBottomBarStatus(qsizetype index, bool freshCount) {
    const std::shared_ptr<HLPhotoPickerConfig> config = manager_->configuration();
    // With freshCount the bar gets the selected, total and video counts and both edit flags; the
    // edit state below is set either way.
    if (freshCount)
        bottomView_->refreshBarViewStateWithAllListCount(manager_->selectedCount(), modelArray_.size(),
                                                         manager_->selectedVideoCount(), config->photoCanEdit,
                                                         config->videoCanEdit);
    // An index outside the list leaves the edit state alone, though the counts above were still
    // refreshed.
    if (modelArray_.isEmpty() || index < 0 || index >= modelArray_.size()) return;
    const HLPhotoItemPtr &page = modelArray_.at(index);
    bool editable = false;
    // subType 1 takes videoCanEdit alone. Other items need photoCanEdit with this page as the only
    // selected item, unless selectTogether is off and a video is selected; then videoCanEdit
    // decides. With photoCanEdit on, videoCanEdit off, selectTogether off and one video selected,
    // the page is not editable.
    if (page->subType == 1) {
        editable = config->videoCanEdit;
    } else {
        editable =
            config->photoCanEdit && manager_->selectedCount() == 1 && manager_->selectedList.first() == page;
        if (!config->selectTogether && manager_->selectedVideoCount() > 0) editable = config->videoCanEdit;
    }
    bottomView_->canEdit(editable);
}

void HLPhotoPickerPreviewVC::setSubviewAlphaAnimate(bool animated) {
    // Exact compare: bars caught mid-fade, at 0.5 say, count as hidden and fade in to 1.
    const bool shown = bottomView_->alpha() == 1;
    // Touches go off as soon as the bars start to hide, and come back as soon as they start to
    // show.
    bottomView_->setUserInteractionEnabled(!shown);
    bottomPreBarView_->setUserInteractionEnabled(!shown);
    platform::NavigationController *stack = navigationController();
    // Held weakly, so a navigation bar gone before the animation runs is skipped.
    QPointer<platform::NavigationBar> navigationBar = stack ? stack->navigationBar() : nullptr;
    const double alpha = shown ? 0 : 1;
    auto change = [this, navigationBar, alpha] {
        if (navigationBar) navigationBar->setAlpha(alpha);
        bottomView_->setAlpha(alpha);
        bottomPreBarView_->setAlpha(alpha);
    };
    if (animated)
        platform::animate(this, kBarsFade, change);
    else
        change();
}

void HLPhotoPickerPreviewVC::navLeftClick() {
    HLPhotoPickerPreviewVCDelegate *told = delegate();
    // The delegate hears of the pop before it happens.
    if (told && told->implements(HLPhotoPickerPreviewVCDelegate::DidPop)) told->photoPickerPreviewDidPop();
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

void HLPhotoPickerPreviewVC::navSinglePicSelectClick() {
    HLPhotoPickerPreviewVCDelegate *told = delegate();
    if (told && told->implements(HLPhotoPickerPreviewVCDelegate::DidClickSendBtn))
        told->photoPickerPreviewDidClickSendBtn();
}

void HLPhotoPickerPreviewVC::bottomBarDidClickOriginalBtn() {
    // Toggles the manager's flag only; the bar's own button is not set here.
    manager_->isOriginal = !manager_->isOriginal;
    HLPhotoPickerPreviewVCDelegate *told = delegate();
    if (told && told->implements(HLPhotoPickerPreviewVCDelegate::DidClickOriginalBtn))
        told->photoPickerPreviewDidClickOriginalBtn();
}

void HLPhotoPickerPreviewVC::bottomBarDidClickDoneBtn() {
    if (modelArray_.isEmpty()) return;
    // A top preview ends the picking itself through HLPhotoPickerDoneStep and hands the items to
    // its block; otherwise the tap is the same as the send button.
    if (isTopPhotoPreview_) {
        HLPhotoPickerDoneStep::runForPreviewer(
            manager_, this, platform::guard(this, [this](const QList<HLPhotoItemPtr> &items) {
                if (didTopPhotoPreviewSendPhotoBlock_) didTopPhotoPreviewSendPhotoBlock_(items);
            }));
        return;
    }
    navSinglePicSelectClick();
}

void HLPhotoPickerPreviewVC::bottomBarDidClickEditBtn() {
    HLPhotoPickerEditHandOff::openEditor(
        currentModel_, this,
        platform::guard(
            this, [this](const platform::photos::PhotoEditorResult &result, const platform::Image &given) {
                // The editor's own preview is used when it made one, else the picture it was
                // given.
                editFinished(result.previewImage.isNull() ? given : result.previewImage);
            }));
}

platform::ViewController *HLPhotoPickerPreviewVC::screenBelow() const {
    platform::NavigationController *stack = navigationController();
    if (!stack) return nullptr;
    const QList<platform::ViewController *> screens = stack->viewControllers();
    const qsizetype at = screens.indexOf(const_cast<HLPhotoPickerPreviewVC *>(this));
    // Nothing when this screen is the first on its stack or is not on it.
    return at > 0 ? screens.at(at - 1) : nullptr;
}

void HLPhotoPickerPreviewVC::editFinished(const platform::Image &picture) {
    platform::ViewController *below = screenBelow();
    platform::NavigationController *stack = navigationController();
    // A top preview hands the picture on as an edit item and goes back one screen, or closes when
    // nothing is below it.
    if (isTopPhotoPreview_) {
        if (didTopPhotoPreviewSendEditPhotoBlock_)
            didTopPhotoPreviewSendEditPhotoBlock_(HLEditPhotoItem::factoryEditImageModel(picture));
        // below is non-null only when there is a stack, so here and further down stack is
        // dereferenced only then.
        if (below)
            stack->popToViewController(below, true);
        else
            dismissViewController(true);
        return;
    }
    HLPhotoPickerPreviewVCDelegate *told = delegate();
    if (told && told->implements(HLPhotoPickerPreviewVCDelegate::DidSendEdit))
        told->photoPickerPreviewDidSendEdit(picture);
    // A picker presented in a stack of its own closes; one pushed on its caller's stack shows the grid.
    const bool presentedPicker =
        below && stack->viewControllers().first() == below && presentingViewController();
    if (below && !presentedPicker)
        stack->popToViewController(below, true);
    else
        dismissViewController(true);
}
