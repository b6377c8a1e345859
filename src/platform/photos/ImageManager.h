#pragma once

#include "platform/media/VideoAsset.h"
#include "platform/photos/PhotoAsset.h"
#include "platform/ui/Image.h"

#include <QByteArray>
#include <QSizeF>
#include <QString>
#include <functional>
#include <memory>

namespace platform::media {
class ExportSession;
}

namespace platform::photos {

// Signed 32-bit; 0 means no request.
using ImageRequestId = qint32;

// What the library says with each result.
struct ImageResultInfo {
    bool cancelled = false;
    QString error;  // empty: none
    bool degraded = false;
    bool inCloud = false;
};

enum class ImageDeliveryMode { Opportunistic = 0, HighQualityFormat = 1, FastFormat = 2 };
enum class ImageResizeMode { None = 0, Fast = 1 };
enum class VideoDeliveryMode {
    Automatic = 0,
    HighQualityFormat = 1,
    MediumQualityFormat = 2,
    FastFormat = 3
};
inline constexpr int kContentModeAspectFill = 1;
// A target size that asks for the full picture.
inline const QSizeF kImageManagerMaximumSize{-1, -1};

// The platform calls it on any thread; the progress runs from 0 to 1.
using ImageProgressHandler = std::function<void(double progress, const ImageResultInfo &info)>;

struct ImageRequestOptions {
    ImageDeliveryMode deliveryMode = ImageDeliveryMode::Opportunistic;
    ImageResizeMode resizeMode = ImageResizeMode::None;
    int version = 0;  // current
    bool networkAccessAllowed = false;
    bool synchronous = false;
    ImageProgressHandler progressHandler;
};

struct VideoRequestOptions {
    VideoDeliveryMode deliveryMode = VideoDeliveryMode::Automatic;
    bool networkAccessAllowed = false;
    ImageProgressHandler progressHandler;
};

// A still and its paired movie.
struct LivePhoto {
    Image still;
    QString moviePath;
    bool isNull() const { return still.isNull(); }
};

// The library's pixels, bytes and media of its assets. Result handlers run on a thread of the library's
// choice (a synchronous image request: on the caller's, before the request returns).
class ImageManager {
public:
    virtual ~ImageManager() = default;

    using ImageHandler = std::function<void(const Image &, const ImageResultInfo &)>;
    // orientation numbered as image files number it (1 = up).
    using DataHandler = std::function<void(const QByteArray &, int orientation, const ImageResultInfo &)>;
    using LivePhotoHandler = std::function<void(const LivePhoto &, const ImageResultInfo &)>;
    using VideoHandler = std::function<void(const media::VideoAsset &, const ImageResultInfo &)>;
    using ExportHandler =
        std::function<void(const std::shared_ptr<media::ExportSession> &, const ImageResultInfo &)>;

    virtual ImageRequestId requestImage(const PhotoAsset &asset, QSizeF targetSize, int contentMode,
                                        const ImageRequestOptions &options, ImageHandler handler) = 0;
    virtual ImageRequestId requestImageData(const PhotoAsset &asset, const ImageRequestOptions &options,
                                            DataHandler handler) = 0;
    virtual ImageRequestId requestLivePhoto(const PhotoAsset &asset, QSizeF targetSize, int contentMode,
                                            const ImageRequestOptions &options, LivePhotoHandler handler) = 0;
    virtual ImageRequestId requestVideo(const PhotoAsset &asset, const VideoRequestOptions &options,
                                        VideoHandler handler) = 0;
    virtual ImageRequestId requestExportSession(const PhotoAsset &asset, const VideoRequestOptions &options,
                                                const QString &presetName, ExportHandler handler) = 0;
    virtual void cancelImageRequest(ImageRequestId id) = 0;
};

}  // namespace platform::photos
