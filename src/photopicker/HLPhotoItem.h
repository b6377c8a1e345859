#pragma once

#include "platform/photos/PhotoAsset.h"
#include "platform/ui/Image.h"

#include <QDateTime>
#include <QSizeF>
#include <QString>
#include <QUrl>
#include <memory>

// One pickable item: a library asset, a camera image or a recorded video. Compared by identity only.
class HLPhotoItem {
public:
    enum Type : quint64 { Photo = 0, LivePhoto = 1, Gif = 2, Video = 3, CameraImage = 4, RecordedVideo = 5 };

    HLPhotoItem() = default;
    HLPhotoItem(const HLPhotoItem &) = delete;
    HLPhotoItem &operator=(const HLPhotoItem &) = delete;
    // An item that goes away while its cloud download runs cancels it: nobody waits for it any more.
    ~HLPhotoItem();

    static std::shared_ptr<HLPhotoItem> photoModelWithPHAsset(const platform::photos::PhotoAsset &asset);
    // Stored upright as a PNG under a hashed name at once; the path stays empty when the save fails.
    static std::shared_ptr<HLPhotoItem> photoModelWithImage(const platform::Image &image);
    static std::shared_ptr<HLPhotoItem> photoModelWithVideoURL(const QUrl &url, double videoTime);

    QString filename;
    qint64 filesize = 0;
    QString filepath;
    QString albumName;
    QDateTime createDate;
    bool isICloud = false;
    bool iCloudDownloading = false;
    double iCloudProgress = 0;
    qint32 iCloudRequestID = 0;
    platform::photos::PhotoAsset asset;
    quint64 type = Photo;
    quint64 subType = 0;
    platform::Image thumbPhoto;
    platform::Image previewPhoto;
    qint64 selectedIndex = 0;
    qint64 dateSection = 0;
    qint64 dateItem = 0;
    bool dateCellIsVisible = false;
    bool selected = false;
    QString selectIndexStr;
    QUrl videoURL;
    QUrl networkPhotoUrl;
    qint64 currentAlbumIndex = 0;
    qint64 receivedSize = 0;
    qint64 expectedSize = 0;
    bool downloadComplete = false;
    bool downloadError = false;
    platform::Image tempImage;
    qint64 rowCount = 0;
    double clarityScale = 0;
    quint64 videoState = 0;  // 0 fine, 1 too short, 2 too long

    // A cloud download of this item is under way: started, and neither ended nor cancelled.
    bool isDownloadRunning() const { return iCloudDownloading && iCloudRequestID > 0; }
    // Cancels the running cloud download at the library's image manager; the id then names none.
    void cancelDownload();

    // Computed on first read while empty, then kept; a setter replaces the computed value.
    QString localIdentifier();
    void setLocalIdentifier(const QString &identifier) { localIdentifier_ = identifier; }
    QDateTime creationDate() const;
    QSizeF imageSize();
    void setImageSize(QSizeF size) { imageSize_ = size; }
    QString videoTime();
    void setVideoTime(const QString &text) { videoTime_ = text; }
    double videoDuration();
    void setVideoDuration(double seconds) { videoDuration_ = seconds; }
    QSizeF endImageSize();
    void setEndImageSize(QSizeF size) { endImageSize_ = size; }
    QSizeF endDateImageSize();
    void setEndDateImageSize(QSizeF size) { endDateImageSize_ = size; }
    QSizeF previewViewSize();
    void setPreviewViewSize(QSizeF size) { previewViewSize_ = size; }
    QSizeF requestSize();
    void setRequestSize(QSizeF size) { requestSize_ = size; }

private:
    // A fitted size below a height limit; 0 x 0 while the image has no size.
    QSizeF fittedSize(double heightLimit);

    QString localIdentifier_;
    QSizeF imageSize_;
    QString videoTime_;
    double videoDuration_ = 0;
    QSizeF endImageSize_;
    QSizeF endDateImageSize_;
    QSizeF previewViewSize_;
    QSizeF requestSize_;
};

using HLPhotoItemPtr = std::shared_ptr<HLPhotoItem>;
