#pragma once

#include "photopicker/HLEditPhotoItem.h"
#include "photopicker/HLPhotoItem.h"
#include "photopicker/HLPhotoPickerBarViewDelegate.h"
#include "photopicker/HLPhotoPickerPreviewVCDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <functional>
#include <memory>

class HLPhotoPickerBarView;
class HLPhotoPickerManager;
class HLPhotoPickerPreviewCell;
class HLPreviewBar;

namespace platform {
class Button;
class CollectionView;
class Label;
}  // namespace platform

// The chosen items one full-screen page at a time, on black, with the select button, the strip of
// thumbnails and the bottom bar. It changes the selection in the grid's manager directly and tells the
// grid of everything else; opened on its own (isTopPhotoPreview) it ends a picking itself.
class HLPhotoPickerPreviewVC : public platform::ViewController, public HLPhotoPickerBarViewDelegate {
    Q_OBJECT
public:
    static constexpr double kStripHeight = 88;

    explicit HLPhotoPickerPreviewVC(QObject *parent = nullptr);
    // The page on screen stops; a stack whose bar went with the status bar gets it back.
    ~HLPhotoPickerPreviewVC() override;

    // Held weakly.
    void setDelegate(HLPhotoPickerPreviewVCDelegate *delegate);
    HLPhotoPickerPreviewVCDelegate *delegate() const;
    void setModelArray(const QList<HLPhotoItemPtr> &items) { modelArray_ = items; }
    const QList<HLPhotoItemPtr> &modelArray() const { return modelArray_; }
    void setManager(const std::shared_ptr<HLPhotoPickerManager> &manager) { manager_ = manager; }
    const std::shared_ptr<HLPhotoPickerManager> &manager() const { return manager_; }
    void setCurrentModelIndex(qsizetype index) { currentModelIndex_ = index; }
    qsizetype currentModelIndex() const { return currentModelIndex_; }
    const HLPhotoItemPtr &currentModel() const { return currentModel_; }

    bool stopCancel() const { return stopCancel_; }
    void setStopCancel(bool stopCancel) { stopCancel_ = stopCancel; }
    bool isTopPhotoPreview() const { return isTopPhotoPreview_; }
    void setIsTopPhotoPreview(bool top) { isTopPhotoPreview_ = top; }
    void setDidTopPhotoPreviewSendPhotoBlock(std::function<void(const QList<HLPhotoItemPtr> &)> block) {
        didTopPhotoPreviewSendPhotoBlock_ = std::move(block);
    }
    void setDidTopPhotoPreviewSendEditPhotoBlock(std::function<void(const HLEditPhotoItem &)> block) {
        didTopPhotoPreviewSendEditPhotoBlock_ = std::move(block);
    }

    void navLeftClick();
    void navRightBtnClick();
    void navSinglePicSelectClick();
    void bottomBarDidClickOriginalBtn() override;
    void bottomBarDidClickEditBtn() override;
    void bottomBarDidClickDoneBtn() override;
    void configBottomBarStatus(qsizetype index, bool freshCount);
    void setSubviewAlphaAnimate(bool animated);
    // The page cell at currentModelIndex; nothing when given no item.
    HLPhotoPickerPreviewCell *currentPreviewCell(const HLPhotoItemPtr &model) const;

    platform::CollectionView *collectionView() const { return collectionView_; }
    HLPhotoPickerBarView *bottomView() const { return bottomView_; }
    HLPreviewBar *bottomPreBarView() const { return bottomPreBarView_; }
    platform::Button *rightBarButton() const { return rightBarButton_; }
    platform::Label *selectIndexLabel() const { return selectIndexLabel_; }

    int preferredStatusBarStyle() const override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

private:
    bool singlePhotoStyle() const;
    void setupNavigation();
    void setupPageList();
    void setupBars();
    void layoutViews();
    HLPhotoPickerPreviewCell *pageCell(qsizetype index) const;
    void requestHDImageOfCurrentPage();
    void showSelectState(const HLPhotoItemPtr &item);
    void scrollViewDidEndDecelerating();
    void stripDidSelectItem(const HLPhotoItemPtr &item);
    void editFinished(const platform::Image &picture);
    // The screen below this one on its stack, or nothing.
    platform::ViewController *screenBelow() const;

    QList<HLPhotoItemPtr> modelArray_;
    std::shared_ptr<HLPhotoPickerManager> manager_;
    qsizetype currentModelIndex_ = 0;
    HLPhotoItemPtr currentModel_;
    platform::WeakDelegate<HLPhotoPickerPreviewVCDelegate> delegate_;
    bool stopCancel_ = false;
    bool isTopPhotoPreview_ = false;
    bool startPagePlaced_ = false;
    std::function<void(const QList<HLPhotoItemPtr> &)> didTopPhotoPreviewSendPhotoBlock_;
    std::function<void(const HLEditPhotoItem &)> didTopPhotoPreviewSendEditPhotoBlock_;

    QPointer<platform::CollectionView> collectionView_;
    HLPhotoPickerBarView *bottomView_ = nullptr;
    HLPreviewBar *bottomPreBarView_ = nullptr;
    platform::Button *rightBarButton_ = nullptr;
    platform::Label *selectIndexLabel_ = nullptr;
};
