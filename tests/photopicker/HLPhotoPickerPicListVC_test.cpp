/*
 * Drives the photo picker's grid screen against a scripted photo library, using the fixture's
 * open, tap, swipe and settle helpers. The Squares suite checks the item side and column gap
 * helpers against a left-aligned layout on three phone widths. The Grid fixture adds helpers that
 * read the shown selection numbers, find an item by predicate or asset id, and read the presented
 * alert's title. Each test fills the library and adjusts the shared config, then opens the grid.
 * It then drives taps, swipes, scripted image deliveries and progress reports, and finally checks
 * the manager, the cells, the bottom bar and the presented or pushed controllers.
 */
#include "PickerFixture.h"
#include "ScreenProfile.h"

#include "photopicker/HLDownloadProgressView.h"
#include "photopicker/HLPhotoPickerAlbumListVC.h"
#include "photopicker/HLPhotoPickerBarView.h"
#include "photopicker/HLPhotoPickerPreviewVC.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "uikit/UIView+VQPlaceholderView.h"

#include "support/EncodedImage.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>

using orvotest::ScriptedPhotoLibrary;
using platform::photos::AuthorizationStatus;

namespace {

// One phone case: the screen width, the column count, and the item side that itemSide must return
// for them.
struct SquareCase {
    double width;
    qint64 columns;
    double side;
};

class Squares : public ::testing::TestWithParam<SquareCase> {};

TEST_P(Squares, SideFollowsTheScreenWidthAndColumns) {
    const SquareCase c = GetParam();
    EXPECT_DOUBLE_EQ(HLPhotoPickerPicListVC::itemSide(c.width, c.columns), c.side);
}

// Every row, the short last one too, starts at the left edge and keeps the full rows' columns.
TEST_P(Squares, AShortLastRowKeepsTheColumnsOfTheFullRows) {
    const SquareCase c = GetParam();
    platform::LeftAlignedCollectionViewLayout layout;
    layout.itemSize = {c.side, c.side};
    // The gap must fill what the 2-point insets and the items leave. For 375 wide with 4 columns
    // of 90.5: 375 − 4 = 371, and 371 − 362 = 9, which over 3 gaps gives 3.
    layout.minimumInteritemSpacing = HLPhotoPickerPicListVC::columnGap(c.width, c.columns, c.side);
    layout.sectionInset = {0, 2, 0, 2};
    // Two more than a full row, so the second row is a short one holding two items.
    const int count = int(c.columns) + 2;
    layout.prepare({c.width, 800}, {count});
    for (int i = 0; i < count; ++i) {
        const int column = i % int(c.columns);
        SCOPED_TRACE(i);
        // Item i must share the left edge of the first-row item in its column, within 0.01.
        EXPECT_NEAR(layout.frameForItem({0, i}).left(), layout.frameForItem({0, column}).left(), 0.01);
        // With a zero top inset only the first row sits at top 0, so every index past the first
        // row must lie lower.
        EXPECT_EQ(layout.frameForItem({0, i}).top() > 0, i >= c.columns);
    }
    // The last column of a full row must end at the right inset. For example, 414 wide with 4
    // columns of 100 ends at 412.
    EXPECT_NEAR(layout.frameForItem({0, int(c.columns) - 1}).right(), c.width - 2, 0.01);
}

// For 414: 410 − 400 leaves 10, about 3.33 per gap. For 320 with three 103-point columns: 316 −
// 309 leaves 7, which is 3.5 per each of 2 gaps.
INSTANTIATE_TEST_SUITE_P(Phones, Squares,
                         ::testing::Values(SquareCase{375, 4, 90.5}, SquareCase{414, 4, 100},
                                           SquareCase{320, 3, 103}));

class Grid : public PickerFixture {
protected:
    // Fills the camera roll with count photos whose ids take the prefix p, such as p3 in later
    // tests.
    void addRoll(int count) { library.addCollection(cameraRoll(), photos(QStringLiteral("p"), count)); }
    // Collects the visible selection numbers in list order. Indexes where cellAt gives no cell are
    // skipped, so only cells in view count.
    QList<QString> badges() const {
        QList<QString> shown;
        for (int i = 0; i < grid->allArray().size(); ++i) {
            HLPhotoPickerPicListCell *cell = cellAt(i);
            if (cell && !cell->selectIndexLabel()->isHidden()) shown.append(cell->selectIndexLabel()->text());
        }
        return shown;
    }
    // Returns the first index whose item passes the test, or -1 when none does.
    int indexOf(const std::function<bool(const HLPhotoItemPtr &)> &test) const {
        for (int i = 0; i < grid->allArray().size(); ++i)
            if (test(grid->allArray().at(i))) return i;
        return -1;
    }
    int indexOfAsset(const QString &id) const {
        return indexOf([&](const HLPhotoItemPtr &item) { return item->asset.localIdentifier() == id; });
    }
    // The presented alert's title, or an empty string when nothing is presented or the presented
    // controller is not an alert.
    QString alertTitle() const {
        auto *alert = qobject_cast<platform::AlertController *>(grid->presentedViewController());
        return alert ? alert->title() : QString();
    }
};

// The refusal test runs once for each authorization status listed below.
class Refusal : public Grid, public ::testing::WithParamInterface<AuthorizationStatus> {};

TEST_P(Refusal, ShowsThePlaceholderAndTheSettingsAlert) {
    addRoll(3);
    library.status = GetParam();
    // Cleared first, so the single opened URL counted after the confirm tap belongs to this run.
    platform::system::clearOpenedURLs();
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    // The alert shows asynchronously, so wait for it before checking anything.
    EXPECT_TRUE(orvotest::waitUntil([&] { return grid->presentedViewController() != nullptr; }));
    settle();
    EXPECT_EQ(grid->title(), "所有照片");
    // Without access there is no right bar button, which elsewhere opens the album list.
    EXPECT_EQ(grid->navigationItem()->rightBarButtonItem(), nullptr);
    EXPECT_NE(vq_placeholderContainer(grid->view()), nullptr);
    EXPECT_TRUE(ui.showsText("无法访问相册 请在设置-隐私-相册中允许访问相册"));
    auto *alert = qobject_cast<platform::AlertController *>(grid->presentedViewController());
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->title(), "无法访问相册");
    EXPECT_EQ(alert->message(), "请在设置-隐私-相册中允许访问相册");
    ui.snapshot("photopicker_grid_refused");
    ui.tap(QStringLiteral("确定"));
    settle();
    EXPECT_EQ(platform::system::openedURLs().size(), 1);
    // Even after the confirm tap nothing is loaded, though the roll holds three photos.
    EXPECT_TRUE(grid->allArray().isEmpty());
}

// Limited is treated as a refusal here, the same as Denied and Restricted.
INSTANTIATE_TEST_SUITE_P(Statuses, Refusal,
                         ::testing::Values(AuthorizationStatus::Denied, AuthorizationStatus::Limited,
                                           AuthorizationStatus::Restricted));

TEST_F(Grid, LibraryWithoutCameraRollShowsTheEmptyGrid) {
    library.addCollection(album(QStringLiteral("a"), QStringLiteral("旅行")), photos(QStringLiteral("a"), 2));
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    // Wait for the loading HUD to hide before reading the list, which must stay empty with no
    // camera roll.
    ASSERT_TRUE(orvotest::waitUntil([&] { return !hudShown(); }));
    settle();
    EXPECT_TRUE(grid->allArray().isEmpty());
    EXPECT_DOUBLE_EQ(grid->photoListView()->contentOffset().y(), 0);
    // The left bar button closes the picker, leaving the root with nothing presented.
    ui.tap(grid->navigationItem()->leftBarButtonItem()->customView());
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Grid, CameraRollOpensAtItsLastItemUnlessNewestFirst) {
    addRoll(40);
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(grid->title(), "所有照片");
    ASSERT_EQ(grid->allArray().size(), 40);
    EXPECT_NE(cellAt(39), nullptr);
    // In the default oldest-first order the grid scrolls down toward the last item.
    EXPECT_GT(grid->photoListView()->contentOffset().y(), 0);
    const QRectF last = grid->photoListView()->frameForItem({0, 39});
    // The view's bottom must fall within 3.5 of the last item's bottom, which leaves room for the
    // 3-point footer under it.
    EXPECT_NEAR(grid->photoListView()->contentOffset().y() + grid->photoListView()->bounds().height(),
                last.bottom(), 3.5);
    deliverThumbnails();
    ui.snapshot("photopicker_grid_camera_roll");
}

TEST_F(Grid, NewestFirstStaysAtTheTop) {
    addRoll(40);
    // Newest first leaves the grid at offset 0, with the first cell in view.
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_DOUBLE_EQ(grid->photoListView()->contentOffset().y(), 0);
    EXPECT_NE(cellAt(0), nullptr);
}

TEST_F(Grid, AShortLastRowStartsAtTheLeftEdge) {
    addRoll(6);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    deliverThumbnails();
    // On this screen four items fill a row, so item 4 opens the short row at the 2-point inset and
    // item 5 lines up under item 1.
    EXPECT_EQ(grid->photoListView()->frameForItem({0, 4}).left(), 2);
    EXPECT_EQ(grid->photoListView()->frameForItem({0, 5}).left(), grid->photoListView()->frameForItem({0, 1}).left());
    ui.snapshot("photopicker_grid_short_last_row");
}

TEST_F(Grid, LayoutHasTheBarAndThreePointGaps) {
    addRoll(8);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    platform::CollectionViewLayout *layout = grid->flowLayout();
    EXPECT_DOUBLE_EQ(layout->minimumLineSpacing, 3);
    EXPECT_DOUBLE_EQ(layout->minimumInteritemSpacing, 3) << "the gap a full row leaves on a 375-point phone";
    // A 3-point header sits above the first row, so item 0 starts at top 3.
    EXPECT_EQ(grid->photoListView()->frameForHeader(0),
              QRectF(0, 0, grid->photoListView()->bounds().width(), 3));
    EXPECT_EQ(grid->photoListView()->frameForItem({0, 0}), QRectF(2, 3, 90.5, 90.5));
    // Row two starts after the header, one side and one gap: 3 + 90.5 + 3 = 96.5.
    EXPECT_DOUBLE_EQ(grid->photoListView()->frameForItem({0, 4}).top(), 3 + 90.5 + 3);
    // Column 3 sits three side-plus-gap steps right: 2 + 3 × 93.5 = 282.5. It therefore ends at
    // 373, the right inset of a 375 screen.
    EXPECT_EQ(grid->photoListView()->frameForItem({0, 3}), QRectF(2 + 3 * 93.5, 3, 90.5, 90.5));
    const QRectF footer = grid->photoListView()->frameForFooter(0);
    EXPECT_DOUBLE_EQ(footer.height(), 3);
    // Eight items fill two rows, so the footer starts at 187 and the content ends at 190.
    EXPECT_DOUBLE_EQ(footer.top(), 3 + 90.5 + 3 + 90.5);
    EXPECT_DOUBLE_EQ(grid->photoListView()->contentSize().height(), footer.bottom());
    HLPhotoPickerBarView *bar = grid->bottomBarView();
    ASSERT_NE(bar, nullptr);
    EXPECT_DOUBLE_EQ(bar->frame().height(), 50);
    // panGesView's bottom must meet the top of the 50-point bar, and the bar must end 34 points
    // above the view's bottom.
    EXPECT_DOUBLE_EQ(grid->panGesView()->frame().bottom(), bar->frame().top());
    EXPECT_DOUBLE_EQ(bar->frame().bottom(), grid->view()->bounds().height() - 34);
}

TEST_F(Grid, RestoredSelectionShowsBeforeTheListLoads) {
    addRoll(6);
    config->reverseDate = true;
    const auto assets = photos(QStringLiteral("p"), 6);
    // Restored in the order p3 then p1, which decides their numbers once the cells show.
    lastSelected = {HLPhotoItem::photoModelWithPHAsset(assets[3]),
                    HLPhotoItem::photoModelWithPHAsset(assets[1])};
    ASSERT_NO_FATAL_FAILURE(open(false, false));
    // The count and the bar label are read before the list has loaded.
    EXPECT_EQ(grid->manager()->selectedCount(), 2);
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "2");
    ASSERT_TRUE(orvotest::waitUntil([&] { return !grid->allArray().isEmpty(); }));
    settle();
    EXPECT_EQ(cellAt(indexOfAsset("p3"))->selectIndexLabel()->text(), "1");
    EXPECT_EQ(cellAt(indexOfAsset("p1"))->selectIndexLabel()->text(), "2");
    EXPECT_EQ(badges().size(), 2);
}

TEST_F(Grid, TapsNumberTheSelectionAndTheNinthPhotoIsTheLast) {
    addRoll(12);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    // Nine taps reach the limit that the alert text below names.
    for (int i = 0; i < 9; ++i) ASSERT_NO_FATAL_FAILURE(tapCell(i));
    EXPECT_EQ(grid->manager()->selectedCount(), 9);
    EXPECT_EQ(cellAt(8)->selectIndexLabel()->text(), "9");
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "9");
    // Once full, unselected cells show the can't-select mask and selected ones don't.
    EXPECT_FALSE(cellAt(10)->unableSelectMaskLayer()->isHidden());
    EXPECT_TRUE(cellAt(2)->unableSelectMaskLayer()->isHidden());
    deliverThumbnails();
    ui.snapshot("photopicker_grid_nine_selected");
    // A tenth pick is refused with the limit alert, and the grid holds that alert as
    // warningAlertCtl.
    ASSERT_NO_FATAL_FAILURE(tapCell(9));
    EXPECT_EQ(alertTitle(), QStringLiteral("最多只能选择%1张图片").arg(9));
    EXPECT_EQ(grid->warningAlertCtl(), grid->presentedViewController());
    // One alert at a time: the next refusal builds none while it shows.
    platform::AlertController *first = grid->warningAlertCtl();
    grid->collectionViewDidSelectItem({0, 10});
    EXPECT_EQ(grid->warningAlertCtl(), first);
    ui.tap(QStringLiteral("我知道了"));
    settle();
    // Dismissing clears the held alert, so the next refusal builds a new one.
    EXPECT_EQ(grid->warningAlertCtl(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tapCell(10));
    EXPECT_EQ(alertTitle(), QStringLiteral("最多只能选择%1张图片").arg(9));
    EXPECT_EQ(grid->manager()->selectedCount(), 9);
}

TEST_F(Grid, DeselectingRenumbersTheRest) {
    addRoll(6);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(tapCell(0));
    ASSERT_NO_FATAL_FAILURE(tapCell(1));
    ASSERT_NO_FATAL_FAILURE(tapCell(2));
    // The fourth tap hits item 1 again and deselects it, so item 2's number drops from 3 to 2.
    ASSERT_NO_FATAL_FAILURE(tapCell(1));
    EXPECT_TRUE(cellAt(1)->selectIndexLabel()->isHidden());
    EXPECT_EQ(cellAt(2)->selectIndexLabel()->text(), "2");
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "2");
}

TEST_F(Grid, SeparateKindsAreRefusedWithTheManagersTexts) {
    QList<platform::photos::PhotoAsset> assets = photos(QStringLiteral("p"), 4);
    assets.append(ScriptedPhotoLibrary::video(QStringLiteral("v"), 12));
    library.addCollection(cameraRoll(), assets);
    // With this config the list holds the video as well (the search below must find it), and at
    // most two stills may be chosen.
    config->type = 2;
    config->selectTogether = false;
    config->setPhotoMaxNum(2);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    QList<int> stills;
    for (int i = 0; i < grid->allArray().size(); ++i)
        if (grid->allArray().at(i)->subType == 0) stills.append(i);
    ASSERT_EQ(stills.size(), 4);
    ASSERT_NO_FATAL_FAILURE(tapCell(stills[0]));
    ASSERT_NO_FATAL_FAILURE(tapCell(stills[1]));
    ASSERT_NO_FATAL_FAILURE(tapCell(stills[2]));
    // The third still is refused; only that some alert shows is checked, not its text.
    EXPECT_FALSE(alertTitle().isEmpty());
    EXPECT_EQ(grid->manager()->selectedCount(), 2);
    // Dismissed first, since a shown alert keeps the next one from being built.
    ui.tap(QStringLiteral("我知道了"));
    settle();
    const int video = indexOf([](const HLPhotoItemPtr &item) { return item->subType == 1; });
    ASSERT_GE(video, 0);
    ASSERT_NO_FATAL_FAILURE(tapCell(video));
    // With stills chosen, the video is refused with the manager's text about mixing kinds.
    EXPECT_EQ(alertTitle(), "视频不能和图片同时选择");
    EXPECT_EQ(grid->manager()->selectedCount(), 2);
}

TEST_F(Grid, OneSwipeSelectsFiveInTheOrderTouched) {
    addRoll(12);
    config->rowCount = 6;
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    // Forty steps from cell 0's center to cell 4's, numbering every cell passed in the order
    // reached.
    swipeThrough({cellCenter(0), cellCenter(4)}, 40);
    EXPECT_EQ(badges(), (QList<QString>{"1", "2", "3", "4", "5"}));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(cellAt(i)->selectIndexLabel()->text(), QString::number(i + 1));
}

TEST_F(Grid, MovingBackInTheSamePanDeselectsOnEntry) {
    addRoll(12);
    config->rowCount = 6;
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    // Out to cell 4 and back to 2 in one pan: entering 3 and then 2 again deselects them, while 4
    // keeps its selection.
    swipeThrough({cellCenter(0), cellCenter(4), cellCenter(2)}, 40);
    EXPECT_TRUE(cellAt(3)->selectIndexLabel()->isHidden());
    EXPECT_TRUE(cellAt(2)->selectIndexLabel()->isHidden());
    // What is left is 0, 1 and 4, renumbered 1 to 3.
    EXPECT_EQ(grid->manager()->selectedCount(), 3);
    EXPECT_EQ(cellAt(0)->selectIndexLabel()->text(), "1");
    EXPECT_EQ(cellAt(1)->selectIndexLabel()->text(), "2");
    EXPECT_EQ(cellAt(4)->selectIndexLabel()->text(), "3");
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "3");
}

TEST_F(Grid, TheSwipeKeepsItsMovesWhileTheGridScrolls) {
    addRoll(60);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    // Up first: the grid takes the drag and scrolls with the finger, which stays on its cell; then
    // sideways into the next cell, which the swipe still sees.
    const QPointF start = cellCenter(4);
    const QPointF raised = start - QPointF(0, 80);
    const QPointF beside = raised + QPointF(cellCenter(5).x() - start.x(), 0);
    swipeThrough({start, raised, beside}, 20);
    // The grid must have scrolled more than 40 of the 80 points moved. The selection must hold
    // exactly cells 4 and 5, in that order.
    EXPECT_GT(grid->photoListView()->contentOffset().y(), 40);
    EXPECT_EQ(grid->manager()->selectedList,
              (QList<HLPhotoItemPtr>{grid->allArray().at(4), grid->allArray().at(5)}));
}

TEST_F(Grid, AFingerRestingInTheGapChangesNothing) {
    addRoll(12);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    const QRectF first = platform::rectInAncestor(cellAt(0), window.get());
    const QRectF below = platform::rectInAncestor(cellAt(4), window.get());
    // A point halfway between row one and row two, in the first column.
    const QPointF gap(first.center().x(), (first.bottom() + below.top()) / 2);
    // The rows must be over 2 points apart, so the gap point lies on no cell.
    ASSERT_GT(below.top() - first.bottom(), 2);
    // Starts on cell 0, then wiggles inside the gap; only the first cell may end up selected.
    swipeThrough({first.center(), gap, gap + QPointF(1, 0), gap, gap + QPointF(1, 0)}, 4);
    EXPECT_EQ(grid->manager()->selectedCount(), 1);
    EXPECT_EQ(badges(), QList<QString>{"1"});
}

TEST_F(Grid, SingleSelectReplacesTheSelectionAndOpensThePreviewer) {
    addRoll(6);
    // In status view type 2 there is no bottom bar, and cells hide their select mark.
    config->setSelectedStatusViewType(2);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    EXPECT_EQ(grid->bottomBarView(), nullptr);
    EXPECT_TRUE(cellAt(0)->selectStatusView()->isHidden());
    ASSERT_NO_FATAL_FAILURE(tapCell(0));
    auto *preview = qobject_cast<HLPhotoPickerPreviewVC *>(stack->topViewController());
    ASSERT_NE(preview, nullptr);
    // The previewer gets only the tapped item, at index 0, and shares the grid's manager.
    EXPECT_EQ(preview->modelArray(), QList<HLPhotoItemPtr>{grid->allArray().at(0)});
    EXPECT_EQ(preview->currentModelIndex(), 0);
    EXPECT_EQ(preview->manager(), grid->manager());
    stack->popViewController(false);
    settle();
    ASSERT_NO_FATAL_FAILURE(tapCell(2));
    // A later tap replaces the selection rather than adding to it.
    EXPECT_EQ(grid->manager()->selectedList, QList<HLPhotoItemPtr>{grid->allArray().at(2)});
}

TEST_F(Grid, ALimitOfOneHasNoSwipe) {
    addRoll(6);
    config->setMaxNum(1);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    // With a limit of one, a swipe across four cells selects nothing.
    ui.swipe(cellCenter(0), cellCenter(3), 12);
    settle();
    EXPECT_EQ(grid->manager()->selectedCount(), 0);
}

TEST_F(Grid, AnotherAlbumKeepsTheSelectionAndTakesItsName) {
    addRoll(6);
    library.addCollection(album(QStringLiteral("trip"), QStringLiteral("旅行")),
                          photos(QStringLiteral("t"), 3));
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(tapCell(0));
    ASSERT_NO_FATAL_FAILURE(tapCell(1));
    // The right bar button opens the album list, whose rows show the name followed by the count.
    ui.tap(grid->navigationItem()->rightBarButtonItem()->customView());
    settle();
    auto *albums = qobject_cast<HLPhotoPickerAlbumListVC *>(stack->topViewController());
    ASSERT_NE(albums, nullptr);
    ASSERT_TRUE(ui.showsText("旅行(3)"));
    ui.snapshot("photopicker_album_list");
    ui.tap(QStringLiteral("旅行(3)"));
    settle();
    EXPECT_EQ(stack->topViewController(), grid);
    EXPECT_EQ(grid->title(), "旅行");
    EXPECT_EQ(grid->allArray().size(), 3);
    // The two picks from the roll carry over, so the first tap in the album gets number 3.
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "2");
    ASSERT_NO_FATAL_FAILURE(tapCell(0));
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "3");
    EXPECT_EQ(cellAt(0)->selectIndexLabel()->text(), "3");
}

TEST_F(Grid, ACloudItemDownloadsWithItsPercentageAndThenCountsAsLocal) {
    QList<platform::photos::PhotoAsset> assets = photos(QStringLiteral("p"), 3);
    assets.append(ScriptedPhotoLibrary::image(QStringLiteral("cloud"), 0, true));
    library.addCollection(cameraRoll(), assets);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    const int cloud = indexOfAsset("cloud");
    ASSERT_GE(cloud, 0);
    ASSERT_TRUE(cellAt(cloud)->photoItem()->isICloud);
    EXPECT_FALSE(cellAt(cloud)->iCloudIcon()->isHidden());
    // Tapping a cloud item starts a download instead of selecting it.
    ASSERT_NO_FATAL_FAILURE(tapCell(cloud));
    EXPECT_EQ(grid->manager()->selectedCount(), 0);
    // Returns the latest data request, or a default request when there is none.
    auto lastData = [&] {
        orvotest::ScriptedImageManager::Request found;
        for (const auto &request : library.images.requests())
            if (request.kind == orvotest::ScriptedImageManager::Kind::Data) found = request;
        return found;
    };
    const auto first = lastData();
    // The first data request answers with no bytes and scripted info. The grid then makes a second
    // request, which the test follows as the download.
    library.images.deliverData(first.id, {}, 1, {false, {}, false, true});
    ui.flush();
    const auto network = lastData();
    // A second tap while it downloads starts nothing.
    ASSERT_NO_FATAL_FAILURE(tapCell(cloud));
    // A second tap must leave that request as the latest one.
    EXPECT_EQ(lastData().id, network.id);
    library.images.reportProgress(network.id, 0.62);
    ui.flush();
    // A progress of 0.62 must show on the cell as 62%.
    EXPECT_TRUE(ui.showsText("62%"));
    deliverThumbnails();
    ui.snapshot("photopicker_grid_cloud_downloading");
    // Once the bytes arrive, the cloud icon and the progress view hide, and the item joins the
    // manager's iCloudUploadCopy.
    library.images.deliverData(network.id, QByteArray("picture"), 1);
    ui.flush();
    settle();
    EXPECT_TRUE(cellAt(cloud)->iCloudIcon()->isHidden());
    EXPECT_TRUE(cellAt(cloud)->downloadView()->isHidden());
    EXPECT_TRUE(grid->manager()->iCloudUploadCopy().contains(grid->allArray().at(cloud)));
    // The next list of the same album takes it as a local item.
    grid->didAlbumListSelectAlbum(grid->albumItem());
    settle();
    // The same asset now loads with isICloud false, so a tap selects it at once.
    EXPECT_FALSE(grid->allArray().at(indexOfAsset("cloud"))->isICloud);
    ASSERT_NO_FATAL_FAILURE(tapCell(indexOfAsset("cloud")));
    EXPECT_EQ(grid->manager()->selectedCount(), 1);
}

// Reloads (a deselect, the list again after the previewer) keep a running download, whose progress
// reaches the cell that shows the item now; closing the picker cancels it.
TEST_F(Grid, AReloadKeepsARunningDownloadAndClosingThePickerCancelsIt) {
    QList<platform::photos::PhotoAsset> assets = photos(QStringLiteral("p"), 3);
    assets.append(ScriptedPhotoLibrary::image(QStringLiteral("cloud"), 0, true));
    library.addCollection(cameraRoll(), assets);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    auto dataRequests = [&] {
        QList<orvotest::ScriptedImageManager::Request> found;
        for (const auto &request : library.images.requests())
            if (request.kind == orvotest::ScriptedImageManager::Kind::Data) found.append(request);
        return found;
    };
    const int cloud = indexOfAsset("cloud");
    // Any index other than the cloud item, so it is a plain photo.
    const int photo = cloud == 0 ? 1 : 0;
    ASSERT_NO_FATAL_FAILURE(tapCell(photo));
    ASSERT_NO_FATAL_FAILURE(tapCell(cloud));
    // The empty first answer leads to the second request that is counted below.
    library.images.deliverData(dataRequests().last().id, {}, 1, {false, {}, false, true});
    ui.flush();
    ASSERT_EQ(dataRequests().size(), 2);
    const auto network = dataRequests().last();
    library.images.reportProgress(network.id, 0.4);
    ui.flush();

    ASSERT_NO_FATAL_FAILURE(tapCell(photo));  // the deselect reloads the cells in sight
    grid->photoPickerPreviewDidPop();  // the whole list again
    settle();
    EXPECT_EQ(dataRequests().size(), 2) << "no second download";
    // The single running request must not have been cancelled by either reload.
    EXPECT_FALSE(dataRequests().last().cancelled);
    EXPECT_FALSE(cellAt(cloud)->downloadView()->isHidden());
    // The cell shown after the reloads carries the 40% reported before them, then follows the next
    // report.
    EXPECT_EQ(cellAt(cloud)->downloadView()->progressLabel()->text(), "40%");
    library.images.reportProgress(network.id, 0.7);
    ui.flush();
    EXPECT_EQ(cellAt(cloud)->downloadView()->progressLabel()->text(), "70%");

    // The QPointer turns null once the grid is destroyed, which marks the picker as fully closed.
    QPointer<HLPhotoPickerPicListVC> watched = grid;
    grid->navLeftClick();
    ASSERT_TRUE(orvotest::waitUntil([&] {
        // Events are pumped in short steps until the grid is gone.
        settle(0.1);
        return watched.isNull();
    }));
    EXPECT_TRUE(dataRequests().last().cancelled) << "closing the picker ends its download";
}

TEST_F(Grid, ACloudItemWithoutDownloadsShowsTheNotice) {
    library.addCollection(cameraRoll(), {ScriptedPhotoLibrary::image(QStringLiteral("cloud"), 0, true)});
    // With downloads off, a tap on a cloud item shows a HUD notice and selects nothing.
    config->downloadICloudAsset = false;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(tapCell(0));
    EXPECT_EQ(ui.hudText(window.get()), "尚未从iCloud上下载，请至系统相册下载完毕后选择");
    EXPECT_EQ(grid->manager()->selectedCount(), 0);
    // After 1.6 seconds the notice must have hidden.
    settle(1.6);
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
}

TEST_F(Grid, OriginalIsWrittenAtOnce) {
    addRoll(3);
    ASSERT_NO_FATAL_FAILURE(open());
    // One tap turns original on, both in the manager and in user defaults.
    ui.tap(grid->bottomBarView()->originalBtn());
    EXPECT_TRUE(grid->manager()->isOriginal);
    // The standard defaults are reset before each read, so the value read is one the tap stored.
    platform::UserDefaults::resetStandard();
    EXPECT_TRUE(
        platform::UserDefaults::standard().value(HLPhotoPickerManager::kOriginalDefaultsKey).toBool());
    ui.tap(grid->bottomBarView()->originalBtn());
    platform::UserDefaults::resetStandard();
    EXPECT_FALSE(
        platform::UserDefaults::standard().value(HLPhotoPickerManager::kOriginalDefaultsKey).toBool());
}

TEST_F(Grid, SendRunsTheDoneStepAndTheCallerReceivesFiles) {
    addRoll(4);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    ASSERT_NO_FATAL_FAILURE(tapCell(1));
    ASSERT_NO_FATAL_FAILURE(tapCell(3));
    ui.tap(grid->bottomBarView()->doneBtn());
    // Done starts data requests for the chosen items; wait until one of them is live.
    ASSERT_TRUE(orvotest::waitUntil([&] {
        for (const auto &request : library.images.requests())
            if (request.kind == orvotest::ScriptedImageManager::Kind::Data && !request.cancelled) return true;
        return false;
    }));
    // Every data request is answered with an encoded 40×30 image.
    for (const auto &request : library.images.requests())
        if (request.kind == orvotest::ScriptedImageManager::Kind::Data) {
            library.images.deliverData(request.id, orvotest::encodedImage({40, 30}, Qt::darkCyan), 1);
        }
    ASSERT_TRUE(orvotest::waitUntil([&] { return !caller->finished.isEmpty(); }));
    settle();
    // The caller gets one finished batch holding both items, each written to a file that exists,
    // and the picker is dismissed.
    ASSERT_EQ(caller->finished.first().size(), 2);
    for (const HLPhotoItemPtr &item : caller->finished.first()) EXPECT_TRUE(QFile::exists(item->filepath));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

}  // namespace
