/*
 * Builds picker items from a library asset, a camera image or a recorded video file, and works out
 * their sizes and video times lazily. Each getter fills its private field on first read while that
 * field is still empty, then returns the kept value. The display sizes all start from imageSize
 * and the DeviceInfo screen size, so they depend on the screen at the time of the first read.
 * Cloud downloads are tracked by iCloudRequestID, which cancelDownload hands to the shared image
 * manager before setting it to -1.
 */
#include "photopicker/HLPhotoItem.h"

#include "photopicker/HLPhotoPickerHelper.h"
#include "platform/device/DeviceInfo.h"
#include "platform/media/ImageEncoder.h"
#include "platform/media/VideoFile.h"
#include "platform/photos/PhotoLibrary.h"

namespace {

bool isEmpty(QSizeF size) {
    // A size counts as empty when either side is zero, negative or NaN, since NaN fails the
    // comparison.
    return !(size.width() > 0 && size.height() > 0);
}

bool hasTallScreenMode() {
    // Checks for the tall screen by exact pixel size; every other device uses the shorter bar
    // heights below.
    return platform::DeviceInfo::profile().screenPixelMode == QSize(1125, 2436);
}

}  // namespace

HLPhotoItem::~HLPhotoItem() {
    if (isDownloadRunning()) cancelDownload();
}

void HLPhotoItem::cancelDownload() {
    // Ids of 0 and below name no request, so only positive ids are passed on for cancelling.
    if (iCloudRequestID > 0)
        platform::photos::PhotoLibrary::shared().imageManager().cancelImageRequest(iCloudRequestID);
    iCloudRequestID = -1;
}

HLPhotoItemPtr HLPhotoItem::photoModelWithPHAsset(const platform::photos::PhotoAsset &asset) {
    auto item = std::make_shared<HLPhotoItem>();
    item->asset = asset;
    const bool video = asset.mediaType() == platform::photos::MediaType::Video;
    // Only a Video media type is told apart; every other asset starts as Photo with subType 0.
    item->type = video ? Video : Photo;
    item->subType = video ? 1 : 0;
    return item;
}

HLPhotoItemPtr HLPhotoItem::photoModelWithImage(const platform::Image &image) {
    auto item = std::make_shared<HLPhotoItem>();
    item->type = CameraImage;
    item->subType = 0;
    // An image that is not already Up is redrawn upright, so the saved PNG, the thumbnail and
    // imageSize all match what is displayed.
    const platform::Image upright =
        image.orientation() == platform::Image::Orientation::Up
            ? image
            : platform::Image(image.uprightBitmap(), image.scale(), platform::Image::Orientation::Up);
    item->thumbPhoto = upright;
    item->previewPhoto = upright;
    item->imageSize_ = upright.size();
    const QByteArray data = platform::media::ImageEncoder::png(upright);
    item->filename = HLPhotoPickerHelper::createHashName(QStringLiteral("camero.PNG"));
    item->filepath = HLPhotoPickerHelper::saveImageData(data, item->filename);
    // filesize is the byte count of the encoded PNG, not of the original image.
    item->filesize = data.size();
    return item;
}

HLPhotoItemPtr HLPhotoItem::photoModelWithVideoURL(const QUrl &url, double videoTime) {
    auto item = std::make_shared<HLPhotoItem>();
    item->type = RecordedVideo;
    item->subType = 1;
    item->videoURL = url;
    // The frame at 0.1 s (the key frame at or before it), read from the file in-process.
    const QImage frame = platform::media::VideoFile(url.toLocalFile()).frameAt(0.1);
    // When no frame can be read, the thumbnail stays null and imageSize stays empty; with no
    // asset, imageSize later falls back to 0 × 0.
    if (!frame.isNull()) {
        item->thumbPhoto = platform::Image(frame);
        item->previewPhoto = item->thumbPhoto;
        item->imageSize_ = frame.size();
    }
    // A duration of zero or less is stored as 1 s, and the time text drops the fraction: 12.7
    // becomes 12.
    const double duration = videoTime > 0 ? videoTime : 1;
    item->videoDuration_ = duration;
    item->videoTime_ = HLPhotoPickerHelper::getVideoTimeFromDurationSecond(qint64(duration));
    return item;
}

QString HLPhotoItem::localIdentifier() {
    if (localIdentifier_.isEmpty()) localIdentifier_ = asset.localIdentifier();
    return localIdentifier_;
}

QDateTime HLPhotoItem::creationDate() const {
    return asset.valueForKey(QStringLiteral("creationDate")).toDateTime();
}

QSizeF HLPhotoItem::imageSize() {
    if (!isEmpty(imageSize_)) return imageSize_;
    if (!asset.isNull()) {
        const int w = asset.pixelWidth();
        const int h = asset.pixelHeight();
        // An asset that reports a zero side is treated as 200 × 200.
        imageSize_ = (w == 0 || h == 0) ? QSizeF(200, 200) : QSizeF(w, h);
    } else {
        // 0 × 0 still counts as empty, so an item with no thumbnail computes this again on each
        // read.
        imageSize_ = thumbPhoto.isNull() ? QSizeF(0, 0) : thumbPhoto.size();
    }
    return imageSize_;
}

QString HLPhotoItem::videoTime() {
    if (videoTime_.isEmpty()) {
        // "%0.0f" rounds to the nearest second before conversion: 59.6 becomes "60", then 60.
        const qint64 seconds = QString::asprintf("%0.0f", asset.duration()).toLongLong();
        videoTime_ = HLPhotoPickerHelper::getVideoTimeFromDurationSecond(seconds);
    }
    return videoTime_;
}

double HLPhotoItem::videoDuration() {
    // A duration of zero or less is read from the asset again on every call.
    if (videoDuration_ <= 0) videoDuration_ = asset.duration();
    return videoDuration_;
}

QSizeF HLPhotoItem::fittedSize(double heightLimit) {
    const QSizeF image = imageSize();
    if (isEmpty(image)) return {0, 0};
    const double width = platform::DeviceInfo::screenSize().width();
    // The image is scaled to the screen width; if that is too tall, it is capped at the limit and
    // the width shrinks to match. With a screen 375 wide, a 1000 × 4000 image gives h = 1500, and
    // a limit of 600 returns 150 × 600.
    const double h = width / image.width() * image.height();
    if (h > heightLimit) return {image.width() * heightLimit / image.height(), heightLimit};
    return {width, h};
}

QSizeF HLPhotoItem::endImageSize() {
    if (isEmpty(endImageSize_))
        endImageSize_ =
            fittedSize(platform::DeviceInfo::screenSize().height() - (hasTallScreenMode() ? 88 : 64));
    return endImageSize_;
}

QSizeF HLPhotoItem::endDateImageSize() {
    if (isEmpty(endDateImageSize_))
        endDateImageSize_ =
            fittedSize(platform::DeviceInfo::screenSize().height() - 44 - (hasTallScreenMode() ? 34 : 0));
    return endDateImageSize_;
}

QSizeF HLPhotoItem::previewViewSize() {
    if (isEmpty(previewViewSize_)) {
        const QSizeF image = imageSize();
        // Nothing is kept while the image has no size, so a later call tries again.
        if (isEmpty(image)) return {0, 0};
        const QSizeF screen = platform::DeviceInfo::screenSize();
        double h = image.height() * screen.width() / image.width();
        // Only an image more than 20 taller than the screen is capped to the screen height, and
        // the width stays the screen width.
        if (h > screen.height() + 20) h = screen.height();
        previewViewSize_ = QSizeF(screen.width(), h);
    }
    return previewViewSize_;
}

QSizeF HLPhotoItem::requestSize() {
    if (isEmpty(requestSize_) && rowCount > 0) {
        // Side = (screen width − rowCount − 1) / rowCount × clarityScale: 375 wide, 4 rows and
        // scale 2 give (375 − 5) / 4 × 2 = 185. A clarityScale of 0 gives 0 × 0, which stays
        // empty.
        const double side = (platform::DeviceInfo::screenSize().width() - double(rowCount) - 1) /
                            double(rowCount) * clarityScale;
        requestSize_ = QSizeF(side, side);
    }
    return requestSize_;
}
