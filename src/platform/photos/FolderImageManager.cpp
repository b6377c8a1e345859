#include "platform/photos/FolderImageManager.h"

#include "platform/foundation/Scheduler.h"
#include "platform/media/ExportSession.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/VideoFile.h"

#include <QDir>
#include <QFileInfo>

namespace platform::photos {

namespace {

const QSizeF kDegradedMaximum{256, 256};

bool isMaximum(QSizeF size) {
    return size.width() <= 0 || size.height() <= 0;
}

QString livePartner(const QString &path) {
    const QFileInfo info(path);
    return QDir(info.path()).filePath(info.completeBaseName() + QStringLiteral(".mov"));
}

ImageResultInfo failed(ImageResultInfo info, const QString &error) {
    info.error = error;
    return info;
}

// The picture scaled down to fill the target (the maximum size keeps it whole).
Image scaledToFill(const QImage &upright, QSizeF targetSize) {
    if (upright.isNull() || isMaximum(targetSize)) return Image(upright);
    const double factor =
        std::max(targetSize.width() / upright.width(), targetSize.height() / upright.height());
    if (factor >= 1) return Image(upright);
    return Image(upright.scaled(std::max(1, qRound(upright.width() * factor)),
                                std::max(1, qRound(upright.height() * factor)), Qt::KeepAspectRatio,
                                Qt::SmoothTransformation));
}

// The picture of a file's bytes scaled down to fill the target, upright.
Image scaledImage(const QByteArray &bytes, QSizeF targetSize) {
    // Decoded no larger than the target needs, where the format allows: a grid cell never holds a whole
    // camera picture.
    const QSize fill = isMaximum(targetSize) ? QSize() : targetSize.toSize().expandedTo({1, 1});
    return scaledToFill(media::ImageDecoder::decode(bytes, fill).uprightBitmap(), targetSize);
}

}  // namespace

FolderImageManager::FolderImageManager(QString root) : root_(std::move(root)) {}

FolderFile FolderImageManager::fileOf(const PhotoAsset &asset) const {
    return FolderFile::open(root_, asset.localIdentifier());
}

QByteArray FolderImageManager::pictureBytes(const PhotoAsset &asset) const {
    return fileOf(asset).readWithin(media::ImageDecoder::kMaxFileBytes).value_or(QByteArray());
}

ImageRequestId FolderImageManager::start(const PhotoAsset &asset, bool networkAccessAllowed, bool synchronous,
                                         const ImageProgressHandler &progress, Work work) {
    const ImageRequestId id = nextId_++;
    auto request = std::make_shared<Request>();
    bool needsDownload = false;
    {
        QMutexLocker locker(&mutex_);
        requests_.insert(id, request);
        needsDownload = asset.facts().isCloudPlaceholder && !downloaded_.contains(asset.localIdentifier());
    }
    if (needsDownload && networkAccessAllowed) {
        download(id, request, asset, progress, std::move(work), 1);
    } else if (synchronous) {
        ImageResultInfo info;
        info.inCloud = needsDownload;
        run(id, request, info, !needsDownload, work);
    } else {
        ImageResultInfo info;
        info.inCloud = needsDownload;
        dispatch::global([this, id, request, info, needsDownload, work = std::move(work)] {
            run(id, request, info, !needsDownload, work);
        });
    }
    return id;
}

void FolderImageManager::download(ImageRequestId id, const std::shared_ptr<Request> &request,
                                  const PhotoAsset &asset, const ImageProgressHandler &progress, Work work,
                                  int step) {
    Scheduler::current().schedule(kDownloadStepSeconds, [=, this] {
        ImageResultInfo info;
        if (request->cancelled) {
            info.inCloud = true;
            dispatch::global([=, this] { run(id, request, info, false, work); });
            return;
        }
        if (!fileOf(asset).isOpen()) {
            info.error = QStringLiteral("download failed");
            dispatch::global([=, this] { run(id, request, info, false, work); });
            return;
        }
        // Steps report in order, from the scheduler's thread.
        if (progress) progress(double(step) / kDownloadSteps, {});
        if (step < kDownloadSteps) {
            download(id, request, asset, progress, work, step + 1);
            return;
        }
        {
            QMutexLocker locker(&mutex_);
            downloaded_.insert(asset.localIdentifier());
        }
        dispatch::global([=, this] { run(id, request, info, true, work); });
    });
}

void FolderImageManager::run(ImageRequestId id, const std::shared_ptr<Request> &request,
                             const ImageResultInfo &info, bool readable, const Work &work) {
    ImageResultInfo own = info;
    own.cancelled = request->cancelled;
    // Let go before the answer: once it is in, the manager may be gone.
    {
        QMutexLocker locker(&mutex_);
        requests_.remove(id);
    }
    work(own, readable && !own.cancelled && own.error.isEmpty());
}

void FolderImageManager::cancelImageRequest(ImageRequestId id) {
    QMutexLocker locker(&mutex_);
    if (const auto request = requests_.value(id)) request->cancelled = true;
}

ImageRequestId FolderImageManager::requestImage(const PhotoAsset &asset, QSizeF targetSize, int,
                                                const ImageRequestOptions &options, ImageHandler handler) {
    const bool degradedFirst =
        options.deliveryMode == ImageDeliveryMode::Opportunistic && !options.synchronous;
    return start(asset, options.networkAccessAllowed, options.synchronous, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable) {
                     if (!handler) return;
                     if (!readable) return handler({}, info);
                     // Decoded once: the degraded picture is the final one made smaller.
                     const Image image = scaledImage(pictureBytes(asset), targetSize);
                     if (degradedFirst) {
                         ImageResultInfo degraded = info;
                         degraded.degraded = true;
                         const QSizeF small = isMaximum(targetSize) ? kDegradedMaximum : targetSize / 4;
                         handler(scaledToFill(image.bitmap(), small), degraded);
                     }
                     handler(image, image.isNull() ? failed(info, QStringLiteral("unreadable")) : info);
                 });
}

ImageRequestId FolderImageManager::requestImageData(const PhotoAsset &asset,
                                                    const ImageRequestOptions &options, DataHandler handler) {
    return start(asset, options.networkAccessAllowed, options.synchronous, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable) {
                     if (!handler) return;
                     if (!readable) return handler({}, 0, info);
                     // The bytes handed out are those of the file opened beneath the root, never what a
                     // link put in its place since the listing leads to.
                     const QByteArray data = pictureBytes(asset);
                     if (data.isEmpty()) return handler({}, 0, failed(info, QStringLiteral("unreadable")));
                     // Told by the header alone: the bytes go out whole, so whether and how large they
                     // can be decoded is for the one who decodes them.
                     handler(data, int(media::ImageDecoder::orientationOf(data)), info);
                 });
}

ImageRequestId FolderImageManager::requestLivePhoto(const PhotoAsset &asset, QSizeF targetSize, int,
                                                    const ImageRequestOptions &options,
                                                    LivePhotoHandler handler) {
    const QString path = asset.facts().filePath;
    const bool live = asset.mediaSubtypes() & kSubtypePhotoLive;
    return start(asset, options.networkAccessAllowed, options.synchronous, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable) {
                     if (!handler) return;
                     if (!readable) return handler({}, info);
                     if (!live) return handler({}, failed(info, QStringLiteral("not a live photo")));
                     LivePhoto photo{scaledImage(pictureBytes(asset), targetSize), livePartner(path)};
                     if (photo.isNull()) return handler({}, failed(info, QStringLiteral("unreadable")));
                     handler(photo, info);
                 });
}

ImageRequestId FolderImageManager::requestVideo(const PhotoAsset &asset, const VideoRequestOptions &options,
                                                VideoHandler handler) {
    const QString path = asset.facts().filePath;
    return start(asset, options.networkAccessAllowed, false, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable) {
                     if (!handler) return;
                     if (!readable) return handler({}, info);
                     const media::VideoFile file(fileOf(asset).path());
                     if (!file.isValid()) return handler({}, failed(info, QStringLiteral("no movie")));
                     // A player opens the movie by its name when it starts: the name is what it gets.
                     handler(media::VideoAsset{path, file.duration()}, info);
                 });
}

ImageRequestId FolderImageManager::requestExportSession(const PhotoAsset &asset,
                                                        const VideoRequestOptions &options,
                                                        const QString &presetName, ExportHandler handler) {
    return start(asset, options.networkAccessAllowed, false, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable) {
                     if (!handler) return;
                     if (!readable) return handler(nullptr, info);
                     // The export reads the movie held open here, whatever its name leads to by then.
                     const FolderFile opened = fileOf(asset);
                     const media::VideoFile file(opened.path());
                     if (!file.isValid() || presetName != media::ExportSession::kPreset960x540)
                         return handler(nullptr, failed(info, QStringLiteral("no export")));
                     const media::VideoAsset movie{opened.path(), file.duration(), opened.holder()};
                     handler(std::make_shared<media::ExportSession>(movie, presetName), info);
                 });
}

}  // namespace platform::photos
