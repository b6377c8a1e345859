/*
 * Checks the thumbnail strip shown under the previewer, and its cells, in a live window over a
 * scripted photo library whose image requests the tests answer by hand. build() places an 88-point
 * strip, fills it with chosen photo items and records each move the strip reports. Helpers then
 * read cells by index, measure border widths, note which on-screen cells a call reloads and drive
 * a long-press drag in small steps. The tests cover the thumbnail layout, the framed current item
 * and its scrolling, the dimming of unchosen items, the video mark, thumbnail loading and its
 * spinner, appending and removing, the shake and both drag-to-reorder paths.
 */
#include "photopicker/HLPreviewBar.h"

#include "photopicker/HLPreviewBarCell.h"
#include "photopicker/HLThumbnailSpinner.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/LayerAnimation.h"
#include "platform/ui/LongPressGesture.h"
#include "platform/ui/WindowFixture.h"
#include "support/EventLoop.h"
#include "support/ScriptedPhotoLibrary.h"

#include <gtest/gtest.h>

#include <QTest>
#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>

using orvotest::ScriptedImageManager;
using orvotest::ScriptedPhotoLibrary;

namespace {

using Move = std::tuple<HLPhotoItemPtr, qint64, qint64>;

class Strip : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        settle();
    }

    // A strip as the previewer holds it: 88 points high across the window, low on the screen.
    void build(int count, bool reorderable = false) {
        // The strip sits at y 500, 88 high across the 375-point window; reorderable decides
        // whether its own long press can move thumbnails.
        strip = new HLPreviewBar(QRectF(0, 500, 375, 88), window.get(), reorderable);
        window->addSubview(strip);
        items.clear();
        // Every item starts as a chosen photo, so no cell is dimmed until a test unchooses one.
        for (int i = 0; i < count; ++i) items.append(item(HLPhotoItem::Photo));
        strip->setDataSource(items);
        // Each reported move is kept as (item, from, to), to be compared against Move values.
        strip->setDidMoveItem([this](const HLPhotoItemPtr &moved, qint64 from, qint64 to) {
            moves.append({moved, from, to});
        });
        strip->reloadData();
        settle();
    }

    static HLPhotoItemPtr item(quint64 type) {
        // The counter is static, so ids stay distinct across all tests in a run (strip1, strip2
        // and on) and no two items share a library request.
        static int next = 0;
        const QString id = QStringLiteral("strip%1").arg(++next);
        auto made = HLPhotoItem::photoModelWithPHAsset(ScriptedPhotoLibrary::image(id));
        made->type = type;
        made->selected = true;
        return made;
    }
    static platform::Image picture(Qt::GlobalColor color) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(color);
        return platform::Image(image);
    }

    HLPreviewBarCell *cellAt(int index) const {
        // The list has cells only for items in sight, so this is null for items scrolled away or
        // past the end.
        return static_cast<HLPreviewBarCell *>(strip->collectionView()->cellForItem({0, index}));
    }
    double borderOf(int index) const {
        HLPreviewBarCell *cell = cellAt(index);
        // -1 tells a missing cell apart from a cell with no border, which reads 0.
        return cell ? cell->borderLayer()->borderWidth() : -1;
    }
    QPointF centerInWindow(int index) const {
        return platform::rectInAncestor(cellAt(index), window.get()).center();
    }
    // Runs the call and settles; answers which of the items in sight before it the list asked cells for
    // again (reloaded them). Items that only scroll into sight do not count.
    std::vector<int> reloadedBy(const std::function<void()> &call) {
        platform::CollectionView *list = strip->collectionView();
        // Only items visible before the call are considered, so cells that merely scroll into view
        // are not taken as reloads.
        const std::vector<platform::IndexPath> before = list->indexPathsForVisibleItems();
        auto asked = std::make_shared<std::set<int>>();
        const auto original = list->dataSource.cellForItem;
        // The data source hook is wrapped to note every item a cell is asked for, then passes the
        // call on, so the list still gets real cells.
        list->dataSource.cellForItem = [original, asked](platform::CollectionView *l,
                                                         platform::IndexPath path) {
            asked->insert(path.item());
            return original(l, path);
        };
        call();
        settle();
        // The original hook goes back after settling, so later reloads are not counted.
        list->dataSource.cellForItem = original;
        std::vector<int> reloaded;
        for (const platform::IndexPath &path : before)
            if (asked->count(path.item())) reloaded.push_back(path.item());
        return reloaded;
    }
    // A finger held on the thumbnail, then moved in small steps to the window point, and lifted.
    void drag(QPointF from, QPointF to) {
        QList<QPointF> moves;
        // Steps are at most 8 points: from the first thumbnail's centre at x 44 to the third's at
        // x 190 is 146 points, giving ceil(18.25) + 1 = 20 steps of 7.3.
        const int steps = int(std::ceil(QLineF(from, to).length() / 8)) + 1;
        for (int i = 1; i <= steps; ++i) moves.append(from + (to - from) * i / steps);
        ui.longPressAt(from, moves);
        settle();
    }

    ScriptedPhotoLibrary library;
    HLPreviewBar *strip = nullptr;
    QList<HLPhotoItemPtr> items;
    QList<Move> moves;
};

TEST_F(Strip, EightyEightPointsHighGivesFiftyEightPointThumbnailsFifteenApart) {
    build(3);
    // With 15-point insets a 58-point thumbnail fills the 88-point height (15 + 58 + 15), and each
    // next one starts 73 points on: 15, 88, 161.
    const QList<QRectF> expected = {{15, 15, 58, 58}, {88, 15, 58, 58}, {161, 15, 58, 58}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(strip->collectionView()->frameForItem({0, i}), expected[i]) << i;
        ASSERT_NE(cellAt(i), nullptr);
        EXPECT_EQ(cellAt(i)->frame(), expected[i]) << i;
        EXPECT_EQ(cellAt(i)->imageView()->frame(), QRectF(0, 0, 58, 58));
    }
    // The content width is the insets at both ends plus three thumbnails and two gaps: 15 + 174 +
    // 30 + 15 = 234.
    EXPECT_EQ(strip->collectionView()->contentSize().width(), 15 + 3 * 58 + 2 * 15 + 15);
    EXPECT_EQ(strip->borderWidth(), 2);
    EXPECT_EQ(strip->borderColor(), QColor(Qt::black));
    EXPECT_FALSE(strip->enablePanGes());
    // A later height leaves the thumbnails as they were.
    strip->setFrame(QRectF(0, 480, 375, 120));
    strip->reloadData();
    settle();
    // Only the list follows the new frame, stretched to 120 high.
    EXPECT_EQ(strip->collectionView()->frame(), QRectF(0, 0, 375, 120));
    EXPECT_EQ(strip->collectionView()->frameForItem({0, 0}).size(), QSizeF(58, 58));
}

TEST_F(Strip, TheCurrentItemIsFramedCentredAndOnlyTheTwoCellsConcernedReload) {
    build(12);
    platform::CollectionView *list = strip->collectionView();
    auto centredOffset = [&](int index) {
        // The offset that puts the item's centre in the middle of the list, clamped to the
        // scrollable range: with 12 items the content is 891 wide, so offsets run from 0 to 516;
        // item 2's centre at 190 gives 2.5, and item 4's at 336 gives 148.5.
        const double wanted = list->frameForItem({0, index}).center().x() - list->bounds().width() / 2;
        return std::clamp(wanted, 0.0, list->contentSize().width() - list->bounds().width());
    };
    using Rows = std::vector<int>;

    // No item was current before, so only the newly framed one reloads.
    EXPECT_EQ(reloadedBy([&] { strip->setSelectAsset(items[2]); }), Rows{2});
    EXPECT_EQ(borderOf(2), 2);
    EXPECT_EQ(cellAt(2)->borderLayer()->borderColor(), QColor(Qt::black));
    EXPECT_DOUBLE_EQ(list->contentOffset().x(), centredOffset(2));

    // The new colour and width take effect when the next current cell is drawn, so item 4 gets
    // them.
    strip->setBorderColor(Qt::red);
    strip->setBorderWidth(3);
    // Moving the frame reloads the cell losing it and the one gaining it, and no other.
    EXPECT_EQ(reloadedBy([&] { strip->setSelectAsset(items[4]); }), (Rows{2, 4}));
    EXPECT_EQ(borderOf(4), 3);
    EXPECT_EQ(cellAt(4)->borderLayer()->borderColor(), QColor(Qt::red));
    EXPECT_DOUBLE_EQ(list->contentOffset().x(), centredOffset(4));

    // The same item again: scrolled back to the middle, nothing reloaded.
    list->setContentOffset({0, 0});
    settle();
    // After the scroll to the start, choosing the same item again still brings it back to the
    // middle.
    EXPECT_EQ(reloadedBy([&] { strip->setSelectAsset(items[4]); }), Rows{});
    EXPECT_DOUBLE_EQ(list->contentOffset().x(), centredOffset(4));

    // An item outside the list is kept, frames nothing and scrolls nowhere.
    const HLPhotoItemPtr stranger = item(HLPhotoItem::Photo);
    const QPointF before = list->contentOffset();
    // Only the cell that held the frame reloads; the stranger has no cell, so no cell is framed.
    EXPECT_EQ(reloadedBy([&] { strip->setSelectAsset(stranger); }), Rows{4});
    EXPECT_EQ(strip->selectAsset(), stranger);
    for (platform::CollectionViewCell *cell : list->visibleCells())
        EXPECT_EQ(static_cast<HLPreviewBarCell *>(cell)->borderLayer()->borderWidth(), 0);
    EXPECT_EQ(list->contentOffset(), before);
}

TEST_F(Strip, ATapReportsTheItemBeforeTheBorderMovesToIt) {
    build(3);
    strip->setSelectAsset(items[0]);
    settle();
    QList<HLPhotoItemPtr> tapped;
    strip->setDidSelectItem([&](const HLPhotoItemPtr &chosen) {
        tapped.append(chosen);
        // Inside the callback, the frame and the current item are still on the first thumbnail;
        // they move only after the callback returns.
        EXPECT_EQ(borderOf(0), 2);
        EXPECT_EQ(borderOf(2), 0);
        EXPECT_EQ(strip->selectAsset(), items[0]);
    });
    ui.tap(cellAt(2));
    settle();
    ASSERT_EQ(tapped, QList<HLPhotoItemPtr>{items[2]});
    EXPECT_EQ(strip->selectAsset(), items[2]);
    EXPECT_EQ(borderOf(0), 0);
    EXPECT_EQ(borderOf(2), 2);
    // The list's own selection is cleared, so the border is the only mark of the current item.
    EXPECT_TRUE(strip->collectionView()->indexPathsForSelectedItems().empty());
}

TEST_F(Strip, AnItemNoLongerChosenIsDimmedAfterTheNextReload) {
    build(2);
    EXPECT_TRUE(cellAt(0)->maskHitView()->isHidden());
    EXPECT_TRUE(cellAt(0)->isSelectedAsset());
    // The dimming follows the item's selected flag, which the cell reads only when it is filled
    // again, hence the reload.
    items[0]->selected = false;
    strip->reloadData();
    settle();
    HLPreviewBarCell *cell = cellAt(0);
    EXPECT_FALSE(cell->isSelectedAsset());
    EXPECT_FALSE(cell->maskHitView()->isHidden());
    EXPECT_EQ(cell->maskHitView()->frame(), cell->bounds());
    EXPECT_EQ(cell->maskHitView()->backgroundColor().rgb(), QColor(Qt::black).rgb());
    // The mask is black at about 0.6 opacity over the whole cell.
    EXPECT_NEAR(cell->maskHitView()->backgroundColor().alphaF(), 0.6, 0.01);
    EXPECT_TRUE(cellAt(1)->maskHitView()->isHidden());
}

TEST_F(Strip, Snapshot) {
    build(4);
    strip->setBackgroundColor(QColor(0x22, 0x22, 0x22));
    const QList<Qt::GlobalColor> colours = {Qt::darkCyan, Qt::darkYellow, Qt::darkMagenta, Qt::darkGreen};
    // Thumbnails are set on the items so that the cells can show them without a library request.
    for (int i = 0; i < 4; ++i) items[i]->thumbPhoto = picture(colours[i]);
    items[1]->selected = false;
    items[2]->type = HLPhotoItem::Video;
    strip->setDataSource(items);
    strip->setBorderColor(QColor(0x1E, 0x90, 0xFF));
    strip->reloadData();
    strip->setSelectAsset(items[0]);
    settle();
    ui.snapshot("photopicker_preview_strip");
    EXPECT_EQ(borderOf(0), 2);
    // The frame is drawn over the thumbnail, not hidden under it.
    const QImage framed = cellAt(0)->grab().toImage();
    // One pixel below the top edge, at the middle, the framed cell shows the border colour and the
    // unframed one does not.
    EXPECT_EQ(framed.pixelColor(framed.width() / 2, 1), QColor(0x1E, 0x90, 0xFF));
    const QImage plain = cellAt(3)->grab().toImage();
    EXPECT_NE(plain.pixelColor(plain.width() / 2, 1), QColor(0x1E, 0x90, 0xFF));
    EXPECT_FALSE(cellAt(1)->maskHitView()->isHidden());
    EXPECT_FALSE(cellAt(2)->videoMaskImageView()->isHidden());
    EXPECT_FALSE(cellAt(2)->videoMaskImageView()->image().isNull());
}

// The strip's own list is a copy both ways: the owner's list is never changed through it.
TEST_F(Strip, TheListIsCopiedInAndOut) {
    build(2);
    // dataSource() hands back a copy: appending to it leaves the strip's own list at two.
    QList<HLPhotoItemPtr> given = strip->dataSource();
    given.append(item(HLPhotoItem::Photo));
    EXPECT_EQ(strip->myDataSource().size(), 2);
    // An empty list is accepted, and after a reload the strip has no cells.
    strip->setDataSource({});
    EXPECT_TRUE(strip->dataSource().isEmpty());
    strip->reloadData();
    settle();
    EXPECT_TRUE(strip->collectionView()->visibleCells().empty());
}

struct MarkCase {
    quint64 type;
    bool marked;
};

class VideoMark : public Strip, public ::testing::WithParamInterface<MarkCase> {};

TEST_P(VideoMark, OnlyVideosCarryTheMarkInTheBottomLeftCorner) {
    auto *cell = new HLPreviewBarCell;
    window->addSubview(cell);
    cell->setFrame({10, 100, 58, 58});
    HLPhotoItemPtr shown = item(GetParam().type);
    shown->thumbPhoto = picture(Qt::green);
    cell->setAsset(shown);
    settle();
    EXPECT_EQ(!cell->videoMaskImageView()->isHidden(), GetParam().marked);
    // The mark is 20 points square, 5 points in from the left and bottom edges of the 58-point
    // cell (33 + 20 = 53).
    EXPECT_EQ(cell->videoMaskImageView()->frame(), QRectF(5, 33, 20, 20));
    // A thumbnail at hand is shown without asking the library.
    EXPECT_TRUE(library.images.requests().isEmpty());
    EXPECT_EQ(cell->imageView()->image().bitmap().pixelColor(0, 0), QColor(Qt::green));
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, VideoMark,
    ::testing::Values(MarkCase{HLPhotoItem::Photo, false}, MarkCase{HLPhotoItem::LivePhoto, false},
                      MarkCase{HLPhotoItem::Gif, false}, MarkCase{HLPhotoItem::Video, true},
                      MarkCase{HLPhotoItem::CameraImage, false}, MarkCase{HLPhotoItem::RecordedVideo, true}));

TEST_F(Strip, AReusedCellDropsTheLateThumbnailOfItsEarlierItem) {
    auto *cell = new HLPreviewBarCell;
    window->addSubview(cell);
    cell->setFrame({10, 100, 58, 58});
    cell->setAsset(item(HLPhotoItem::Photo));
    const ScriptedImageManager::Request first = library.images.last();
    // Thumbnails are asked for at 80 x 80.
    EXPECT_EQ(first.targetSize, QSizeF(80, 80));
    library.images.deliverImage(first.id, picture(Qt::red));
    ui.flush();
    EXPECT_FALSE(cell->imageView()->image().isNull());

    // Reuse clears the picture at once, before the next item's thumbnail arrives.
    cell->prepareForReuse();
    EXPECT_TRUE(cell->imageView()->image().isNull());
    cell->setAsset(item(HLPhotoItem::Photo));
    const ScriptedImageManager::Request second = library.images.last();
    ASSERT_NE(first.id, second.id);
    library.images.deliverImage(second.id, picture(Qt::blue));
    ui.flush();
    // The earlier item's answer, delivered late, is ignored: the cell keeps the blue of the item
    // it now shows.
    library.images.deliverImage(first.id, picture(Qt::red));
    ui.flush();
    EXPECT_EQ(cell->imageView()->image().bitmap().pixelColor(0, 0), QColor(Qt::blue));
}

// A thumbnail asked of the library spins until its picture comes or the answer says none will; a cancelled
// answer leaves it turning, and a reused cell starts still.
TEST_F(Strip, AThumbnailSpinsUntilItsPictureComesOrNoneWill) {
    using platform::photos::ImageResultInfo;
    // An answer with an error means no picture will come, so the spinner stops; a cancelled answer
    // does not end the wait, so it keeps turning.
    ImageResultInfo unreadable, cancelled;
    unreadable.error = QStringLiteral("unreadable");
    cancelled.cancelled = true;
    const struct {
        const char *answer;
        platform::Image image;
        ImageResultInfo info;
        bool spinning;
    } cases[] = {
        {"a picture", picture(Qt::blue), {}, false},
        {"unreadable", {}, unreadable, false},
        {"cancelled", {}, cancelled, true},
    };
    auto *cell = new HLPreviewBarCell;
    window->addSubview(cell);
    cell->setFrame({10, 100, 58, 58});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.answer);
        // The same cell serves every case, so each case starts from a reset.
        cell->prepareForReuse();
        EXPECT_TRUE(cell->loadingView()->isHidden());
        cell->setAsset(item(HLPhotoItem::Photo));
        EXPECT_TRUE(cell->loadingView()->isAnimating());
        // Each case answers the request that setAsset has just made.
        library.images.deliverImage(library.images.last().id, c.image, c.info);
        ui.flush();
        EXPECT_EQ(!cell->loadingView()->isHidden(), c.spinning);
        EXPECT_EQ(cell->loadingView()->isAnimating(), c.spinning);
    }
}

TEST_F(Strip, ANetworkPictureThatFailsLeavesTheThumbnailEmpty) {
    auto *cell = new HLPreviewBarCell;
    window->addSubview(cell);
    cell->setFrame({10, 100, 58, 58});
    HLPhotoItemPtr remote = item(HLPhotoItem::Photo);
    // The cell cannot fetch an ftp URL; the test waits for the failure through the item's
    // downloadComplete flag.
    remote->networkPhotoUrl = QUrl(QStringLiteral("ftp://example.org/a.png"));
    cell->setAsset(remote);
    ASSERT_TRUE(orvotest::waitUntil([&] { return remote->downloadComplete; }));
    ui.flush();
    EXPECT_TRUE(remote->downloadError);
    EXPECT_TRUE(cell->imageView()->image().isNull());
    // A network picture is never asked of the library, even after it fails.
    EXPECT_TRUE(library.images.requests().isEmpty());
}

TEST_F(Strip, AppendingAndRemovingChangeOnlyTheirOwnCells) {
    build(2);
    HLPreviewBarCell *firstCell = cellAt(0);
    const HLPhotoItemPtr added = item(HLPhotoItem::Photo);
    strip->addAssetInDataSource(added);
    // A null item is ignored, so the list grows to three, not four.
    strip->addAssetInDataSource(nullptr);
    settle();
    ASSERT_EQ(strip->myDataSource().size(), 3);
    // The first cell is still the same object, so appending did not rebuild the cells already
    // shown.
    EXPECT_EQ(cellAt(0), firstCell);
    ASSERT_NE(cellAt(2), nullptr);
    EXPECT_EQ(cellAt(2)->asset(), added);

    // items[0] is appended a second time and then removed, and the list ends with no copy of it;
    // removing an unknown item or null changes nothing.
    strip->addAssetInDataSource(items[0]);
    strip->removeAssetInDataSource(items[0]);
    strip->removeAssetInDataSource(item(HLPhotoItem::Photo));
    strip->removeAssetInDataSource(nullptr);
    settle();
    EXPECT_EQ(strip->myDataSource(), (QList<HLPhotoItemPtr>{items[1], added}));
    // Two cells remain, shifted into place, and index 2 has no cell.
    EXPECT_EQ(strip->collectionView()->visibleCells().size(), 2u);
    EXPECT_EQ(cellAt(0)->asset(), items[1]);
    EXPECT_EQ(cellAt(1)->asset(), added);
    EXPECT_EQ(cellAt(2), nullptr);
}

TEST_F(Strip, TheShakeTurnsThreeDegreesEachWayForever) {
    build(1);
    strip->starShake(cellAt(0));
    const auto shake = platform::animationForKey(cellAt(0), QStringLiteral("cellShake"));
    ASSERT_TRUE(shake.has_value());
    EXPECT_EQ(shake->keyPath, "transform.rotation");
    // pi / 60 radians is three degrees; the rotation swings to one side, over to the other and
    // back in each quarter second.
    const double angle = std::numbers::pi / 60;
    EXPECT_EQ(shake->values, (QVariantList{-angle, angle, -angle}));
    EXPECT_EQ(shake->duration, 0.25);
    EXPECT_TRUE(std::isinf(shake->repeatCount));
    // Five seconds later the shake still runs, since its repeat count is infinite; only stopShake
    // removes it.
    settle(5);
    EXPECT_TRUE(platform::animationKeys(cellAt(0)).contains("cellShake"));
    strip->stopShake(cellAt(0));
    EXPECT_FALSE(platform::animationKeys(cellAt(0)).contains("cellShake"));
}

TEST_F(Strip, DraggingTheFirstOfThreeOntoTheThirdReportsTheMove) {
    build(3, true);
    // The copy shows that the drag reorders only the strip's own list.
    const QList<HLPhotoItemPtr> given = items;
    strip->setSelectAsset(items[0]);
    settle();
    drag(centerInWindow(0), centerInWindow(2));
    ASSERT_EQ(moves.size(), 1);
    // One move is reported, from 0 to 2, carrying the dragged item.
    EXPECT_EQ(moves[0], Move(items[0], 0, 2));
    EXPECT_EQ(strip->myDataSource(), (QList<HLPhotoItemPtr>{items[1], items[2], items[0]}));
    EXPECT_EQ(items, given);
    // Back at rest: no floating picture, every thumbnail shown in its new place, the list interactive.
    EXPECT_EQ(strip->snapshotView(), nullptr);
    EXPECT_FALSE(strip->sourceIndexPath().has_value());
    EXPECT_FALSE(strip->destinationIndexPath().has_value());
    EXPECT_TRUE(strip->collectionView()->isUserInteractionEnabled());
    for (int i = 0; i < 3; ++i) {
        ASSERT_NE(cellAt(i), nullptr);
        EXPECT_TRUE(cellAt(i)->isVisible()) << i;
        EXPECT_EQ(cellAt(i)->asset(), strip->myDataSource()[i]);
    }
    // The border follows the current item to its new place at index 2.
    EXPECT_EQ(borderOf(2), 2);
}

TEST_F(Strip, WhileDraggingAShakingPictureFollowsTheFinger) {
    build(3, true);
    const QPointF start = centerInWindow(1);
    QTest::mousePress(window->windowHandle(), Qt::LeftButton, {}, start.toPoint());
    // Holding for 0.6 seconds lets the long press begin before the finger moves.
    settle(0.6);
    platform::View *snapshot = strip->snapshotView();
    ASSERT_NE(snapshot, nullptr);
    // The cell hides while its enlarged, shaking snapshot stands in for it.
    EXPECT_FALSE(cellAt(1)->isVisible());
    EXPECT_TRUE(platform::animationKeys(snapshot).contains("cellShake"));
    EXPECT_DOUBLE_EQ(snapshot->scale(), 1.05);
    QTest::mouseMove(window->windowHandle(), (start + QPointF(20, 0)).toPoint());
    ui.flush();
    // The snapshot's centre follows the finger, 20 points right of where the cell was.
    EXPECT_EQ(snapshot->center(), platform::rectInAncestor(cellAt(1), strip).center() + QPointF(20, 0));
    QTest::mouseRelease(window->windowHandle(), Qt::LeftButton, {}, (start + QPointF(20, 0)).toPoint());
    ui.flush();
    // Just after release the list takes no touches and the shake has stopped, while the snapshot
    // settles back.
    EXPECT_FALSE(strip->collectionView()->isUserInteractionEnabled());
    EXPECT_FALSE(platform::animationKeys(snapshot).contains("cellShake"));
    settle();
    // The drop lands 20 points off, still over the dragged cell's own place, so nothing moves.
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_TRUE(cellAt(1)->isVisible());
    EXPECT_EQ(strip->snapshotView(), nullptr);
}

struct QuietCase {
    const char *name;
    bool builtReorderable;
    bool awayFromThumbnails;
};

class QuietPress : public Strip, public ::testing::WithParamInterface<QuietCase> {};

// Presses that must leave the order alone and report nothing.
TEST_P(QuietPress, MovesNothing) {
    const QuietCase c = GetParam();
    build(3, c.builtReorderable);
    // The pan is turned on in both cases, and still neither press may move anything.
    strip->setEnablePanGes(true);
    // Five points in from the strip's top-left corner lies inside the 15-point inset, on no
    // thumbnail.
    const QPointF from = c.awayFromThumbnails
                             ? platform::rectInAncestor(strip, window.get()).topLeft() + QPointF(5, 5)
                             : centerInWindow(0);
    drag(from, centerInWindow(2));
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(strip->myDataSource(), items);
    EXPECT_EQ(strip->snapshotView(), nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(cellAt(i)->isVisible()) << i;
}

INSTANTIATE_TEST_SUITE_P(Presses, QuietPress,
                         ::testing::Values(QuietCase{"BuiltOffTurnedOnLater", false, false},
                                           QuietCase{"AwayFromAnyThumbnail", true, true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(Strip, ADropWhereTheDragStartedReportsNothing) {
    build(3, true);
    const QPointF start = centerInWindow(1);
    // The finger goes 40 points out and returns to its start before lifting, so the drop lands
    // where the drag began.
    ui.longPressAt(start, {start + QPointF(30, 0), start + QPointF(40, 0), start + QPointF(10, 0), start});
    settle();
    EXPECT_TRUE(moves.isEmpty());
    EXPECT_EQ(strip->myDataSource(), items);
}

// The list's own movement, for owners that hand the long press to it instead.
TEST_F(Strip, TheListDrivenDragMovesTheEntryAndReportsIt) {
    build(3);
    // The strip is built without its own reordering; the long press on the list is passed to
    // iOS9_Action, which moves the entry through the list itself.
    new platform::LongPressGesture(strip->collectionView(), [this](platform::LongPressGesture *gesture) {
        strip->iOS9_Action(gesture);
    });
    drag(centerInWindow(0), centerInWindow(2));
    ASSERT_EQ(moves.size(), 1);
    EXPECT_EQ(moves[0], Move(items[0], 0, 2));
    EXPECT_EQ(strip->myDataSource(), (QList<HLPhotoItemPtr>{items[1], items[2], items[0]}));
    EXPECT_EQ(strip->snapshotView(), nullptr);
    EXPECT_EQ(cellAt(2)->asset(), items[0]);
    // The moved cell ends at the frame the layout gives index 2, not where the finger let go.
    EXPECT_EQ(cellAt(2)->frame(), strip->collectionView()->frameForItem({0, 2}));
}

}  // namespace
