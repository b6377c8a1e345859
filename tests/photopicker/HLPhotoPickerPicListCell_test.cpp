/*
 * Checks HLPhotoPickerPicListCell, one grid cell, inside a window fixture whose clock, event queue
 * and photo library are scripted: the kind mark and gradient, the white mask by selection status,
 * the select badge by view type, the loading spinner and unreadable sign, the badge's spring on
 * reload, and cloud downloads with progress, failure and cancellation. Each test configures the
 * cell with configPicListCell, answers the image or data requests the cell made through
 * ScriptedImageManager, then runs the main queue with deliverWait so the handler posted by the
 * answer reaches the cell. Request ids tie each answer to the item a cell currently shows, which
 * the reuse tests rely on.
 */
#include "photopicker/HLPhotoPickerPicListCell.h"

#include "photopicker/HLDownloadProgressView.h"
#include "photopicker/HLPhotoPickerManager.h"
#include "photopicker/HLThumbnailSpinner.h"
#include "platform/photos/FolderPhotoLibrary.h"
#include "platform/ui/GradientLayer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/WindowFixture.h"
#include "support/EventLoop.h"
#include "support/PhoneJpegs.h"
#include "support/ScriptedPhotoLibrary.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <algorithm>

using orvotest::ScriptedImageManager;
using orvotest::ScriptedPhotoLibrary;

namespace {

// Records each cell that reports a finished cloud download; answersICloudComplete returning true
// tells the cell this delegate takes that report.
struct Completions : QObject, HLPhotoPickerPicListCellDelegate {
    bool answersICloudComplete() const override { return true; }
    void picListCellRequestICloudAssetComplete(HLPhotoPickerPicListCell *cell) override { done.append(cell); }
    QList<HLPhotoPickerPicListCell *> done;
};

class Cell : public orvotest::WindowFixture {
protected:
    // The configuration reaches the manager before the cell is built and attached, and settle lets
    // layout and animations finish so each test starts from a still cell.
    void SetUp() override {
        WindowFixture::SetUp();
        manager->setConfiguration(config);
        cell = new HLPhotoPickerPicListCell;
        window->addSubview(cell);
        cell->setFrame({10, 100, 90.5, 90.5});
        cell->setManager(manager);
        cell->setDelegate(&delegate);
        settle();
    }

    // The static counter gives every item a new id across all tests, so no two requests name the
    // same asset; subType 1 builds a video asset with the duration, and type, subType and the
    // cloud flag are then set over whatever photoModelWithPHAsset chose.
    static HLPhotoItemPtr item(quint64 type, quint64 subType, bool cloud = false, double duration = 0) {
        static int next = 0;
        const QString id = QStringLiteral("a%1").arg(++next);
        auto made =
            HLPhotoItem::photoModelWithPHAsset(subType == 1 ? ScriptedPhotoLibrary::video(id, duration, cloud)
                                                            : ScriptedPhotoLibrary::image(id, 0, cloud));
        made->type = type;
        made->subType = subType;
        made->isICloud = cloud;
        return made;
    }
    // A solid 8 by 8 picture, so a single pixel tells which delivery the cell kept.
    static platform::Image picture(Qt::GlobalColor color) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        return platform::Image(image);
    }
    // Returns the last request of the given kind, or a default Request when the cell made none.
    ScriptedImageManager::Request lastOf(ScriptedImageManager::Kind kind) const {
        ScriptedImageManager::Request found;
        for (const auto &request : library.images.requests())
            if (request.kind == kind) found = request;
        return found;
    }
    // A delivery returns once its handler has posted to the main queue: running the queue hands it over.
    void deliverWait() { ui.flush(); }

    // The fixture's library; the folder-library test switches the shared library away and restores
    // this one.
    ScriptedPhotoLibrary library;
    std::shared_ptr<HLPhotoPickerConfig> config = std::make_shared<HLPhotoPickerConfig>();
    std::shared_ptr<HLPhotoPickerManager> manager = std::make_shared<HLPhotoPickerManager>();
    HLPhotoPickerPicListCell *cell = nullptr;
    Completions delegate;
};

struct MarkCase {
    quint64 type, subType;
    double duration;
    QString mark;  // empty: none
};

class Marks : public Cell, public ::testing::WithParamInterface<MarkCase> {};

// The mark label and the bottom gradient are hidden or shown together; a video's mark is its
// duration, 75 seconds giving "1:15".
TEST_P(Marks, KindMarkAndGradientGoTogether) {
    const MarkCase c = GetParam();
    cell->configPicListCell(item(c.type, c.subType, false, c.duration), 0, 0);
    EXPECT_EQ(cell->stateLb()->isHidden(), c.mark.isEmpty());
    EXPECT_EQ(cell->bottomMaskLayer()->isHidden(), c.mark.isEmpty());
    if (!c.mark.isEmpty()) {
        EXPECT_EQ(cell->stateLb()->text(), c.mark);
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, Marks,
                         ::testing::Values(MarkCase{HLPhotoItem::Gif, 0, 0, "GIF"},
                                           MarkCase{HLPhotoItem::LivePhoto, 0, 0, "Live"},
                                           MarkCase{HLPhotoItem::Video, 1, 75, "1:15"},
                                           MarkCase{HLPhotoItem::Photo, 0, 0, ""},
                                           MarkCase{HLPhotoItem::CameraImage, 0, 0, ""}));

struct MaskCase {
    quint64 status;
    bool selected;
    quint64 subType;
    bool masked;
};

class WhiteMask : public Cell, public ::testing::WithParamInterface<MaskCase> {};

// Selected items are never masked; otherwise status 1 masks both kinds, 2 only videos, 3 only
// photos, and a status such as 7 masks nothing.
TEST_P(WhiteMask, CoversWhatCannotBeChosenNow) {
    const MaskCase c = GetParam();
    HLPhotoItemPtr shown =
        item(c.subType == 1 ? HLPhotoItem::Video : HLPhotoItem::Photo, c.subType, false, 5);
    shown->selected = c.selected;
    shown->selectIndexStr = QStringLiteral("1");
    cell->configPicListCell(shown, c.status, 0);
    EXPECT_EQ(!cell->unableSelectMaskLayer()->isHidden(), c.masked);
}

INSTANTIATE_TEST_SUITE_P(Statuses, WhiteMask,
                         ::testing::Values(MaskCase{0, false, 0, false}, MaskCase{0, false, 1, false},
                                           MaskCase{1, false, 0, true}, MaskCase{1, false, 1, true},
                                           MaskCase{1, true, 0, false}, MaskCase{2, false, 1, true},
                                           MaskCase{2, false, 0, false}, MaskCase{2, true, 1, false},
                                           MaskCase{3, false, 0, true}, MaskCase{3, false, 1, false},
                                           MaskCase{3, true, 0, false}, MaskCase{7, false, 0, false}));

struct BadgeCase {
    quint64 viewType;
    quint64 subType;
    bool cloud;
    bool shown;
};

class Badge : public Cell, public ::testing::WithParamInterface<BadgeCase> {};

// View type 0 shows the badge on photos and videos, 1 on photos only, 2 on neither; a cloud item
// hides the badge and shows the cloud icon and mask instead.
TEST_P(Badge, ShownByViewTypeAndNeverOnACloudItem) {
    const BadgeCase c = GetParam();
    cell->configPicListCell(
        item(c.subType == 1 ? HLPhotoItem::Video : HLPhotoItem::Photo, c.subType, c.cloud, 3), 0, c.viewType);
    EXPECT_EQ(!cell->selectStatusView()->isHidden(), c.shown);
    EXPECT_EQ(!cell->iCloudIcon()->isHidden(), c.cloud);
    EXPECT_EQ(!cell->iCloudMaskLayer()->isHidden(), c.cloud);
}

INSTANTIATE_TEST_SUITE_P(ViewTypes, Badge,
                         ::testing::Values(BadgeCase{0, 0, false, true}, BadgeCase{0, 1, false, true},
                                           BadgeCase{1, 0, false, true}, BadgeCase{1, 1, false, false},
                                           BadgeCase{2, 0, false, false}, BadgeCase{2, 1, false, false},
                                           BadgeCase{0, 0, true, false}, BadgeCase{1, 0, true, false}));

// The first item's answer arrives last but is dropped because its request is no longer the cell's,
// so the current item's blue stays.
TEST_F(Cell, AReusedCellDropsTheLateThumbnailOfItsEarlierItem) {
    HLPhotoItemPtr first = item(HLPhotoItem::Photo, 0);
    cell->configPicListCell(first, 0, 0);
    const auto firstRequest = lastOf(ScriptedImageManager::Kind::Image);
    HLPhotoItemPtr second = item(HLPhotoItem::Photo, 0);
    cell->configPicListCell(second, 0, 0);
    const auto secondRequest = lastOf(ScriptedImageManager::Kind::Image);
    ASSERT_NE(firstRequest.id, secondRequest.id);
    library.images.deliverImage(secondRequest.id, picture(Qt::blue));
    deliverWait();
    library.images.deliverImage(firstRequest.id, picture(Qt::red));
    deliverWait();
    EXPECT_EQ(cell->imageView()->image().bitmap().pixelColor(0, 0), QColor(Qt::blue));
}

// A cell's spinner turns from the moment it asks for its thumbnail until the picture comes or the answer
// says none will: a picture that is there but gives no thumbnail says so instead, one still in the cloud
// shows the cloud's look. A provisional empty answer and a cancelled one leave it turning (more may come,
// and a cell cancels only as it leaves the screen), and so does the late answer of a reused cell's earlier
// item. A cloud item, or one whose thumbnail is at hand, never shows it.
TEST_F(Cell, ACellSpinsUntilItsPictureComesOrSaysItCannotBeShown) {
    using platform::photos::ImageResultInfo;
    // Each answer sets a single flag and leaves the rest at their defaults; each case configures a
    // new item, so the spinner starts turning again.
    ImageResultInfo unreadable, degraded, inCloud, cancelled;
    unreadable.error = QStringLiteral("unreadable");
    degraded.degraded = true;
    inCloud.inCloud = true;
    cancelled.cancelled = true;
    const struct {
        const char *answer;
        platform::Image image;
        ImageResultInfo info;
        bool sign, spinning;
    } cases[] = {
        {"unreadable", {}, unreadable, true, false},
        {"provisional, empty", {}, degraded, false, true},
        {"provisional", picture(Qt::blue), degraded, false, false},
        {"in the cloud", {}, inCloud, false, false},
        {"cancelled", {}, cancelled, false, true},
        {"a picture", picture(Qt::blue), {}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        cell->configPicListCell(item(HLPhotoItem::Photo, 0), 0, 0);
        EXPECT_FALSE(cell->loadingView()->isHidden());
        EXPECT_TRUE(cell->loadingView()->isAnimating());
        library.images.deliverImage(lastOf(ScriptedImageManager::Kind::Image).id, c.image, c.info);
        deliverWait();
        EXPECT_EQ(!cell->unreadableLb()->isHidden(), c.sign);
        EXPECT_EQ(!cell->loadingView()->isHidden(), c.spinning);
        EXPECT_EQ(cell->loadingView()->isAnimating(), c.spinning);
    }
    // The sign's text is the class constant, checked once after all cases.
    EXPECT_EQ(cell->unreadableLb()->text(), HLPhotoPickerPicListCell::kUnreadableText);

    // An unreadable answer to the earlier item, arriving after reuse, shows no sign and leaves the
    // current spinner turning.
    cell->configPicListCell(item(HLPhotoItem::Photo, 0), 0, 0);
    const auto earlier = lastOf(ScriptedImageManager::Kind::Image);
    cell->configPicListCell(item(HLPhotoItem::Photo, 0), 0, 0);
    library.images.deliverImage(earlier.id, {}, unreadable);
    deliverWait();
    EXPECT_TRUE(cell->unreadableLb()->isHidden());
    EXPECT_FALSE(cell->loadingView()->isHidden());

    cell->configPicListCell(item(HLPhotoItem::Photo, 0, true), 0, 0);
    EXPECT_TRUE(cell->loadingView()->isHidden()) << "a cloud item";
    HLPhotoItemPtr thumbed = item(HLPhotoItem::Photo, 0);
    thumbed->thumbPhoto = picture(Qt::red);
    cell->configPicListCell(thumbed, 0, 0);
    EXPECT_TRUE(cell->loadingView()->isHidden()) << "an item whose thumbnail is at hand";
}

// Through the folder library and its image manager: a 108 MP photo, which no decode takes, says that it
// cannot be shown, and its cell can still be chosen (sending it is the done step's).
TEST_F(Cell, APhotoOfTheFolderLibraryPastTheCapSaysItCannotBeShownAndCanBeChosen) {
    // The file claims 12000 by 9000, 108 million pixels, which is past what any decode takes.
    QTemporaryDir root;
    QFile file(root.filePath("huge.jpg"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(orvotest::jpegClaiming({12000, 9000}, true));
    file.close();
    platform::photos::FolderPhotoLibrary folder(root.path());
    platform::photos::PhotoLibrary::setShared(&folder);
    // The guard restores the scripted library even when an assertion below returns early, so later
    // tests still get it.
    const auto scriptedAgain = qScopeGuard([&] { platform::photos::PhotoLibrary::setShared(&library); });
    const QList<platform::photos::PhotoAsset> assets =
        folder.fetchAssets({"smart/cameraRoll",
                            {},
                            platform::photos::kCollectionTypeSmartAlbum,
                            platform::photos::kSubtypeSmartAlbumUserLibrary},
                           {});
    ASSERT_EQ(assets.size(), 1);
    cell->configPicListCell(HLPhotoItem::photoModelWithPHAsset(assets[0]), 0, 0);
    // The folder library answers on its own schedule, so the test waits for the sign instead of
    // running the queue once.
    ASSERT_TRUE(orvotest::waitUntil([&] { return !cell->unreadableLb()->isHidden(); }));
    EXPECT_TRUE(cell->imageView()->image().isNull());
    EXPECT_TRUE(cell->isUserInteractionEnabled());
    EXPECT_FALSE(cell->selectStatusView()->isHidden());
    EXPECT_TRUE(cell->unableSelectMaskLayer()->isHidden());
}

TEST_F(Cell, AReloadedSelectedCellPopsAgain) {
    HLPhotoItemPtr chosen = item(HLPhotoItem::Photo, 0);
    chosen->selected = true;
    chosen->selectIndexStr = QStringLiteral("2");
    for (int round = 0; round < 2; ++round) {
        cell->configPicListCell(chosen, 0, 0);
        EXPECT_EQ(cell->selectIndexLabel()->text(), "2");
        EXPECT_FALSE(cell->selectIndexLabel()->isHidden());
        EXPECT_NEAR(cell->selectStatusView()->presentationScale(), 0.1, 1e-9);
        // The spring carries the drawn badge past full size on the way.
        double largest = 0;
        for (int frame = 0; frame < 34; ++frame) {
            clock.advance(0.02);
            largest = std::max(largest, cell->selectStatusView()->presentationScale());
        }
        EXPECT_GT(largest, 1.1);
        settle(0.03);
        EXPECT_DOUBLE_EQ(cell->selectStatusView()->presentationScale(), 1);
    }
}

class Cloud : public Cell {
protected:
    // Configures a cloud photo and starts its download, returning the item so tests can read its
    // flags.
    HLPhotoItemPtr startDownload() {
        HLPhotoItemPtr cloudy = item(HLPhotoItem::Photo, 0, true);
        cell->configPicListCell(cloudy, 0, 0);
        cell->startRequestICloudAsset();
        return cloudy;
    }
};

TEST_F(Cloud, ProgressShowsAndCompletionReportsTheCell) {
    HLPhotoItemPtr cloudy = startDownload();
    EXPECT_FALSE(cell->downloadView()->isHidden());
    EXPECT_TRUE(cell->iCloudIcon()->isHidden());
    EXPECT_TRUE(platform::animationKeys(cell->downloadView()->centerView())
                    .contains(HLDownloadProgressView::kPulseKey));
    const auto first = lastOf(ScriptedImageManager::Kind::Data);
    // The first answer carries no data, and the cell issues a second request whose id it then
    // keeps.
    library.images.deliverData(first.id, {}, 1, {false, {}, false, true});
    deliverWait();
    const auto network = lastOf(ScriptedImageManager::Kind::Data);
    ASSERT_NE(network.id, first.id);
    EXPECT_EQ(cell->iCloudRequestID(), network.id);
    library.images.reportProgress(network.id, 0.456);
    deliverWait();
    // A fraction of 0.456 shows as "45%", so it is cut down, not rounded.
    EXPECT_EQ(cell->downloadView()->progressLabel()->text(), "45%");
    ui.snapshot("photopicker_cell_cloud_downloading");
    library.images.deliverData(network.id, QByteArray("data"), 1);
    deliverWait();
    // On data the delegate gets this cell once and the item stops being a cloud item; the download
    // view is gone after 0.31 seconds.
    EXPECT_EQ(delegate.done, QList<HLPhotoPickerPicListCell *>{cell});
    EXPECT_FALSE(cloudy->isICloud);
    settle(0.31);
    EXPECT_TRUE(cell->downloadView()->isHidden());
}

TEST_F(Cloud, AFailureShowsTheRetryMessageAndTheCloudLookAgain) {
    startDownload();
    const auto request = lastOf(ScriptedImageManager::Kind::Data);
    // An answer with an error shows the retry HUD, hides the progress and brings back the cloud
    // icon and mask; the HUD is gone after 1.6 seconds and no completion is reported.
    library.images.deliverData(request.id, {}, 1, {false, QStringLiteral("network"), false, false});
    deliverWait();
    EXPECT_EQ(ui.hudText(window.get()), "下载失败，请重试！");
    EXPECT_TRUE(cell->downloadView()->isHidden());
    EXPECT_FALSE(cell->iCloudIcon()->isHidden());
    EXPECT_FALSE(cell->iCloudMaskLayer()->isHidden());
    settle(1.6);
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    EXPECT_TRUE(delegate.done.isEmpty());
}

TEST_F(Cloud, ScrollingOffCancelsSilentlyAndComingBackResumesAtTheStoredFraction) {
    HLPhotoItemPtr cloudy = startDownload();
    const auto first = lastOf(ScriptedImageManager::Kind::Data);
    library.images.deliverData(first.id, {}, 1, {false, {}, false, true});
    deliverWait();
    const auto network = lastOf(ScriptedImageManager::Kind::Data);
    library.images.reportProgress(network.id, 0.3);
    deliverWait();
    // Cancelling sets the stored id to -1 and cancels the network request; its cancelled answer
    // then shows no HUD and leaves the item marked as downloading.
    cell->cancelRequest();
    EXPECT_EQ(cell->iCloudRequestID(), -1);
    EXPECT_TRUE(lastOf(ScriptedImageManager::Kind::Data).cancelled);
    library.images.deliverData(network.id, {}, 1, {true, {}, false, false});
    deliverWait();
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    EXPECT_TRUE(cloudy->iCloudDownloading);

    // A second cell showing the same item shows the stored 30% at once and issues its own new
    // request.
    auto *other = new HLPhotoPickerPicListCell;
    window->addSubview(other);
    other->setFrame({110, 100, 90.5, 90.5});
    other->setManager(manager);
    other->configPicListCell(cloudy, 0, 0);
    EXPECT_FALSE(other->downloadView()->isHidden());
    EXPECT_EQ(other->downloadView()->progressLabel()->text(), "30%");
    EXPECT_NE(lastOf(ScriptedImageManager::Kind::Data).id, network.id);
}

}  // namespace
