/*
 * Drives ScrollView inside a 320 by 480 window whose scroll view is just as large and holds 2000
 * points of content, so every number below starts from a largest plain offset of 2000 - 480 =
 * 1520. Touches go through a simulated finger aimed at the window, so each one is hit-tested from
 * the window down, while wheel events are sent straight to the scroll view. The tests check how
 * content coordinates map to the screen, how insets and the footer bound the offset, how a drag
 * wins over a button's tap, and the state changes of the refresh header and load-more footer.
 */
#include "Finger.h"
#include "support/ClockFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/DragTracker.h"
#include "platform/ui/ScrollView.h"

#include <QWheelEvent>

using platform::LoadMoreFooter;
using platform::RefreshHeader;
using platform::ScrollView;
using platform::View;

namespace {

class ScrollViewTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, 320, 480));
        window.show();
        // Same size as the window, so scroll-view coordinates and window coordinates agree and
        // finger points can be read as either.
        scrollView = new ScrollView(QRectF(0, 0, 320, 480), &window);
        // Taller than the 480-point viewport, which gives the vertical range 0 to 1520 that the
        // clamping tests rely on.
        scrollView->setContentSize(QSizeF(320, 2000));
    }

    View window;
    ScrollView *scrollView = nullptr;
    orvotest::Finger finger{&window};
};

TEST_F(ScrollViewTest, SubviewsLieOnTheContentPlaneAndMoveWithTheOffset) {
    auto *box = new View(QRectF(10, 600, 50, 50), scrollView);
    scrollView->setContentOffset(QPointF(0, 500));
    // frame() reports content coordinates and geometry() reports widget coordinates: content y 600
    // at offset 500 lands at 600 - 500 = 100.
    EXPECT_EQ(box->frame(), QRectF(10, 600, 50, 50));  // frames stay in content coordinates
    EXPECT_EQ(box->geometry(), QRect(10, 100, 50, 50));
    // Point (20, 110) falls inside the shifted geometry, so hit testing follows the offset and not
    // the frame.
    EXPECT_EQ(window.childAt(20, 110), box);

    // A view placed before it joins a scrolled view keeps its content position.
    auto *late = new View(QRectF(0, 700, 10, 10));
    // The view is made without a parent and added after scrolling, and still gets content y 700 -
    // 500 = 200 on screen.
    scrollView->addSubview(late);
    EXPECT_EQ(late->geometry(), QRect(0, 200, 10, 10));
}

TEST_F(ScrollViewTest, TheOffsetStaysInsideTheContentAndItsInsets) {
    // Insets are read here as top 20 and bottom 30, so the minimum becomes -20 and the maximum
    // gains 30 points.
    scrollView->setContentInset({20, 0, 30, 0});
    EXPECT_EQ(scrollView->minimumContentOffset(), QPointF(0, -20));
    EXPECT_EQ(scrollView->maximumContentOffset(), QPointF(0, 2000 + 30 - 480));
    // The rect runs from 1900 to 2100, past the content, so the offset stops at the maximum 1550
    // and not at the rect's bottom.
    scrollView->scrollRectToVisible(QRectF(0, 1900, 10, 200));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 2000 + 30 - 480);
    // A rect above the viewport is scrolled to the top edge, which gives offset 10.
    scrollView->scrollRectToVisible(QRectF(0, 10, 10, 10));
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 10);
}

TEST_F(ScrollViewTest, ADragThatStartsOnAButtonScrollsInsteadOfTapping) {
    auto *button = new platform::Button(scrollView);
    button->setFrame(QRectF(0, 100, 320, 200));
    int taps = 0;
    QObject::connect(button, &platform::Button::touchUpInside, [&] { ++taps; });
    std::vector<QString> hooks;
    scrollView->scrollDelegate.willBeginDragging = [&](ScrollView *) { hooks.push_back("begin"); };
    scrollView->scrollDelegate.didEndDragging = [&](ScrollView *, bool) { hooks.push_back("end"); };

    // The drag starts inside the button, which spans y 100 to 300, and moves up 100 points, so the
    // content moves up by 100 as well.
    finger.drag(QPointF(100, 250), QPointF(100, 150));
    EXPECT_EQ(taps, 0);
    // The press may highlight the button, but once the touch turns into a scroll no highlight may
    // remain.
    EXPECT_FALSE(button->isHighlighted());
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 100);
    EXPECT_EQ(hooks, std::vector<QString>({"begin", "end"}));
    EXPECT_TRUE(platform::DragTracker::touchScrolled());  // other gestures leave this touch alone

    // A touch that stays within the slop is still the button's tap.
    finger.drag(QPointF(100, 150), QPointF(103, 153));
    EXPECT_EQ(taps, 1);
    EXPECT_FALSE(platform::DragTracker::touchScrolled());
}

TEST_F(ScrollViewTest, TheWheelScrollsWithoutPassingTheEnds) {
    QWheelEvent down(QPointF(100, 100), window.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -120 * 3),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scrollView, &down);
    // Three notches down, at -120 each, give 180 points, which is 60 points per notch.
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 180);
    QWheelEvent up(QPointF(100, 100), window.mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, 120 * 10),
                   Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(scrollView, &up);
    // Ten notches up from 180 would reach -420, but the offset stops at 0 because the top inset is
    // zero.
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 0);
}

TEST_F(ScrollViewTest, PullingTheHeaderDownFarEnoughRefreshesUntilToldToStop) {
    int refreshes = 0;
    // The scroll view keeps the header above the content, one header height tall, as the frame
    // check below shows.
    scrollView->setRefreshHeader(new RefreshHeader([&] { ++refreshes; }));
    RefreshHeader *header = scrollView->refreshHeader();
    EXPECT_EQ(header->frame(), QRectF(0, -RefreshHeader::kHeight, 320, RefreshHeader::kHeight));

    // Not far enough: the content only springs back. The drag is dampened by half past the top.
    finger.drag(QPointF(100, 100), QPointF(100, 100 + 2 * RefreshHeader::kHeight - 10));
    // A drag of 2*kHeight - 10 moves the content only half as far past the top, kHeight - 5, which
    // ends as Idle; the next drag, at kHeight + 5, reaches Pulling.
    EXPECT_EQ(refreshes, 0);
    EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 0);

    finger.press(QPointF(100, 100));
    finger.moveTo(QPointF(100, 100 + 2 * RefreshHeader::kHeight + 10));
    EXPECT_EQ(header->state(), RefreshHeader::State::Pulling);
    // The label text changes with the state; this is the text for Pulling.
    EXPECT_EQ(header->stateText(), QStringLiteral(u"松开刷新"));
    finger.release();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(header->isRefreshing());
    // The header stays in sight while the list refreshes.
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), -RefreshHeader::kHeight);
    // A second begin while the header is already refreshing must not run the block again.
    header->beginRefreshing();
    EXPECT_EQ(refreshes, 1);

    header->endRefreshing();
    EXPECT_EQ(header->state(), RefreshHeader::State::Idle);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 0);
    // With refreshing over, the adjusted inset must be empty again, so no room is left above the
    // content.
    EXPECT_EQ(scrollView->adjustedContentInset(), platform::EdgeInsets());
}

TEST_F(ScrollViewTest, BeginRefreshingFromCodeShowsTheHeaderAndRunsTheBlock) {
    int refreshes = 0;
    scrollView->setRefreshHeader(new RefreshHeader([&] { ++refreshes; }));
    // Starting from code needs no drag: the block runs and the offset moves to show the whole
    // header.
    scrollView->refreshHeader()->beginRefreshing();
    EXPECT_EQ(refreshes, 1);
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), -RefreshHeader::kHeight);
}

TEST_F(ScrollViewTest, TheFooterLoadsOnceWhenScrolledWhollyIntoSight) {
    int loads = 0;
    scrollView->setLoadMoreFooter(new LoadMoreFooter([&] { ++loads; }));
    LoadMoreFooter *footer = scrollView->loadMoreFooter();
    // The footer sits right under the content, and the largest offset grows by its height.
    EXPECT_EQ(footer->frame(), QRectF(0, 2000, 320, LoadMoreFooter::kHeight));
    EXPECT_DOUBLE_EQ(scrollView->maximumContentOffset().y(), 2000 + LoadMoreFooter::kHeight - 480);

    scrollView->setContentOffset(QPointF(0, 2000 - 480 + LoadMoreFooter::kHeight - 1));
    // At this offset the viewport ends one point above the footer's bottom.
    EXPECT_EQ(loads, 0);  // one point of the footer still hidden
    scrollView->setContentOffset(QPointF(0, 2000 - 480 + LoadMoreFooter::kHeight));
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(footer->isLoading());
    scrollView->setContentOffset(QPointF(0, 2000 - 480));
    scrollView->setContentOffset(QPointF(0, 2000 - 480 + LoadMoreFooter::kHeight));
    // Scrolling away and back while loading is in progress leaves the count at one.
    EXPECT_EQ(loads, 1);  // still loading

    // The page arrived: the footer moves below the new content and waits again.
    scrollView->setContentSize(QSizeF(320, 3000));
    // endLoading places the footer under the content size set just before it, at 3000.
    footer->endLoading();
    EXPECT_DOUBLE_EQ(footer->frame().top(), 3000);
    scrollView->setContentOffset(QPointF(0, 3000 - 480 + LoadMoreFooter::kHeight));
    EXPECT_EQ(loads, 2);

    footer->endLoadingWithNoMoreData();
    EXPECT_EQ(footer->stateText(), QStringLiteral(u"没有更多数据了"));
    scrollView->setContentOffset(QPointF(0, 0));
    // No more data: reaching the end again does not load, even after a trip to the top.
    scrollView->setContentOffset(QPointF(0, 3000 - 480 + LoadMoreFooter::kHeight));
    EXPECT_EQ(loads, 2);
    footer->resetNoMoreData();
    EXPECT_EQ(footer->state(), LoadMoreFooter::State::Idle);
}

TEST_F(ScrollViewTest, AHiddenFooterTakesNoRoomAndNeverLoads) {
    int loads = 0;
    scrollView->setLoadMoreFooter(new LoadMoreFooter([&] { ++loads; }));
    // With the footer in place the largest offset shows all of it, so this one call loads.
    scrollView->setContentOffset(scrollView->maximumContentOffset());
    ASSERT_EQ(loads, 1);
    scrollView->loadMoreFooter()->endLoading();

    scrollView->loadMoreFooter()->hide();
    // Hiding the footer removes its height from the range, and the offset is pulled back from 1520
    // + kHeight to 1520.
    EXPECT_DOUBLE_EQ(scrollView->contentOffset().y(), 2000 - 480);  // pulled back inside the content
    scrollView->setContentOffset(QPointF(0, 5000));
    scrollView->loadMoreFooter()->beginLoading();
    // While the footer is hidden, neither a far offset nor a direct beginLoading runs the block.
    EXPECT_EQ(loads, 1);

    scrollView->setLoadMoreFooter(nullptr);
    EXPECT_EQ(scrollView->loadMoreFooter(), nullptr);
    // Removing the footer also removes its room from the range.
    EXPECT_DOUBLE_EQ(scrollView->maximumContentOffset().y(), 2000 - 480);
}

TEST_F(ScrollViewTest, ShortContentLoadsMoreWhenPulledUpAndLetGo) {
    int loads = 0;
    scrollView->setContentSize(QSizeF(320, 300));
    // 300 points of content is shorter than the 480 viewport; with vertical bounce the content can
    // still be dragged.
    scrollView->setAlwaysBounceVertical(true);
    scrollView->setLoadMoreFooter(new LoadMoreFooter([&] { ++loads; }));
    finger.drag(QPointF(100, 100), QPointF(100, 160));  // pulled down: nothing
    EXPECT_EQ(loads, 0);
    // Pulling up 100 points and letting go is what loads when the footer has no offset range to
    // scroll into.
    finger.drag(QPointF(100, 300), QPointF(100, 200));
    EXPECT_EQ(loads, 1);
}

}  // namespace
