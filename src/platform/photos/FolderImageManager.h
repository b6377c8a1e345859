#pragma once

#include "platform/photos/FolderFile.h"
#include "platform/photos/ImageManager.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <QThreadPool>
#include <atomic>
#include <memory>
#include <shared_mutex>
#include <stop_token>

namespace platform::photos {

class WholeDecodes;

// The image manager of the folder library: files are decoded on a pool of the manager's own, scaled to fill
// the target. The request asked last starts first, so the cells on screen go before those scrolled past; a
// cancelled request is dropped before it starts, and leaves the decode budget's queue if it waits there. A
// decode waiting for its share lends its thread to the next request, so small pictures are not held behind
// large ones waiting for the whole budget. A request for the whole picture of a file whose whole picture is
// being decoded for another takes that decode's picture (a page's quick picture and its sharp one).
// A cloud placeholder answers "in cloud" unless the network is allowed; then it downloads in steps of
// scheduler time, reporting progress, and fails when its file cannot be read.
// The app's end ends the work of every manager: the decodes end (EndOfDecodes.h), nothing queued starts, and
// no handler runs once the end has begun.
class FolderImageManager : public ImageManager {
public:
    static constexpr int kDownloadSteps = 4;
    static constexpr double kDownloadStepSeconds = 0.25;

    // Assets' files are read beneath the library's root, whatever their names lead to.
    explicit FolderImageManager(QString root);
    // Its queue dropped, its requests cancelled, the decodes running waited for.
    ~FolderImageManager() override;
    FolderImageManager(const FolderImageManager &) = delete;
    FolderImageManager &operator=(const FolderImageManager &) = delete;

    ImageRequestId requestImage(const PhotoAsset &asset, QSizeF targetSize, int contentMode,
                                const ImageRequestOptions &options, ImageHandler handler) override;
    ImageRequestId requestImageData(const PhotoAsset &asset, const ImageRequestOptions &options,
                                    DataHandler handler) override;
    ImageRequestId requestLivePhoto(const PhotoAsset &asset, QSizeF targetSize, int contentMode,
                                    const ImageRequestOptions &options, LivePhotoHandler handler) override;
    ImageRequestId requestVideo(const PhotoAsset &asset, const VideoRequestOptions &options,
                                VideoHandler handler) override;
    ImageRequestId requestExportSession(const PhotoAsset &asset, const VideoRequestOptions &options,
                                        const QString &presetName, ExportHandler handler) override;
    void cancelImageRequest(ImageRequestId id) override;

    // The requests waiting now for another's decode of the same whole picture.
    int waitingForWholeDecodes() const;

private:
    struct Request {
        std::stop_source cancelled;
    };
    // Runs with the info of a request that reached its file (cancelled or in cloud when it did not), and
    // what tells that it was cancelled since.
    using Work =
        std::function<void(const ImageResultInfo &info, bool readable, const std::stop_token &cancelled)>;

    FolderFile fileOf(const PhotoAsset &asset) const;
    // The picture file's bytes; none when it holds more than any picture read (it then fails to decode).
    QByteArray pictureBytes(const PhotoAsset &asset) const;
    ImageRequestId start(const PhotoAsset &asset, bool networkAccessAllowed, bool synchronous,
                         const ImageProgressHandler &progress, Work work);
    void download(ImageRequestId id, const std::shared_ptr<Request> &request, const PhotoAsset &asset,
                  const ImageProgressHandler &progress, Work work, int step);
    // Runs the request on the pool, before every request asked earlier that is still queued.
    void queue(ImageRequestId id, const std::shared_ptr<Request> &request, const ImageResultInfo &info,
               bool readable, Work work);
    void run(ImageRequestId id, const std::shared_ptr<Request> &request, const ImageResultInfo &info,
             bool readable, const Work &work);
    // The picture of the asset's file scaled down to fill the target, upright.
    Image picture(const PhotoAsset &asset, QSizeF targetSize, const std::stop_token &cancelled);
    // The handler, run only until the manager's end has begun.
    template <typename... Args>
    std::function<void(Args...)> gated(std::function<void(Args...)> handler) {
        if (!handler) return {};
        return [this, handler = std::move(handler)](Args... args) {
            const std::shared_lock lock(delivering_);
            if (!ended_) handler(args...);
        };
    }
    // At the app's end: no handler runs any more, and the work ends.
    void end();
    void stopWork();
    friend struct LiveManagers;

    const QString root_;
    QMutex mutex_;
    QHash<ImageRequestId, std::shared_ptr<Request>> requests_;
    QSet<QString> downloaded_;
    std::atomic<ImageRequestId> nextId_{1};
    // Held shared while a handler runs; the end takes it whole, and no handler runs after it.
    mutable std::shared_mutex delivering_;
    bool ended_ = false;  // under delivering_
    std::unique_ptr<WholeDecodes> wholeDecodes_;
    QThreadPool pool_;
};

}  // namespace platform::photos
