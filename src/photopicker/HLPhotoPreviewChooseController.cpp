/*
 * Pages through a list of items, shared by pointer with its caller, full screen on black under its
 * own top bar, which has an "n/total" title, a back button and a delete button. Scrolling moves
 * currentModelIndex_, and the title follows when the list settles; a tap on a page fades the bar
 * in or out. Delete asks through an action sheet and tells deleteBlock_ the index. It then removes
 * the page from the shared list itself, or leaves the screen on the last one.
 */
#include "photopicker/HLPhotoPreviewChooseController.h"

#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "photopicker/HLPhotoPreviewChooseNavView.h"
#include "photopicker/HLPreviewPageList.h"
#include "platform/foundation/Guard.h"
#include "platform/system/StatusBar.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

HLPhotoPreviewChooseController::HLPhotoPreviewChooseController(QObject *parent) : ViewController(parent) {}

HLPhotoPreviewChooseController::~HLPhotoPreviewChooseController() {
    if (!platform::system::StatusBar::isHidden()) return;
    platform::system::StatusBar::setHidden(false, true);
    if (platform::NavigationController *stack = navigationController())
        stack->setNavigationBarHidden(false, false);
}

void HLPhotoPreviewChooseController::setModelArray(ModelArray modelArray) {
    // A null list becomes an empty one, so modelArray_ is dereferenced everywhere without a check.
    modelArray_ = modelArray ? std::move(modelArray) : std::make_shared<QList<HLPhotoItemPtr>>();
}

void HLPhotoPreviewChooseController::setDisableDelete(bool disable) {
    disableDelete_ = disable;
    // Before viewDidLoad the bar does not exist; viewDidLoad applies the flag when it makes it.
    if (customNavigationView_) customNavigationView_->setHideRightBtn(disable);
}

void HLPhotoPreviewChooseController::viewDidLoad() {
    // The system bar gives way to customNavigationView_.
    setPrefersNavigationBarHidden(true);
    setBackSwipeEnabled(false);
    view()->setBackgroundColor(Qt::black);
    setupCollectionView();

    customNavigationView_ = new HLPhotoPreviewChooseNavView(QString(), view());
    customNavigationView_->setBackgroundColor(Qt::white);
    customNavigationView_->setHideRightBtn(disableDelete_);
    customNavigationView_->setDidClickBackBtnBlock(platform::guard(this, [this] {
        if (navigationController()) navigationController()->popViewController(true);
    }));
    customNavigationView_->setDidClickRightBtnBlock(
        platform::guard(this, [this] { didPreviewChooseCtlDeleteBtnClick(); }));

    // Rerun whenever the view lays out its subviews, so the list and bar follow size changes; the
    // bar is 88 points tall over a bottom safe area, 64 otherwise.
    auto place = [this] {
        const QRectF area = view()->bounds();
        platform::Window *window = platform::Window::keyWindow();
        const double barHeight = window && window->safeAreaInsets().bottom() > 0 ? 88 : 64;
        collectionView_->setFrame(HLPreviewPageList::frameOver(area));
        customNavigationView_->setFrame({0, 0, area.width(), barHeight});
    };
    place();
    connect(view(), &platform::View::didLayoutSubviews, this, place);
    showTitle();
    // Laid out first so the offset lands on the starting page: index 2 starts at 2 × pageStride().
    collectionView_->layoutIfNeeded();
    collectionView_->setContentOffset({HLPreviewPageList::pageStride() * currentModelIndex_, 0});
}

void HLPhotoPreviewChooseController::setupCollectionView() {
    collectionView_ = HLPreviewPageList::make(view());
    collectionView_->setBackgroundColor(Qt::transparent);

    collectionView_->dataSource.numberOfItems = [this](platform::CollectionView *, int) {
        return int(modelArray_->size());
    };
    collectionView_->dataSource.cellForItem = [this](platform::CollectionView *list,
                                                     platform::IndexPath path) {
        auto *cell = static_cast<HLPhotoPickerPreviewCell *>(
            list->dequeueReusableCell(HLPreviewPageList::kCellId, path));
        cell->setModel(modelArray_->value(path.item()));
        // The pages beside it are made ready too, while the pager is open: turning a page finds its picture
        // waiting.
        for (const int beside : {path.item() - 1, path.item() + 1})
            HLPhotoPickerPreviewCell::loadFilePicture(modelArray_->value(beside), this, {});
        cell->setCellTapClick(platform::guard(this, [this] { configCustomNavigationViewStatus(); }));
        return cell;
    };
    collectionView_->scrollDelegate.didScroll = [this](platform::ScrollView *list) {
        // The title is not touched here; it changes when the list settles.
        currentModelIndex_ =
            qint32(HLPreviewPageList::pageIndex(list->contentOffset().x(), modelArray_->size()));
    };
    collectionView_->scrollDelegate.didEndDecelerating = [this](platform::ScrollView *) { showTitle(); };
}

void HLPhotoPreviewChooseController::viewDidAppear(bool animated) {
    ViewController::viewDidAppear(animated);
    configCustomNavigationViewStatus();
}

void HLPhotoPreviewChooseController::showTitle() {
    // One-based: index 0 of 5 items reads 1/5.
    customNavigationView_->setTitle(
        QStringLiteral("%1/%2").arg(currentModelIndex_ + 1).arg(modelArray_->size()));
}

void HLPhotoPreviewChooseController::configCustomNavigationViewStatus() {
    HLPhotoPreviewChooseNavView *bar = customNavigationView_;
    if (!bar) return;
    // Fades over 0.3 seconds to the other end; a bar caught mid-fade counts as hidden and fades
    // in.
    platform::animate(this, 0.3, [bar] { bar->setAlpha(bar->alpha() == 1 ? 0 : 1); });
}

void HLPhotoPreviewChooseController::didPreviewChooseCtlDeleteBtnClick() {
    auto *sheet = new platform::AlertController(QString(), QStringLiteral("要删除这张照片吗？"),
                                                platform::AlertController::Style::ActionSheet);
    // Custom presentation, with the automatic style setting turned off for this sheet so the
    // custom style is kept.
    sheet->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    setHl_automaticallySetModalPresentationStyle(sheet, false);
    sheet->addAction({QStringLiteral("删除"), platform::AlertAction::Style::Destructive,
                      platform::guard(this, [this] { deleteCurrentPage(); })});
    // Cancel only closes the sheet, its title in gray.
    platform::AlertAction cancel{QStringLiteral("取消"), platform::AlertAction::Style::Cancel, {}};
    cancel.titleTextColor = Qt::gray;
    sheet->addAction(cancel);
    presentViewController(sheet, true);
}

void HLPhotoPreviewChooseController::deleteCurrentPage() {
    // deleteBlock_ hears the index before anything is removed, even when the page then stays.
    if (deleteBlock_) deleteBlock_(currentModelIndex_);
    const qint32 count = qint32(modelArray_->size());
    if (currentModelIndex_ < 0 || currentModelIndex_ >= count || count == 1) {
        // The only page stays in the list: the caller's callback has had its say.
        if (navigationController()) navigationController()->popViewController(true);
        return;
    }
    // The list is shared, so a holder of the same list sees the removal too.
    modelArray_->removeAt(currentModelIndex_);
    collectionView_->reloadData();
    // Deleting the last page steps back: 3 items at index 2 leave 2 items and index 1, titled 2/2.
    if (currentModelIndex_ >= qint32(modelArray_->size())) --currentModelIndex_;
    showTitle();
}
