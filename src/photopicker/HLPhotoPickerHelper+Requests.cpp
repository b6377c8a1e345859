/*
 * Wraps the shared photo library's image manager into picker requests whose caller callbacks run
 * on the main queue. Plain picture requests go through plainImage, which filters each result
 * before passing it on. Downloading requests follow downloadCourse: the first request either
 * succeeds, fails, or, when its result lies in the cloud and the chosen rule allows, starts one
 * second request whose id goes to a started callback. itemCourse builds on that course and keeps
 * an item's download flags, progress and current request id. It holds the item weakly, so an item
 * that is gone stops hearing results. calculatePhotosBytes sums data sizes off the main queue and
 * reports one formatted total.
 */
#include "photopicker/HLPhotoPickerHelper.h"

#include "platform/foundation/Lock.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/ImageEncoder.h"

using namespace platform::photos;
using platform::media::ExportSession;
using platform::media::VideoAsset;
using RequestId = HLPhotoPickerHelper::RequestId;
using Info = HLPhotoPickerHelper::Info;

namespace {

// Every request in this file goes through the shared library's image manager, including the cancel
// of a second request whose item is gone.
ImageManager &manager() {
    return PhotoLibrary::shared().imageManager();
}

void onMain(std::function<void()> block) {
    platform::dispatch::mainQueue(std::move(block));
}

// A result counts as success only when its value is present, it is not cancelled, it has no error
// text and it is not degraded, so a provisional picture never ends a downloading course.
bool succeeded(bool present, const Info &info) {
    return present && !info.cancelled && info.error.isEmpty() && !info.degraded;
}

// When a result that lies in the cloud may start the second request.
enum class SecondRule { NotCancelled, NotCancelledNorError, Always };

// Only results flagged as lying in the cloud can retry, and the rule then narrows that.
// NotCancelled still retries after an error. NotCancelledNorError needs a result without error,
// such as a degraded or empty one. Always retries even a cancelled result.
bool allowsSecond(SecondRule rule, const Info &info) {
    if (!info.inCloud) return false;
    switch (rule) {
        case SecondRule::NotCancelled:
            return !info.cancelled;
        case SecondRule::NotCancelledNorError:
            return !info.cancelled && info.error.isEmpty();
        case SecondRule::Always:
            return true;
    }
    // Reached only for a value outside the enum, which never retries.
    return false;
}

// One result of a downloading request: whether it carries its value, and the success bound to it.
using Answer = std::function<void(bool present, const Info &info, std::function<void()> succeed)>;
// Starts the first (second = false) or the second request.
using Starter = std::function<RequestId(bool second, Answer answer)>;

// The course every downloading request follows; callbacks run on the main queue.
RequestId downloadCourse(const Starter &start, SecondRule rule, std::function<void(RequestId)> started,
                         std::function<void(const Info &)> failed) {
    // The second request's answer has no further try, so anything short of success is reported as
    // failure.
    const Answer last = [failed](bool present, const Info &info, std::function<void()> succeed) {
        if (succeeded(present, info)) return onMain(std::move(succeed));
        onMain([failed, info] { failed(info); });
    };
    // The first request's answer. Success ends the course, and a failure the rule does not let
    // retry is reported. Otherwise the second request starts and only its id goes to started,
    // while the first request's id is what the course returns.
    return start(false, [=](bool present, const Info &info, std::function<void()> succeed) {
        if (succeeded(present, info)) return onMain(std::move(succeed));
        if (!allowsSecond(rule, info)) return onMain([failed, info] { failed(info); });
        const RequestId second = start(true, last);
        onMain([started, second] { started(second); });
    });
}

// An absent callback is skipped.
template <typename Block, typename... Args>
void call(const Block &block, const Args &...args) {
    // Optional blocks may be empty std::function values, and this makes an empty one a no-op.
    if (block) block(args...);
}

// Each progress value is moved to the main queue and the Info that came with it is dropped.
ImageProgressHandler progressOnMain(std::function<void(double)> report) {
    return [report = std::move(report)](double progress, const Info &) {
        onMain([report, progress] { report(progress); });
    };
}

// One result of an item request: whether it carries its value, and the success to run with the item.
using ItemAnswer =
    std::function<void(bool present, const Info &info, std::function<void(const HLPhotoItemPtr &)> succeed)>;
using ItemStarter = std::function<RequestId(bool second, ItemAnswer answer, ImageProgressHandler progress)>;

// A finished download means the picture is now local, so both cloud flags are cleared.
void downloaded(const HLPhotoItemPtr &item) {
    item->iCloudDownloading = false;
    item->isICloud = false;
}

// The item-based form of a course: the item keeps its flags, progress and the running request's id.
// The course holds the item weakly, so an item that goes away cancels its download (its own clean-up)
// and hears nothing more; a course that ends clears the id while it still names its request.
RequestId itemCourse(const HLPhotoItemPtr &item, const ItemStarter &start,
                     HLPhotoPickerHelper::Block<const HLPhotoItemPtr &, RequestId> started,
                     HLPhotoPickerHelper::Block<const HLPhotoItemPtr &, double> progressHandler,
                     HLPhotoPickerHelper::Block<const HLPhotoItemPtr &, const Info &> failed) {
    // The pending requests' closures hold only this weak reference, so they do not keep the item
    // alive.
    const std::weak_ptr<HLPhotoItem> weak = item;
    // Read and written on the main queue only.
    const auto running = std::make_shared<RequestId>(0);
    // Ends the course for the item. It clears the id only while the id still equals this course's
    // running request, so a newer request on the same item keeps its id. It returns the item, or
    // null if the item is gone.
    const auto end = [weak, running]() -> HLPhotoItemPtr {
        const HLPhotoItemPtr item = weak.lock();
        if (item && item->iCloudRequestID == *running) item->iCloudRequestID = 0;
        return item;
    };
    // Progress writes to the item during either request, and values arriving after the item is
    // gone are dropped.
    const ImageProgressHandler progress = progressOnMain([weak, progressHandler](double value) {
        const HLPhotoItemPtr item = weak.lock();
        if (!item) return;
        item->iCloudProgress = value;
        call(progressHandler, item, value);
    });
    // Set before the first request starts, and cleared by success or by a failure that is not a
    // cancel.
    item->iCloudDownloading = true;
    const RequestId first = downloadCourse(
        [start, progress, end](bool second, Answer answer) {
            return start(
                second,
                [answer, end](bool present, const Info &info,
                              std::function<void(const HLPhotoItemPtr &)> succeed) {
                    answer(present, info, [end, succeed] {
                        const HLPhotoItemPtr item = end();
                        if (!item) return;
                        downloaded(item);
                        succeed(item);
                    });
                },
                progress);
        },
        SecondRule::NotCancelledNorError,
        [weak, running, started](RequestId second) {
            *running = second;
            // running now names the second request, so a later end() matches that id.
            const HLPhotoItemPtr item = weak.lock();
            // With the item gone nobody wants the download, so the second request is cancelled as
            // soon as it starts.
            if (!item) return manager().cancelImageRequest(second);
            item->iCloudRequestID = second;
            call(started, item, second);
        },
        [end, failed](const Info &info) {
            const HLPhotoItemPtr item = end();
            if (!item) return;
            // A cancel leaves iCloudDownloading set and other failures clear it. end() above has
            // already cleared the id if it still named this course.
            if (!info.cancelled) item->iCloudDownloading = false;
            call(failed, item, info);
        });
    *running = first;
    // The item first names the first request, and started later replaces that with the second
    // request's id.
    item->iCloudRequestID = first;
    return first;
}

// Gathers the options shared by picture requests; with no progress handler given, an empty one is
// stored.
ImageRequestOptions imageOptions(ImageDeliveryMode delivery, ImageResizeMode resize, bool network,
                                 ImageProgressHandler progress = {}) {
    ImageRequestOptions options;
    options.deliveryMode = delivery;
    options.resizeMode = resize;
    options.networkAccessAllowed = network;
    options.progressHandler = std::move(progress);
    return options;
}

// Video requests always allow the network; only delivery mode and progress vary.
VideoRequestOptions videoOptions(VideoDeliveryMode delivery, ImageProgressHandler progress) {
    VideoRequestOptions options;
    options.deliveryMode = delivery;
    options.networkAccessAllowed = true;
    options.progressHandler = std::move(progress);
    return options;
}

// A plain request: a picture that is there, neither cancelled nor failed, goes on; provisional ones too.
// A final answer without a picture goes to `none`, unreadable unless the picture is still in the cloud.
RequestId plainImage(const PhotoAsset &asset, QSizeF size, const ImageRequestOptions &options,
                     std::function<void(const platform::Image &, const Info &)> pass,
                     std::function<void(bool unreadable)> none = {}) {
    // Aspect-fill at the requested size, and every result is filtered here before any callback
    // runs.
    return manager().requestImage(
        asset, size, kContentModeAspectFill, options,
        [pass, none](const platform::Image &image, const Info &info) {
            // Cancelled results are dropped silently, and neither pass nor none runs.
            if (info.cancelled) return;
            if (!info.error.isEmpty() || image.isNull()) {
                // none hears only non-degraded results, because a degraded miss may still be
                // followed by a picture. Example: an error on a result not in the cloud gives
                // none(true), and one still in the cloud gives none(false).
                if (none && !info.degraded) onMain([none, unreadable = !info.inCloud] { none(unreadable); });
                return;
            }
            // Degraded pictures pass too, so pass can run once for each picture delivered for one
            // request.
            onMain([pass, image, info] { pass(image, info); });
        });
}

// A picture of an item's request: the request holds the item weakly, so a picture that comes after the
// item went away reaches nobody.
std::function<void(const platform::Image &, const Info &)> forItem(
    const HLPhotoItemPtr &item,
    HLPhotoPickerHelper::Block<const platform::Image &, const HLPhotoItemPtr &> completion) {
    // The Info is dropped, and only the picture and the live item reach the completion.
    return [weak = std::weak_ptr<HLPhotoItem>(item), completion](const platform::Image &image, const Info &) {
        if (const HLPhotoItemPtr item = weak.lock()) call(completion, image, item);
    };
}

}  // namespace

RequestId HLPhotoPickerHelper::getPhotoImage(
    const HLPhotoItemPtr &item, Block<const platform::Image &, const HLPhotoItemPtr &> completion,
    Block<const HLPhotoItemPtr &, bool> withoutPicture) {
    // The no-picture callback is wrapped only when one is given, and it holds the item weakly like
    // the picture callback.
    std::function<void(bool)> failed;
    if (withoutPicture)
        failed = [weak = std::weak_ptr<HLPhotoItem>(item), withoutPicture](bool unreadable) {
            if (const HLPhotoItemPtr item = weak.lock()) withoutPicture(item, unreadable);
        };
    // Request sized by the item, with fast resize and no network, so a picture that is only in the
    // cloud can end in withoutPicture with unreadable false.
    return plainImage(item->asset, item->requestSize(),
                      imageOptions(ImageDeliveryMode::Opportunistic, ImageResizeMode::Fast, false),
                      forItem(item, std::move(completion)), std::move(failed));
}

RequestId HLPhotoPickerHelper::getPhotoOriginalImage(
    const HLPhotoItemPtr &item, Block<const platform::Image &, const HLPhotoItemPtr &> completion) {
    // Full size with no resizing and no network.
    ImageRequestOptions options =
        imageOptions(ImageDeliveryMode::Opportunistic, ImageResizeMode::None, false);
    // Synchronous affects only the request, and the completion still goes through the main queue.
    // No none callback is given, so a missing picture reports nothing.
    options.synchronous = true;
    return plainImage(item->asset, kImageManagerMaximumSize, options, forItem(item, std::move(completion)));
}

RequestId HLPhotoPickerHelper::getPhotoForPHAsset(const PhotoAsset &asset, QSizeF size,
                                                  Block<const platform::Image &, const Info &> completion,
                                                  Block<bool> withoutPicture) {
    // Unlike the item forms, the caller's completion also gets the request's Info.
    return plainImage(
        asset, size, imageOptions(ImageDeliveryMode::Opportunistic, ImageResizeMode::Fast, false),
        [completion](const platform::Image &image, const Info &info) { call(completion, image, info); },
        std::move(withoutPicture));
}

RequestId HLPhotoPickerHelper::getPhotoWithAlbum(
    const HLAlbumItemPtr &album, QSizeF size,
    Block<const platform::Image &, const HLAlbumItemPtr &> completion, Block<bool> withoutPicture) {
    // The album's own asset is requested, and the album rather than the Info goes back to the
    // completion.
    return plainImage(
        album->asset, size, imageOptions(ImageDeliveryMode::Opportunistic, ImageResizeMode::Fast, false),
        [album, completion](const platform::Image &image, const Info &) { call(completion, image, album); },
        std::move(withoutPicture));
}

RequestId HLPhotoPickerHelper::getHighQualityFormatPhoto(const PhotoAsset &asset, QSizeF size,
                                                         Block<RequestId> startRequestIcloud,
                                                         Block<double> progressHandler,
                                                         Block<const platform::Image &> completion,
                                                         Block<const Info &> failed) {
    // High quality with network allowed. The starter ignores which try it is, so a retry repeats
    // the same request with the same options.
    const ImageRequestOptions options =
        imageOptions(ImageDeliveryMode::HighQualityFormat, ImageResizeMode::Fast, true,
                     progressOnMain([progressHandler](double p) { call(progressHandler, p); }));
    // NotCancelled lets an in-cloud result retry even after an error. startRequestIcloud hears
    // only the retry's id, while the first id is returned.
    return downloadCourse(
        [=](bool, Answer answer) {
            return manager().requestImage(
                asset, size, kContentModeAspectFill, options,
                [answer, completion](const platform::Image &image, const Info &info) {
                    answer(!image.isNull(), info, [completion, image] { call(completion, image); });
                });
        },
        SecondRule::NotCancelled, [startRequestIcloud](RequestId id) { call(startRequestIcloud, id); },
        [failed](const Info &info) { call(failed, info); });
}

RequestId HLPhotoPickerHelper::getImageData(const PhotoAsset &asset, Block<RequestId> startRequestIcloud,
                                            Block<double> progressHandler,
                                            Block<const QByteArray &, int> completion,
                                            Block<const Info &> failed) {
    const ImageRequestOptions options =
        imageOptions(ImageDeliveryMode::HighQualityFormat, ImageResizeMode::Fast, true,
                     progressOnMain([progressHandler](double p) { call(progressHandler, p); }));
    // Same course as the picture form, with empty data counting as absent and the orientation
    // passed through unchanged.
    return downloadCourse(
        [=](bool, Answer answer) {
            return manager().requestImageData(
                asset, options,
                [answer, completion](const QByteArray &data, int orientation, const Info &info) {
                    answer(!data.isEmpty(), info,
                           [completion, data, orientation] { call(completion, data, orientation); });
                });
        },
        SecondRule::NotCancelled, [startRequestIcloud](RequestId id) { call(startRequestIcloud, id); },
        [failed](const Info &info) { call(failed, info); });
}

RequestId HLPhotoPickerHelper::getLivePhotoForAsset(const PhotoAsset &asset, QSizeF size,
                                                    Block<RequestId> startRequestICloud,
                                                    Block<double> progressHandler,
                                                    Block<const LivePhoto &> completion, Block<> failed) {
    const ImageRequestOptions options =
        imageOptions(ImageDeliveryMode::HighQualityFormat, ImageResizeMode::None, true,
                     progressOnMain([progressHandler](double p) { call(progressHandler, p); }));
    // NotCancelledNorError means an in-cloud error ends the course, and failed is called without
    // the Info.
    return downloadCourse(
        [=](bool, Answer answer) {
            return manager().requestLivePhoto(asset, size, kContentModeAspectFill, options,
                                              [answer, completion](const LivePhoto &photo, const Info &info) {
                                                  answer(!photo.isNull(), info,
                                                         [completion, photo] { call(completion, photo); });
                                              });
        },
        SecondRule::NotCancelledNorError,
        [startRequestICloud](RequestId id) { call(startRequestICloud, id); },
        [failed](const Info &) { call(failed); });
}

RequestId HLPhotoPickerHelper::getAVAssetWithPHAsset(const PhotoAsset &asset,
                                                     Block<RequestId> startRequestIcloud,
                                                     Block<double> progressHandler,
                                                     Block<const VideoAsset &> completion,
                                                     Block<const Info &> failed) {
    const ImageProgressHandler progress =
        progressOnMain([progressHandler](double p) { call(progressHandler, p); });
    return downloadCourse(
        [=](bool second, Answer answer) {
            // The first try asks for the fast format and the retry asks for medium quality. Under
            // Always, even a cancelled in-cloud result retries.
            const auto mode = second ? VideoDeliveryMode::MediumQualityFormat : VideoDeliveryMode::FastFormat;
            return manager().requestVideo(asset, videoOptions(mode, progress),
                                          [answer, completion](const VideoAsset &video, const Info &info) {
                                              answer(!video.isNull(), info,
                                                     [completion, video] { call(completion, video); });
                                          });
        },
        SecondRule::Always, [startRequestIcloud](RequestId id) { call(startRequestIcloud, id); },
        [failed](const Info &info) { call(failed, info); });
}

RequestId HLPhotoPickerHelper::getExportSessionWithPHAsset(
    const PhotoAsset &asset, VideoDeliveryMode deliveryMode, const QString &presetName,
    Block<RequestId> startRequestIcloud, Block<double> progressHandler,
    Block<const std::shared_ptr<ExportSession> &, const Info &> completion, Block<const Info &> failed) {
    const VideoRequestOptions options =
        videoOptions(deliveryMode, progressOnMain([progressHandler](double p) { call(progressHandler, p); }));
    // The retry repeats the same export request. A non-null session counts as present, and the
    // completion keeps the Info of the successful result.
    return downloadCourse(
        [=](bool, Answer answer) {
            return manager().requestExportSession(
                asset, options, presetName,
                [answer, completion](const std::shared_ptr<ExportSession> &session, const Info &info) {
                    answer(session != nullptr, info,
                           [completion, session, info] { call(completion, session, info); });
                });
        },
        SecondRule::Always, [startRequestIcloud](RequestId id) { call(startRequestIcloud, id); },
        [failed](const Info &info) { call(failed, info); });
}

RequestId HLPhotoPickerHelper::getImageDataWithModel(
    const HLPhotoItemPtr &item, Block<const HLPhotoItemPtr &, RequestId> startRequestIcloud,
    Block<const HLPhotoItemPtr &, double> progressHandler,
    Block<const HLPhotoItemPtr &, const QByteArray &, int> completion,
    Block<const HLPhotoItemPtr &, const Info &> failed) {
    // Only the asset is copied into the starter, so the requests hold no strong reference to the
    // item.
    const PhotoAsset asset = item->asset;
    return itemCourse(
        item,
        [=](bool second, ItemAnswer answer, ImageProgressHandler progress) {
            // The first try asks for full size with no resizing and the retry allows fast
            // resizing; both allow the network.
            const auto options =
                imageOptions(ImageDeliveryMode::HighQualityFormat,
                             second ? ImageResizeMode::Fast : ImageResizeMode::None, true, progress);
            return manager().requestImageData(
                asset, options,
                [answer, completion](const QByteArray &data, int orientation, const Info &info) {
                    answer(!data.isEmpty(), info,
                           [completion, data, orientation](const HLPhotoItemPtr &item) {
                               call(completion, item, data, orientation);
                           });
                });
        },
        startRequestIcloud, progressHandler, failed);
}

RequestId HLPhotoPickerHelper::getLivePhotoWithModel(
    const HLPhotoItemPtr &item, QSizeF size, Block<const HLPhotoItemPtr &, RequestId> startRequestICloud,
    Block<const HLPhotoItemPtr &, double> progressHandler,
    Block<const HLPhotoItemPtr &, const LivePhoto &> completion,
    Block<const HLPhotoItemPtr &, const Info &> failed) {
    const PhotoAsset asset = item->asset;
    return itemCourse(
        item,
        [=](bool second, ItemAnswer answer, ImageProgressHandler progress) {
            // Only the second request may use the network.
            const auto options =
                imageOptions(ImageDeliveryMode::HighQualityFormat, ImageResizeMode::None, second, progress);
            return manager().requestLivePhoto(asset, size, kContentModeAspectFill, options,
                                              [answer, completion](const LivePhoto &photo, const Info &info) {
                                                  answer(!photo.isNull(), info,
                                                         [completion, photo](const HLPhotoItemPtr &item) {
                                                             call(completion, item, photo);
                                                         });
                                              });
        },
        startRequestICloud, progressHandler, failed);
}

RequestId HLPhotoPickerHelper::getAVAssetWithModel(
    const HLPhotoItemPtr &item, Block<const HLPhotoItemPtr &, RequestId> startRequestIcloud,
    Block<const HLPhotoItemPtr &, double> progressHandler,
    Block<const HLPhotoItemPtr &, const VideoAsset &> completion,
    Block<const HLPhotoItemPtr &, const Info &> failed) {
    const PhotoAsset asset = item->asset;
    return itemCourse(
        item,
        [=](bool second, ItemAnswer answer, ImageProgressHandler progress) {
            // Same formats as getAVAssetWithPHAsset, but itemCourse applies NotCancelledNorError,
            // so a cancelled or failed in-cloud result does not retry here.
            const auto mode = second ? VideoDeliveryMode::MediumQualityFormat : VideoDeliveryMode::FastFormat;
            return manager().requestVideo(asset, videoOptions(mode, progress),
                                          [answer, completion](const VideoAsset &video, const Info &info) {
                                              answer(!video.isNull(), info,
                                                     [completion, video](const HLPhotoItemPtr &item) {
                                                         call(completion, item, video);
                                                     });
                                          });
        },
        startRequestIcloud, progressHandler, failed);
}

void HLPhotoPickerHelper::calculatePhotosBytes(const QList<HLPhotoItemPtr> &items,
                                               Block<const QString &> completion) {
    // With no items, the formatted zero total is still delivered on the main queue.
    if (items.isEmpty()) return onMain([completion] { call(completion, getBytesFromDataLength(0)); });
    // Shared by all the items' answers, which may arrive on other threads.
    struct Tally {
        platform::Lock lock{QStringLiteral("HLPhotoPickerHelper.bytes")};
        qint64 total = 0;        // under lock
        qsizetype finished = 0;  // under lock
    };
    const auto tally = std::make_shared<Tally>();
    // Each item calls add once, and the completion fires only when finished reaches count.
    const qsizetype count = items.size();
    // The update and the test for the last item are one step, so the completion runs once.
    const auto add = [tally, count, completion](qint64 bytes) {
        std::unique_lock locker(tally->lock);
        tally->total += bytes;
        // Example: with three items, the third add makes finished equal 3 and is the only call
        // that reports.
        if (++tally->finished != count) return;
        const qint64 total = tally->total;
        // The total is copied and the lock released before the hand-off to the main queue.
        locker.unlock();
        onMain([completion, total] { call(completion, getBytesFromDataLength(total)); });
    };
    // Encoding and requests start off the main queue.
    platform::dispatch::global([items, add] {
        for (const HLPhotoItemPtr &item : items) {
            if (item->type == HLPhotoItem::CameraImage) {
                // Camera shots have no library asset, so their thumbnail is encoded as PNG, or as
                // JPEG at full quality when PNG yields nothing.
                QByteArray data = platform::media::ImageEncoder::png(item->thumbPhoto);
                if (data.isEmpty()) data = platform::media::ImageEncoder::jpeg(item->thumbPhoto, 1.0);
                add(data.size());
                continue;
            }
            // Default options are used and errors are not checked. An empty result adds zero but
            // still counts as finished.
            manager().requestImageData(
                item->asset, ImageRequestOptions{},
                [add](const QByteArray &data, int, const Info &) { add(data.size()); });
        }
    });
}
