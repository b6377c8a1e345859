#pragma once

#include "photopicker/HLPhotoItem.h"
#include "platform/ui/CollectionViewCell.h"

class HLThumbnailSpinner;

namespace platform {
class ImageView;
}  // namespace platform

// One thumbnail of the preview strip: the picture (a spinner until it comes or is refused), a video mark in
// the bottom-left corner and a dark mask over an item that is no longer chosen. Pictures that arrive after
// the cell was given another item are dropped.
class HLPreviewBarCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    // The class's own name: the strip registers and dequeues its cells under it.
    static QString identifier();

    explicit HLPreviewBarCell(const QString &reuseIdentifier = identifier());

    const HLPhotoItemPtr &asset() const { return asset_; }
    void setAsset(const HLPhotoItemPtr &asset);
    bool isSelectedAsset() const { return isSelectedAsset_; }
    // A chosen item shows clear; one that is not chosen is dimmed.
    void setIsSelectedAsset(bool selected);

    void prepareForReuse() override;

    platform::ImageView *imageView() const { return imageView_; }
    HLThumbnailSpinner *loadingView() const { return loadingView_; }
    platform::ImageView *videoMaskImageView() const { return videoMaskImageView_; }
    platform::View *maskHitView() const { return maskHitView_; }
    // Carries the cell's border: children draw over their parent, so the border lives on top of them.
    platform::View *borderLayer() const { return borderLayer_; }

protected:
    void layoutSubviews() override;

private:
    void customInit();
    void showPicture();

    HLPhotoItemPtr asset_;
    bool isSelectedAsset_ = false;
    platform::ImageView *imageView_ = nullptr;
    HLThumbnailSpinner *loadingView_ = nullptr;
    platform::ImageView *videoMaskImageView_ = nullptr;
    platform::View *maskHitView_ = nullptr;
    platform::View *borderLayer_ = nullptr;
};
