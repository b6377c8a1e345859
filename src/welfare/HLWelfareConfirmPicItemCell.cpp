/*
 * Renders one tile of a picture row in one of three ways: the add icon, a picture fetched from its
 * stored address, or a picture decoded from its local file. configImageItem chooses among them
 * from the picture it is given. Address loads go through the shared ImageLoader and report back
 * into the spinner and the reload label. Local files go through PictureLoader's cache at the
 * tile's size. The delete button and the reload label hand their taps back through
 * clickDeleteBlock and loadAddress.
 */
#include "welfare/HLWelfareConfirmPicItemCell.h"

#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/media/PictureLoader.h"
#include "platform/net/ImageLoader.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIImage+HLColorImage.h"
#include "welfare/HLWelfareConfirmPicCell.h"
#include "welfare/WelfareResources.h"

using namespace Qt::StringLiterals;
using platform::ConstraintMaker;
using platform::media::PictureLoader;
using platform::net::ImageLoader;

namespace {

// Local pictures are decoded to fill a square of the tile's side, matching the image view's
// aspect-fill mode.
constexpr PictureLoader::Fit kFill = PictureLoader::Fit::Fill;

}  // namespace

HLWelfareConfirmPicItemCell::HLWelfareConfirmPicItemCell(const QString &reuseIdentifier)
    : platform::CollectionViewCell(reuseIdentifier) {
    // Builds all subviews up front, so every member pointer is set before any configure or reuse
    // call reaches the cell.
    commonInit();
}

void HLWelfareConfirmPicItemCell::commonInit() {
    // Loaded first so the named images used below (the delete icon here, the add icon later) can
    // be found.
    loadWelfareResources();
    View *content = contentView();
    // Created before the indicator, label and button.
    imageView();

    indicatorView = new platform::ActivityIndicator(content);
    indicatorView->setColor(Qt::gray);
    indicatorView->setHidden(true);
    ConstraintMaker::make(indicatorView).center(content->anchors()).size({20, 20});

    reqLabel = new platform::Label(u"点击重新加载"_s, content);
    reqLabel->setTextColor(textDarkGrayColor());
    reqLabel->setFont(platform::Font::system(12));
    reqLabel->setTextAlignment(Qt::AlignCenter);
    reqLabel->setHidden(true);
    reqLabel->setUserInteractionEnabled(true);
    reqLabel->addTapHandler([this] { tapReqLabel(); });
    ConstraintMaker::make(reqLabel)
        .left(content->anchors().left)
        .right(content->anchors().right)
        .centerY(content->anchors().centerY)
        .height(50);

    deleteBtn = new platform::Button(platform::Button::Type::System, content);
    deleteBtn->setImage(platform::Image::named(u"icon_delete_pictures_normal"_s));
    ConstraintMaker::make(deleteBtn)
        .top(content->anchors().top)
        .right(content->anchors().right)
        .size({17, 17});
    connect(deleteBtn, &platform::Button::touchUpInside, this, &HLWelfareConfirmPicItemCell::clickDeleteBtn);
}

platform::ImageView *HLWelfareConfirmPicItemCell::imageView() {
    if (!imageView_) {
        View *content = contentView();
        imageView_ = new platform::ImageView(content);
        imageView_->setContentMode(platform::ContentMode::ScaleAspectFill);
        imageView_->setClipsToBounds(true);
        imageView_->setBorderColor(Qt::transparent);
        imageView_->setCornerRadius(6);
        imageView_->lower();
        // The image view fills the whole content view and sits below the spinner, the reload label
        // and the delete button. Those stay tappable and visible over it.
        ConstraintMaker::make(imageView_).edges(content->anchors());
    }
    return imageView_;
}

void HLWelfareConfirmPicItemCell::showSpinner(bool turning) {
    // Reuse and configuring both ask for the still spinner: a tile that has it does nothing.
    if (indicatorView->isHidden() == !turning) return;
    indicatorView->setHidden(!turning);
    if (turning)
        indicatorView->startAnimating();
    else
        indicatorView->stopAnimating();
}

void HLWelfareConfirmPicItemCell::configImageItem(const Pic &picture, bool hideDelete) {
    item = picture;
    // A null picture only clears the bitmap and returns early, leaving the delete button, the
    // spinner and the reload label as they were.
    if (!picture) {
        imageView()->setImage(platform::Image());
        return;
    }
    if (picture->isDefalut) {
        // Any address load still running for this view is cancelled first, so a late result cannot
        // paint over the add icon.
        ImageLoader::shared().cancelLoad(imageView());
        showSpinner(false);
        reqLabel->setHidden(true);
        imageView()->setImage(platform::Image::named(u"icon_add_pictures_normal"_s));
    } else if (!picture->fileUrl.isEmpty()) {
        // A picture that has an address always loads from it, even if it also keeps a local file.
        loadAddress(true);
    } else {
        ImageLoader::shared().cancelLoad(imageView());
        showSpinner(false);
        reqLabel->setHidden(true);
        // Made at the tile's size off the main thread and kept, so a reload shows it at once; an
        // unreadable file leaves the tile empty.
        const double side =
            HLWelfareConfirmPicCell::itemWidthForScreenWidth(platform::DeviceInfo::screenSize().width());
        // Returns a null image when nothing of this path and size is cached yet. That null is set
        // below and clears whatever bitmap the tile showed before.
        const platform::Image ready = PictureLoader::shared().cached(picture->filepath, {side, side}, kFill);
        if (!imageView()->image().isSameImage(ready)) imageView()->setImage(ready);
        if (ready.isNull())
            PictureLoader::shared().load(picture->filepath, {side, side}, kFill, this,
                                         [this, picture](const platform::Image &image) {
                                             // The comparison guards against reuse: if the tile
                                             // was configured with another picture before decoding
                                             // ended, the decoded image is dropped.
                                             if (item == picture) imageView()->setImage(image);
                                         });
    }
    // The add tile never shows a delete button, whatever hideDelete says.
    deleteBtn->setHidden(hideDelete || picture->isDefalut);
}

// The first load of an address keeps the reload text as it is when the view's load was cancelled; a
// retry shows it again after any failure.
void HLWelfareConfirmPicItemCell::loadAddress(bool firstLoad) {
    showSpinner(true);
    reqLabel->setHidden(true);
    ImageLoader::shared().loadInto(
        imageView(), item->fileUrl, hl_imageWithColor(commonBackgroundColor()),
        platform::guard(this, [this, firstLoad](const platform::Image &, int errorCode) {
            // Every outcome stops the spinner. Only a cancelled first load keeps the reload label
            // hidden, which was set just before the call. Any other error shows it.
            showSpinner(false);
            if (errorCode == ImageLoader::kNoError)
                reqLabel->setHidden(true);
            else if (!firstLoad || errorCode != ImageLoader::kCancelled)
                reqLabel->setHidden(false);
        }));
}

void HLWelfareConfirmPicItemCell::tapReqLabel() {
    // Only a tile whose picture has an address can retry.
    if (!item || item->fileUrl.isEmpty()) return;
    loadAddress(false);
}

void HLWelfareConfirmPicItemCell::clickDeleteBtn() {
    // The bitmap is cleared before the form hears of the delete.
    imageView()->setImage(platform::Image());
    // The block and the picture are copied before the call, so the call still completes if it
    // replaces clickDeleteBlock or reconfigures this tile.
    const auto block = clickDeleteBlock;
    if (block) block(Pic(item));
}

void HLWelfareConfirmPicItemCell::prepareForReuse() {
    platform::CollectionViewCell::prepareForReuse();
    // The picture is left to configImageItem, which always sets one: a kept tile keeps its bitmap.
    showSpinner(false);
    reqLabel->setHidden(true);
}
