#pragma once

#include "platform/photos/FolderFile.h"
#include "platform/photos/ImageManager.h"

#include <QHash>
#include <QMutex>
#include <QSet>
#include <atomic>

namespace platform::photos {

// The image manager of the folder library: files are decoded on pool threads, scaled to fill the target.
// A cloud placeholder answers "in cloud" unless the network is allowed; then it downloads in steps of
// scheduler time, reporting progress, and fails when its file cannot be read.
class FolderImageManager : public ImageManager {
public:
    static constexpr int kDownloadSteps = 4;
    static constexpr double kDownloadStepSeconds = 0.25;

    // Assets' files are read beneath the library's root, whatever their names lead to.
    explicit FolderImageManager(QString root);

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

private:
    struct Request {
        std::atomic<bool> cancelled{false};
    };
    // Runs with the info of a request that reached its file (cancelled or in cloud when it did not).
    using Work = std::function<void(const ImageResultInfo &info, bool readable)>;

    FolderFile fileOf(const PhotoAsset &asset) const;
    // The picture file's bytes; none when it holds more than any picture read (it then fails to decode).
    QByteArray pictureBytes(const PhotoAsset &asset) const;
    ImageRequestId start(const PhotoAsset &asset, bool networkAccessAllowed, bool synchronous,
                         const ImageProgressHandler &progress, Work work);
    void download(ImageRequestId id, const std::shared_ptr<Request> &request, const PhotoAsset &asset,
                  const ImageProgressHandler &progress, Work work, int step);
    void run(ImageRequestId id, const std::shared_ptr<Request> &request, const ImageResultInfo &info,
             bool readable, const Work &work);

    const QString root_;
    QMutex mutex_;
    QHash<ImageRequestId, std::shared_ptr<Request>> requests_;
    QSet<QString> downloaded_;
    std::atomic<ImageRequestId> nextId_{1};
};

}  // namespace platform::photos
