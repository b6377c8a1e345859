/*
 * Shows one item per page of the preview pager: a zoomable picture inside a scroll view, with a
 * Live Photo view, a video layer and its play button, a progress ring and a spinner laid over it.
 * setModel clears the previous page's state and puts up a quick, low-cost picture, taken from a
 * cached image, a file, the network or the photo library. requestHDImage then swaps in the
 * full-quality picture, Live Photo or animation for the item's type and, where no player exists
 * yet, prepares the video. Every asynchronous callback is guarded to this cell and checks, through
 * a weak pointer, that the item it was asked for is still model_, because a reused cell can move
 * on before a result arrives. requestID_ holds the current library request, so cancelRequest,
 * setModel and the destructor can stop it.
 */
#include "photopicker/HLPhotoPickerPreviewCell.h"

#include "photopicker/HLCircleProgressView.h"
#include "photopicker/HLPhotoPickerHelper.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "photopicker/UIImageView+PhotoPicker.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/PictureLoader.h"
#include "platform/media/VideoLayerView.h"
#include "platform/media/VideoPlayer.h"
#include "platform/photos/LivePhotoView.h"
#include "platform/photos/PhotoLibrary.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Animation.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/ZoomingScrollView.h"

const QString HLPhotoPickerPreviewCell::kReuseIdentifier = QStringLiteral("HLPhotoPickerPreviewCell");

namespace {

// Passes the id to the shared photo library's image manager, which stops that request.
void cancelAtLibrary(qint32 id) {
    platform::photos::PhotoLibrary::shared().imageManager().cancelImageRequest(id);
}

// A picture more than 17:9 tall, pixel height against pixel width.
bool isTall(QSizeF imageSize) {
    // Example: for 1000×2000 the limit is 1000/9*17 ≈ 1888.9, so the picture is tall; 1000×1800 is
    // not. A zero width makes the limit 0, so any positive height counts as tall.
    return imageSize.height() > imageSize.width() / 9 * 17;
}

}  // namespace

HLPhotoPickerPreviewCell::HLPhotoPickerPreviewCell(const QString &reuseIdentifier)
    : CollectionViewCell(reuseIdentifier) {
    setup();
}

HLPhotoPickerPreviewCell::~HLPhotoPickerPreviewCell() {
    // Stops any library request still running and resets the overlays before the cell goes away.
    cancelRequest();
}

void HLPhotoPickerPreviewCell::setup() {
    scrollView_ = new platform::ZoomingScrollView(contentView());
    scrollView_->setMinimumZoomScale(1);
    // fitImageView replaces this value for each item; 2.5 holds only until the first model is set.
    scrollView_->setMaximumZoomScale(2.5);
    scrollView_->setAlwaysBounceVertical(false);
    // Pinch and double tap zoom whichever view zoomedView picks, so a visible Live Photo zooms in
    // place of the hidden image view.
    scrollView_->zoomDelegate.viewForZooming = [this](platform::ZoomingScrollView *) { return zoomedView(); };

    imageView_ = new platform::ImageView(scrollView_);
    imageView_->setClipsToBounds(true);

    doubleTap_ = new platform::TapGesture(scrollView_, 2, [this] { doubleTapped(); });
    singleTap_ = new platform::TapGesture(scrollView_, 1, [this] {
        if (cellTapClick_) cellTapClick_();
    });
    // The single tap waits until the double tap fails, so a double tap zooms without also firing
    // cellTapClick_.
    singleTap_->requireToFail(doubleTap_);

    playerLayer_ = new platform::media::VideoLayerView(contentView());
    // Fills the frame that fitImageView gives it, which is the same as the image view's frame.
    playerLayer_->setVideoGravity(platform::ContentMode::ScaleAspectFill);
    playerLayer_->setHidden(true);

    videoPlayBtn_ = new platform::Button(platform::Button::Type::Custom, contentView());
    const platform::Image play = photoPickerImage(QStringLiteral("icon_pod_photoPicker_videoPlay_gray"));
    videoPlayBtn_->setImage(play, platform::Button::Normal);
    videoPlayBtn_->setImage(play, platform::Button::Highlighted);
    // While playing the button shows nothing but still takes taps.
    QImage empty(1, 1, QImage::Format_ARGB32_Premultiplied);
    empty.fill(Qt::transparent);
    videoPlayBtn_->setImage(platform::Image(empty), platform::Button::Selected);
    connect(videoPlayBtn_, &platform::Button::touchUpInside, this, [this] { didPlayBtnClick(); });
    // Stays hidden until a video item has a player or its request has ended.
    videoPlayBtn_->setHidden(true);

    progressView_ = new HLCircleProgressView({0, 0, HLCircleProgressView::kSide, HLCircleProgressView::kSide},
                                             contentView());
    // Taps pass through the ring, and through the spinner below, to the scroll view beneath.
    progressView_->setUserInteractionEnabled(false);
    progressView_->setHidden(true);

    loadingView_ = new platform::ActivityIndicator(contentView());
    // Sized to its own intrinsic size; layoutSubviews only moves its center.
    loadingView_->setFrame(QRectF(QPointF(), loadingView_->intrinsicContentSize()));
    loadingView_->setUserInteractionEnabled(false);
    loadingView_->setHidden(true);
}

void HLPhotoPickerPreviewCell::layoutSubviews() {
    CollectionViewCell::layoutSubviews();
    const QRectF area = contentView()->bounds();
    scrollView_->setFrame(area);
    // A zoomed page keeps the content size of its zoom.
    if (scrollView_->zoomScale() == 1) scrollView_->setContentSize(area.size());
    // Both overlays sit at the middle of the page whatever the zoom.
    progressView_->setCenter(area.center());
    loadingView_->setCenter(area.center());
}

QSizeF HLPhotoPickerPreviewCell::pageSize() const {
    return bounds().size();
}

platform::View *HLPhotoPickerPreviewCell::zoomedView() const {
    // The Live Photo view counts only while it is visible; otherwise the image view carries the
    // zoom.
    if (model_ && model_->type == HLPhotoItem::LivePhoto && showsLivePhoto()) return livePhotoView_;
    return imageView_;
}

bool HLPhotoPickerPreviewCell::showsLivePhoto() const {
    return livePhotoView_ && !livePhotoView_->isHidden();
}

// A picture whose width-fitted height fits the page is shown at full width and centered
// vertically. A taller one is fitted by height, and its maximum zoom is the scale that fills the
// width plus 0.5. Example on a 375×667 page: 1000×500 gives 375×187.5 with maximum 2.5; 1000×3000
// fits at 222.3×667 with maximum 375/222.3+0.5 ≈ 2.19.
void HLPhotoPickerPreviewCell::fitImageView() {
    if (!model_) return;
    const double W = pageSize().width(), H = pageSize().height();
    const QSizeF size = model_->imageSize();
    double width = W, height = H, maximum = 2.5;
    // An item without a size fills the page.
    if (size.width() > 0 && size.height() > 0 && W > 0) {
        const double h = W / size.width() * size.height();
        if (h > H) {
            width = size.width() * H / size.height();
            maximum = W / width + 0.5;
        } else {
            height = h;
        }
    }
    scrollView_->setMaximumZoomScale(maximum);
    imageView_->setFrame({0, 0, width, height});
    imageView_->setCenter({W / 2, H / 2});
    // The video layer and the play button cover exactly the picture's area, so they follow every
    // refit.
    playerLayer_->setFrame(imageView_->frame());
    videoPlayBtn_->setFrame(playerLayer_->frame());
}

void HLPhotoPickerPreviewCell::refreshImageSize() {
    fitImageView();
}

void HLPhotoPickerPreviewCell::resetScale() {
    scrollView_->setZoomScale(1, false);
}

// Puts the image view back into the scroll view and refits it. For items of subType 1, the
// overlays are raised above it again and the play button fades in over 0.2 seconds.
void HLPhotoPickerPreviewCell::againAddImageView() {
    refreshImageSize();
    imageView_->setParent(scrollView_);
    imageView_->show();
    if (!model_ || model_->subType != 1) return;
    playerLayer_->raise();
    videoPlayBtn_->raise();
    progressView_->raise();
    videoPlayBtn_->setHidden(false);
    videoPlayBtn_->setAlpha(0);
    platform::animate(this, 0.2, [this] { videoPlayBtn_->setAlpha(1); });
}

void HLPhotoPickerPreviewCell::setModel(const HLPhotoItemPtr &model) {
    // The decoded animation is kept when the same item is set again, so it need not be decoded a
    // second time.
    if (model != model_) {
        // A held animation belongs to the item it was loaded for.
        gifImage_ = {};
        gifFirstFrame_ = {};
    }
    model_ = model;
    // model_ already holds the new item here, so the type checks in cancelRequest use the new
    // item's type.
    cancelRequest();
    if (showsLivePhoto()) {
        livePhotoView_->setLivePhoto({});
        livePhotoView_->setHidden(true);
    }
    dropPlayer();
    hideProgress();
    resetScale();
    // Cleared first, so the old item's picture never shows while the new one loads.
    imageView_->setImage(platform::Image());
    // Fitted before the quick picture arrives, so that picture appears at the new item's
    // proportions.
    fitImageView();
    imageView_->setHidden(false);
    // A null model leaves an empty page with every overlay hidden.
    if (!model_) return;
    showQuickPicture();
    // The video layer is shown only for items of subType 1.
    playerLayer_->setHidden(model_->subType != 1);
    videoPlayBtn_->setHidden(true);
}

// Picks the quickest source in this order. For camera images and recorded videos: a network URL,
// or else the thumbnail. For Live Photos: a handed-over tempImage, or else a library request at
// half the page size, e.g. 187.5×333.5 on a 375×667 page. For everything else: previewPhoto, then
// tempImage, then a local file, and last a library request. tempImage is a one-time hand-over and
// is cleared once used.
void HLPhotoPickerPreviewCell::showQuickPicture() {
    const HLPhotoItemPtr item = model_;
    const QSizeF bounds = pageSize();
    if (item->type == HLPhotoItem::CameraImage || item->type == HLPhotoItem::RecordedVideo) {
        if (!item->networkPhotoUrl.isEmpty()) {
            // The ring shows only while the network download is unfinished.
            progressView_->setHidden(item->downloadComplete);
            // Nothing to show while the expected size is still unknown.
            progressView_->setProgress(
                item->expectedSize > 0 ? double(item->receivedSize) / item->expectedSize : 0);
            std::weak_ptr<HLPhotoItem> asked = item;
            pk_setImageWithPhoto(
                imageView_, item,
                platform::guard(this,
                                [this, asked](double fraction, const HLPhotoItemPtr &) {
                                    if (asked.lock() == model_) progressView_->setProgress(fraction);
                                }),
                platform::guard(this, [this, asked](const platform::Image &image, const QString &error,
                                                    const HLPhotoItemPtr &) {
                    if (asked.lock() != model_) return;
                    // Any error text or an empty picture turns the ring into its error state and
                    // keeps it visible.
                    if (!error.isEmpty() || image.isNull()) {
                        progressView_->setHidden(false);
                        progressView_->showError();
                        return;
                    }
                    progressView_->setProgress(1);
                    progressView_->setHidden(true);
                    imageView_->setImage(image);
                    // Refits the frame once the network picture is set.
                    refreshImageSize();
                }));
            return;
        }
        imageView_->setImage(item->thumbPhoto);
        item->tempImage = {};
        return;
    }
    if (item->type == HLPhotoItem::LivePhoto) {
        if (!item->tempImage.isNull()) {
            imageView_->setImage(item->tempImage);
            item->tempImage = {};
            return;
        }
        showLoading(true);
        requestQuickPicture(bounds * 0.5);
        return;
    }
    if (!item->previewPhoto.isNull() || !item->tempImage.isNull()) {
        imageView_->setImage(item->previewPhoto.isNull() ? item->tempImage : item->previewPhoto);
        item->tempImage = {};
        return;
    }
    // A photo's picture is decoded off the main thread, a large one for seconds; a video has its button.
    showLoading(item->subType != 1);
    std::weak_ptr<HLPhotoItem> asked = item;
    const bool isFile = loadFilePicture(item, this, [this, asked](const platform::Image &image) {
        // A late picture of an item this page no longer shows is dropped.
        if (asked.lock() != model_) return;
        if (image.isNull())
            showLoading(false);
        else
            showPicture(image);
    });
    // A file item is handled entirely by the loader's callback.
    if (isFile) return;
    const QSizeF size = item->imageSize();
    const double fittedHeight = size.width() > 0 ? bounds.width() / size.width() * size.height() : 0;
    // Asks for 60% of the page when the width-fitted height exceeds the item's width/9*17, and
    // otherwise for 80% of endImageSize. A zero width gives a fitted height of 0 and therefore the
    // second size.
    requestQuickPicture(fittedHeight > size.width() / 9 * 17 ? bounds * 0.6 : item->endImageSize() * 0.8);
}

// Loads only items that have a file path and no library asset, fitting the picture within the
// screen size. It returns whether it took the job, and done runs tied to context.
bool HLPhotoPickerPreviewCell::loadFilePicture(const HLPhotoItemPtr &item, QObject *context,
                                               std::function<void(const platform::Image &)> done) {
    if (!item || !item->asset.isNull() || item->filepath.isEmpty()) return false;
    platform::media::PictureLoader::shared().load(item->filepath, platform::DeviceInfo::screenSize(),
                                                  platform::media::PictureLoader::Fit::Within, context,
                                                  std::move(done));
    return true;
}

void HLPhotoPickerPreviewCell::requestQuickPicture(QSizeF size) {
    std::weak_ptr<HLPhotoItem> asked = model_;
    // The id is kept in requestID_ so that a later cancel reaches this request; an empty result is
    // ignored and leaves the spinner as it is.
    requestID_ = HLPhotoPickerHelper::getPhotoForPHAsset(
        model_->asset, size,
        platform::guard(this, [this, asked](const platform::Image &image, const HLPhotoPickerHelper::Info &) {
            // A late picture of an item this page no longer shows is dropped.
            if (image.isNull() || asked.lock() != model_) return;
            showPicture(image);
        }));
}

void HLPhotoPickerPreviewCell::requestHDImage() {
    if (!model_) return;
    // A requestID_ of 0 means no request has been made; after a cancel it is set to -1.
    if (requestID_ != 0) {
        cancelAtLibrary(requestID_);
        requestID_ = -1;
    }
    const HLPhotoItemPtr item = model_;
    const HDSteps steps = hdStepsFor(item);
    switch (item->type) {
        case HLPhotoItem::LivePhoto:
            // A Live Photo that is already loaded is replayed from the start instead of being
            // fetched again.
            if (showsLivePhoto() && !livePhotoView_->livePhoto().isNull()) {
                livePhotoView_->stopPlayback();
                livePhotoView_->startPlayback(platform::photos::LivePhotoPlaybackStyle::Full);
                return;
            }
            requestHDLivePhoto(item, steps);
            break;
        case HLPhotoItem::Photo:
            requestHDPhoto(item, steps);
            break;
        case HLPhotoItem::Gif:
            // An animation already decoded for this item is shown again without a new request.
            if (!gifImage_.isNull()) {
                imageView_->setAnimatedImage(gifImage_);
                break;
            }
            requestHDGif(item, steps);
            break;
        default:
            break;
    }
    // Runs for every item type that has no player yet; requestVideoStep itself acts only for
    // recorded videos and library videos.
    if (!player_) requestVideoStep();
}

// Builds the callbacks shared by the Live Photo, photo and animation requests: a check that a
// result still belongs to the shown item, a start step that records the download id, a progress
// step, and a way to post work to the main queue guarded to this cell.
HLPhotoPickerPreviewCell::HDSteps HLPhotoPickerPreviewCell::hdStepsFor(const HLPhotoItemPtr &item) {
    std::weak_ptr<HLPhotoItem> asked = item;
    // Every result is for the item asked for, or for nobody.
    auto mine = [this, asked] { return asked.lock() == model_ && model_ != nullptr; };
    return {
        .mine = mine,
        .started =
            [this, mine](qint32 id) {
                if (!mine()) return;
                startedDownload(id, false);
            },
        .progress =
            [this, mine](double fraction) {
                if (mine()) showProgress(fraction);
            },
        .later =
            [this](std::function<void()> block) {
                platform::dispatch::mainQueue(platform::guard(this, std::move(block)));
            },
    };
}

void HLPhotoPickerPreviewCell::requestHDLivePhoto(const HLPhotoItemPtr &item, const HDSteps &steps) {
    // An iCloud request left on the item is cancelled before this one starts.
    if (item->iCloudRequestID != 0) {
        cancelAtLibrary(item->iCloudRequestID);
        item->iCloudRequestID = -1;
    }
    requestID_ = HLPhotoPickerHelper::getLivePhotoForAsset(
        item->asset, item->endImageSize(), platform::guard(this, steps.started),
        platform::guard(this, steps.progress),
        platform::guard(this,
                        [this, mine = steps.mine](const platform::photos::LivePhoto &live) {
                            if (!mine()) return;
                            downloadICloudAssetComplete();
                            showLivePhoto(live);
                        }),
        platform::guard(this, [this, mine = steps.mine] {
            if (mine()) hideProgress();
        }));
}

void HLPhotoPickerPreviewCell::requestHDPhoto(const HLPhotoItemPtr &item, const HDSteps &steps) {
    // Tall pictures ask for 1.5 pages, e.g. 562.5×1000.5 on a 375×667 page; other pictures ask for
    // 2.5 times endImageSize.
    const QSizeF size = isTall(item->imageSize()) ? pageSize() * 1.5 : item->endImageSize() * 2.5;
    requestID_ = HLPhotoPickerHelper::getHighQualityFormatPhoto(
        item->asset, size, platform::guard(this, steps.started), platform::guard(this, steps.progress),
        platform::guard(this,
                        [this, mine = steps.mine, later = steps.later](const platform::Image &image) {
                            // Posted to the main queue, so mine() is checked when the posted block
                            // runs, not when the result arrived.
                            later([this, mine, image] {
                                if (!mine()) return;
                                downloadICloudAssetComplete();
                                showPicture(image);
                            });
                        }),
        platform::guard(this,
                        [this, mine = steps.mine, later = steps.later](const HLPhotoPickerHelper::Info &) {
                            later([this, mine] {
                                if (mine()) hideProgress();
                            });
                        }));
}

void HLPhotoPickerPreviewCell::requestHDGif(const HLPhotoItemPtr &item, const HDSteps &steps) {
    const auto later = steps.later;
    requestID_ = HLPhotoPickerHelper::getImageData(
        item->asset,
        platform::guard(
            this, [started = steps.started, later](qint32 id) { later([started, id] { started(id); }); }),
        platform::guard(this, [progress = steps.progress, later](
                                  double fraction) { later([progress, fraction] { progress(fraction); }); }),
        platform::guard(this,
                        [this, mine = steps.mine, later](const QByteArray &data, int) {
                            later([this, mine, data] {
                                if (mine()) showGif(data);
                            });
                        }),
        platform::guard(this, [this, mine = steps.mine, later](const HLPhotoPickerHelper::Info &) {
            later([this, mine] {
                if (mine()) hideProgress();
            });
        }));
}

void HLPhotoPickerPreviewCell::requestVideoStep() {
    const HLPhotoItemPtr item = model_;
    // A recorded video plays from its local file without any request.
    if (item->type == HLPhotoItem::RecordedVideo) {
        videoPlayBtn_->setHidden(false);
        attachPlayer(item->videoURL.toLocalFile());
        return;
    }
    if (item->type != HLPhotoItem::Video) return;
    std::weak_ptr<HLPhotoItem> asked = item;
    auto mine = [this, asked] { return asked.lock() == model_ && model_ != nullptr; };
    requestID_ = HLPhotoPickerHelper::getAVAssetWithPHAsset(
        item->asset,
        platform::guard(this,
                        [this, mine](qint32 id) {
                            // Starting a download hides the play button until the video is ready
                            // or the request ends.
                            if (mine()) startedDownload(id, true);
                        }),
        platform::guard(this,
                        [this, mine](double fraction) {
                            if (mine()) showProgress(fraction);
                        }),
        platform::guard(this,
                        [this, mine](const platform::media::VideoAsset &video) {
                            if (!mine()) return;
                            downloadICloudAssetComplete();
                            videoPlayBtn_->setHidden(false);
                            // An existing player is kept, so a second result does not replace it.
                            if (!player_) attachPlayer(video.path);
                        }),
        platform::guard(this, [this, mine](const HLPhotoPickerHelper::Info &) {
            // However the request ended, the play button comes back and the ring goes away.
            if (!mine()) return;
            videoPlayBtn_->setHidden(false);
            hideProgress();
        }));
}

void HLPhotoPickerPreviewCell::showLivePhoto(const platform::photos::LivePhoto &live) {
    // The Live Photo view is created on first use, and it stops playback whenever a playback ends.
    if (!livePhotoView_) {
        livePhotoView_ = new platform::photos::LivePhotoView(scrollView_);
        livePhotoView_->setContentMode(platform::ContentMode::ScaleAspectFill);
        livePhotoView_->setClipsToBounds(true);
        livePhotoView_->delegate.didEndPlayback = [this](platform::photos::LivePhotoView *,
                                                         platform::photos::LivePhotoPlaybackStyle) {
            stopLivePhoto();
        };
    }
    showLoading(false);
    // Takes the image view's fitted frame and its place on screen, while the image view is hidden
    // beneath it.
    livePhotoView_->setFrame(imageView_->frame());
    livePhotoView_->setHidden(false);
    livePhotoView_->raise();
    imageView_->setHidden(true);
    livePhotoView_->setLivePhoto(live);
    livePhotoView_->startPlayback(platform::photos::LivePhotoPlaybackStyle::Full);
}

void HLPhotoPickerPreviewCell::showGif(const QByteArray &data) {
    downloadICloudAssetComplete();
    // Decoded on a pool thread, as a large picture takes long; shown while its request is still the
    // page's own (no cancel, no later request since).
    const qint32 asked = requestID_;
    auto show = platform::guard(this, [this, asked](const platform::AnimatedImage &animated) {
        // Bytes that are no picture leave the quick picture.
        if (requestID_ != asked || animated.isNull()) return;
        showLoading(false);
        gifFirstFrame_ = animated.firstFrame();
        // The handed-over picture is dropped once the animation replaces it.
        model_->tempImage = {};
        imageView_->setAnimatedImage(animated);
        // Kept so that requestHDImage can show it again and cancelRequest can fall back to
        // gifFirstFrame_.
        gifImage_ = animated;
    });
    // Decoding runs on a global queue and the result goes back to the main queue, where the
    // guarded show drops it if the cell is gone.
    platform::dispatch::global([data, show = std::move(show)] {
        platform::dispatch::mainQueue(
            [show, animated = platform::AnimatedImage::decode(data)]() mutable { show(animated); });
    });
}

void HLPhotoPickerPreviewCell::attachPlayer(const QString &path) {
    // The player is created with this cell as its parent. make may return null, and in that case
    // no layer or loop is set up.
    player_ = platform::media::VideoPlayer::make(path, this);
    if (!player_) return;
    playerLayer_->setPlayer(player_);
    // When playback ends, pausePlayerAndShowNaviBar rewinds the player and plays it again.
    connect(player_, &platform::media::VideoPlayer::playedToEnd, this,
            &HLPhotoPickerPreviewCell::pausePlayerAndShowNaviBar);
}

void HLPhotoPickerPreviewCell::dropPlayer() {
    // The layer lets go of the player first. player_ is cleared before the player is disconnected,
    // paused, rewound and deleted, so no handler sees a half-destroyed player.
    playerLayer_->setPlayer(nullptr);
    if (!player_) return;
    platform::media::VideoPlayer *player = player_;
    player_ = nullptr;
    player->disconnect(this);
    player->pause();
    player->seek(0);
    delete player;
}

void HLPhotoPickerPreviewCell::didPlayBtnClick() {
    // The button's selected state is the playing state: each tap flips it and the player follows.
    // cellDidPlayVideoBtn_ is told even when there is no player.
    videoPlayBtn_->setSelected(!videoPlayBtn_->isSelected());
    const bool playing = videoPlayBtn_->isSelected();
    if (player_) {
        if (playing)
            player_->play();
        else
            player_->pause();
    }
    if (cellDidPlayVideoBtn_) cellDidPlayVideoBtn_(playing);
}

void HLPhotoPickerPreviewCell::pausePlayerAndShowNaviBar() {
    // Videos loop.
    if (!player_) return;
    player_->seek(0);
    player_->play();
}

void HLPhotoPickerPreviewCell::startedDownload(qint32 id, bool video) {
    // The ring shows only for iCloud items.
    if (model_->isICloud) showRing();
    // The library's id replaces requestID_, so a later cancel stops the download itself.
    requestID_ = id;
    if (video) videoPlayBtn_->setHidden(true);
}

void HLPhotoPickerPreviewCell::showProgress(double fraction) {
    if (model_->isICloud) showRing();
    progressView_->setProgress(fraction);
}

// The ring takes the spinner's place while the photo downloads.
void HLPhotoPickerPreviewCell::showRing() {
    showLoading(false);
    progressView_->setHidden(false);
}

void HLPhotoPickerPreviewCell::hideProgress() {
    progressView_->setHidden(true);
    // Reset to 0 so the ring starts empty the next time it shows.
    progressView_->setProgress(0);
    showLoading(false);
}

void HLPhotoPickerPreviewCell::showLoading(bool loading) {
    // Asked again as each request ends: only a change does anything.
    if (loadingView_->isHidden() == !loading) return;
    loadingView_->setHidden(!loading);
    if (loading)
        loadingView_->startAnimating();
    else
        loadingView_->stopAnimating();
}

void HLPhotoPickerPreviewCell::showPicture(const platform::Image &image) {
    imageView_->setImage(image);
    showLoading(false);
}

void HLPhotoPickerPreviewCell::downloadICloudAssetComplete() {
    // The ring is hidden in every case. The iCloud flags are cleared, and
    // cellDownloadICloudAssetComplete_ is sent, only for an item still marked as iCloud.
    progressView_->setHidden(true);
    if (!model_ || !model_->isICloud) return;
    model_->iCloudDownloading = false;
    model_->isICloud = false;
    if (cellDownloadICloudAssetComplete_) cellDownloadICloudAssetComplete_(this);
}

void HLPhotoPickerPreviewCell::stopLivePhoto() {
    if (livePhotoView_) livePhotoView_->stopPlayback();
}

// Stops the pending request and resets the overlays. When stopCancel_ is set, one cancel keeps the
// animation and the video player; the flag is cleared once used.
void HLPhotoPickerPreviewCell::cancelRequest() {
    if (requestID_ != 0) {
        cancelAtLibrary(requestID_);
        requestID_ = -1;
    }
    videoPlayBtn_->setHidden(true);
    hideProgress();
    if (!model_) return;
    if (model_->type == HLPhotoItem::LivePhoto && showsLivePhoto()) {
        livePhotoView_->setLivePhoto({});
        livePhotoView_->setHidden(true);
        imageView_->setHidden(false);
        stopLivePhoto();
    }
    if (model_->type == HLPhotoItem::Gif) {
        if (stopCancel_) {
            stopCancel_ = false;
        } else if (!gifImage_.isNull()) {
            // The animation is replaced by its first frame as a still picture and then dropped.
            imageView_->setImage(gifFirstFrame_);
            gifImage_ = {};
        }
    }
    if (model_->subType == 1) {
        if (player_ && !stopCancel_) {
            // The play button is unselected to match the player being dropped.
            videoPlayBtn_->setSelected(false);
            dropPlayer();
        }
        stopCancel_ = false;
    }
}

void HLPhotoPickerPreviewCell::doubleTapped() {
    // A zoomed page goes back to scale 1.
    if (scrollView_->zoomScale() > 1) {
        scrollView_->setZoomScale(1, true);
        return;
    }
    platform::View *view = zoomedView();
    const QPointF point = doubleTap_->locationIn(view);
    const double m = scrollView_->maximumZoomScale();
    // Zooms onto a rectangle the size of the view divided by the maximum scale, centered on the
    // tap. Example: a 375×667 view at maximum 2.5 gives 150×266.8.
    const QSizeF size(scrollView_->bounds().width() / m, scrollView_->bounds().height() / m);
    scrollView_->zoomToRect(
        {point.x() - size.width() / 2, point.y() - size.height() / 2, size.width(), size.height()}, true);
}
