/*
 * Shows one picture of the picker's grid: the thumbnail, a GIF, Live or video-length mark, the
 * selection badge, masks for cloud and blocked items, and a cloud download's progress.
 * configPicListCell binds an item and starts a thumbnail request whose answers are dropped unless
 * the cell still shows that item. A cloud download reports to whichever visible cell shows its
 * item when each report comes, found through the enclosing CollectionView. cancelRequest stops
 * both requests, cancelling the download through the item when the item still holds that
 * download's id.
 */
#include "photopicker/HLPhotoPickerPicListCell.h"

#include "photopicker/HLDownloadProgressView.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "photopicker/HLThumbnailSpinner.h"
#include "platform/foundation/Guard.h"
#include "platform/net/ImageLoader.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/Animation.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Font.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QPainter>

const QString HLPhotoPickerPicListCell::kReuseIdentifier = QStringLiteral("HLPhotoPickerPicListCell");
const QString HLPhotoPickerPicListCell::kUnreadableText = QStringLiteral("无法显示");

namespace {

// alpha runs from 0, clear, to 1, opaque.
QColor withAlpha(Qt::GlobalColor base, double alpha) {
    QColor color(base);
    color.setAlphaF(float(alpha));
    return color;
}

// The selected badge is drawn as a template: its shape in the configuration's colour.
platform::Image tinted(const platform::Image &image, const QColor &tint) {
    // A null image or an invalid colour returns the image unchanged. SourceIn keeps each pixel's
    // alpha and takes the tint's colour, and the result keeps the source scale.
    if (image.isNull() || !tint.isValid()) return image;
    QImage bitmap = image.bitmap().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QPainter painter(&bitmap);
    painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    painter.fillRect(bitmap.rect(), tint);
    painter.end();
    return platform::Image(bitmap, image.scale());
}

}  // namespace

HLPhotoPickerPicListCell::HLPhotoPickerPicListCell(const QString &reuseIdentifier)
    : CollectionViewCell(reuseIdentifier) {
    setupUI();
}

HLPhotoPickerPicListCell::~HLPhotoPickerPicListCell() {
    if (photoItem_) photoItem_->dateCellIsVisible = false;
}

void HLPhotoPickerPicListCell::setupUI() {
    // Views made on contentView stack in creation order: picture, unreadable label, mask view,
    // spinner, then the download view on top.
    imageView_ = new platform::ImageView(contentView());
    imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    imageView_->setClipsToBounds(true);
    // Under the masks and the badge: an unreadable picture is chosen as any other.
    unreadableLb_ = new platform::Label(contentView());
    unreadableLb_->setText(kUnreadableText);
    unreadableLb_->setTextColor(QColor(0x99, 0x99, 0x99));
    unreadableLb_->setFont(platform::Font::system(12));
    unreadableLb_->setTextAlignment(Qt::AlignCenter);
    unreadableLb_->setBackgroundColor(QColor(0xEE, 0xEE, 0xEE));
    unreadableLb_->setHidden(true);
    maskView_ = new platform::View(contentView());
    maskView_->setUserInteractionEnabled(false);
    // The mask view and the download view let touches pass, so a tap reaches the cell even over
    // the badge.
    maskView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    loadingView_ = new HLThumbnailSpinner(contentView());
    downloadView_ = new HLDownloadProgressView(bounds(), contentView());
    downloadView_->setUserInteractionEnabled(false);
    downloadView_->setAttribute(Qt::WA_TransparentForMouseEvents);
    downloadView_->setHidden(true);

    bottomMaskLayer_ = new platform::GradientLayer(maskView_);
    // From top to bottom: clear down to 15% of the height, reaching 35% black at 90%, behind the
    // state text.
    bottomMaskLayer_->setPoints({0, 0}, {0, 1});
    bottomMaskLayer_->setColors({withAlpha(Qt::black, 0), withAlpha(Qt::black, 0.35)});
    bottomMaskLayer_->setLocations({0.15, 0.9});
    bottomMaskLayer_->setBorderWidth(0);
    // 30% black over a cloud picture, 50% white over one that cannot be chosen.
    iCloudMaskLayer_ = new platform::Layer(maskView_);
    iCloudMaskLayer_->setBackgroundColor(withAlpha(Qt::black, 0.3));
    unableSelectMaskLayer_ = new platform::Layer(maskView_);
    unableSelectMaskLayer_->setBackgroundColor(withAlpha(Qt::white, 0.5));

    iCloudIcon_ =
        new platform::ImageView(photoPickerImage(QStringLiteral("icon_pod_photoPicker_icloud")), maskView_);
    stateLb_ = new platform::Label(maskView_);
    stateLb_->setTextColor(Qt::white);
    stateLb_->setFont(platform::Font::system(12));
    stateLb_->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    selectStatusView_ = new platform::ImageView(maskView_);
    selectIndexLabel_ = new platform::Label(selectStatusView_);
    selectIndexLabel_->setTextAlignment(Qt::AlignCenter);
    selectIndexLabel_->setFont(platform::Font::system(14));
    selectIndexLabel_->setAdjustsFontSizeToFitWidth(true);
}

void HLPhotoPickerPicListCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    imageView_->setFrame(area);
    unreadableLb_->setFrame(area);
    loadingView_->centreIn(area);
    maskView_->setFrame(area);
    downloadView_->setFrame(area);
    const double w = area.width(), h = area.height();
    // Example for a 100 × 100 cell: the gradient covers y 75 to 100, the state label spans x 0 to
    // 96 from y 82, the cloud icon sits at x 75, y 3, and the badge at x 78, y 2.
    bottomMaskLayer_->setFrame({0, h - 25, w, 25});
    iCloudMaskLayer_->setFrame(area);
    unableSelectMaskLayer_->setFrame(area);
    iCloudIcon_->setFrame({w - 3 - 22, 3, 22, 16});
    stateLb_->setFrame({0, h - 18, w - 4, 18});
    selectStatusView_->setFrame({w - 2 - 20, 2, 20, 20});
    selectIndexLabel_->setFrame(selectStatusView_->bounds());
}

void HLPhotoPickerPicListCell::setManager(const std::shared_ptr<HLPhotoPickerManager> &manager) {
    // A null manager leaves the earlier tint and number colour in place.
    manager_ = manager;
    if (!manager) return;
    const std::shared_ptr<HLPhotoPickerConfig> config = manager->configuration();
    // The badge shape is tinted with btnNormalColor whenever it is drawn selected.
    badgeTint_ = config->btnNormalColor;
    selectIndexLabel_->setTextColor(config->badgeNumColor);
}

void HLPhotoPickerPicListCell::setDelegate(HLPhotoPickerPicListCellDelegate *delegate) {
    delegate_.set(delegate);
}

HLPhotoPickerPicListCellDelegate *HLPhotoPickerPicListCell::delegate() const {
    return delegate_.get();
}

void HLPhotoPickerPicListCell::showCloudLook(bool shown) {
    iCloudIcon_->setHidden(!shown);
    iCloudMaskLayer_->setHidden(!shown);
}

void HLPhotoPickerPicListCell::configPicListCell(const HLPhotoItemPtr &item, quint64 selectedStatus,
                                                 quint64 viewType) {
    photoItem_ = item;
    // A download this cell showed before belongs to its earlier item, which another cell may show now.
    iCloudRequestID_ = 0;
    imageView_->setImage(platform::Image());
    imageView_->setImage(item->thumbPhoto);
    unreadableLb_->setHidden(true);
    // A large picture decodes for long: the cell says it is on its way, unless it still lies in the cloud.
    loadingView_->setLoading(item->thumbPhoto.isNull() && !item->isICloud);

    // An earlier request of this cell is left to run: the identity test drops its picture.
    std::weak_ptr<HLPhotoItem> asked = item;
    // True only while the item is alive and still the one this cell shows, so a reused cell
    // ignores answers for the item it showed before.
    const auto showing = [this, asked] {
        const HLPhotoItemPtr wanted = asked.lock();
        return wanted && photoItem_ == wanted;
    };
    requestID_ = HLPhotoPickerHelper::getPhotoImage(
        item,
        platform::guard(this,
                        [this, showing](const platform::Image &image, const HLPhotoItemPtr &) {
                            if (!showing()) return;
                            imageView_->setImage(image);
                            unreadableLb_->setHidden(true);
                            loadingView_->setLoading(false);
                        }),
        platform::guard(this, [this, showing](const HLPhotoItemPtr &, bool unreadable) {
            if (!showing()) return;
            loadingView_->setLoading(false);
            // An answer without a picture stops the spinner, but only an unreadable one shows the
            // label; a cloud picture stays blank under its cloud look.
            if (unreadable) unreadableLb_->setHidden(false);
        }));

    QString mark;
    if (item->type == HLPhotoItem::Gif) {
        mark = QStringLiteral("GIF");
    } else if (item->type == HLPhotoItem::LivePhoto) {
        mark = QStringLiteral("Live");
    } else if (item->subType == 1) {
        mark = item->videoTime();
    }
    // A GIF or Live mark wins over the video time, and the gradient shows only behind a mark.
    const bool marked =
        item->type == HLPhotoItem::Gif || item->type == HLPhotoItem::LivePhoto || item->subType == 1;
    stateLb_->setText(marked ? mark : QString());
    stateLb_->setHidden(!marked);
    bottomMaskLayer_->setHidden(!marked);

    configSelectedStatus(item->selected, viewType);
    showCloudLook(item->isICloud);

    // Only unselected items are masked: status 1 masks all of them, 2 every item whose subType is
    // not 0, and 3 every item whose subType is not 1.
    bool masked = false;
    if (!item->selected) {
        switch (selectedStatus) {
            case 1:
                masked = true;
                break;
            case 2:
                masked = item->subType != 0;
                break;
            case 3:
                masked = item->subType != 1;
                break;
            default:
                break;
        }
    }
    unableSelectMaskLayer_->setHidden(!masked);
    setUserInteractionEnabled(true);

    // The item's download flags outlive the cell. A downloading flag on an item no longer in the
    // cloud is stale and is cleared below.
    if (item->iCloudDownloading && item->isICloud) {
        downloadView_->setProgress(item->iCloudProgress);
        // A download still under way (a reload hands the item to a cell afresh) goes on: its reports find
        // whichever cell shows the item.
        if (item->isDownloadRunning()) {
            showDownloading();
            iCloudRequestID_ = item->iCloudRequestID;
        } else {
            startRequestICloudAsset();
        }
    } else {
        if (item->iCloudDownloading) item->iCloudDownloading = false;
        downloadView_->setHidden(true);
    }
}

void HLPhotoPickerPicListCell::configSelectedStatus(bool selected, quint64 viewType) {
    // viewType 2 never shows the badge, and viewType 1 hides it for videos; otherwise a cloud item
    // has no badge.
    if (viewType == 2 || (viewType == 1 && photoItem_ && photoItem_->subType == 1)) {
        selectStatusView_->setHidden(true);
        return;
    }
    selectStatusView_->setHidden(photoItem_ && photoItem_->isICloud);
    // The image and number are still set when the cloud state hides the badge.
    configSelectedStatus(selected);
}

void HLPhotoPickerPicListCell::configSelectedStatus(bool selected) {
    if (!selected) {
        selectStatusView_->setImage(photoPickerImage(QStringLiteral("icon_pod_photoPicker_status_normal")));
        selectIndexLabel_->setHidden(true);
        return;
    }
    // Shows the item's own badge text, which add, delete and renumber in the manager keep current.
    selectIndexLabel_->setText(photoItem_ ? photoItem_->selectIndexStr : QString());
    selectIndexLabel_->setHidden(false);
    selectStatusView_->setImage(
        tinted(photoPickerImage(QStringLiteral("icon_pod_photoPicker_status_selected")), badgeTint_));
    // The badge pops: from a tenth of its size back to full, on a 0.7 s spring (damping 0.4).
    selectStatusView_->setScale(0.1);
    // Replays on every call with a selected item, including each rebind through configPicListCell.
    platform::animate(this, 0.7, platform::Spring{0.4, 0.4}, [this] { selectStatusView_->setScale(1); });
}

void HLPhotoPickerPicListCell::showDownloading() {
    downloadView_->setHidden(false);
    downloadView_->startAnima();
    // The cloud icon and its dim give way to the progress view.
    showCloudLook(false);
}

// Walks up to the first CollectionView ancestor and returns its visible cell whose item is this
// very object, or null. With no such ancestor, this cell answers only when it still shows the
// item.
HLPhotoPickerPicListCell *HLPhotoPickerPicListCell::cellShowing(const HLPhotoItemPtr &item) {
    if (!item) return nullptr;
    for (QWidget *up = parentWidget(); up; up = up->parentWidget()) {
        auto *grid = qobject_cast<platform::CollectionView *>(up);
        if (!grid) continue;
        for (platform::CollectionViewCell *shown : grid->visibleCells()) {
            auto *cell = qobject_cast<HLPhotoPickerPicListCell *>(shown);
            if (cell && cell->photoItem_ == item) return cell;
        }
        return nullptr;
    }
    return photoItem_ == item ? this : nullptr;
}

void HLPhotoPickerPicListCell::startRequestICloudAsset() {
    if (!photoItem_) return;
    showDownloading();

    // Reports go to the cell that shows the item when they come, which a reload may have changed.
    std::weak_ptr<HLPhotoItem> asked = photoItem_;
    // Maps a report's item to the cell that shows it now, or null when the item is gone, is not
    // the one asked for, or is not on screen.
    auto shower = [this, asked](const HLPhotoItemPtr &item) {
        const HLPhotoItemPtr wanted = asked.lock();
        return wanted && item == wanted ? cellShowing(wanted) : nullptr;
    };
    auto start =
        platform::guard(this, [shower](const HLPhotoItemPtr &item, HLPhotoPickerHelper::RequestId id) {
            HLPhotoPickerPicListCell *cell = shower(item);
            if (!cell) return;
            cell->downloadView_->setHidden(false);
            // Replaces the id returned at the start, so that cancelRequest names the second,
            // downloading request.
            cell->iCloudRequestID_ = id;
        });
    auto progress = platform::guard(this, [shower](const HLPhotoItemPtr &item, double fraction) {
        HLPhotoPickerPicListCell *cell = shower(item);
        if (!cell) return;
        cell->downloadView_->setHidden(false);
        cell->downloadView_->setProgress(fraction);
    });
    // Left unwrapped because each use below is wrapped. It sets full progress and tells the
    // delegate only when the delegate answers for completion.
    auto done = [shower](const HLPhotoItemPtr &item) {
        HLPhotoPickerPicListCell *cell = shower(item);
        if (!cell) return;
        cell->downloadView_->setProgress(1.0);
        if (HLPhotoPickerPicListCellDelegate *d = cell->delegate(); d && d->answersICloudComplete())
            d->picListCellRequestICloudAssetComplete(cell);
    };
    auto failed =
        platform::guard(this, [shower](const HLPhotoItemPtr &item, const HLPhotoPickerHelper::Info &info) {
            if (HLPhotoPickerPicListCell *cell = shower(item)) cell->downloadError(info);
        });

    // Videos fetch the video asset, Live pictures the live photo at 1.5 × the preview size (200 ×
    // 300 asks for 300 × 450), and every other type the image data.
    switch (photoItem_->type) {
        case HLPhotoItem::Video:
            iCloudRequestID_ = HLPhotoPickerHelper::getAVAssetWithModel(
                photoItem_, start, progress,
                platform::guard(this, [done](const HLPhotoItemPtr &item,
                                             const platform::media::VideoAsset &) { done(item); }),
                failed);
            break;
        case HLPhotoItem::LivePhoto: {
            const QSizeF size = photoItem_->previewViewSize() * 1.5;
            iCloudRequestID_ = HLPhotoPickerHelper::getLivePhotoWithModel(
                photoItem_, size, start, progress,
                platform::guard(this, [done](const HLPhotoItemPtr &item,
                                             const platform::photos::LivePhoto &) { done(item); }),
                failed);
            break;
        }
        default:
            iCloudRequestID_ = HLPhotoPickerHelper::getImageDataWithModel(
                photoItem_, start, progress,
                platform::guard(this,
                                [done](const HLPhotoItemPtr &item, const QByteArray &, int) { done(item); }),
                failed);
            break;
    }
}

void HLPhotoPickerPicListCell::downloadError(const HLPhotoPickerHelper::Info &info) {
    // A cancelled request ends silently; any other failure shows a 1.5 s message on the key
    // window, when there is one. Either way, the cloud look comes back while the item still lies
    // in the cloud.
    if (!info.cancelled)
        if (platform::Window *window = platform::Window::keyWindow())
            hl_showMessageWithGestureEnable(window, QStringLiteral("下载失败，请重试！"), 1.5);
    downloadView_->setHidden(true);
    downloadView_->resetState();
    showCloudLook(photoItem_ && photoItem_->isICloud);
}

void HLPhotoPickerPicListCell::cancelThumbnailRequest() {
    // Stops any image loader work on the image view as well as the library thumbnail request.
    platform::net::ImageLoader::shared().cancelLoad(imageView_);
    if (requestID_ != 0) {
        platform::photos::PhotoLibrary::shared().imageManager().cancelImageRequest(requestID_);
        requestID_ = -1;
    }
}

void HLPhotoPickerPicListCell::cancelRequest() {
    cancelThumbnailRequest();
    // A value of 0 or less means this cell holds no download of its own: 0 after a rebind, -1
    // after a cancel.
    if (iCloudRequestID_ <= 0) return;
    // The item's id names the request no more, so a cell that shows it next starts the download again.
    if (photoItem_ && photoItem_->iCloudRequestID == iCloudRequestID_)
        photoItem_->cancelDownload();
    else
        platform::photos::PhotoLibrary::shared().imageManager().cancelImageRequest(iCloudRequestID_);
    iCloudRequestID_ = -1;
}

void HLPhotoPickerPicListCell::bottomViewPrepareAnimation() {
    // Must run before bottomViewStartAnimation; otherwise the 0.25 s fade to full opacity shows
    // nothing.
    maskView_->setAlpha(0);
}

void HLPhotoPickerPicListCell::bottomViewStartAnimation() {
    platform::animate(this, 0.25, [this] { maskView_->setAlpha(1); });
}
