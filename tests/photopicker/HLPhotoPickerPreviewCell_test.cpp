/*
 * Exercises one page of the photo previewer, HLPhotoPickerPreviewCell, with every picture, video
 * and live photo coming from a scripted library or a folder library. The fixture puts a 375 x 750
 * page in a window and collects each download-complete callback in `completed`. `item` builds each
 * item from a scripted asset. The scripted image manager records every request the cell makes, and
 * each test answers a request by its id. Because results reach the main queue and the cell then
 * passes some of them on again, each answer is followed by `handOver`, which flushes the UI queue
 * twice, before the page is checked.
 */
#include "photopicker/HLPhotoPickerPreviewCell.h"

#include "photopicker/HLCircleProgressView.h"
#include "platform/media/VideoLayerView.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "platform/photos/LivePhotoView.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ShapeLayer.h"
#include "platform/ui/WindowFixture.h"
#include "platform/ui/ZoomingScrollView.h"
#include "support/EventLoop.h"
#include "support/FakeHeifDecoder.h"
#include "support/HeldHeifDecoder.h"
#include "support/ScriptedPhotoLibrary.h"
#include "support/ScriptedVideoPlayer.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>

using orvotest::ScriptedImageManager;
using orvotest::ScriptedPhotoLibrary;
using Kind = ScriptedImageManager::Kind;

namespace {

// An 8 x 8 picture of one colour, so that checking its top-left pixel is enough to tell which
// delivery the page shows.
platform::Image picture(Qt::GlobalColor color) {
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(color);
    return platform::Image(image);
}

// A 1 x 1 GIF of two frames, red then blue.
QByteArray twoFrameGif() {
    return QByteArray::fromHex(
        "474946383961"
        "010001008100 00"
        "ff0000 0000ff 000000 000000"
        "21ff0b4e45545343415045322e300301000000"
        "21f90400 0a00 0000 2c0000000001000100 00 02024401 00"
        "21f90400 0a00 0000 2c0000000001000100 00 02024c01 00"
        "3b");
}

// True only when the view holds a picture whose top-left pixel has the given colour, so a view
// with no picture never counts as showing anything.
bool shows(platform::ImageView *view, Qt::GlobalColor color) {
    return !view->image().isNull() && view->image().bitmap().pixelColor(0, 0) == QColor(color);
}

// One 375 x 750 page in a window, over a scripted library, with scripted video players.
class PreviewCell : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // The window owns the cell once it is added, so the fixture keeps only a raw pointer to
        // it.
        cell = new HLPhotoPickerPreviewCell;
        window->addSubview(cell);
        cell->setFrame({0, 0, 375, 750});
        // Only the cell pointer is recorded, so tests can count how often a download was reported
        // as finished and for which page.
        cell->setCellDownloadICloudAssetComplete(
            [this](HLPhotoPickerPreviewCell *done) { completed.append(done); });
        // Settling here lets the page lay out at its frame before any test sets a model.
        settle();
    }

    // Builds a fresh item with a unique id each call (p1, p2, ...) from the static counter. Video
    // and RecordedVideo get subType 1 and a scripted video asset; every other type gets subType 0
    // and an image asset. The cloud flag goes both to the asset and to isICloud, and the end size
    // is always 375 x 375.
    static HLPhotoItemPtr item(quint64 type, bool cloud = false, QSizeF size = {1000, 1000}) {
        static int next = 0;
        const QString id = QStringLiteral("p%1").arg(++next);
        const quint64 subType = (type == HLPhotoItem::Video || type == HLPhotoItem::RecordedVideo) ? 1 : 0;
        auto made =
            HLPhotoItem::photoModelWithPHAsset(subType == 1 ? ScriptedPhotoLibrary::video(id, 3, cloud)
                                                            : ScriptedPhotoLibrary::image(id, 0, cloud));
        made->type = type;
        made->subType = subType;
        made->isICloud = cloud;
        made->setImageSize(size);
        made->setEndImageSize({375, 375});
        return made;
    }
    // Unlike the previewer tests, this list keeps cancelled requests too, so its counts show every
    // request the cell has ever made of that kind.
    QList<ScriptedImageManager::Request> requestsOf(Kind kind) const {
        QList<ScriptedImageManager::Request> found;
        for (const auto &request : library.images.requests())
            if (request.kind == kind) found.append(request);
        return found;
    }
    // Results go to the main queue, and the cell hands some on once more.
    void handOver() {
        ui.flush();
        ui.flush();
    }
    // The page's centre in window coordinates, which is where taps are aimed. With the frame
    // above, that is the window point (187.5, 375).
    QPointF pageCentre() const { return platform::rectInAncestor(cell, window.get()).center(); }

    ScriptedPhotoLibrary library;
    orvotest::ScriptedVideoPlayers players;
    HLPhotoPickerPreviewCell *cell = nullptr;
    QList<HLPhotoPickerPreviewCell *> completed;
};

// imageSize is the item's pixel size; fitted and maximumZoom are the image view's size and the
// scroll view's largest zoom expected on the 375 x 750 page.
struct FitCase {
    QSizeF imageSize;
    QSizeF fitted;
    double maximumZoom;
};

class Fitting : public PreviewCell, public ::testing::WithParamInterface<FitCase> {};

TEST_P(Fitting, FitsThePageAndCentresTheImage) {
    const FitCase c = GetParam();
    // The picture is scaled by the smaller of the two page-to-image ratios. For 1000 x 3000 that
    // is min(0.375, 0.25) = 0.25, giving 250 x 750. For 3000 x 2000 it is min(0.125, 0.375) =
    // 0.125, giving 375 x 250.
    cell->setModel(item(HLPhotoItem::Photo, false, c.imageSize));
    EXPECT_EQ(cell->imageView()->frame().size(), c.fitted);
    // Whatever the fit, the picture sits centred on the page, at half of 375 x 750.
    EXPECT_EQ(cell->imageView()->frame().center(), QPointF(187.5, 375));
    EXPECT_DOUBLE_EQ(cell->scrollView()->maximumZoomScale(), c.maximumZoom);
}

INSTANTIATE_TEST_SUITE_P(Sizes, Fitting,
                         ::testing::Values(FitCase{{1000, 3000}, {250, 750}, 2.0},
                                           FitCase{{3000, 2000}, {375, 250}, 2.5},
                                           FitCase{{375, 750}, {375, 750}, 2.5}));

// Through the folder library: a photo's picture decodes off the main thread, a large one's for seconds, and
// its page shows the spinner meanwhile. It goes when the picture comes, or when the picture the previewer
// then asks for the page on show fails too.
TEST_F(PreviewCell, APhotoStillDecodingShowsTheSpinnerUntilItsPictureOrItsFailureComes) {
    QTemporaryDir root;
    QFile file(root.filePath(QStringLiteral("IMG_0001.HEIC")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orvotest::HeldHeifDecoder::heic());
    file.close();
    const auto itemOf = [](platform::photos::FolderPhotoLibrary &folder) {
        const QList<platform::photos::PhotoAsset> assets =
            folder.fetchAssets({"smart/cameraRoll",
                                {},
                                platform::photos::kCollectionTypeSmartAlbum,
                                platform::photos::kSubtypeSmartAlbumUserLibrary},
                               {});
        EXPECT_EQ(assets.size(), 1);
        return assets.isEmpty() ? nullptr : HLPhotoItem::photoModelWithPHAsset(assets[0]);
    };
    // The page keeps this one spinner across both blocks, so the pointer stays valid for the whole
    // test.
    platform::ActivityIndicator *spinner = cell->loadingView();
    {
        // Holds each decode on its pool thread until release(), and flags when one has started, so
        // the test can look at the page in the middle of a decode.
        orvotest::HeldHeifDecoder heif({4032, 3024});
        platform::photos::FolderPhotoLibrary folder(root.path());
        platform::photos::PhotoLibrary::setShared(&folder);
        // Puts the scripted library back as the shared one when the block ends, including when an
        // ASSERT leaves it early, so later tests do not run against a folder that no longer
        // exists.
        const auto scriptedAgain = qScopeGuard([&] { platform::photos::PhotoLibrary::setShared(&library); });
        const HLPhotoItemPtr photo = itemOf(folder);
        ASSERT_NE(photo, nullptr);
        cell->setModel(photo);
        EXPECT_FALSE(spinner->isHidden());
        EXPECT_TRUE(spinner->isAnimating());
        // Waiting for the decode to start, then flushing, checks that the spinner does not go just
        // because the request has been made or queued.
        ASSERT_TRUE(orvotest::waitUntil([&] { return heif.started.load(); }));
        handOver();
        EXPECT_FALSE(spinner->isHidden()) << "the spinner went before the picture";
        heif.release();
        // Releasing the decoder lets the picture through, and it is the picture's arrival that
        // hides and stops the spinner.
        ASSERT_TRUE(orvotest::waitUntil([&] { return shows(cell->imageView(), Qt::green); }));
        EXPECT_TRUE(spinner->isHidden());
        EXPECT_FALSE(spinner->isAnimating());
        // Lets the pool work finish before the held decoder goes out of scope at the end of the
        // block.
        QThreadPool::globalInstance()->waitForDone();
    }
    {
        // No size in its boxes: refused before a pixel is decoded.
        const orvotest::FakeHeifDecoder refuses;
        platform::photos::FolderPhotoLibrary folder(root.path());
        platform::photos::PhotoLibrary::setShared(&folder);
        const auto scriptedAgain = qScopeGuard([&] { platform::photos::PhotoLibrary::setShared(&library); });
        const HLPhotoItemPtr photo = itemOf(folder);
        ASSERT_NE(photo, nullptr);
        cell->setModel(photo);
        EXPECT_FALSE(spinner->isHidden());
        // With the decode refused, the page's picture fails. Asking again for the picture of the
        // page on show fails too, and that second failure is what clears the spinner, leaving no
        // picture behind.
        cell->requestHDImage();
        ASSERT_TRUE(orvotest::waitUntil([&] { return spinner->isHidden(); }));
        EXPECT_TRUE(cell->imageView()->image().isNull());
        QThreadPool::globalInstance()->waitForDone();
        // Drains whatever the failed decode left queued for the main thread before the test ends.
        handOver();
    }
}

TEST_F(PreviewCell, DoubleTapZoomsToTheMaximumAroundThePointAndBack) {
    int singleTaps = 0;
    cell->setCellTapClick([&] { ++singleTaps; });
    cell->setModel(item(HLPhotoItem::Photo, false, {3000, 2000}));
    settle();
    const QPointF spot = pageCentre() + QPointF(100, 50);
    // A tap 100 points right of and 50 below the page centre, on a 375 x 250 picture.
    ui.doubleTapAt(spot);
    settle();
    // The zoom goes to the scroll view's maximum, 2.5 for a 3000 x 2000 picture (see the Fitting
    // cases).
    EXPECT_DOUBLE_EQ(cell->scrollView()->zoomScale(), 2.5);
    // The tapped spot comes to the middle of the page (across; the zoomed picture is still shorter).
    const QPointF inImage = cell->imageView()->mapFrom(window.get(), pageCentre().toPoint());
    // The window's page centre, mapped into the zoomed image view and divided by the zoom, lands
    // within one point of 187.5 + 100. That is the tapped spot in unzoomed picture coordinates.
    EXPECT_NEAR(inImage.x() / 2.5, 100 + 187.5, 1);
    // A double tap must not also fire the single-tap callback.
    EXPECT_EQ(singleTaps, 0);

    // A second double tap while zoomed goes back to a scale of 1.
    ui.doubleTapAt(spot);
    settle();
    EXPECT_DOUBLE_EQ(cell->scrollView()->zoomScale(), 1);
    EXPECT_EQ(singleTaps, 0);

    // A lone tap only counts once settling has ruled out a second tap following it.
    ui.tapAt(spot);
    settle();
    EXPECT_EQ(singleTaps, 1);
}

TEST_F(PreviewCell, AQuickPictureOfAnItemNoLongerShownIsDropped) {
    const HLPhotoItemPtr a = item(HLPhotoItem::Photo), b = item(HLPhotoItem::Photo);
    cell->setModel(a);
    // Each setModel makes a new picture request; the ids are kept so the two answers can be sent
    // in reverse order.
    const qint32 first = library.images.last().id;
    cell->setModel(b);
    const qint32 second = library.images.last().id;
    ASSERT_NE(first, second);
    library.images.deliverImage(second, picture(Qt::blue));
    handOver();
    // The first item's answer comes after the page has moved on to the second item, and the page
    // has to drop it.
    library.images.deliverImage(first, picture(Qt::red));
    handOver();
    EXPECT_TRUE(shows(cell->imageView(), Qt::blue));
}

TEST_F(PreviewCell, AHandOverPictureServesOnce) {
    const HLPhotoItemPtr shown = item(HLPhotoItem::Photo);
    // A picture already handed over with the item is shown without asking the library.
    shown->tempImage = picture(Qt::green);
    cell->setModel(shown);
    EXPECT_TRUE(shows(cell->imageView(), Qt::green));
    EXPECT_TRUE(library.images.requests().isEmpty());
    // The hand-over picture is cleared once used, so it serves only the first setModel.
    EXPECT_TRUE(shown->tempImage.isNull());

    cell->setModel(shown);
    // Setting the same item again finds no hand-over picture left and makes one ordinary picture
    // request.
    EXPECT_EQ(requestsOf(Kind::Image).size(), 1);
}

TEST_F(PreviewCell, GifAnimationIsHeldUntilACancelAndKeptByStopCancelOnce) {
    cell->setModel(item(HLPhotoItem::Gif));
    cell->requestHDImage();
    ASSERT_EQ(requestsOf(Kind::Data).size(), 1);
    // The GIF bytes answer the only data request; the trailing 1 is passed to deliverData as
    // given.
    library.images.deliverData(requestsOf(Kind::Data).last().id, twoFrameGif(), 1);
    ASSERT_TRUE(orvotest::waitUntil([&] { return !cell->gifImage().isNull(); }));
    EXPECT_FALSE(cell->imageView()->animatedImage().isNull());

    // While the animation is held, asking again reuses it: no second data request is made.
    cell->requestHDImage();
    EXPECT_EQ(requestsOf(Kind::Data).size(), 1);
    EXPECT_FALSE(cell->imageView()->animatedImage().isNull());

    // stopCancel spares the animation from one cancel only, and that cancel clears the flag again.
    cell->setStopCancel(true);
    cell->cancelRequest();
    EXPECT_FALSE(cell->imageView()->animatedImage().isNull());
    EXPECT_FALSE(cell->stopCancel());

    // The next cancel drops both the animation and the decoded GIF, leaving the still picture,
    // whose top-left pixel is red.
    cell->cancelRequest();
    EXPECT_TRUE(cell->imageView()->animatedImage().isNull());
    EXPECT_TRUE(cell->gifImage().isNull());
    EXPECT_TRUE(shows(cell->imageView(), Qt::red));

    // With the GIF gone, asking again starts a second data request.
    cell->requestHDImage();
    EXPECT_EQ(requestsOf(Kind::Data).size(), 2);
}

// A GIF's bytes may hold any picture, however large: they are decoded on a pool thread while the page goes
// on, and what a cancel made stale meanwhile is never shown.
TEST_F(PreviewCell, AGifIsDecodedOffTheScreensThreadAndACancelDropsIt) {
    // Runs the same flow twice: once letting the decode finish, once cancelling while it is still
    // held on its pool thread.
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled meanwhile" : "shown");
        orvotest::HeldHeifDecoder heif;
        cell->setModel(item(HLPhotoItem::Gif));
        cell->requestHDImage();
        // HEIC bytes stand in as the GIF's data so that the held decoder, rather than a quick GIF
        // decode, does the work.
        library.images.deliverData(requestsOf(Kind::Data).last().id, orvotest::HeldHeifDecoder::heic(), 1);
        handOver();
        ASSERT_TRUE(orvotest::waitUntil([&] { return heif.started.load(); }));
        // The decode runs on a thread other than the test's, which is the main thread.
        EXPECT_NE(heif.decodingThread.load(), QThread::currentThread());
        if (cancelled) cell->cancelRequest();
        heif.release();
        // Waiting for the pool and then flushing lets a late result reach the page, so in the
        // cancelled pass the check below would catch a stale picture that was shown anyway.
        QThreadPool::globalInstance()->waitForDone();
        handOver();
        EXPECT_EQ(cell->gifImage().isNull(), cancelled);
        EXPECT_EQ(shows(cell->imageView(), Qt::green), !cancelled);
    }
}

TEST_F(PreviewCell, ALivePhotoReplaysWithoutARequestUntilCancelled) {
    cell->setModel(item(HLPhotoItem::LivePhoto));
    cell->requestHDImage();
    ASSERT_EQ(requestsOf(Kind::LivePhoto).size(), 1);
    // A cyan still plus a movie path answers the live-photo request; the movie plays through a
    // scripted player.
    library.images.deliverLivePhoto(requestsOf(Kind::LivePhoto).last().id,
                                    {picture(Qt::cyan), QStringLiteral("/tmp/live.mov")});
    handOver();
    ASSERT_NE(cell->livePhotoView(), nullptr);
    EXPECT_FALSE(cell->livePhotoView()->isHidden());
    // While the live photo is up, the plain image view is hidden.
    EXPECT_TRUE(cell->imageView()->isHidden());
    ASSERT_NE(players.last(), nullptr);
    EXPECT_TRUE(players.last()->isPlaying());
    // Reaching the end of the movie stops the live view from playing.
    players.last()->reachEnd();
    EXPECT_FALSE(cell->livePhotoView()->isPlaying());

    // A later request replays the live photo it already holds, with no new library request.
    cell->requestHDImage();
    EXPECT_EQ(requestsOf(Kind::LivePhoto).size(), 1);
    EXPECT_TRUE(cell->livePhotoView()->isPlaying());

    // Cancelling drops the live photo and shows the image view again, so the next request has to
    // ask the library a second time.
    cell->cancelRequest();
    EXPECT_TRUE(cell->livePhotoView()->isHidden());
    EXPECT_FALSE(cell->imageView()->isHidden());
    cell->requestHDImage();
    EXPECT_EQ(requestsOf(Kind::LivePhoto).size(), 2);
}

TEST_F(PreviewCell, AVideoPlaysBehindItsButtonLoopsAndStopsOnCancel) {
    QList<bool> reported;
    cell->setCellDidPlayVideoBtn([&](bool playing) { reported.append(playing); });
    cell->setModel(item(HLPhotoItem::Video));
    // A video page shows its player layer from the start but hides the play button until the video
    // has arrived.
    EXPECT_FALSE(cell->playerLayer()->isHidden());
    EXPECT_TRUE(cell->videoPlayBtn()->isHidden());
    cell->requestHDImage();
    ASSERT_EQ(requestsOf(Kind::Video).size(), 1);
    // The video answers with a path and 3, passed to deliverVideo as given. It gets a player that
    // is attached to the layer but not yet playing.
    library.images.deliverVideo(requestsOf(Kind::Video).last().id, {QStringLiteral("/tmp/v.mp4"), 3});
    handOver();
    EXPECT_FALSE(cell->videoPlayBtn()->isHidden());
    ASSERT_NE(players.last(), nullptr);
    EXPECT_FALSE(players.last()->isPlaying());
    EXPECT_EQ(cell->playerLayer()->player(), players.last());

    ui.tap(cell->videoPlayBtn());
    EXPECT_TRUE(players.last()->isPlaying());
    // At the end the player goes back to position 0 and keeps playing, so the video loops.
    players.last()->reachEnd();
    EXPECT_TRUE(players.last()->isPlaying());
    EXPECT_DOUBLE_EQ(players.last()->position(), 0);
    ui.tap(cell->videoPlayBtn());
    EXPECT_FALSE(players.last()->isPlaying());
    // Each button tap reports the new playing state to the callback: true on the first tap, false
    // on the second.
    EXPECT_EQ(reported, (QList<bool>{true, false}));

    // As with a GIF, stopCancel spares the player from one cancel and is then cleared. The second
    // cancel releases the player, detaches it from the layer and hides the button.
    cell->setStopCancel(true);
    cell->cancelRequest();
    EXPECT_EQ(players.aliveCount(), 1);
    EXPECT_FALSE(cell->stopCancel());
    cell->cancelRequest();
    EXPECT_EQ(players.aliveCount(), 0);
    EXPECT_EQ(cell->playerLayer()->player(), nullptr);
    EXPECT_TRUE(cell->videoPlayBtn()->isHidden());
}

TEST_F(PreviewCell, ARecordedVideoGetsItsPlayerAtOnce) {
    const HLPhotoItemPtr recorded = item(HLPhotoItem::RecordedVideo);
    // A recorded video carries its own local file URL.
    recorded->videoURL = QUrl::fromLocalFile(QStringLiteral("/tmp/recorded.mp4"));
    cell->setModel(recorded);
    cell->requestHDImage();
    // The player is made at once from videoURL, and the library is never asked.
    EXPECT_FALSE(cell->videoPlayBtn()->isHidden());
    ASSERT_NE(players.last(), nullptr);
    EXPECT_EQ(players.last()->path(), QStringLiteral("/tmp/recorded.mp4"));
    EXPECT_TRUE(library.images.requests().isEmpty());
}

TEST_F(PreviewCell, AFailedVideoRequestLeavesAButtonThatOnlyToggles) {
    QList<bool> reported;
    cell->setCellDidPlayVideoBtn([&](bool playing) { reported.append(playing); });
    cell->setModel(item(HLPhotoItem::Video));
    cell->requestHDImage();
    platform::photos::ImageResultInfo failure;
    failure.error = QStringLiteral("gone");
    // An answer with an error string and no video.
    library.images.deliverVideo(requestsOf(Kind::Video).last().id, {}, failure);
    handOver();
    // After the failure the play button is still shown and the ring is hidden. Tapping it only
    // reports true; no player is ever created.
    EXPECT_FALSE(cell->videoPlayBtn()->isHidden());
    EXPECT_TRUE(cell->progressView()->isHidden());
    ui.tap(cell->videoPlayBtn());
    EXPECT_EQ(reported, QList<bool>{true});
    EXPECT_EQ(players.aliveCount(), 0);
}

TEST_F(PreviewCell, ACloudPhotoShowsTheRingAndReportsItsDownloadOnce) {
    const HLPhotoItemPtr cloud = item(HLPhotoItem::Photo, true);
    cell->setModel(cloud);
    cell->requestHDImage();
    platform::photos::ImageResultInfo inCloud;
    inCloud.inCloud = true;
    // The first answer says only that the photo is in the cloud and carries no picture, so the
    // page starts a second request that downloads it.
    library.images.deliverImage(requestsOf(Kind::Image).last().id, {}, inCloud);
    handOver();
    const qint32 download = requestsOf(Kind::Image).last().id;
    // requestID now holds the download's id, so a later cancel reaches the download rather than
    // the first request.
    EXPECT_EQ(cell->requestID(), download);
    EXPECT_FALSE(cell->progressView()->isHidden());
    EXPECT_TRUE(cell->loadingView()->isHidden()) << "the spinner shows under the ring";
    // Reported progress reaches the ring as given: 0.4 shows as 0.4.
    library.images.reportProgress(download, 0.4);
    handOver();
    EXPECT_DOUBLE_EQ(cell->progressView()->progress(), 0.4);

    library.images.deliverImage(download, picture(Qt::magenta));
    handOver();
    EXPECT_TRUE(cell->progressView()->isHidden());
    EXPECT_TRUE(shows(cell->imageView(), Qt::magenta));
    // A finished download hides the ring, shows the picture, clears isICloud on the item and
    // reports the page once through the completion callback.
    EXPECT_EQ(completed, QList<HLPhotoPickerPreviewCell *>{cell});
    EXPECT_FALSE(cloud->isICloud);

    // A later picture for the same item, now off the cloud, is not reported again.
    cell->requestHDImage();
    library.images.deliverImage(requestsOf(Kind::Image).last().id, picture(Qt::magenta));
    handOver();
    EXPECT_EQ(completed.size(), 1);
}

TEST_F(PreviewCell, ANetworkPhotoThatFailsShowsTheRingsErrorState) {
    const HLPhotoItemPtr network = item(HLPhotoItem::CameraImage);
    network->networkPhotoUrl = QUrl(QStringLiteral("ftp://example.org/a.png"));
    // An expected size of 0 with 10 bytes received. The ring still shows 0 progress, and the
    // failure then brings up its error layer while the ring stays visible.
    network->expectedSize = 0;
    network->receivedSize = 10;
    cell->setModel(network);
    EXPECT_FALSE(cell->progressView()->isHidden());
    EXPECT_DOUBLE_EQ(cell->progressView()->progress(), 0);
    ASSERT_TRUE(orvotest::waitUntil([&] { return !cell->progressView()->errorLayer()->isHidden(); }));
    EXPECT_FALSE(cell->progressView()->isHidden());
}

}  // namespace
