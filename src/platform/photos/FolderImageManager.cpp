#include "platform/photos/FolderImageManager.h"

#include "platform/foundation/Scheduler.h"
#include "platform/foundation/TsanHandOff.h"
#include "platform/media/DecodeBudget.h"
#include "platform/media/EndOfDecodes.h"
#include "platform/media/ExportSession.h"
#include "platform/media/ImageDecoder.h"
#include "platform/media/VideoFile.h"
#include "platform/photos/WholeDecodes.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <mutex>
#include <set>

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

// The manager's pool this thread runs a request for; none for a synchronous request, on its caller's thread.
thread_local QThreadPool *runningFor = nullptr;

QSize fillOf(QSizeF targetSize) {
    return isMaximum(targetSize) ? QSize() : targetSize.toSize().expandedTo({1, 1});
}

}  // namespace

// The managers alive, each ended with the app; one post routine for all, as a manager goes before the app.
struct LiveManagers {
    std::mutex mutex;
    std::set<FolderImageManager *> managers;  // under mutex

    static LiveManagers &shared() {
        // Never destroyed: a manager of a static library goes after the app's statics.
        static LiveManagers *const live = new LiveManagers;
        return *live;
    }
    void add(FolderImageManager *manager) {
        const std::lock_guard lock(mutex);
        [[maybe_unused]] static const bool endsWithTheApp =
            (qAddPostRoutine([] { shared().endAll(); }), true);
        managers.insert(manager);
    }
    void remove(FolderImageManager *manager) {
        const std::lock_guard lock(mutex);
        managers.erase(manager);
    }
    void endAll() {
        const std::lock_guard lock(mutex);
        for (FolderImageManager *manager : managers) manager->end();
    }
};

FolderImageManager::FolderImageManager(QString root)
    : root_(std::move(root)), wholeDecodes_(std::make_unique<WholeDecodes>()) {
    LiveManagers::shared().add(this);
}

FolderImageManager::~FolderImageManager() {
    LiveManagers::shared().remove(this);
    stopWork();
}

// Nothing queued starts, and a decode waiting for its share goes without it.
void FolderImageManager::stopWork() {
    {
        QMutexLocker locker(&mutex_);
        for (const std::shared_ptr<Request> &request : std::as_const(requests_))
            request->cancelled.request_stop();
    }
    pool_.clear();
    pool_.waitForDone();
}

// Decoded no larger than the target needs, where the format allows: a grid cell never holds a whole camera
// picture. Waiting for its share of the decode budget, the decode lends its thread to the requests after it,
// and goes without its picture once the request is cancelled.
Image FolderImageManager::picture(const PhotoAsset &asset, QSizeF targetSize,
                                  const std::stop_token &cancelled) {
    const QByteArray bytes = pictureBytes(asset);
    const QSize fill = fillOf(targetSize);
    const auto decode = [&]() -> std::optional<Image> {
        const media::DecodeBudget::StopsWaiting stops(cancelled, runningFor);
        const Image decoded = media::ImageDecoder::decode(bytes, fill);
        if (decoded.isNull() && cancelled.stop_requested()) return std::nullopt;
        return decoded;
    };
    const Image decoded = media::ImageDecoder::decodesWhole(bytes, fill)
                              ? wholeDecodes_->take(asset.localIdentifier(), decode)
                              : decode().value_or(Image());
    return scaledToFill(decoded.uprightBitmap(), targetSize);
}

void FolderImageManager::end() {
    {
        const std::unique_lock lock(delivering_);
        ended_ = true;
    }
    media::endAllDecodes();
    stopWork();
}

int FolderImageManager::waitingForWholeDecodes() const {
    return wholeDecodes_->waiting();
}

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
        queue(id, request, info, !needsDownload, std::move(work));
    }
    return id;
}

void FolderImageManager::download(ImageRequestId id, const std::shared_ptr<Request> &request,
                                  const PhotoAsset &asset, const ImageProgressHandler &progress, Work work,
                                  int step) {
    Scheduler::current().schedule(kDownloadStepSeconds, [=, this] {
        ImageResultInfo info;
        if (request->cancelled.stop_requested()) {
            info.inCloud = true;
            queue(id, request, info, false, work);
            return;
        }
        if (!fileOf(asset).isOpen()) {
            info.error = QStringLiteral("download failed");
            queue(id, request, info, false, work);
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
        queue(id, request, info, true, work);
    });
}

void FolderImageManager::queue(ImageRequestId id, const std::shared_ptr<Request> &request,
                               const ImageResultInfo &info, bool readable, Work work) {
    // Ids grow with each request: the latest asked is the pool's first.
    pool_.start(handedOver([this, id, request, info, readable, work = std::move(work)] {
                    runningFor = &pool_;
                    run(id, request, info, readable, work);
                    runningFor = nullptr;
                }),
                id);
}

void FolderImageManager::run(ImageRequestId id, const std::shared_ptr<Request> &request,
                             const ImageResultInfo &info, bool readable, const Work &work) {
    ImageResultInfo own = info;
    own.cancelled = request->cancelled.stop_requested();
    // Kept while it works, so that a cancel reaches a decode waiting for its share. The manager outlives
    // the work on its pool (its end waits for it); a synchronous request's caller holds it.
    work(own, readable && !own.cancelled && own.error.isEmpty(), request->cancelled.get_token());
    QMutexLocker locker(&mutex_);
    requests_.remove(id);
}

void FolderImageManager::cancelImageRequest(ImageRequestId id) {
    QMutexLocker locker(&mutex_);
    if (const auto request = requests_.value(id)) request->cancelled.request_stop();
}

ImageRequestId FolderImageManager::requestImage(const PhotoAsset &asset, QSizeF targetSize, int,
                                                const ImageRequestOptions &options, ImageHandler handler) {
    handler = gated(std::move(handler));
    const bool degradedFirst =
        options.deliveryMode == ImageDeliveryMode::Opportunistic && !options.synchronous;
    return start(asset, options.networkAccessAllowed, options.synchronous, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable, const std::stop_token &cancelled) {
                     if (!handler) return;
                     if (!readable) return handler({}, info);
                     // Decoded once: the degraded picture is the final one made smaller.
                     const Image image = picture(asset, targetSize, cancelled);
                     if (image.isNull() && cancelled.stop_requested()) {
                         ImageResultInfo gone = info;
                         gone.cancelled = true;
                         return handler({}, gone);
                     }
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
    handler = gated(std::move(handler));
    return start(asset, options.networkAccessAllowed, options.synchronous, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable, const std::stop_token &) {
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
    handler = gated(std::move(handler));
    const QString path = asset.facts().filePath;
    const bool live = asset.mediaSubtypes() & kSubtypePhotoLive;
    return start(asset, options.networkAccessAllowed, options.synchronous, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable, const std::stop_token &cancelled) {
                     if (!handler) return;
                     if (!readable) return handler({}, info);
                     if (!live) return handler({}, failed(info, QStringLiteral("not a live photo")));
                     LivePhoto photo{picture(asset, targetSize, cancelled), livePartner(path)};
                     if (photo.isNull()) return handler({}, failed(info, QStringLiteral("unreadable")));
                     handler(photo, info);
                 });
}

ImageRequestId FolderImageManager::requestVideo(const PhotoAsset &asset, const VideoRequestOptions &options,
                                                VideoHandler handler) {
    handler = gated(std::move(handler));
    const QString path = asset.facts().filePath;
    return start(asset, options.networkAccessAllowed, false, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable, const std::stop_token &) {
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
    handler = gated(std::move(handler));
    return start(asset, options.networkAccessAllowed, false, options.progressHandler,
                 [=, this](const ImageResultInfo &info, bool readable, const std::stop_token &) {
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
