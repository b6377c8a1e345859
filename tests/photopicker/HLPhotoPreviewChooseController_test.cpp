/*
 * Checks the full-screen photo pager by pushing it onto a navigation stack in a live window and
 * driving it with taps, swipes and direct scroll offsets. Each test opens the pager over a shared
 * list of pictures. It keeps its own copy of that list in shown, so pages can still be named after
 * the pager removes one, and it records every position the pager reports as deleted. A page counts
 * as on screen when its visible cell sits flush with the window's left edge, and the title reads
 * as a one-based "page/total". Deleting goes through the bar, which must first be brought back by
 * a tap, and then through the sheet.
 */
#include "photopicker/HLPhotoPreviewChooseController.h"

#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "photopicker/HLPhotoPreviewChooseNavView.h"
#include "platform/device/DeviceInfo.h"
#include "platform/system/StatusBar.h"
#include "platform/system/StatusBarRecorder.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/WindowFixture.h"
#include "support/EventLoop.h"
#include "support/HeldHeifDecoder.h"
#include "support/ScriptedPhotoLibrary.h"
#include "uikit/HLNavigationController.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QTemporaryDir>

namespace {

// Pictures the caller holds, each in a colour of its own.
HLPhotoItemPtr held(int index, QSize size = {40, 40}) {
    // Five colours repeat, so a sixth picture would share the first one's colour.
    static const Qt::GlobalColor colours[] = {Qt::red, Qt::green, Qt::blue, Qt::yellow, Qt::cyan};
    QImage image(size, QImage::Format_RGB32);
    image.fill(colours[index % 5]);
    auto item = HLPhotoItem::photoModelWithImage(platform::Image(image));
    // The preview picture is set as well, so the pager has a picture at hand for each page without
    // loading one.
    item->previewPhoto = platform::Image(image);
    return item;
}

// A pager pushed onto a navigation stack in a window, over a scripted library.
class Pager : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        // A root under the pager gives the stack somewhere to go back to: tests that close the
        // pager expect the root on top.
        root = new platform::ViewController;
        stack = new HLNavigationController(root);
        window->setRootViewController(stack);
        settle();
    }

    void open(int count, qint32 index, bool disableDelete = false, QSize size = {40, 40}) {
        QList<HLPhotoItemPtr> items;
        for (int i = 0; i < count; ++i) items.append(held(i, size));
        open(items, index, disableDelete);
    }
    void open(const QList<HLPhotoItemPtr> &items, qint32 index, bool disableDelete = false) {
        // The pager is handed the shared list itself, so its deletions show up in pictures, while
        // shown stays as it was opened.
        pictures = std::make_shared<QList<HLPhotoItemPtr>>(items);
        shown = *pictures;
        pager = new HLPhotoPreviewChooseController;
        pager->setModelArray(pictures);
        pager->setCurrentModelIndex(index);
        pager->setDisableDelete(disableDelete);
        // Positions land in deleted in the order the pager reports them.
        pager->setDidPreviewChooseCtlDeleteBlock([this](qint32 position) { deleted.append(position); });
        stack->pushViewController(pager, true);
        settle();
    }
    QString title() const { return pager->customNavigationView()->titleLabel()->text(); }
    // The page that fills the screen.
    HLPhotoPickerPreviewCell *cellOnScreen() const {
        for (platform::CollectionViewCell *cell : pager->collectionView()->visibleCells()) {
            const QRectF onScreen = platform::rectInAncestor(cell, window.get());
            // Neighbouring pages may be partly in sight; only the one whose left edge lies within
            // a point of the window's is taken.
            if (qAbs(onScreen.left()) < 1) return static_cast<HLPhotoPickerPreviewCell *>(cell);
        }
        return nullptr;
    }
    HLPhotoItemPtr pageOnScreen() const { return cellOnScreen() ? cellOnScreen()->model() : nullptr; }
    // The bar fades out after the push: a tap on the page brings it back first.
    void showBar() {
        ui.tapAt(window->rect().center());
        settle();
        // An ASSERT in a helper ends only the helper, so callers wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_DOUBLE_EQ(pager->customNavigationView()->alpha(), 1);
    }
    void deleteCurrent(const QString &choice = QStringLiteral("删除")) {
        ASSERT_NO_FATAL_FAILURE(showBar());
        // The right button opens the sheet; the choice is then tapped by its text, and the default
        // text is the one that deletes.
        ui.tap(pager->customNavigationView()->rightBtn());
        settle();
        ui.tap(choice);
        settle();
    }

    orvotest::ScriptedPhotoLibrary library;
    platform::ViewController *root = nullptr;
    HLNavigationController *stack = nullptr;
    HLPhotoPreviewChooseController *pager = nullptr;
    std::shared_ptr<QList<HLPhotoItemPtr>> pictures;
    QList<HLPhotoItemPtr> shown;
    QList<qint32> deleted;
};

TEST_F(Pager, OpensOnTheGivenPageAndItsBarFadesAfterThePush) {
    open(5, 2);
    // Index 2 of 5 shows as 3/5: the title counts from one.
    EXPECT_EQ(title(), QStringLiteral("3/5"));
    EXPECT_EQ(pageOnScreen(), shown[2]);
    EXPECT_DOUBLE_EQ(pager->customNavigationView()->alpha(), 0);
    EXPECT_FALSE(pager->customNavigationView()->rightBtn()->isHidden());

    // A tap on the page brings the bar back, another hides it again.
    ui.tapAt(window->rect().center());
    settle();
    EXPECT_DOUBLE_EQ(pager->customNavigationView()->alpha(), 1);
    ui.tapAt(window->rect().center());
    settle();
    EXPECT_DOUBLE_EQ(pager->customNavigationView()->alpha(), 0);
}

// Each case gives the number of pictures, the page opened, the position the callback must report
// and what follows.
struct DeleteCase {
    int count;
    qint32 index;
    qint32 reported;
    QString title;   // empty: the pager closed
    int shownAfter;  // the page of the original list on screen afterwards
};

class Deleting : public Pager, public ::testing::WithParamInterface<DeleteCase> {};

TEST_P(Deleting, CallsBackWithThePositionAndShowsTheNextPage) {
    const DeleteCase c = GetParam();
    open(c.count, c.index);
    deleteCurrent();
    EXPECT_EQ(deleted, QList<qint32>{c.reported});
    // An empty title marks the case where the only picture was deleted.
    if (c.title.isEmpty()) {
        EXPECT_EQ(stack->topViewController(), root);
        // When it closes, the pager still reports the position but leaves the list at its full
        // length.
        EXPECT_EQ(pictures->size(), c.count);
        return;
    }
    EXPECT_EQ(stack->topViewController(), pager);
    EXPECT_EQ(title(), c.title);
    EXPECT_EQ(pictures->size(), c.count - 1);
    EXPECT_FALSE(pictures->contains(shown[c.index]));
    EXPECT_EQ(pageOnScreen(), shown[c.shownAfter]);
}

// Deleting the last of five moves back to the fourth (shown[3], titled 4/4); deleting the middle
// of three shows the one after it, now second of two (shown[2], 2/2); deleting the only one closes
// the pager.
INSTANTIATE_TEST_SUITE_P(Pages, Deleting,
                         ::testing::Values(DeleteCase{5, 4, 4, QStringLiteral("4/4"), 3},
                                           DeleteCase{3, 1, 1, QStringLiteral("2/2"), 2},
                                           DeleteCase{1, 0, 0, QString(), 0}));

struct PagerFitCase {
    const char *name;
    QSize pixels;
    QSizeF fitted;  // on a 375 x 812 point page
    qint32 index;
};

class PagerFitting : public Pager, public ::testing::WithParamInterface<PagerFitCase> {
protected:
    // Where the page on screen draws its picture, within the page.
    QRectF pictureOnPage() const {
        HLPhotoPickerPreviewCell *page = cellOnScreen();
        return page ? platform::rectInAncestor(page->imageView(), page) : QRectF();
    }
    void swipe(double by) {
        const QPointF centre = window->rect().center();
        ui.swipe(centre + QPointF(by / 2, 0), centre - QPointF(by / 2, 0), 10);
        settle();
    }
};

TEST_P(PagerFitting, TheFirstPageIsFittedAsThePageReachedByPaging) {
    const PagerFitCase c = GetParam();
    ASSERT_EQ(platform::DeviceInfo::screenSize(), QSizeF(375, 812));
    // The expected rect is the fitted size centred on the page: a 480 x 360 picture scaled to the
    // 375 width by 0.78125 becomes 375 x 281.25, placed at y = (812 - 281.25) / 2 = 265.375.
    const QRectF fitted(QPointF((375 - c.fitted.width()) / 2, (812 - c.fitted.height()) / 2), c.fitted);
    open(2, c.index, false, c.pixels);
    ASSERT_EQ(pageOnScreen(), shown[c.index]);
    EXPECT_EQ(pictureOnPage(), fitted) << "opened";

    // Away to the other page and back.
    const double towardsOther = c.index == 0 ? 280 : -280;
    // A positive distance moves the finger from right of centre to left of it, which pages
    // forward, so from the first page the swipe goes forward and from the second it goes back.
    swipe(towardsOther);
    ASSERT_EQ(pageOnScreen(), shown[1 - c.index]);
    swipe(-towardsOther);
    ASSERT_EQ(pageOnScreen(), shown[c.index]);
    EXPECT_EQ(pictureOnPage(), fitted) << "paged back to";
}

// Tall pictures are fitted to the width too: 360 x 480 scaled by 375 / 360 gives 375 x 500, still
// shorter than the 812-point page.
INSTANTIATE_TEST_SUITE_P(
    Pictures, PagerFitting,
    ::testing::Values(PagerFitCase{"wide", {480, 360}, {375, 281.25}, 0},
                      PagerFitCase{"tall", {360, 480}, {375, 500}, 0},
                      PagerFitCase{"wideOpenedOnTheSecond", {480, 360}, {375, 281.25}, 1},
                      PagerFitCase{"tallOpenedOnTheSecond", {360, 480}, {375, 500}, 1}),
    [](const ::testing::TestParamInfo<PagerFitCase> &info) { return std::string(info.param.name); });

// The pictures of the welfare form's files are made off the main thread, a large photo's for seconds: its
// page shows the spinner until the picture comes, or until the file turns out to hold none.
TEST_F(Pager, APageShowsTheSpinnerUntilItsPictureOrItsFailureComes) {
    const struct {
        const char *name;
        QByteArray bytes;
        bool shows;
    } cases[] = {
        {"a photo", orvotest::HeldHeifDecoder::heic(), true},
        {"no picture", "not a picture", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir folder;
        // The decoder holds each decode until release(), so the test can look at the page while
        // its picture is still being made.
        orvotest::HeldHeifDecoder heif;
        auto item = std::make_shared<HLPhotoItem>();
        item->filepath = folder.filePath(QStringLiteral("IMG_0001.HEIC"));
        item->setImageSize({4032, 3024});
        QFile file(item->filepath);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(c.bytes);
        file.close();
        open({item}, 0);
        HLPhotoPickerPreviewCell *page = cellOnScreen();
        ASSERT_NE(page, nullptr);
        // Bytes that hold no picture may never reach the decoder, so the waiting state is checked
        // only for the photo.
        if (c.shows) {
            ASSERT_TRUE(orvotest::waitUntil([&] { return heif.started.load(); }));
            EXPECT_FALSE(page->loadingView()->isHidden());
            EXPECT_TRUE(page->loadingView()->isAnimating());
            EXPECT_TRUE(page->imageView()->image().isNull());
        }
        heif.release();
        // The spinner hides in both cases; only the photo leaves a picture behind.
        ASSERT_TRUE(orvotest::waitUntil([&] { return page->loadingView()->isHidden(); }));
        EXPECT_FALSE(page->loadingView()->isAnimating());
        EXPECT_EQ(!page->imageView()->image().isNull(), c.shows);
        // Popping ends this pager so the next case opens on a fresh one, while the temporary
        // folder still holds the file.
        stack->popViewController(false);
        settle();
    }
}

TEST_F(Pager, CancellingTheSheetChangesNothing) {
    open(3, 1);
    deleteCurrent(QStringLiteral("取消"));
    EXPECT_TRUE(deleted.isEmpty());
    EXPECT_EQ(*pictures, shown);
    EXPECT_EQ(title(), QStringLiteral("2/3"));
    EXPECT_EQ(stack->topViewController(), pager);
}

TEST_F(Pager, WithDeleteDisabledTheButtonIsHidden) {
    open(2, 0, true);
    EXPECT_TRUE(pager->customNavigationView()->rightBtn()->isHidden());
}

TEST_F(Pager, ThePageChangesPastTheMiddleAndTheTitleWhenScrollingStops) {
    open(3, 0);
    // A page step is the screen width plus 20 points, 395 on a 375-point screen, so the middle
    // between pages lies at 197.5.
    const double page = platform::DeviceInfo::screenSize().width() + 20;
    // Half a point short of the middle still counts as the first page; exactly at the middle it is
    // the second.
    pager->collectionView()->setContentOffset({page / 2 - 0.5, 0});
    EXPECT_EQ(pager->currentModelIndex(), 0);
    pager->collectionView()->setContentOffset({page / 2, 0});
    EXPECT_EQ(pager->currentModelIndex(), 1);
    // An offset far past the end gives the last index, 2, not 5.
    pager->collectionView()->setContentOffset({page * 5, 0});
    EXPECT_EQ(pager->currentModelIndex(), 2);
    // The index follows the offset at once, but the title changes only when scrolling stops.
    EXPECT_EQ(title(), QStringLiteral("1/3"));
    pager->collectionView()->scrollDelegate.didEndDecelerating(pager->collectionView());
    EXPECT_EQ(title(), QStringLiteral("3/3"));
}

TEST_F(Pager, TheBackButtonPops) {
    open(2, 1);
    ui.tap(pager->customNavigationView()->backBtn());
    settle();
    // A faded bar takes no touches: the tap reaches the page, which shows the bar.
    EXPECT_EQ(stack->topViewController(), pager);
    EXPECT_DOUBLE_EQ(pager->customNavigationView()->alpha(), 1);
    ui.tap(pager->customNavigationView()->backBtn());
    settle();
    EXPECT_EQ(stack->topViewController(), root);
    EXPECT_TRUE(deleted.isEmpty());
}

TEST_F(Pager, ReleasedWithTheStatusBarHiddenItShowsItAgainAndTheStacksBar) {
    platform::system::StatusBarRecorder recorder;
    open(2, 0);
    ui.snapshot("photopicker_pager");
    ASSERT_NO_FATAL_FAILURE(showBar());
    ui.tap(pager->customNavigationView()->rightBtn());
    settle();
    ui.snapshot("photopicker_pager_delete_sheet");
    ui.tap(QStringLiteral("取消"));
    settle();

    // With the pager on top, the stack's own bar is hidden.
    platform::system::StatusBar::setHidden(true);
    EXPECT_TRUE(stack->isNavigationBarHidden());
    // Released while it still belongs to the stack.
    delete pager;
    EXPECT_FALSE(platform::system::StatusBar::isHidden());
    // The recorder saw the hide done here and then the show done by the pager's release, in that
    // order.
    EXPECT_EQ(recorder.hiddenChanges(), (QList<bool>{true, false}));
    EXPECT_FALSE(stack->isNavigationBarHidden());

    // Popped with the status bar shown, it leaves the status bar alone.
    open(1, 0);
    stack->popViewController(false);
    settle();
    // No change past those two: popping with the status bar shown leaves it untouched.
    EXPECT_EQ(recorder.hiddenChanges().size(), 2);
}

}  // namespace
