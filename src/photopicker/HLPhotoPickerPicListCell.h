#pragma once

#include "photopicker/HLPhotoItem.h"
#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerPicListCellDelegate.h"
#include "platform/foundation/WeakDelegate.h"
#include "platform/ui/CollectionViewCell.h"

#include <memory>

class HLDownloadProgressView;
class HLPhotoPickerManager;
class HLThumbnailSpinner;

namespace platform {
class GradientLayer;
class ImageView;
class Label;
class Layer;
}  // namespace platform

// One item of the picker's grid: thumbnail, kind mark, selection badge, masks for items that cannot be
// chosen now or still lie in the cloud, and the cloud download's progress. A spinner turns until the
// thumbnail comes or is refused; a picture that cannot be shown says so in place of its thumbnail, and can
// still be chosen. Results that arrive after the cell was given
// another item are dropped.
class HLPhotoPickerPicListCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    static const QString kReuseIdentifier;
    static const QString kUnreadableText;

    explicit HLPhotoPickerPicListCell(const QString &reuseIdentifier = kReuseIdentifier);
    ~HLPhotoPickerPicListCell() override;

    void setManager(const std::shared_ptr<HLPhotoPickerManager> &manager);
    void setDelegate(HLPhotoPickerPicListCellDelegate *delegate);

    void configPicListCell(const HLPhotoItemPtr &item, quint64 selectedStatus, quint64 viewType);
    void configSelectedStatus(bool selected, quint64 viewType);
    void configSelectedStatus(bool selected);
    void startRequestICloudAsset();
    void downloadError(const HLPhotoPickerHelper::Info &info);
    // The thumbnail's request only: a reload ends a cell whose item shows again at once.
    void cancelThumbnailRequest();
    // The thumbnail's and the cloud download's requests: the cell has left the screen.
    void cancelRequest();
    void bottomViewPrepareAnimation();
    void bottomViewStartAnimation();

    const HLPhotoItemPtr &photoItem() const { return photoItem_; }
    platform::ImageView *imageView() const { return imageView_; }
    platform::View *maskView() const { return maskView_; }
    HLDownloadProgressView *downloadView() const { return downloadView_; }
    platform::GradientLayer *bottomMaskLayer() const { return bottomMaskLayer_; }
    platform::Layer *iCloudMaskLayer() const { return iCloudMaskLayer_; }
    platform::Layer *unableSelectMaskLayer() const { return unableSelectMaskLayer_; }
    platform::ImageView *iCloudIcon() const { return iCloudIcon_; }
    platform::Label *stateLb() const { return stateLb_; }
    platform::Label *unreadableLb() const { return unreadableLb_; }
    HLThumbnailSpinner *loadingView() const { return loadingView_; }
    platform::ImageView *selectStatusView() const { return selectStatusView_; }
    platform::Label *selectIndexLabel() const { return selectIndexLabel_; }
    qint32 requestID() const { return requestID_; }
    qint32 iCloudRequestID() const { return iCloudRequestID_; }

    void layoutSubviews() override;

private:
    void setupUI();
    HLPhotoPickerPicListCellDelegate *delegate() const;
    void showCloudLook(bool shown);
    void showDownloading();
    // The cell of the same grid that shows the item now; this cell itself outside a grid.
    HLPhotoPickerPicListCell *cellShowing(const HLPhotoItemPtr &item);

    HLPhotoItemPtr photoItem_;
    std::weak_ptr<HLPhotoPickerManager> manager_;
    platform::WeakDelegate<HLPhotoPickerPicListCellDelegate> delegate_;
    QColor badgeTint_;
    qint32 requestID_ = 0;
    qint32 iCloudRequestID_ = 0;

    platform::ImageView *imageView_ = nullptr;
    platform::View *maskView_ = nullptr;
    HLDownloadProgressView *downloadView_ = nullptr;
    platform::GradientLayer *bottomMaskLayer_ = nullptr;
    platform::Layer *iCloudMaskLayer_ = nullptr;
    platform::Layer *unableSelectMaskLayer_ = nullptr;
    platform::ImageView *iCloudIcon_ = nullptr;
    platform::Label *stateLb_ = nullptr;
    platform::Label *unreadableLb_ = nullptr;
    HLThumbnailSpinner *loadingView_ = nullptr;
    platform::ImageView *selectStatusView_ = nullptr;
    platform::Label *selectIndexLabel_ = nullptr;
};
