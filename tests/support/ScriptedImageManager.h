/*
 * Declares an image manager that answers nothing by itself. Each request* override stores a
 * Request and its handler in one Entry and returns the new id. The test inspects requests() or
 * last(), then answers by that id with a deliver* call. Entries sit behind a mutex because
 * requests may come from any thread, and they are never removed.
 */
#pragma once

#include "platform/media/ExportSession.h"
#include "platform/photos/ImageManager.h"

#include <QList>
#include <QMutex>

namespace orvotest {

// An image manager that keeps every request; the test delivers each result itself, from a thread of
// its own as the phone's library does.
class ScriptedImageManager : public platform::photos::ImageManager {
public:
    using ImageRequestId = platform::photos::ImageRequestId;
    // Records which request* method made the request. It decides which handler of the Entry
    // deliver* uses and where reportProgress looks for a progress handler.
    enum class Kind { Image, Data, LivePhoto, Video, Export };
    // The parameters a request came with, copied out for assertions. Fields that its kind does not
    // use keep their defaults: for example, targetSize stays empty for data, video and export
    // requests.
    struct Request {
        platform::photos::ImageRequestId id = 0;
        Kind kind = Kind::Image;
        platform::photos::PhotoAsset asset;
        QSizeF targetSize;
        platform::photos::ImageRequestOptions imageOptions;
        platform::photos::VideoRequestOptions videoOptions;
        QString presetName;
        bool cancelled = false;
        // Set from platform::dispatch::isMainThread() at the moment the request was made.
        bool askedOnMainThread = false;  // a synchronous request is answered on the asking thread
    };

    ImageRequestId requestImage(const platform::photos::PhotoAsset &asset, QSizeF targetSize, int contentMode,
                                const platform::photos::ImageRequestOptions &options,
                                ImageHandler handler) override;
    ImageRequestId requestImageData(const platform::photos::PhotoAsset &asset,
                                    const platform::photos::ImageRequestOptions &options,
                                    DataHandler handler) override;
    ImageRequestId requestLivePhoto(const platform::photos::PhotoAsset &asset, QSizeF targetSize,
                                    int contentMode, const platform::photos::ImageRequestOptions &options,
                                    LivePhotoHandler handler) override;
    ImageRequestId requestVideo(const platform::photos::PhotoAsset &asset,
                                const platform::photos::VideoRequestOptions &options,
                                VideoHandler handler) override;
    ImageRequestId requestExportSession(const platform::photos::PhotoAsset &asset,
                                        const platform::photos::VideoRequestOptions &options,
                                        const QString &presetName, ExportHandler handler) override;
    void cancelImageRequest(ImageRequestId id) override;

    // Copies of every request made so far, cancelled ones included.
    QList<Request> requests() const;
    Request last() const;

    // Each runs the request's handler on a new thread and returns when it is done.
    void deliverImage(ImageRequestId id, const platform::Image &image,
                      const platform::photos::ImageResultInfo &info = {});
    void deliverData(ImageRequestId id, const QByteArray &data, int orientation,
                     const platform::photos::ImageResultInfo &info = {});
    void deliverLivePhoto(ImageRequestId id, const platform::photos::LivePhoto &photo,
                          const platform::photos::ImageResultInfo &info = {});
    void deliverVideo(ImageRequestId id, const platform::media::VideoAsset &video,
                      const platform::photos::ImageResultInfo &info = {});
    void deliverExport(ImageRequestId id, const std::shared_ptr<platform::media::ExportSession> &session,
                       const platform::photos::ImageResultInfo &info = {});
    // Runs the request's progress handler on a new thread.
    void reportProgress(ImageRequestId id, double progress);

private:
    // Only the handler that matches request.kind is set; the others stay empty.
    struct Entry {
        Request request;
        ImageHandler image;
        DataHandler data;
        LivePhotoHandler livePhoto;
        VideoHandler video;
        ExportHandler exportSession;
    };
    ImageRequestId add(Entry entry);
    Entry entry(ImageRequestId id) const;

    // Mutable so that const readers such as requests() and entry() can lock it.
    mutable QMutex mutex_;
    QList<Entry> entries_;
    // Ids start at 101 and only grow, so 0, the default Request id, never names a real request.
    ImageRequestId nextId_ = 101;
};

}  // namespace orvotest
