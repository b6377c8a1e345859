/*
 * Shows one album as a table cell. configAlbumListCell clears the cover, starts a 128 × 128 cover
 * request through the helper and keeps its id, so cancelRequest can cancel it. That happens at
 * destruction and, from the list, when the row leaves the screen. Because cells are reused, each
 * callback checks through a weak pointer that the cell still shows the album that asked, and drops
 * the result otherwise. The title is the album name followed by its asset count in parentheses.
 */
#include "photopicker/HLPhotoPickerAlbumListCell.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "photopicker/HLThumbnailSpinner.h"
#include "platform/foundation/Guard.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ContentMode.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

const QString HLPhotoPickerAlbumListCell::kReuseIdentifier = QStringLiteral("HLPhotoPickerAlbumListCell");

HLPhotoPickerAlbumListCell::HLPhotoPickerAlbumListCell(const QString &reuseIdentifier)
    : TableViewCell(Style::Value1, reuseIdentifier),
      thumbView_(new platform::ImageView(contentView())),
      titleLabel_(new platform::Label(contentView())),
      indicatorView_(new platform::ImageView(
          photoPickerImage(QStringLiteral("icon_pod_photoPicker_indicator_gray")), contentView())),
      loadingView_(new HLThumbnailSpinner(contentView())) {
    thumbView_->setContentMode(platform::ContentMode::ScaleAspectFill);
    thumbView_->setClipsToBounds(true);
    titleLabel_->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    titleLabel_->setTextColor(Qt::black);
    titleLabel_->setFont(platform::Font::system(17));
}

HLPhotoPickerAlbumListCell::~HLPhotoPickerAlbumListCell() {
    // A cell that goes away cancels its pending cover request.
    cancelRequest();
}

void HLPhotoPickerAlbumListCell::layoutSubviews() {
    TableViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    const double middle = area.height() / 2;
    // A fixed 64-point cover, 16 in from the left and centred vertically.
    thumbView_->setFrame({16, middle - 32, 64, 64});
    loadingView_->centreIn(thumbView_->frame());
    // An 8 × 14 arrow whose right edge is 15 in from the right.
    indicatorView_->setFrame({area.width() - 15 - 8, middle - 7, 8, 14});
    const double titleX = 16 + 64 + 20;
    // The title runs from x = 100 up to 10 before the arrow, and its width is clamped to 0 on a
    // narrow cell.
    titleLabel_->setFrame(
        {titleX, middle - 15, std::max(0.0, indicatorView_->frame().left() - 10 - titleX), 30});
}

void HLPhotoPickerAlbumListCell::configAlbumListCell(const HLAlbumItemPtr &item) {
    item_ = item;
    // An album with no cover asset takes the last asset of its result as the cover.
    if (item->asset.isNull() && !item->result.isEmpty()) item->asset = item->result.last();
    // Clearing first keeps a reused cell from showing the previous album's cover while it loads.
    thumbView_->setImage(platform::Image());
    std::weak_ptr<HLAlbumItem> asked = item;
    // The weak pointer keeps a pending callback from holding the album alive; the check is true
    // only while the album exists and is still this cell's item.
    const auto showing = [this, asked] {
        const HLAlbumItemPtr wanted = asked.lock();
        return wanted && item_ == wanted;
    };
    // The spinner runs only when there is an asset to load.
    loadingView_->setLoading(!item->asset.isNull());
    requestID_ = HLPhotoPickerHelper::getPhotoWithAlbum(
        item, {128, 128},
        platform::guard(this,
                        [this, showing](const platform::Image &image, const HLAlbumItemPtr &) {
                            if (!showing()) return;
                            thumbView_->setImage(image);
                            loadingView_->setLoading(false);
                        }),
        platform::guard(this, [this, showing](bool) {
            // A refused cover stops the spinner and leaves the empty image in place.
            if (showing()) loadingView_->setLoading(false);
        }));
    // The name is a folder name from outside: shown as plain text.
    titleLabel_->setText(QStringLiteral("%1(%2)").arg(item->albumName).arg(item->result.size()));
}

void HLPhotoPickerAlbumListCell::cancelRequest() {
    // A zero id means no request is pending.
    if (requestID_ == 0) return;
    platform::photos::PhotoLibrary::shared().imageManager().cancelImageRequest(requestID_);
    requestID_ = 0;
}
