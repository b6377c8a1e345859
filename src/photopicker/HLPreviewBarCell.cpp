/*
 * Draws one thumbnail of the strip: the picture filling its square, a spinner while a local
 * picture loads, a play badge for video items, a dark veil over unselected items, and a top border
 * view that the strip uses to frame the current item. prepareForReuse cancels any pending network
 * load and blanks the picture before the cell shows another item.
 */
#include "photopicker/HLPreviewBarCell.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "photopicker/HLThumbnailSpinner.h"
#include "photopicker/UIImageView+PhotoPicker.h"
#include "platform/foundation/Guard.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/ImageView.h"
#include "uikit/UIColor+HLHexString.h"

QString HLPreviewBarCell::identifier() {
    return QStringLiteral("HLPreviewBarCell");
}

HLPreviewBarCell::HLPreviewBarCell(const QString &reuseIdentifier) : CollectionViewCell(reuseIdentifier) {
    customInit();
}

void HLPreviewBarCell::customInit() {
    setBackgroundColor(QColor());

    imageView_ = new platform::ImageView(contentView());
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    imageView_->setBorderWidth(0.5);
    imageView_->setBorderColor(colorWithHexString(QStringLiteral("F0F0F0")));
    imageView_->setCornerRadius(0);

    loadingView_ = new HLThumbnailSpinner(contentView());

    videoMaskImageView_ = new platform::ImageView(
        photoPickerImage(QStringLiteral("icon_pod_photoPicker_videoPlay_gray")), contentView());
    videoMaskImageView_->setContentMode(platform::ContentMode::ScaleAspectFit);
    videoMaskImageView_->setHidden(true);

    QColor dim(Qt::black);
    dim.setAlphaF(0.6f);
    maskHitView_ = new platform::View(contentView());
    maskHitView_->setBackgroundColor(dim);
    maskHitView_->setHidden(true);

    // The border view belongs to the cell, not its content view, and is raised on every layout so
    // it stays above the picture and the veil. It ignores touches so taps reach the cell.
    borderLayer_ = new platform::View(this);
    borderLayer_->setUserInteractionEnabled(false);
    borderLayer_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void HLPreviewBarCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const QRectF area = bounds();
    imageView_->setFrame(area);
    loadingView_->centreIn(area);
    // The badge is a 20-point square 5 in from the bottom-left corner; in a 70-high cell it sits
    // at x 5, y 45.
    videoMaskImageView_->setFrame({5, area.height() - 25, 20, 20});
    maskHitView_->setFrame(area);
    borderLayer_->setFrame(area);
    borderLayer_->raise();
}

void HLPreviewBarCell::setAsset(const HLPhotoItemPtr &asset) {
    asset_ = asset;
    if (!asset_) return;
    showPicture();
    videoMaskImageView_->setHidden(asset_->type != HLPhotoItem::Video &&
                                   asset_->type != HLPhotoItem::RecordedVideo);
    setIsSelectedAsset(asset_->selected);
}

void HLPreviewBarCell::showPicture() {
    // Only the latest network load may reach the thumbnail.
    platform::net::ImageLoader::shared().cancelLoad(imageView_);
    loadingView_->setLoading(false);
    // The load callbacks hold only a weak pointer to the requested item and check that it is still
    // the cell's item, so a late reply for an item the reused cell no longer shows is dropped.
    std::weak_ptr<HLPhotoItem> asked = asset_;
    auto stillShown = [this, asked] {
        const HLPhotoItemPtr wanted = asked.lock();
        return wanted && asset_ == wanted;
    };
    // The picture comes from the network URL first, then a stored thumbnail. Only when neither
    // exists is an 80 by 80 picture requested from the item's asset, with the spinner running
    // meanwhile.
    if (!asset_->networkPhotoUrl.isEmpty()) {
        pk_setImageWithPhoto(
            imageView_, asset_, {},
            platform::guard(this, [this, stillShown](const platform::Image &image, const QString &,
                                                     const HLPhotoItemPtr &) {
                if (!image.isNull() && stillShown()) imageView_->setImage(image);
            }));
    } else if (!asset_->thumbPhoto.isNull()) {
        imageView_->setImage(asset_->thumbPhoto);
    } else {
        loadingView_->setLoading(true);
        HLPhotoPickerHelper::getPhotoForPHAsset(
            asset_->asset, QSizeF(80, 80),
            platform::guard(
                this,
                [this, stillShown](const platform::Image &image, const HLPhotoPickerHelper::Info &) {
                    if (image.isNull() || !stillShown()) return;
                    imageView_->setImage(image);
                    loadingView_->setLoading(false);
                }),
            platform::guard(this, [this, stillShown](bool) {
                if (stillShown()) loadingView_->setLoading(false);
            }));
    }
}

void HLPreviewBarCell::setIsSelectedAsset(bool selected) {
    isSelectedAsset_ = selected;
    // The veil is hidden for selected items, so unselected ones are dimmed under 60% black.
    maskHitView_->setHidden(selected);
}

void HLPreviewBarCell::prepareForReuse() {
    CollectionViewCell::prepareForReuse();
    platform::net::ImageLoader::shared().cancelLoad(imageView_);
    imageView_->setImage(platform::Image());
    loadingView_->setLoading(false);
}
