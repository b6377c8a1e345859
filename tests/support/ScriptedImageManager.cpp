/*
 * Records each photo request as an Entry that holds its parameters and its handler, numbering them
 * from 101 under one mutex. The test reads the recorded requests and answers by id through
 * deliver* or reportProgress. Each of these copies the entry out under the lock, then runs the
 * handler on a fresh thread that is joined before returning. Cancelling only marks the request, so
 * a cancelled one can still be delivered.
 */
#include "support/ScriptedImageManager.h"

#include "platform/foundation/Scheduler.h"

#include <gtest/gtest.h>
#include <thread>

using namespace platform::photos;

namespace orvotest {

namespace {

// The block runs off the caller's thread, but the caller blocks until it ends. That keeps
// references captured by the block valid throughout the call.
void onOtherThread(const std::function<void()> &block) {
    std::thread(block).join();
}

}  // namespace

// The id and the main-thread flag are set under the lock, so ids are unique and increasing even
// when requests come from several threads.
ImageRequestId ScriptedImageManager::add(Entry entry) {
    QMutexLocker locker(&mutex_);
    entry.request.id = nextId_++;
    entry.request.askedOnMainThread = platform::dispatch::isMainThread();
    entries_.append(entry);
    return entry.request.id;
}

// Returns a copy, so handlers run without the mutex held and may make or cancel requests from
// inside. An unknown id adds a non-fatal test failure and returns a default Entry.
ScriptedImageManager::Entry ScriptedImageManager::entry(ImageRequestId id) const {
    QMutexLocker locker(&mutex_);
    for (const Entry &entry : entries_)
        if (entry.request.id == id) return entry;
    ADD_FAILURE() << "no request " << id;
    return {};
}

// The content mode is ignored; only parameters a test can check are kept.
ImageRequestId ScriptedImageManager::requestImage(const PhotoAsset &asset, QSizeF targetSize, int,
                                                  const ImageRequestOptions &options, ImageHandler handler) {
    Entry entry;
    entry.request.kind = Kind::Image;
    entry.request.asset = asset;
    entry.request.targetSize = targetSize;
    entry.request.imageOptions = options;
    entry.image = std::move(handler);
    return add(entry);
}

ImageRequestId ScriptedImageManager::requestImageData(const PhotoAsset &asset,
                                                      const ImageRequestOptions &options,
                                                      DataHandler handler) {
    Entry entry;
    entry.request.kind = Kind::Data;
    entry.request.asset = asset;
    entry.request.imageOptions = options;
    entry.data = std::move(handler);
    return add(entry);
}

ImageRequestId ScriptedImageManager::requestLivePhoto(const PhotoAsset &asset, QSizeF targetSize, int,
                                                      const ImageRequestOptions &options,
                                                      LivePhotoHandler handler) {
    Entry entry;
    entry.request.kind = Kind::LivePhoto;
    entry.request.asset = asset;
    entry.request.targetSize = targetSize;
    entry.request.imageOptions = options;
    entry.livePhoto = std::move(handler);
    return add(entry);
}

ImageRequestId ScriptedImageManager::requestVideo(const PhotoAsset &asset, const VideoRequestOptions &options,
                                                  VideoHandler handler) {
    Entry entry;
    entry.request.kind = Kind::Video;
    entry.request.asset = asset;
    entry.request.videoOptions = options;
    entry.video = std::move(handler);
    return add(entry);
}

ImageRequestId ScriptedImageManager::requestExportSession(const PhotoAsset &asset,
                                                          const VideoRequestOptions &options,
                                                          const QString &presetName, ExportHandler handler) {
    Entry entry;
    entry.request.kind = Kind::Export;
    entry.request.asset = asset;
    entry.request.videoOptions = options;
    entry.request.presetName = presetName;
    entry.exportSession = std::move(handler);
    return add(entry);
}

// Marks every entry with this id and keeps its handler, so a test can still deliver to it
// afterwards. An unknown id changes nothing.
void ScriptedImageManager::cancelImageRequest(ImageRequestId id) {
    QMutexLocker locker(&mutex_);
    for (Entry &entry : entries_)
        if (entry.request.id == id) entry.request.cancelled = true;
}

// A snapshot taken under the lock, in the order the requests were made.
QList<ScriptedImageManager::Request> ScriptedImageManager::requests() const {
    QMutexLocker locker(&mutex_);
    QList<Request> list;
    for (const Entry &entry : entries_) list.append(entry.request);
    return list;
}

// Takes the lock once, through requests(). With no requests it records a test failure and returns
// a default Request, whose id is 0.
ScriptedImageManager::Request ScriptedImageManager::last() const {
    const QList<Request> list = requests();
    if (list.isEmpty()) ADD_FAILURE() << "no request";
    return list.isEmpty() ? Request{} : list.last();
}

void ScriptedImageManager::deliverImage(ImageRequestId id, const platform::Image &image,
                                        const ImageResultInfo &info) {
    // The lambda captures by reference, which holds because onOtherThread joins before own and the
    // arguments leave scope.
    const Entry own = entry(id);
    onOtherThread([&] { own.image(image, info); });
}

void ScriptedImageManager::deliverData(ImageRequestId id, const QByteArray &data, int orientation,
                                       const ImageResultInfo &info) {
    const Entry own = entry(id);
    onOtherThread([&] { own.data(data, orientation, info); });
}

void ScriptedImageManager::deliverLivePhoto(ImageRequestId id, const LivePhoto &photo,
                                            const ImageResultInfo &info) {
    const Entry own = entry(id);
    onOtherThread([&] { own.livePhoto(photo, info); });
}

void ScriptedImageManager::deliverVideo(ImageRequestId id, const platform::media::VideoAsset &video,
                                        const ImageResultInfo &info) {
    const Entry own = entry(id);
    onOtherThread([&] { own.video(video, info); });
}

void ScriptedImageManager::deliverExport(ImageRequestId id,
                                         const std::shared_ptr<platform::media::ExportSession> &session,
                                         const ImageResultInfo &info) {
    const Entry own = entry(id);
    onOtherThread([&] { own.exportSession(session, info); });
}

// Video and export requests keep their progress handler in videoOptions, all other kinds in
// imageOptions. The second argument is passed default-constructed.
void ScriptedImageManager::reportProgress(ImageRequestId id, double progress) {
    const Entry own = entry(id);
    const auto &handler = own.request.kind == Kind::Video || own.request.kind == Kind::Export
                              ? own.request.videoOptions.progressHandler
                              : own.request.imageOptions.progressHandler;
    onOtherThread([&] { handler(progress, {}); });
}

}  // namespace orvotest
