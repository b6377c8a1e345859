#pragma once

#include "photopicker/HLPhotoItem.h"
#include "platform/media/VideoPlayer.h"
#include "platform/ui/AnimatedImage.h"
#include "platform/ui/CollectionViewCell.h"

#include <QPointer>
#include <functional>

class HLCircleProgressView;

namespace platform {
class ActivityIndicator;
class Button;
class ImageView;
class TapGesture;
class ZoomingScrollView;
namespace media {
class VideoLayerView;
}
namespace photos {
class LivePhotoView;
struct LivePhoto;
}  // namespace photos
}  // namespace platform

// One full-screen page of the picker's pagers: any kind of item, zoomable. A quick picture shows at once;
// the current page loads the full-quality picture, the GIF animation, the live photo or the video. A photo
// whose picture is still decoding shows the spinner until its picture, or its failure, comes.
class HLPhotoPickerPreviewCell : public platform::CollectionViewCell {
    Q_OBJECT
public:
    static const QString kReuseIdentifier;

    // The picture of an item that is a file rather than a library asset, made to the screen off the main
    // thread (done on the main thread, dropped with context); without done it is only made ready while
    // context waits, as the pages beside the one on show are. False for an item of the library.
    static bool loadFilePicture(const HLPhotoItemPtr &item, QObject *context,
                                std::function<void(const platform::Image &)> done);

    explicit HLPhotoPickerPreviewCell(const QString &reuseIdentifier = kReuseIdentifier);
    ~HLPhotoPickerPreviewCell() override;

    const HLPhotoItemPtr &model() const { return model_; }
    void setModel(const HLPhotoItemPtr &model);
    void requestHDImage();
    void cancelRequest();
    void resetScale();
    void refreshImageSize();
    void againAddImageView();

    bool stopCancel() const { return stopCancel_; }
    void setStopCancel(bool stopCancel) { stopCancel_ = stopCancel; }

    void setCellTapClick(std::function<void()> block) { cellTapClick_ = std::move(block); }
    void setCellDidPlayVideoBtn(std::function<void(bool playing)> block) {
        cellDidPlayVideoBtn_ = std::move(block);
    }
    void setCellDownloadICloudAssetComplete(std::function<void(HLPhotoPickerPreviewCell *)> block) {
        cellDownloadICloudAssetComplete_ = std::move(block);
    }

    qint32 requestID() const { return requestID_; }
    const platform::AnimatedImage &gifImage() const { return gifImage_; }
    const platform::Image &gifFirstFrame() const { return gifFirstFrame_; }
    platform::media::VideoPlayer *player() const { return player_; }
    platform::ZoomingScrollView *scrollView() const { return scrollView_; }
    platform::ImageView *imageView() const { return imageView_; }
    platform::photos::LivePhotoView *livePhotoView() const { return livePhotoView_; }
    platform::media::VideoLayerView *playerLayer() const { return playerLayer_; }
    platform::Button *videoPlayBtn() const { return videoPlayBtn_; }
    HLCircleProgressView *progressView() const { return progressView_; }
    platform::ActivityIndicator *loadingView() const { return loadingView_; }

    void layoutSubviews() override;

private:
    void setup();
    // The image view's frame for the item's size, the zoom limit, and the layer and button over it.
    void fitImageView();
    void showQuickPicture();
    void requestQuickPicture(QSizeF size);
    // What every high-quality request of one item shares: each step does nothing once the page shows
    // another item.
    struct HDSteps {
        std::function<bool()> mine;
        std::function<void(qint32)> started;
        std::function<void(double)> progress;
        std::function<void(std::function<void()>)> later;  // on the main queue, while the page lives
    };
    HDSteps hdStepsFor(const HLPhotoItemPtr &item);
    void requestHDLivePhoto(const HLPhotoItemPtr &item, const HDSteps &steps);
    void requestHDPhoto(const HLPhotoItemPtr &item, const HDSteps &steps);
    void requestHDGif(const HLPhotoItemPtr &item, const HDSteps &steps);
    void requestVideoStep();
    void attachPlayer(const QString &path);
    void dropPlayer();
    void didPlayBtnClick();
    void pausePlayerAndShowNaviBar();
    void downloadICloudAssetComplete();
    void startedDownload(qint32 id, bool video);
    void showProgress(double fraction);
    void showRing();
    // The ring and the spinner go: the request ended or was given up.
    void hideProgress();
    void showLoading(bool loading);
    // The item's picture has come.
    void showPicture(const platform::Image &image);
    void stopLivePhoto();
    bool showsLivePhoto() const;
    platform::View *zoomedView() const;
    void showLivePhoto(const platform::photos::LivePhoto &live);
    void showGif(const QByteArray &data);
    void doubleTapped();
    // W and H of the fitting.
    QSizeF pageSize() const;

    HLPhotoItemPtr model_;
    qint32 requestID_ = -1;
    bool stopCancel_ = false;
    platform::AnimatedImage gifImage_;
    platform::Image gifFirstFrame_;
    QPointer<platform::media::VideoPlayer> player_;
    std::function<void()> cellTapClick_;
    std::function<void(bool)> cellDidPlayVideoBtn_;
    std::function<void(HLPhotoPickerPreviewCell *)> cellDownloadICloudAssetComplete_;

    platform::ZoomingScrollView *scrollView_ = nullptr;
    platform::ImageView *imageView_ = nullptr;
    platform::photos::LivePhotoView *livePhotoView_ = nullptr;
    platform::media::VideoLayerView *playerLayer_ = nullptr;
    platform::Button *videoPlayBtn_ = nullptr;
    HLCircleProgressView *progressView_ = nullptr;
    platform::ActivityIndicator *loadingView_ = nullptr;
    platform::TapGesture *doubleTap_ = nullptr;
    platform::TapGesture *singleTap_ = nullptr;
};
