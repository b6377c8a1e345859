/*
 * Drives HLPhotoPickerPreviewVC, the picker's page-by-page previewer, the way a person would over
 * a scripted library and a virtual clock. The Previewer fixture opens the grid on a camera roll
 * listed newest first, taps the first cells in order and opens the previewer with the grid's
 * preview button. Its helpers then read the select button's number and icon, the page on screen,
 * the thumbnail strip and the bars' alpha. The tests cover page indexing, layout, paging, fitting,
 * renumbering on deselecting, jumping from the strip, the edit and send rules, fading bars, video,
 * cloud downloads, sending and editing. TopPreviewer instead pushes a previewer on its own over
 * the caller's stack and checks that it sends and edits through its own blocks.
 */
#include "FakeEditors.h"
#include "PickerFixture.h"

#include "photopicker/HLCircleProgressView.h"
#include "photopicker/HLPhotoPickerBarView.h"
#include "photopicker/HLPhotoPickerPreviewCell.h"
#include "photopicker/HLPhotoPickerPreviewVC.h"
#include "photopicker/HLPhotoPickerResources.h"
#include "photopicker/HLPreviewBar.h"
#include "photopicker/HLPreviewBarCell.h"
#include "photopicker/HLPreviewPageList.h"
#include "platform/device/DeviceInfo.h"
#include "platform/system/StatusBar.h"
#include "platform/system/StatusBarRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"
#include "support/EncodedImage.h"
#include "support/ScriptedVideoPlayer.h"

#include <gtest/gtest.h>
#include <QBuffer>
#include <QFile>

using orvotest::ScriptedImageManager;
using orvotest::ScriptedPhotoLibrary;
using Kind = ScriptedImageManager::Kind;

namespace {

// Names of the select button's two icons. buttonShows compares the button's bitmap with the
// resource of that name.
const QString kChosen = QStringLiteral("icon_pod_photoPicker_status_selected");
const QString kNotChosen = QStringLiteral("icon_pod_photoPicker_status_disable");

// A 40 x 30 encoded picture of one colour, used as the data for full-picture requests.
QByteArray jpeg(Qt::GlobalColor colour) {
    return orvotest::encodedImage({40, 30}, colour);
}

platform::Image picture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    return platform::Image(image);
}

// The request for an original picture to edit, the one asked for synchronously, once made: it is asked
// for from a pool thread.
platform::photos::ImageRequestId originalRequest(const ScriptedImageManager &images) {
    // Stays 0 when no such request appears before waitUntil gives up, in which case the EXPECT
    // fails.
    platform::photos::ImageRequestId found = 0;
    EXPECT_TRUE(orvotest::waitUntil([&] {
        for (const auto &request : images.requests())
            if (request.kind == Kind::Image && request.imageOptions.synchronous) found = request.id;
        return found != 0;
    }));
    return found;
}

// The grid's previewer, opened as a person opens it, over a scripted library on the virtual clock.
class Previewer : public PickerFixture {
protected:
    // A roll newest first; the first `chosen` cells are tapped in order and the preview button opens it.
    void openWithChosen(const QList<platform::photos::PhotoAsset> &assets, int chosen, bool pushed = false) {
        // reverseDate makes the grid list the roll newest first, so cell i is item(i).
        library.addCollection(cameraRoll(), assets);
        config->reverseDate = true;
        ASSERT_NO_FATAL_FAILURE(open(pushed));
        for (int i = 0; i < chosen; ++i) ASSERT_NO_FATAL_FAILURE(tapCell(i));
        // The preview button opens the previewer on the chosen items; after settling it is the
        // navigation stack's top controller.
        ui.tap(grid->bottomBarView()->preViewBtn());
        settle();
        preview = qobject_cast<HLPhotoPickerPreviewVC *>(navigation()->topViewController());
        ASSERT_NE(preview, nullptr);
    }
    void openWithChosen(int chosen, int count = 4, bool pushed = false) {
        ASSERT_NO_FATAL_FAILURE(openWithChosen(photos(QStringLiteral("p"), count), chosen, pushed));
    }
    platform::NavigationController *navigation() const {
        // When the picker was pushed, `stack` is set and used; otherwise rootStack is the
        // navigation controller in use.
        return stack ? static_cast<platform::NavigationController *>(stack) : rootStack;
    }
    HLPhotoItemPtr item(int index) const { return grid->allArray().at(index); }
    // The select button's number, empty while it is hidden.
    QString shownNumber() const {
        // Reading the label only while it is visible means a deselected page reports an empty
        // string, whatever text is left in the label.
        return preview->selectIndexLabel()->isHidden() ? QString() : preview->selectIndexLabel()->text();
    }
    bool buttonShows(const QString &name) const {
        return preview->rightBarButton()->image().bitmap() == photoPickerImage(name).bitmap();
    }
    // Some of the widget's pixels differ plainly from the white of the bar behind it.
    static bool standsOutOnTheBar(QWidget *widget) {
        // Any pixel with a grey level under 215 counts, so a button drawn only in near-white would
        // fail.
        const QImage shown = widget->grab().toImage();
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                if (qGray(shown.pixel(x, y)) < 215) return true;
        return false;
    }
    QPointF pageCentre() const { return window->rect().center(); }
    // A finger drags the page list one page to the left and lets go.
    void swipeToNextPage() {
        // A 280-point drag in 10 steps, starting 140 right of the centre, which is enough to move
        // one page.
        ui.swipe(pageCentre() + QPointF(140, 0), pageCentre() - QPointF(140, 0), 10);
        settle();
    }
    void swipeToPreviousPage() {
        ui.swipe(pageCentre() - QPointF(140, 0), pageCentre() + QPointF(140, 0), 10);
        settle();
    }
    HLPhotoPickerPreviewCell *pageOnScreen() const {
        // The page on screen is the visible cell whose left edge is within one point of the
        // window's left. Cells part way on screen are ignored, and nullptr is returned while
        // paging is still under way.
        for (platform::CollectionViewCell *cell : preview->collectionView()->visibleCells())
            if (qAbs(platform::rectInAncestor(cell, window.get()).left()) < 1)
                return static_cast<HLPhotoPickerPreviewCell *>(cell);
        return nullptr;
    }
    void tapBackButton() {
        ui.tap(preview->navigationItem()->leftBarButtonItem()->customView());
        settle();
    }
    // Every full picture asked for arrives.
    void deliverData() {
        // Cancelled requests are skipped, so only the sends still waiting get their bytes.
        for (const auto &request : library.images.requests())
            if (request.kind == Kind::Data && !request.cancelled)
                library.images.deliverData(request.id, jpeg(Qt::darkCyan), 1);
        ui.flush();
    }
    QList<ScriptedImageManager::Request> requestsOf(Kind kind) const {
        QList<ScriptedImageManager::Request> found;
        for (const auto &request : library.images.requests())
            if (request.kind == kind && !request.cancelled) found.append(request);
        return found;
    }
    // The bottom bar's model alpha stands for all the bars, because they fade together.
    double barsAlpha() const { return preview->bottomView()->alpha(); }
    HLPreviewBarCell *thumbnail(int index) const {
        return static_cast<HLPreviewBarCell *>(
            preview->bottomPreBarView()->collectionView()->cellForItem({0, index}));
    }
    // A thumbnail counts as dimmed while its mask view is shown.
    bool dimmed(int index) const { return !thumbnail(index)->maskHitView()->isHidden(); }

    HLPhotoPickerPreviewVC *preview = nullptr;
};

TEST(PreviewPages, ThePageUnderTheMiddleOfA375PointScreen) {
    // The numbers below assume a 375-point-wide screen, where one page plus its spacing is 395
    // points.
    ASSERT_EQ(platform::DeviceInfo::screenSize().width(), 375);
    EXPECT_DOUBLE_EQ(HLPreviewPageList::pageStride(), 395);
    struct Case {
        double offset;
        qsizetype page;
    };
    // The page under the middle is the offset over 395 rounded half up, then held within the page
    // count. 197 gives 0.499, so page 0. 197.5 gives 0.5, so page 1. 592.5 gives 1.5, so page 2.
    // 5000 is held at the last page, 2, and -300 at 0.
    for (const Case c : {Case{0, 0}, Case{197, 0}, Case{197.5, 1}, Case{395, 1}, Case{592.5, 2},
                         Case{5000, 2}, Case{-300, 0}}) {
        SCOPED_TRACE(c.offset);
        EXPECT_EQ(HLPreviewPageList::pageIndex(c.offset, 3), c.page);
    }
    // With no pages the index is 0 rather than a negative one.
    EXPECT_EQ(HLPreviewPageList::pageIndex(400, 0), 0) << "no pages";
}

TEST_F(Previewer, OpensOnTheChosenItemsWithTheFirstFramedAndNumbered) {
    // Three of four chosen, in a picker pushed onto the caller's stack.
    ASSERT_NO_FATAL_FAILURE(openWithChosen(3, 4, true));
    EXPECT_EQ(preview->modelArray(), (QList<HLPhotoItemPtr>{item(0), item(1), item(2)}));
    // The strip shows exactly the previewer's pages, and the first page is selected in it,
    // numbered 1 and shown with the chosen icon.
    EXPECT_EQ(preview->bottomPreBarView()->dataSource(), preview->modelArray());
    EXPECT_EQ(preview->bottomPreBarView()->selectAsset(), item(0));
    EXPECT_EQ(preview->currentModel(), item(0));
    EXPECT_EQ(shownNumber(), "1");
    EXPECT_TRUE(buttonShows(kChosen));
    EXPECT_EQ(preview->bottomView()->countLabel()->text(), "3");
    // The grid's preview button is either not there or hidden in the previewer's bottom bar.
    EXPECT_TRUE(preview->bottomView()->preViewBtn() == nullptr ||
                preview->bottomView()->preViewBtn()->isHidden());
    // The pages fill the screen under the navigation bar too, with the bars over them.
    const QRectF page = platform::rectInAncestor(pageOnScreen(), window.get());
    // Each page spans the whole screen, starting at the window's origin, so it runs under the
    // navigation bar as well.
    EXPECT_EQ(page, QRectF(QPointF(0, 0), platform::DeviceInfo::screenSize()));
    const QRectF bar = platform::rectInAncestor(preview->bottomView(), window.get());
    const QRectF strip = platform::rectInAncestor(preview->bottomPreBarView(), window.get());
    EXPECT_EQ(bar.bottom(), window->rect().height());
    // The bottom bar is 84 points high at the window's bottom, and the 88-point thumbnail strip
    // sits directly on top of it.
    EXPECT_EQ(bar.height(), 84);
    EXPECT_EQ(strip.bottom(), bar.top());
    EXPECT_EQ(strip.height(), 88);
    // The page on screen loads its full picture once the screen is up.
    ASSERT_NE(pageOnScreen(), nullptr);
    EXPECT_EQ(pageOnScreen()->model(), item(0));
    // A positive requestID shows that the page on screen has asked for its full picture.
    EXPECT_GT(pageOnScreen()->requestID(), 0);
}

class PageOffsets : public Previewer, public ::testing::WithParamInterface<std::pair<double, qsizetype>> {};

TEST_P(PageOffsets, TheBarFollowsThePageUnderTheMiddle) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(3));
    // Setting the offset with no settling updates the current index at once. 197 stays on page 0,
    // 197.5 gives page 1, and 395 x 7 is held at the last of the three pages.
    preview->collectionView()->setContentOffset({GetParam().first, 0});
    EXPECT_EQ(preview->currentModelIndex(), GetParam().second);
}

INSTANTIATE_TEST_SUITE_P(Offsets, PageOffsets,
                         ::testing::Values(std::pair<double, qsizetype>{197, 0},
                                           std::pair<double, qsizetype>{197.5, 1},
                                           std::pair<double, qsizetype>{395 * 7, 2}));

TEST_F(Previewer, PagingToTheSecondAndRestingShowsItsNumber) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(3));
    swipeToNextPage();
    EXPECT_EQ(preview->currentModelIndex(), 1);
    EXPECT_EQ(preview->currentModel(), item(1));
    EXPECT_EQ(pageOnScreen()->model(), item(1));
    EXPECT_EQ(shownNumber(), "2");
    EXPECT_EQ(preview->bottomPreBarView()->selectAsset(), item(1));
    EXPECT_GT(pageOnScreen()->requestID(), 0);
}

// A library photo of the given pixel size, as it stands upright.
platform::photos::PhotoAsset photoSized(const QString &id, QSize pixels) {
    // Only the pixel size is changed, starting from the facts of a plain scripted image.
    platform::photos::AssetFacts facts = ScriptedPhotoLibrary::image(id).facts();
    facts.pixelWidth = pixels.width();
    facts.pixelHeight = pixels.height();
    return platform::photos::PhotoAsset(facts);
}

struct FirstPageCase {
    const char *name;
    QSize pixels;
    QSizeF fitted;  // on a 375 x 812 point page
    int chosen;     // with two the page is left and reached again
};

class FirstPage : public Previewer, public ::testing::WithParamInterface<FirstPageCase> {
protected:
    // Where the page on screen draws its picture, within the page.
    QRectF pictureOnPage() const {
        HLPhotoPickerPreviewCell *page = pageOnScreen();
        return page ? platform::rectInAncestor(page->imageView(), page) : QRectF();
    }
    QRectF fitted() const {
        const QSizeF size = GetParam().fitted;
        // The expected picture is centred on the 375 x 812 page. For 300 x 1000 the scale is
        // min(1.25, 0.812) = 0.812, giving 243.6 x 812 placed at x = (375 - 243.6) / 2 = 65.7, y =
        // 0.
        return QRectF(QPointF((375 - size.width()) / 2, (812 - size.height()) / 2), size);
    }
};

TEST_P(FirstPage, IsFittedAsThePageReachedByPaging) {
    const FirstPageCase c = GetParam();
    ASSERT_EQ(platform::DeviceInfo::screenSize(), QSizeF(375, 812));
    // The grid lists the roll the other way round: the picture is its first cell and the first page.
    ASSERT_NO_FATAL_FAILURE(openWithChosen(
        {ScriptedPhotoLibrary::image(QStringLiteral("other")), photoSized(QStringLiteral("first"), c.pixels)},
        c.chosen));
    ASSERT_EQ(item(0)->asset.localIdentifier(), "first");
    ASSERT_EQ(pageOnScreen()->model(), item(0));
    EXPECT_EQ(pictureOnPage(), fitted()) << "opened";
    // Checked again after further settling, so that a later relayout cannot shift the picture.
    settle(8);
    EXPECT_EQ(pictureOnPage(), fitted()) << "a while later";

    // With two chosen, the first page is left and reached again by paging, and must come back with
    // the same fit.
    if (c.chosen > 1) {
        swipeToNextPage();
        ASSERT_EQ(pageOnScreen()->model(), item(1));
        swipeToPreviousPage();
        ASSERT_EQ(pageOnScreen()->model(), item(0));
        EXPECT_EQ(pictureOnPage(), fitted()) << "paged back to";
    }

    // Opened again from the grid, on new pages.
    tapBackButton();
    ui.tap(grid->bottomBarView()->preViewBtn());
    settle();
    preview = qobject_cast<HLPhotoPickerPreviewVC *>(navigation()->topViewController());
    ASSERT_NE(preview, nullptr);
    ASSERT_EQ(pageOnScreen()->model(), item(0));
    EXPECT_EQ(pictureOnPage(), fitted()) << "opened again";
}

INSTANTIATE_TEST_SUITE_P(Pictures, FirstPage,
                         ::testing::Values(FirstPageCase{"wide", {480, 360}, {375, 281.25}, 2},
                                           FirstPageCase{"tall", {360, 480}, {375, 500}, 2},
                                           FirstPageCase{"tallerThanThePage", {300, 1000}, {243.6, 812}, 2},
                                           FirstPageCase{"tallAlone", {360, 480}, {375, 500}, 1}),
                         [](const ::testing::TestParamInfo<FirstPageCase> &info) {
                             return std::string(info.param.name);
                         });

TEST_F(Previewer, DeselectingRenumbersDimsAndCountsAndChoosingAgainGoesLast) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(3));
    swipeToNextPage();
    ASSERT_FALSE(dimmed(1));
    // Deselects item 1, which is numbered 2 and is on the page now shown.
    ui.tap(preview->rightBarButton());
    settle();
    EXPECT_EQ(shownNumber(), QString());
    EXPECT_TRUE(buttonShows(kNotChosen));
    EXPECT_TRUE(standsOutOnTheBar(preview->rightBarButton())) << "an unchosen page keeps its button in sight";
    ui.snapshot(QStringLiteral("photopicker_previewer_unchosen"));
    EXPECT_FALSE(item(1)->selected);
    // The items after it move down a number, so item 2 goes from 3 to 2.
    EXPECT_EQ(item(2)->selectIndexStr, "2");
    EXPECT_TRUE(dimmed(1));
    EXPECT_FALSE(dimmed(2));
    EXPECT_EQ(preview->bottomView()->countLabel()->text(), "2");
    // Deselecting removes the number, dims the item's thumbnail and lowers the count. The page
    // itself stays in the previewer.
    EXPECT_EQ(preview->modelArray().size(), 3) << "a deselected item stays a page";

    ui.tap(preview->rightBarButton());
    settle();
    EXPECT_EQ(shownNumber(), "3");
    EXPECT_TRUE(buttonShows(kChosen));
    EXPECT_FALSE(dimmed(1));
    // Choosing it again appends it to the end of the selection, so its number becomes 3.
    EXPECT_EQ(grid->manager()->selectedList, (QList<HLPhotoItemPtr>{item(0), item(2), item(1)}));

    // Back in the grid, the cells show the same numbers.
    tapBackButton();
    ASSERT_EQ(navigation()->topViewController(), grid);
    // The grid shows the same order: item 0 is 1, item 1 is 3 and item 2 is 2.
    EXPECT_EQ(cellAt(0)->selectIndexLabel()->text(), "1");
    EXPECT_EQ(cellAt(1)->selectIndexLabel()->text(), "3");
    EXPECT_EQ(cellAt(2)->selectIndexLabel()->text(), "2");
    EXPECT_EQ(grid->bottomBarView()->countLabel()->text(), "3");
}

TEST_F(Previewer, AStripTapJumpsToThePageAtOnceAndTheButtonFollows) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(3));
    swipeToNextPage();
    ui.tap(thumbnail(2));
    // No settling: the jump has no animation.
    EXPECT_DOUBLE_EQ(preview->collectionView()->contentOffset().x(), 2 * HLPreviewPageList::pageStride());
    EXPECT_EQ(preview->currentModelIndex(), 2);
    EXPECT_EQ(preview->currentModel(), item(2));
    EXPECT_EQ(shownNumber(), "3");
    EXPECT_TRUE(buttonShows(kChosen));
    settle();
    EXPECT_EQ(pageOnScreen()->model(), item(2));
    EXPECT_EQ(preview->bottomPreBarView()->selectAsset(), item(2));
    EXPECT_GT(pageOnScreen()->requestID(), 0);

    // A dimmed thumbnail opens a page that is not chosen.
    ui.tap(preview->rightBarButton());
    ui.tap(thumbnail(0));
    settle();
    EXPECT_EQ(shownNumber(), "1");
    ui.tap(thumbnail(2));
    EXPECT_EQ(shownNumber(), QString());
    EXPECT_TRUE(buttonShows(kNotChosen));
}

TEST_F(Previewer, NothingChosenDisablesSendAndTheGridShowsNoSelection) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(2));
    ui.tap(preview->rightBarButton());
    // Deselecting the first item leaves the second still chosen, so send stays enabled.
    EXPECT_TRUE(preview->bottomView()->doneBtn()->isEnabled());
    swipeToNextPage();
    ui.tap(preview->rightBarButton());
    settle();
    // Once the last chosen item is deselected, send is disabled and tapping it finishes nothing.
    EXPECT_FALSE(preview->bottomView()->doneBtn()->isEnabled());
    ui.tap(preview->bottomView()->doneBtn());
    settle();
    EXPECT_TRUE(caller->finished.isEmpty());
    tapBackButton();
    // The empty selection carries back to the grid: no numbers, and the grid's send disabled too.
    EXPECT_EQ(grid->manager()->selectedCount(), 0);
    EXPECT_TRUE(cellAt(0)->selectIndexLabel()->isHidden());
    EXPECT_TRUE(cellAt(1)->selectIndexLabel()->isHidden());
    EXPECT_FALSE(grid->bottomBarView()->doneBtn()->isEnabled());
}

struct PreviewEditCase {
    int chosen;
    bool photoCanEdit;
    bool onFirst;
    bool onSecond;
};

class PreviewEditRule : public Previewer, public ::testing::WithParamInterface<PreviewEditCase> {};

TEST_P(PreviewEditRule, EditIsEnabledOnlyOnTheOneChosenPhoto) {
    const PreviewEditCase c = GetParam();
    config->photoCanEdit = c.photoCanEdit;
    ASSERT_NO_FATAL_FAILURE(openWithChosen(c.chosen));
    // Edit is enabled only with exactly one item chosen, photoCanEdit on and that item's page on
    // show. Paging to an unchosen page disables it.
    EXPECT_EQ(preview->bottomView()->editBtn()->isEnabled(), c.onFirst);
    if (c.chosen == 1) return;
    swipeToNextPage();
    EXPECT_EQ(preview->bottomView()->editBtn()->isEnabled(), c.onSecond);
}

INSTANTIATE_TEST_SUITE_P(Chosen, PreviewEditRule,
                         ::testing::Values(PreviewEditCase{1, true, true, false},
                                           PreviewEditCase{2, true, false, false},
                                           PreviewEditCase{1, false, false, false}));

TEST_F(Previewer, OneTapFadesTheBarsAndASecondBringsThemBack) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(2));
    platform::NavigationBar *navigationBar = navigation()->navigationBar();
    ui.tapAt(pageCentre());
    // The tap counts once a double tap can no longer follow.
    for (int i = 0; i < 100 && barsAlpha() == 1; ++i) {
        clock.advance(0.01);
        ui.flush();
    }
    // The model alphas drop to 0 at once, and both bars stop taking touches.
    ASSERT_EQ(barsAlpha(), 0);
    EXPECT_EQ(navigationBar->alpha(), 0);
    EXPECT_EQ(preview->bottomPreBarView()->alpha(), 0);
    EXPECT_FALSE(preview->bottomView()->isUserInteractionEnabled());
    EXPECT_FALSE(preview->bottomPreBarView()->isUserInteractionEnabled());
    clock.advance(0.075);
    ui.flush();
    // 0.075 into the fade the shown alpha is between 0 and 1; by 0.155 it has reached 0.
    EXPECT_GT(preview->bottomView()->presentationAlpha(), 0);
    EXPECT_LT(preview->bottomView()->presentationAlpha(), 1);
    clock.advance(0.08);
    ui.flush();
    EXPECT_EQ(preview->bottomView()->presentationAlpha(), 0);
    EXPECT_EQ(navigationBar->presentationAlpha(), 0);

    // A tap where send was reaches the page under it, which brings the bars back.
    ui.tap(preview->bottomView()->doneBtn());
    settle();
    EXPECT_TRUE(requestsOf(Kind::Data).isEmpty());
    EXPECT_EQ(barsAlpha(), 1);
    EXPECT_EQ(navigationBar->alpha(), 1);
    EXPECT_EQ(preview->bottomPreBarView()->alpha(), 1);
    EXPECT_TRUE(preview->bottomView()->isUserInteractionEnabled());
}

// The grid's navigation bar is the stack's: back while the previewer's bars fade in leaves it whole.
TEST_F(Previewer, BackWhileTheBarsFadeInLeavesTheSharedBarWhole) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(2));
    platform::NavigationBar *navigationBar = navigation()->navigationBar();
    // First hides the bars and lets them settle, then taps again to start them fading back in.
    for (const double shown : {0.0, 1.0}) {
        ui.tapAt(pageCentre());
        // The tap counts once a double tap can no longer follow.
        for (int i = 0; i < 100 && barsAlpha() != shown; ++i) {
            clock.advance(0.01);
            ui.flush();
        }
        ASSERT_EQ(barsAlpha(), shown);
        if (shown == 0) settle(0.5);
    }
    clock.advance(0.05);
    ui.flush();
    // 0.05 into the fade-in the shared bar is still partly transparent.
    ASSERT_LT(navigationBar->presentationAlpha(), 1) << "still fading in";

    // Going back mid-fade must leave the stack's shared bar fully shown, in both its model and its
    // shown alpha.
    tapBackButton();

    ASSERT_EQ(navigation()->topViewController(), grid);
    EXPECT_EQ(navigationBar->alpha(), 1);
    EXPECT_EQ(navigationBar->presentationAlpha(), 1);
}

TEST_F(Previewer, PlayingAVideoHidesTheBarsAndPausingShowsThem) {
    orvotest::ScriptedVideoPlayers players;
    // The value 2 is set as given.
    config->type = 2;
    // Newest first: the video is the first cell.
    ASSERT_NO_FATAL_FAILURE(openWithChosen({ScriptedPhotoLibrary::image(QStringLiteral("p")),
                                            ScriptedPhotoLibrary::video(QStringLiteral("v"), 3)},
                                           1));
    ASSERT_EQ(item(0)->subType, 1);
    ASSERT_FALSE(requestsOf(Kind::Video).isEmpty());
    library.images.deliverVideo(requestsOf(Kind::Video).last().id, {QStringLiteral("/tmp/v.mp4"), 3});
    // Two flushes: results reach the main queue, and the page passes some of them on again.
    ui.flush();
    ui.flush();
    HLPhotoPickerPreviewCell *page = pageOnScreen();
    ASSERT_FALSE(page->videoPlayBtn()->isHidden());
    ui.tap(page->videoPlayBtn());
    settle();
    EXPECT_TRUE(players.last()->isPlaying());
    // Playing hides the bars, and pausing brings them back.
    EXPECT_EQ(barsAlpha(), 0);
    ui.tap(page->videoPlayBtn());
    settle();
    EXPECT_FALSE(players.last()->isPlaying());
    EXPECT_EQ(barsAlpha(), 1);

    // Leaving stops the video.
    ui.tap(page->videoPlayBtn());
    // Popping without animation while the video plays releases its player.
    navigation()->popViewController(false);
    settle();
    EXPECT_EQ(players.aliveCount(), 0);
}

TEST_F(Previewer, ACloudItemDownloadsWithTheRingAndTheGridRecordsIt) {
    const QList<platform::photos::PhotoAsset> assets = {
        ScriptedPhotoLibrary::image(QStringLiteral("p")),
        ScriptedPhotoLibrary::image(QStringLiteral("cloud"), 0, true)};
    // A selection handed back from an earlier picking may hold an item still in the cloud.
    lastSelected = {HLPhotoItem::photoModelWithPHAsset(assets[0]),
                    HLPhotoItem::photoModelWithPHAsset(assets[1])};
    // Nothing is tapped: both items are chosen through lastSelected.
    ASSERT_NO_FATAL_FAILURE(openWithChosen(assets, 0));
    ASSERT_EQ(preview->modelArray().size(), 2);
    ASSERT_TRUE(preview->modelArray().at(1)->isICloud);
    swipeToNextPage();
    HLPhotoPickerPreviewCell *page = pageOnScreen();
    ASSERT_EQ(page->model(), preview->modelArray().at(1));
    platform::photos::ImageResultInfo inCloud;
    inCloud.inCloud = true;
    // The first answer says only that the photo is in the cloud, and the page starts a download in
    // its place.
    library.images.deliverImage(page->requestID(), {}, inCloud);
    ui.flush();
    ui.flush();
    // The page's request is now the download.
    const qint32 download = page->requestID();
    library.images.reportProgress(download, 0.4);
    ui.flush();
    ui.flush();
    EXPECT_FALSE(page->progressView()->isHidden());
    EXPECT_DOUBLE_EQ(page->progressView()->progress(), 0.4);
    library.images.deliverImage(download, picture(30, 40));
    ui.flush();
    ui.flush();
    EXPECT_TRUE(page->progressView()->isHidden());
    EXPECT_FALSE(preview->modelArray().at(1)->isICloud);
    // A finished download clears isICloud and records the item in the grid's manager through
    // iCloudUploadCopy.
    EXPECT_TRUE(grid->manager()->iCloudUploadCopy().contains(preview->modelArray().at(1)));
}

TEST_F(Previewer, SinglePhotoStyleHasNoBarsAndUseSendsTheOneItem) {
    library.addCollection(cameraRoll(), photos(QStringLiteral("p"), 3));
    // In this style, tapping one grid cell opens the previewer directly, on that item.
    config->setSelectedStatusViewType(2);
    config->reverseDate = true;
    ASSERT_NO_FATAL_FAILURE(open());
    const HLPhotoItemPtr chosen = item(1);
    ASSERT_NO_FATAL_FAILURE(tapCell(1));
    preview = qobject_cast<HLPhotoPickerPreviewVC *>(stack->topViewController());
    ASSERT_NE(preview, nullptr);
    EXPECT_TRUE(preview->bottomView()->isHidden());
    EXPECT_TRUE(preview->bottomPreBarView()->isHidden());
    EXPECT_EQ(preview->rightBarButton()->title(), "使用");
    // There are no bars, the right button carries a title instead of the select icons, and there
    // is no number label.
    EXPECT_EQ(preview->selectIndexLabel(), nullptr);
    deliverThumbnails();
    ui.flush();
    ui.snapshot("photopicker_previewer_single");
    ui.tap(QStringLiteral("使用"));
    // The send starts from the pool, so the test waits for the data request before answering it.
    ASSERT_TRUE(orvotest::waitUntil([&] { return !requestsOf(Kind::Data).isEmpty(); }));
    deliverData();
    ASSERT_TRUE(orvotest::waitUntil([&] { return !caller->finished.isEmpty(); }));
    settle();
    EXPECT_EQ(caller->finished.first(), QList<HLPhotoItemPtr>{chosen});
    // The one item is written to a file and handed to the caller, and the picker is dismissed.
    EXPECT_TRUE(QFile::exists(chosen->filepath));
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

TEST_F(Previewer, SendAndOriginalGoThroughTheGrid) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(2));
    // The original toggle set in the previewer is the grid's too.
    ui.tap(preview->bottomView()->originalBtn());
    EXPECT_TRUE(grid->manager()->isOriginal);
    EXPECT_TRUE(grid->bottomBarView()->originalBtn()->isSelected());
    // After resetStandard the stored key still reads true, so the choice has been written to the
    // standard defaults.
    platform::UserDefaults::resetStandard();
    EXPECT_TRUE(
        platform::UserDefaults::standard().value(HLPhotoPickerManager::kOriginalDefaultsKey).toBool());
    deliverThumbnails();
    ui.flush();
    ui.snapshot("photopicker_previewer_strip");

    ui.tap(preview->bottomView()->doneBtn());
    // One data request for each of the two chosen items.
    ASSERT_TRUE(orvotest::waitUntil([&] { return requestsOf(Kind::Data).size() == 2; }));
    deliverData();
    ASSERT_TRUE(orvotest::waitUntil([&] { return !caller->finished.isEmpty(); }));
    settle();
    EXPECT_EQ(caller->finished.first().size(), 2);
    EXPECT_EQ(root->presentedViewController(), nullptr);
}

// Red, blue and a cloud photo chosen, red unchosen and chosen again in the previewer (now "3"): the
// caller gets them as numbered, however the writing of each ends.
TEST_F(Previewer, TheCallerGetsThePicturesInTheOrderOfTheirNumbers) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(3));
    const HLPhotoItemPtr red = item(0), blue = item(1), cloud = item(2);
    ASSERT_EQ(preview->currentModel(), red);
    // Deselecting red and choosing it again gives blue 1, cloud 2 and red 3.
    ui.tap(preview->rightBarButton());
    ui.tap(preview->rightBarButton());
    settle();
    EXPECT_EQ(shownNumber(), "3");
    ui.tap(preview->bottomView()->doneBtn());
    ASSERT_TRUE(orvotest::waitUntil([&] { return requestsOf(Kind::Data).size() == 3; }));
    QList<ScriptedImageManager::Request> requests = requestsOf(Kind::Data);
    // The last asked (red) is written first, the cloud photo last of all.
    for (qsizetype i = requests.size() - 1; i >= 0; --i)
        library.images.deliverData(requests[i].id, jpeg(Qt::darkCyan), 1);
    ASSERT_TRUE(orvotest::waitUntil([&] { return !caller->finished.isEmpty(); }));
    settle();
    // The caller still gets them in number order, not in the order they finished.
    EXPECT_EQ(caller->finished.first(), (QList<HLPhotoItemPtr>{blue, cloud, red}));
}

TEST_F(Previewer, SendingInAPushedPickerClosesThePickerNotOnlyThePreviewer) {
    ASSERT_NO_FATAL_FAILURE(openWithChosen(1, 3, true));
    ui.tap(preview->bottomView()->doneBtn());
    ASSERT_TRUE(orvotest::waitUntil([&] { return !requestsOf(Kind::Data).isEmpty(); }));
    deliverData();
    ASSERT_TRUE(orvotest::waitUntil([&] { return !caller->finished.isEmpty(); }));
    settle();
    // Sending from a picker pushed on the caller's stack pops it all the way back to root.
    EXPECT_EQ(rootStack->viewControllers(), QList<platform::ViewController *>{root});
}

class EditFinished : public Previewer, public ::testing::WithParamInterface<bool> {};

TEST_P(EditFinished, TheCallerGetsThePictureAndThePickerClosesOrShowsTheGrid) {
    const bool pushed = GetParam();
    FakeEditors editors;
    ASSERT_NO_FATAL_FAILURE(openWithChosen(1, 3, pushed));
    ASSERT_TRUE(preview->bottomView()->editBtn()->isEnabled());
    ui.tap(preview->bottomView()->editBtn());
    // Edit asks synchronously, from a pool thread, for the original picture, and the editor opens
    // with that 90 x 160 picture.
    library.images.deliverImage(originalRequest(library.images), picture(90, 160));
    ASSERT_TRUE(orvotest::waitUntil([&] { return !editors.editor.isNull(); }));
    settle();
    EXPECT_EQ(navigation()->topViewController(), editors.editor.data());
    EXPECT_EQ(editors.opened.size(), QSizeF(90, 160));
    // The value 501 is checked as given.
    EXPECT_EQ(editors.settings.cropAspectRatioSetting, 501);

    platform::photos::PhotoEditorResult result;
    result.editedImage = picture(90, 160);
    result.previewImage = picture(45, 80);
    editors.delegate->photoEditorDidFinish(editors.editor, result);
    settle();
    ASSERT_EQ(caller->edited.size(), 1);
    // editWidth comes from the 45 x 80 preview picture, not from the 90 x 160 edited one.
    EXPECT_EQ(caller->edited[0].editWidth, 45);
    // A pushed picker goes back to the grid; a presented one is dismissed.
    if (pushed)
        EXPECT_EQ(rootStack->topViewController(), grid);
    else
        EXPECT_EQ(root->presentedViewController(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Pickers, EditFinished, ::testing::Bool());

TEST_F(Previewer, ReleasedWithTheStatusBarHiddenItGivesTheStackItsBarBack) {
    platform::system::StatusBarRecorder recorder;
    ASSERT_NO_FATAL_FAILURE(openWithChosen(1));
    platform::system::StatusBar::setHidden(true);
    navigation()->setNavigationBarHidden(true);
    // Released while it still belongs to the stack.
    delete preview;
    EXPECT_FALSE(navigation()->isNavigationBarHidden());
    // The navigation bar is shown again, but the status bar is never shown by the previewer. The
    // only change recorded is the test's own hide.
    EXPECT_EQ(recorder.hiddenChanges(), QList<bool>{true}) << "the status bar itself stays as it is";
    // Puts the status bar back for later tests.
    platform::system::StatusBar::setHidden(false);
}

// A previewer opened on its own, over a screen of the caller's stack.
class TopPreviewer : public PickerFixture {
protected:
    void openOver(platform::NavigationController *on, int count, qsizetype index = 0) {
        manager->setConfiguration(config);
        // Every photo made is added to the manager's selection, and the pages are exactly that
        // selection.
        for (const platform::photos::PhotoAsset &asset : photos(QStringLiteral("t"), count))
            manager->selectedListAddPhotoModel(HLPhotoItem::photoModelWithPHAsset(asset));
        preview = new HLPhotoPickerPreviewVC;
        preview->setIsTopPhotoPreview(true);
        preview->setManager(manager);
        preview->setModelArray(manager->selectedList);
        preview->setCurrentModelIndex(index);
        // A previewer on its own reports sends and edits through these blocks; the tests collect
        // what it reports in sent and edited.
        preview->setDidTopPhotoPreviewSendPhotoBlock(
            [this](const QList<HLPhotoItemPtr> &items) { sent.append(items); });
        preview->setDidTopPhotoPreviewSendEditPhotoBlock(
            [this](const HLEditPhotoItem &item) { edited.append(item); });
        // Pushed without animation onto whichever stack is given.
        on->pushViewController(preview, false);
        settle();
    }
    QList<ScriptedImageManager::Request> dataRequests() const {
        // Cancelled requests are counted here too.
        QList<ScriptedImageManager::Request> found;
        for (const auto &request : library.images.requests())
            if (request.kind == Kind::Data) found.append(request);
        return found;
    }

    std::shared_ptr<HLPhotoPickerManager> manager = std::make_shared<HLPhotoPickerManager>();
    HLPhotoPickerPreviewVC *preview = nullptr;
    QList<QList<HLPhotoItemPtr>> sent;
    QList<HLEditPhotoItem> edited;
};

TEST_F(TopPreviewer, SendWritesTheChosenItemsHandsThemToTheBlockAndPops) {
    // Unprocessed sending is for the picker's caller; on its own the previewer always writes files.
    config->isSendWithoutOperation = true;
    openOver(rootStack, 2);
    // The right select button is hidden in this mode.
    EXPECT_TRUE(preview->rightBarButton()->isHidden());
    ui.tap(preview->bottomView()->doneBtn());
    // A HUD is up while the items are being written and is gone once they have been sent.
    EXPECT_EQ(ui.hudText(window.get()), "正在处理...");
    ASSERT_TRUE(orvotest::waitUntil([&] { return dataRequests().size() == 2; }));
    for (const auto &request : dataRequests()) library.images.deliverData(request.id, jpeg(Qt::blue), 1);
    ASSERT_TRUE(orvotest::waitUntil([&] { return !sent.isEmpty(); }));
    settle();
    ASSERT_EQ(sent.first().size(), 2);
    for (const HLPhotoItemPtr &item : sent.first()) EXPECT_TRUE(QFile::exists(item->filepath));
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    // After sending, the previewer pops itself, and nothing reaches the picker's caller.
    EXPECT_EQ(rootStack->topViewController(), root);
    EXPECT_TRUE(caller->finished.isEmpty());
}

TEST_F(TopPreviewer, OpenedOnALaterPageThePagesStartThere) {
    openOver(rootStack, 3, 1);
    // Opened at index 1, the pages start one stride, 395 points, in, and the current item and the
    // strip's selection both follow.
    EXPECT_DOUBLE_EQ(preview->collectionView()->contentOffset().x(), HLPreviewPageList::pageStride());
    EXPECT_EQ(preview->currentModelIndex(), 1);
    EXPECT_EQ(preview->currentModel(), manager->selectedList.at(1));
    EXPECT_EQ(preview->bottomPreBarView()->selectAsset(), manager->selectedList.at(1));
}

class TopEdit : public TopPreviewer, public ::testing::WithParamInterface<bool> {};

TEST_P(TopEdit, AFinishedEditPopsToTheScreenBelowOrClosesItsStack) {
    const bool below = GetParam();
    FakeEditors editors;
    config->photoCanEdit = true;
    platform::NavigationController *on = rootStack;
    if (!below) {
        // A separate stack presented over root, which the finished edit closes.
        on = new platform::NavigationController;
        root->presentViewController(on, false);
        settle();
    }
    openOver(on, 1);
    ui.tap(preview->bottomView()->editBtn());
    // The original asked for is 16 x 9.
    library.images.deliverImage(originalRequest(library.images), picture(16, 9));
    ASSERT_TRUE(orvotest::waitUntil([&] { return !editors.editor.isNull(); }));
    settle();
    editors.delegate->photoEditorDidFinish(editors.editor, {});
    settle();
    ASSERT_EQ(edited.size(), 1);
    // With an empty editor result, editWidth falls back to the 16-point width of the picture the
    // editor was given.
    EXPECT_EQ(edited[0].editWidth, 16) << "no preview picture: the one the editor was given";
    // Pushed onto root's stack, it pops back to root; on a presented stack it dismisses that
    // stack. Either way, nothing reaches the picker's caller.
    if (below)
        EXPECT_EQ(rootStack->topViewController(), root);
    else
        EXPECT_EQ(root->presentedViewController(), nullptr);
    EXPECT_TRUE(caller->edited.isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Stacks, TopEdit, ::testing::Bool());

}  // namespace
