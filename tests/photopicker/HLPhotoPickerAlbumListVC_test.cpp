/*
 * Tests the photo picker's album list, opened from the grid's right bar button. It covers the
 * rows' plain-text titles and heights, and that an album found while the list is open waits for
 * the next opening. It checks that covers arriving late after fast scrolling land in their own
 * rows, that Cancel closes a presented or pushed picker, and that choosing the shown album returns
 * to the grid. PickerFixture supplies the scripted library, the grid, the stacks and open().
 */
#include "PickerFixture.h"

#include "photopicker/HLPhotoPickerAlbumListCell.h"
#include "photopicker/HLPhotoPickerAlbumListVC.h"
#include "photopicker/HLThumbnailSpinner.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>
#include <QSet>
#include <vector>

using orvotest::ScriptedImageManager;

namespace {

class AlbumList : public PickerFixture {
protected:
    // Taps the grid's right bar button and returns the screen then on top if it is the album list,
    // otherwise null.
    HLPhotoPickerAlbumListVC *openList() {
        ui.tap(grid->navigationItem()->rightBarButtonItem()->customView());
        settle();
        return qobject_cast<HLPhotoPickerAlbumListVC *>(grid->navigationController()->topViewController());
    }
    // Reads the titles of visible cells only, so off-screen rows are not counted.
    QStringList rowTitles(HLPhotoPickerAlbumListVC *list) const {
        QStringList titles;
        for (platform::TableViewCell *cell : list->tableView()->visibleCells())
            titles.append(static_cast<HLPhotoPickerAlbumListCell *>(cell)->titleLabel()->text());
        return titles;
    }
};

TEST_F(AlbumList, RowsReadNameAndCountAsPlainText) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 12));
    // An album named with markup checks that its name is shown as text, not rendered.
    library.addCollection(album(QStringLiteral("b"), QStringLiteral("<b>x</b>")),
                          photos(QStringLiteral("b"), 1));
    ASSERT_NO_FATAL_FAILURE(open());
    HLPhotoPickerAlbumListVC *list = openList();
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->title(), "相册");
    // Each title is the album's name with its count in brackets, the camera roll first.
    EXPECT_EQ(rowTitles(list), (QStringList{"最近项目(12)", "<b>x</b>(1)"}));
    // The second row is 80 points high.
    EXPECT_DOUBLE_EQ(list->tableView()->rectForRow({0, 1}).height(), 80);
    EXPECT_TRUE(ui.showsText("<b>x</b>(1)"));
    EXPECT_TRUE(ui.showsText("取消"));
}

TEST_F(AlbumList, AlbumsFoundAfterOpeningWaitForTheNextOpening) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 2));
    library.addCollection(album(QStringLiteral("a"), QStringLiteral("旅行")), photos(QStringLiteral("a"), 2));
    ASSERT_NO_FATAL_FAILURE(open());
    HLPhotoPickerAlbumListVC *list = openList();
    ASSERT_EQ(list->albumItemArray().size(), 2);
    // The manager's next full load finds a third album; the open list keeps its rows.
    library.addCollection(album(QStringLiteral("c"), QStringLiteral("家具")), photos(QStringLiteral("c"), 4));
    // The manager's full load finds the third album, yet the open list still shows 2 rows after a
    // reload; only a new opening shows 3.
    grid->manager()->getAllPhotoAlbums({}, {}, false);
    list->tableView()->reloadData();
    settle();
    EXPECT_EQ(rowTitles(list).size(), 2);
    list->navigationController()->popViewController(false);
    settle();
    EXPECT_EQ(openList()->albumItemArray().size(), 3);
}

TEST_F(AlbumList, FastScrollingNeverShowsACoverInTheWrongRow) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 3));
    for (int i = 0; i < 30; ++i)
        library.addCollection(album(QStringLiteral("a%1").arg(i), QStringLiteral("相册%1").arg(i)),
                              photos(QStringLiteral("a%1-").arg(i), 1));
    ASSERT_NO_FATAL_FAILURE(open());
    HLPhotoPickerAlbumListVC *list = openList();
    // Requests made before the scroll are set aside, so only covers asked for by the rows after
    // scrolling are delivered.
    QSet<ScriptedImageManager::ImageRequestId> before;
    for (const ScriptedImageManager::Request &request : library.images.requests()) before.insert(request.id);
    // Scrolling far down and back makes rows be used for other albums before any cover arrives;
    // each visible row must still show its spinner.
    list->tableView()->setContentOffset({0, 1600});
    settle();
    list->tableView()->setContentOffset({0, 0});
    settle();
    for (platform::TableViewCell *row : list->tableView()->visibleCells())
        EXPECT_FALSE(static_cast<HLPhotoPickerAlbumListCell *>(row)->loadingView()->isHidden());
    // Every cover arrives late, in order; each must land in the row of its own album, and only there.
    QHash<QString, QColor> colourOf;
    int shade = 0;
    for (const ScriptedImageManager::Request &request : library.images.requests()) {
        // Cancelled requests get no cover, so a row showing one of their colours would fail the
        // check below.
        if (before.contains(request.id) || request.cancelled) continue;
        QImage cover(4, 4, QImage::Format_RGB32);
        // 37 and 360 share no factor, so the hues stay distinct for 360 covers, more than the 31
        // albums need.
        const QColor colour = QColor::fromHsv((shade++ * 37) % 360, 200, 200);
        cover.fill(colour);
        colourOf.insert(request.asset.localIdentifier(), colour);
        library.images.deliverImage(request.id, platform::Image(cover));
    }
    ui.flush();
    const std::vector<platform::TableViewCell *> rows = list->tableView()->visibleCells();
    ASSERT_FALSE(rows.empty());
    for (platform::TableViewCell *row : rows) {
        auto *cell = static_cast<HLPhotoPickerAlbumListCell *>(row);
        SCOPED_TRACE(cell->titleLabel()->text().toStdString());
        // The expected colour is the one delivered for the row's own album asset; an invalid
        // colour means the row never asked.
        const QColor cover = colourOf.value(cell->item()->asset.localIdentifier());
        ASSERT_TRUE(cover.isValid()) << "the row asked for its cover";
        const platform::Image shown = cell->thumbView()->image();
        ASSERT_FALSE(shown.isNull()) << "its cover landed";
        EXPECT_EQ(shown.bitmap().pixelColor(0, 0).rgb(), cover.rgb());
        EXPECT_TRUE(cell->loadingView()->isHidden()) << "the spinner went with the cover's coming";
    }
}

TEST_F(AlbumList, CancelClosesAPresentedPicker) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 2));
    // open(false) presents the picker over root; Cancel must dismiss it.
    ASSERT_NO_FATAL_FAILURE(open(false));
    HLPhotoPickerAlbumListVC *list = openList();
    list->navRightClick();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AlbumList, CancelInAPushedPickerReturnsToTheCaller) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 2));
    // open(true) pushes the picker onto rootStack; Cancel must pop back to root.
    ASSERT_NO_FATAL_FAILURE(open(true));
    HLPhotoPickerAlbumListVC *list = openList();
    list->navRightClick();
    settle();
    EXPECT_EQ(rootStack->topViewController(), root);
}

TEST_F(AlbumList, CancelInAPushedGridAtTheRootOfItsStackDismisses) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 2));
    // Pushed by its own reckoning, yet the grid is the first screen of a presented stack.
    grid = nullptr;
    ASSERT_NO_FATAL_FAILURE(open(false));
    // The grid is marked as pushed, though it is the first screen of the presented stack; Cancel
    // from the hand-built list must still dismiss that stack.
    grid->setIsPush(true);
    auto *list = new HLPhotoPickerAlbumListVC;
    list->setManager(grid->manager());
    list->setIsPush(true);
    list->setPickerScreen(grid);
    stack->pushViewController(list, false);
    settle();
    list->navRightClick();
    settle();
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(AlbumList, ChoosingTheShownAlbumGoesBackToTheGrid) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 2));
    ASSERT_NO_FATAL_FAILURE(open());
    openList();
    // Taps the camera-roll row, the album the grid already shows; the grid comes back on top with
    // its title and both photos.
    ui.tap(QStringLiteral("最近项目(2)"));
    settle();
    EXPECT_EQ(stack->topViewController(), grid);
    EXPECT_EQ(grid->title(), "最近项目");
    EXPECT_EQ(grid->allArray().size(), 2);
}

}  // namespace
