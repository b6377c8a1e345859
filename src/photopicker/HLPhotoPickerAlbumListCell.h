/*
 * Declares the album row cell, which holds its cover, title, arrow and spinner as children of its
 * content view, along with the album it shows and the id of its pending cover request.
 */
#pragma once

#include "photopicker/HLAlbumItem.h"
#include "platform/ui/TableViewCell.h"

class HLThumbnailSpinner;

namespace platform {
class ImageView;
class Label;
}  // namespace platform

// One album of the album list: cover (a spinner until it comes or is refused), "name(count)" and the
// disclosure arrow.
class HLPhotoPickerAlbumListCell : public platform::TableViewCell {
    Q_OBJECT
public:
    // The list registers and dequeues the cell under this identifier, and it is also the
    // constructor's default.
    static const QString kReuseIdentifier;

    explicit HLPhotoPickerAlbumListCell(const QString &reuseIdentifier = kReuseIdentifier);
    ~HLPhotoPickerAlbumListCell() override;

    void configAlbumListCell(const HLAlbumItemPtr &item);
    void cancelRequest();

    platform::ImageView *thumbView() const { return thumbView_; }
    platform::Label *titleLabel() const { return titleLabel_; }
    platform::ImageView *indicatorView() const { return indicatorView_; }
    HLThumbnailSpinner *loadingView() const { return loadingView_; }
    const HLAlbumItemPtr &item() const { return item_; }
    qint32 requestID() const { return requestID_; }

    void layoutSubviews() override;

private:
    platform::ImageView *thumbView_;
    platform::Label *titleLabel_;
    platform::ImageView *indicatorView_;
    HLThumbnailSpinner *loadingView_;
    HLAlbumItemPtr item_;
    // The id of the cover request from the last configuration; cancelRequest sets it back to 0.
    qint32 requestID_ = 0;
};
