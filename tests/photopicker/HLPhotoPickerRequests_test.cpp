/*
 * Checks the photo picker helper's requests against a scripted image manager, which stands in for
 * the photo library and lets each test deliver results by hand. A test starts a helper request,
 * delivers data, images, video, exports or live photos with result flags such as in cloud,
 * cancelled, degraded or error, then waits on the event loop with waitUntil for the callbacks. The
 * tests then check the callbacks seen, the item's cloud fields (downloading, in cloud, request id,
 * progress) and the options of every request recorded. Course holds one library and one item, and
 * Requests gives each TEST_F a fresh Course.
 */
#include "photopicker/HLPhotoPickerHelper.h"

#include "platform/foundation/Scheduler.h"
#include "platform/media/ImageEncoder.h"
#include "support/EventLoop.h"
#include "support/ScriptedPhotoLibrary.h"

#include <gtest/gtest.h>
#include <QCoreApplication>

using namespace platform::photos;
using orvotest::ScriptedImageManager;
using orvotest::waitUntil;
using Helper = HLPhotoPickerHelper;

namespace {

// Builds a solid green RGB32 bitmap, 8 by 6 by default, as a non-empty image to deliver; the byte
// total test passes different widths so the two thumbnails are different bitmaps.
platform::Image picture(int width = 8, int height = 6) {
    QImage bitmap(width, height, QImage::Format_RGB32);
    bitmap.fill(Qt::green);
    return platform::Image(bitmap);
}

// Result info that marks the asset as in the cloud, optionally also cancelled or carrying an
// error; these combinations choose which branch of the cloud course the helper takes.
ImageResultInfo inCloud(bool cancelled = false, const QString &error = {}) {
    ImageResultInfo info;
    info.inCloud = true;
    info.cancelled = cancelled;
    info.error = error;
    return info;
}

// A scripted library and one item whose requests note every callback.
struct Course {
    // The item starts marked as in the cloud so a test can see the helper clear the flag:
    // DataFollowsTheCloudCourse expects isICloud to end false only on success.
    Course() {
        item->asset = orvotest::ScriptedPhotoLibrary::image(QStringLiteral("a"), 0, true);
        item->isICloud = true;
    }

    ScriptedImageManager &images() { return library.images; }

    // Starts the item data request and notes every callback.
    Helper::RequestId startData() {
        // The started callback also copies the item's iCloudRequestID at the moment it runs, so a
        // test can check the item already holds the new id when the callback fires; both the
        // started and result callbacks assert they run on the main thread.
        return Helper::getImageDataWithModel(
            item,
            [this](const HLPhotoItemPtr &, Helper::RequestId id) {
                EXPECT_TRUE(platform::dispatch::isMainThread());
                startedIds.append(id);
                storedAtStart = item->iCloudRequestID;
            },
            [this](const HLPhotoItemPtr &, double progress) { progresses.append(progress); },
            [this](const HLPhotoItemPtr &, const QByteArray &data, int orientation) {
                EXPECT_TRUE(platform::dispatch::isMainThread());
                results.append(data);
                orientations.append(orientation);
            },
            [this](const HLPhotoItemPtr &, const Helper::Info &info) { failures.append(info); });
    }
    // True once either a result or a failure has arrived; used as the wait condition for the end
    // of a course.
    bool ended() const { return !results.isEmpty() || !failures.isEmpty(); }

    orvotest::ScriptedPhotoLibrary library;
    // Shared pointer that AnItemThatGoesAwayCancelsItsDownload resets to drop the last strong
    // reference.
    HLPhotoItemPtr item = std::make_shared<HLPhotoItem>();
    QList<Helper::RequestId> startedIds;
    // Stays 0 until the started callback runs.
    Helper::RequestId storedAtStart = 0;
    QList<double> progresses;
    QList<QByteArray> results;
    QList<int> orientations;
    QList<Helper::Info> failures;
};

// Mixes the gtest fixture with Course so TEST_F bodies use Course's members directly.
class Requests : public ::testing::Test, public Course {};

}  // namespace

TEST(ItemRequests, DataFollowsTheCloudCourse) {
    struct Delivery {
        ImageResultInfo info;
        QByteArray data;
    };
    ImageResultInfo degraded;
    degraded.degraded = true;
    ImageResultInfo cancelled;
    cancelled.cancelled = true;
    ImageResultInfo error;
    error.error = QStringLiteral("broken");
    // deliveries lists one result per request made, in order; requests is the expected number of
    // requests recorded at the end.
    struct Case {
        const char *name;
        QList<Delivery> deliveries;  // one per request, in order
        qsizetype requests;
        bool success;
        bool downloadingAfter;
    };
    // For example, "in cloud, then success" sends an in-cloud result with no data to the first
    // request, which makes the helper start a second; delivering "data" to that one succeeds with
    // 2 requests. "in cloud twice" fails after 2 requests with no third, and both cancelled cases
    // fail but leave iCloudDownloading set.
    const Case cases[] = {
        {"final success", {{{}, "data"}}, 1, true, false},
        {"degraded first result", {{degraded, "small"}}, 1, false, false},
        {"in cloud, then success", {{inCloud(), {}}, {{}, "data"}}, 2, true, false},
        {"in cloud twice", {{inCloud(), {}}, {inCloud(), {}}}, 2, false, false},
        {"cancelled", {{cancelled, {}}}, 1, false, true},
        {"error", {{error, {}}}, 1, false, false},
        {"in cloud but cancelled", {{inCloud(true), {}}}, 1, false, true},
        {"in cloud with an error", {{inCloud(false, "x"), {}}}, 1, false, false},
        {"empty result", {{{}, {}}}, 1, false, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh Course per case keeps requests and recorded callbacks from one case out of the
        // next.
        Course fixture;
        const Helper::RequestId first = fixture.startData();
        // The request id must be non-zero and already stored on the item, with downloading set,
        // before any result arrives.
        EXPECT_NE(first, 0);
        EXPECT_EQ(fixture.item->iCloudRequestID, first);
        EXPECT_TRUE(fixture.item->iCloudDownloading);
        for (qsizetype i = 0; i < c.deliveries.size(); ++i) {
            // Delivery i goes to the i-th request recorded, with orientation 1.
            const auto request = fixture.images().requests().value(i);
            fixture.images().deliverData(request.id, c.deliveries[i].data, 1, c.deliveries[i].info);
            // Only reached between the two deliveries of a two-request case; the started callback
            // then holds exactly the second request's id, not the first.
            if (i + 1 < c.deliveries.size()) {
                ASSERT_TRUE(waitUntil([&] { return !fixture.startedIds.isEmpty(); }));
                const auto second = fixture.images().requests().value(1).id;
                EXPECT_EQ(fixture.startedIds, QList<Helper::RequestId>{second});
                EXPECT_EQ(fixture.storedAtStart, second);
                EXPECT_EQ(fixture.item->iCloudRequestID, second);
            }
        }
        ASSERT_TRUE(waitUntil([&] { return fixture.ended(); }));
        EXPECT_EQ(fixture.images().requests().size(), c.requests);
        EXPECT_EQ(fixture.results.size(), c.success ? 1 : 0);
        EXPECT_EQ(fixture.failures.size(), c.success ? 0 : 1);
        EXPECT_EQ(fixture.item->iCloudDownloading, c.downloadingAfter);
        // isICloud is cleared only when the data arrives.
        EXPECT_EQ(fixture.item->isICloud, !c.success);
        EXPECT_EQ(fixture.results.value(0), c.success ? QByteArray("data") : QByteArray());
    }
}

TEST_F(Requests, ItemProgressIsKeptInTheItemOnTheMainThread) {
    startData();
    // Progress reported on the manager's request must reach both the callback and the item's
    // iCloudProgress.
    images().reportProgress(images().last().id, 0.25);
    ASSERT_TRUE(waitUntil([&] { return !progresses.isEmpty(); }));
    EXPECT_EQ(progresses, QList<double>{0.25});
    EXPECT_EQ(item->iCloudProgress, 0.25);
}

TEST_F(Requests, AbsentCallbacksStillClearTheFlags) {
    // With every callback left empty, a successful data delivery must still clear the downloading
    // and in-cloud flags.
    Helper::getImageDataWithModel(item, {}, {}, {}, {});
    images().deliverData(images().last().id, "data", 1);
    ASSERT_TRUE(waitUntil([&] { return !item->iCloudDownloading; }));
    EXPECT_FALSE(item->isICloud);

    auto other = std::make_shared<HLPhotoItem>();
    other->asset = item->asset;
    // A second item on the same asset checks that a failing video request also clears its
    // downloading flag without callbacks.
    Helper::getAVAssetWithModel(other, {}, {}, {}, {});
    ImageResultInfo error;
    error.error = QStringLiteral("broken");
    images().deliverVideo(images().last().id, {}, error);
    EXPECT_TRUE(waitUntil([&] { return !other->iCloudDownloading; }));
}

TEST_F(Requests, OptionsOfFirstAndSecondRequests) {
    const PhotoAsset asset = item->asset;
    Helper::getImageDataWithModel(item, {}, {}, {}, {});
    auto live = std::make_shared<HLPhotoItem>();
    live->asset = asset;
    // The item's live photo request starts without network access, while the asset-only live photo
    // request allows it.
    Helper::getLivePhotoWithModel(live, {40, 40}, {}, {}, {}, {});
    Helper::getLivePhotoForAsset(asset, {40, 40}, {}, {}, {}, {});
    auto requests = images().requests();
    ASSERT_EQ(requests.size(), 3);
    EXPECT_EQ(requests[0].imageOptions.deliveryMode, ImageDeliveryMode::HighQualityFormat);
    EXPECT_EQ(requests[0].imageOptions.resizeMode, ImageResizeMode::None);
    EXPECT_TRUE(requests[0].imageOptions.networkAccessAllowed);
    EXPECT_FALSE(requests[1].imageOptions.networkAccessAllowed);  // the item's live photo, first request
    EXPECT_TRUE(requests[2].imageOptions.networkAccessAllowed);
    // Each of the three requests gets an in-cloud result, which must start one more request each,
    // six in all.
    images().deliverData(requests[0].id, {}, 0, inCloud());
    images().deliverLivePhoto(requests[1].id, {}, inCloud());
    images().deliverLivePhoto(requests[2].id, {}, inCloud());
    ASSERT_TRUE(waitUntil([&] { return images().requests().size() == 6; }));
    requests = images().requests();
    // The second data request switches to Fast resizing, and every second request allows network
    // access.
    EXPECT_EQ(requests[3].imageOptions.resizeMode, ImageResizeMode::Fast);
    EXPECT_TRUE(requests[3].imageOptions.networkAccessAllowed);
    EXPECT_TRUE(requests[4].imageOptions.networkAccessAllowed);
    EXPECT_TRUE(requests[5].imageOptions.networkAccessAllowed);
}

TEST_F(Requests, CancelledCloudResultStartsSecondRequestForVideosAndExportsOnly) {
    const PhotoAsset video = orvotest::ScriptedPhotoLibrary::video(QStringLiteral("v"), 3, true);
    int failed = 0;
    const auto countFailure = [&failed](const Helper::Info &) { ++failed; };
    // All four requests count failures into the same counter.
    Helper::getAVAssetWithPHAsset(video, {}, {}, {}, countFailure);
    Helper::getExportSessionWithPHAsset(video, VideoDeliveryMode::Automatic,
                                        platform::media::ExportSession::kPreset960x540, {}, {}, {},
                                        countFailure);
    Helper::getImageData(item->asset, {}, {}, {}, countFailure);
    Helper::getHighQualityFormatPhoto(item->asset, {10, 10}, {}, {}, {}, countFailure);
    const auto first = images().requests();
    ASSERT_EQ(first.size(), 4);
    EXPECT_EQ(first[0].videoOptions.deliveryMode, VideoDeliveryMode::FastFormat);
    EXPECT_EQ(first[1].presetName, platform::media::ExportSession::kPreset960x540);
    images().deliverVideo(first[0].id, {}, inCloud(true));
    images().deliverExport(first[1].id, nullptr, inCloud(true));
    images().deliverData(first[2].id, {}, 0, inCloud(true));
    images().deliverImage(first[3].id, {}, inCloud(true));
    // Two failures and only two new requests, one video and one export, show that a cancelled
    // in-cloud result starts a second request only for those two kinds.
    ASSERT_TRUE(waitUntil([&] { return failed == 2 && images().requests().size() == 6; }));
    const auto all = images().requests();
    EXPECT_EQ(all[4].kind, ScriptedImageManager::Kind::Video);
    // The video's first request uses FastFormat and its second MediumQualityFormat.
    EXPECT_EQ(all[4].videoOptions.deliveryMode, VideoDeliveryMode::MediumQualityFormat);
    EXPECT_EQ(all[5].kind, ScriptedImageManager::Kind::Export);
}

TEST_F(Requests, PlainRequestsPassProvisionalAndFinalPictures) {
    // getPhotoImage uses the item's request size as its target size, with Fast resizing and no
    // network access.
    item->setRequestSize({20, 20});
    QList<bool> degradedFlags;
    int thumbnails = 0;
    Helper::getPhotoImage(item, [&](const platform::Image &, const HLPhotoItemPtr &got) {
        EXPECT_EQ(got, item);
        ++thumbnails;
    });
    Helper::getPhotoForPHAsset(item->asset, {30, 30}, [&](const platform::Image &, const Helper::Info &info) {
        degradedFlags.append(info.degraded);
    });
    auto requests = images().requests();
    EXPECT_EQ(requests[0].imageOptions.resizeMode, ImageResizeMode::Fast);
    EXPECT_FALSE(requests[0].imageOptions.networkAccessAllowed);
    EXPECT_EQ(requests[0].targetSize, QSizeF(20, 20));
    ImageResultInfo degraded;
    degraded.degraded = true;
    ImageResultInfo cancelled;
    cancelled.cancelled = true;
    // Each request receives a degraded picture, a final one, a cancelled one and an empty image;
    // only the first two must be passed on.
    for (const auto &request : requests) {
        images().deliverImage(request.id, picture(), degraded);
        images().deliverImage(request.id, picture(), {});
        images().deliverImage(request.id, picture(), cancelled);
        images().deliverImage(request.id, {}, {});
    }
    ASSERT_TRUE(waitUntil([&] { return thumbnails == 2 && degradedFlags.size() == 2; }));
    // The asset callback sees the degraded flag of each passed picture, in delivery order.
    EXPECT_EQ(degradedFlags, (QList<bool>{true, false}));

    int originals = 0;
    Helper::getPhotoOriginalImage(item,
                                  [&](const platform::Image &, const HLPhotoItemPtr &) { ++originals; });
    const auto original = images().last();
    // The original image is requested synchronously, unresized, at the manager's maximum size.
    EXPECT_TRUE(original.imageOptions.synchronous);
    EXPECT_EQ(original.imageOptions.resizeMode, ImageResizeMode::None);
    EXPECT_EQ(original.targetSize, kImageManagerMaximumSize);
    images().deliverImage(original.id, picture(), {});
    EXPECT_TRUE(waitUntil([&] { return originals == 1; }));
}

TEST_F(Requests, ByteTotalCompletesOnceWithTheFullSum) {
    QList<HLPhotoItemPtr> items;
    qint64 expected = 0;
    for (int i = 0; i < 2; ++i) {
        auto camera = std::make_shared<HLPhotoItem>();
        // Camera items count the PNG size of their thumbnail and make no request; the expected
        // total is png(40x30) plus png(41x30) plus the 5000 data bytes.
        camera->type = HLPhotoItem::CameraImage;
        camera->thumbPhoto = picture(40 + i, 30);
        expected += platform::media::ImageEncoder::png(camera->thumbPhoto).size();
        items.append(camera);
    }
    // Inserting the library item at index 1 puts the one item that needs a request between the two
    // camera items.
    items.insert(1, item);
    const QByteArray data(5000, 'x');
    expected += data.size();
    QStringList texts;
    Helper::calculatePhotosBytes(items, [&](const QString &text) { texts.append(text); });
    ASSERT_TRUE(waitUntil([&] { return images().requests().size() == 1; }));
    // The size lookup fetches data without network access.
    EXPECT_FALSE(images().last().imageOptions.networkAccessAllowed);
    images().deliverData(images().last().id, data, 1);
    ASSERT_TRUE(waitUntil([&] { return !texts.isEmpty(); }));
    // Flushes queued events so a second completion would appear in texts before the comparison.
    QCoreApplication::processEvents();
    EXPECT_EQ(texts, QStringList{Helper::getBytesFromDataLength(expected)});

    QStringList none;
    Helper::calculatePhotosBytes({}, [&](const QString &text) { none.append(text); });
    ASSERT_TRUE(waitUntil([&] { return !none.isEmpty(); }));
    // An empty list still completes once, with "0B".
    EXPECT_EQ(none, QStringList{QStringLiteral("0B")});
}

// The request holds its item weakly: an item nobody keeps any more goes away, and its own clean-up
// cancels the download, whether the first request or the second is running.
TEST(ItemRequests, AnItemThatGoesAwayCancelsItsDownload) {
    for (const bool second : {false, true}) {
        SCOPED_TRACE(second ? "second request" : "first request");
        Course fixture;
        fixture.startData();
        // Delivers an in-cloud result first so the second request is the one running.
        if (second) {
            fixture.images().deliverData(fixture.images().last().id, {}, 1, inCloud());
            ASSERT_TRUE(waitUntil([&] { return !fixture.startedIds.isEmpty(); }));
        }
        // Copies the running request before the item is released, to compare its id afterwards.
        const ScriptedImageManager::Request running = fixture.images().last();
        ASSERT_FALSE(running.cancelled);
        ASSERT_TRUE(fixture.item->isDownloadRunning());
        const std::weak_ptr<HLPhotoItem> watched = fixture.item;
        fixture.item.reset();
        EXPECT_TRUE(watched.expired()) << "the request keeps no item alive";
        EXPECT_TRUE(fixture.images().last().cancelled);
        // The cancelled request is the one that was running, and no new request follows it.
        EXPECT_EQ(fixture.images().last().id, running.id);
    }
}

// A finished course names no running request any more, so nothing cancels a download that is over.
TEST_F(Requests, AnEndedDownloadNamesNoRunningRequest) {
    startData();
    // A successful delivery ends the course, after which the item must report no running request
    // and an id of 0.
    images().deliverData(images().last().id, QByteArray("data"), 1);
    ASSERT_TRUE(waitUntil([&] { return ended(); }));
    EXPECT_FALSE(item->isDownloadRunning());
    EXPECT_EQ(item->iCloudRequestID, 0);
}
