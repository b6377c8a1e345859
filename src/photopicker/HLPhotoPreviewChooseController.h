#pragma once

#include "photopicker/HLPhotoItem.h"
#include "platform/ui/ViewController.h"

#include <QList>
#include <functional>
#include <memory>

class HLPhotoPreviewChooseNavView;

namespace platform {
class CollectionView;
}

// A black full-screen pager over pictures the caller already holds, one a page, with a counter and a
// delete button in its own top bar. It removes deleted pages from the caller's list itself.
class HLPhotoPreviewChooseController : public platform::ViewController {
    Q_OBJECT
public:
    using ModelArray = std::shared_ptr<QList<HLPhotoItemPtr>>;

    explicit HLPhotoPreviewChooseController(QObject *parent = nullptr);
    // Gives back the status bar, and the stack its bar, when they were hidden.
    ~HLPhotoPreviewChooseController() override;

    const ModelArray &modelArray() const { return modelArray_; }
    // The caller's own list; none gives an empty one.
    void setModelArray(ModelArray modelArray);
    qint32 currentModelIndex() const { return currentModelIndex_; }
    void setCurrentModelIndex(qint32 index) { currentModelIndex_ = index; }
    bool disableDelete() const { return disableDelete_; }
    void setDisableDelete(bool disable);
    // Told the deleted page's position, before the page leaves the list or the pager closes.
    void setDidPreviewChooseCtlDeleteBlock(std::function<void(qint32)> block) {
        deleteBlock_ = std::move(block);
    }

    void configCustomNavigationViewStatus();
    void didPreviewChooseCtlDeleteBtnClick();

    platform::CollectionView *collectionView() const { return collectionView_; }
    HLPhotoPreviewChooseNavView *customNavigationView() const { return customNavigationView_; }

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;

private:
    void setupCollectionView();
    void deleteCurrentPage();
    void showTitle();

    platform::CollectionView *collectionView_ = nullptr;
    HLPhotoPreviewChooseNavView *customNavigationView_ = nullptr;
    qint32 currentModelIndex_ = 0;
    ModelArray modelArray_ = std::make_shared<QList<HLPhotoItemPtr>>();
    bool disableDelete_ = false;
    std::function<void(qint32)> deleteBlock_;
};
