#include "Finger.h"
#include "support/ClockFixture.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/DragAutoScroll.h"
#include "platform/ui/FrameAnimation.h"

using platform::CollectionView;
using platform::CollectionViewLayout;
using platform::IndexPath;
using platform::ScrollView;
using platform::View;

namespace {

constexpr double W = 375;
constexpr double H = 667;

// Full-screen pages as the picture pagers lay them out: each page the screen's size, 20 points
// between pages, 10 points of inset at both ends, and the list reaching 10 points past each side of
// the screen, so that one page and its gap are exactly the list's width.
class PagingTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, W, H));
        window.show();
        auto layout = std::make_unique<CollectionViewLayout>();
        layout->scrollDirection = CollectionViewLayout::ScrollDirection::Horizontal;
        layout->itemSize = QSizeF(W, H);
        layout->minimumLineSpacing = 20;
        layout->minimumInteritemSpacing = 0;
        layout->sectionInset = {0, 10, 0, 10};
        pages = new CollectionView(QRectF(-10, 0, W + 20, H), std::move(layout), &window);
        pages->setPagingEnabled(true);
        pages->registerClass<platform::CollectionViewCell>("page");
        pages->dataSource.numberOfItems = [](CollectionView *, int) { return 5; };
        pages->dataSource.cellForItem = [](CollectionView *view, IndexPath path) {
            return view->dequeueReusableCell("page", path);
        };
        pages->scrollDelegate.didEndDragging = [this](ScrollView *, bool decelerate) {
            events.push_back(decelerate ? "end dragging, decelerating" : "end dragging");
        };
        pages->scrollDelegate.didEndDecelerating = [this](ScrollView *view) {
            events.push_back(QString("rest at %1").arg(view->contentOffset().x()));
        };
        pages->reloadData();
    }

    View window;
    CollectionView *pages = nullptr;
    orvotest::Finger finger{&window};
    std::vector<QString> events;
};

TEST_F(PagingTest, EachPageFillsTheScreenWithItsGapOffScreen) {
    EXPECT_EQ(pages->contentSize(), QSizeF(5 * (W + 20), H));
    for (int i = 0; i < 5; ++i) EXPECT_EQ(pages->frameForItem({0, i}), QRectF(10 + i * (W + 20), 0, W, H));
    pages->setContentOffset(QPointF(2 * (W + 20), 0));
    EXPECT_EQ(platform::rectInAncestor(pages->cellForItem({0, 2}), &window), QRectF(0, 0, W, H));
}

struct SwipeCase {
    double startOffset;
    double fingerWay;  // positive: the finger moves left, towards later pages
    double restsAt;
};

class PagingSwipes : public PagingTest, public ::testing::WithParamInterface<SwipeCase> {};

TEST_P(PagingSwipes, AReleasedDragSettlesOnTheNearestPageAndSaysWhenItRests) {
    const SwipeCase c = GetParam();
    pages->setContentOffset(QPointF(c.startOffset, 0));
    const double from = c.fingerWay > 0 ? 350 : 20;
    finger.drag(QPointF(from, 300), QPointF(from - c.fingerWay, 300));
    EXPECT_EQ(events, std::vector<QString>{"end dragging, decelerating"});
    EXPECT_TRUE(pages->isDecelerating());

    clock.advance(ScrollView::kPageSettleDuration / 2);
    EXPECT_EQ(events.size(), 1u);
    clock.advance(ScrollView::kPageSettleDuration);
    EXPECT_FALSE(pages->isDecelerating());
    EXPECT_NEAR(pages->contentOffset().x(), c.restsAt, 1e-6);
    EXPECT_EQ(events,
              (std::vector<QString>{"end dragging, decelerating", QString("rest at %1").arg(c.restsAt)}));
}

INSTANTIATE_TEST_SUITE_P(Swipes, PagingSwipes,
                         ::testing::Values(SwipeCase{0, 200, W + 20},   // past half a page: the next
                                           SwipeCase{0, 150, 0},        // short of it: back
                                           SwipeCase{W + 20, -200, 0},  // back to the first
                                           SwipeCase{4 * (W + 20), 300, 4 * (W + 20)},  // not past the last
                                           SwipeCase{0, -100, 0}));  // not before the first

TEST_F(PagingTest, ANewDragOrAnOffsetSetInTheMeantimeStopsTheSettling) {
    finger.drag(QPointF(300, 300), QPointF(100, 300));
    clock.advance(0.1);
    pages->setContentOffset(QPointF(2 * (W + 20), 0));
    clock.advance(1);
    EXPECT_DOUBLE_EQ(pages->contentOffset().x(), 2 * (W + 20));
    EXPECT_EQ(events, std::vector<QString>{"end dragging, decelerating"});
}

// A strip of thumbnails 300 points wide over 1000 points of content, and a floating picture over it
// that a finger drags.
class DragAutoScrollTest : public orvotest::ClockFixture {
protected:
    void SetUp() override {
        ClockFixture::SetUp();
        window.setFrame(QRectF(0, 0, 400, 300));
        window.show();
        strip = new ScrollView(QRectF(50, 100, 300, 88), &window);
        strip->setContentSize(QSizeF(1000, 88));
        dragged = new View(QRectF(100, 115, 58, 58), &window);
        autoScroll = new platform::DragAutoScroll(strip);
        autoScroll->setChangeHandler([this](const QPointF &center) { centers.push_back(center); });
    }

    View window;
    ScrollView *strip = nullptr;
    View *dragged = nullptr;
    platform::DragAutoScroll *autoScroll = nullptr;
    std::vector<QPointF> centers;
};

TEST_F(DragAutoScrollTest, BeyondAnEndItScrollsFourPointsAFrameUpToTheContentsEnd) {
    autoScroll->watch(dragged);  // inside: nothing moves
    EXPECT_FALSE(autoScroll->isScrolling());

    dragged->setFrame(QRectF(320, 115, 58, 58));  // past the right end by 28 points
    autoScroll->watch(dragged);
    EXPECT_TRUE(autoScroll->isScrolling());
    clock.advance(10 * platform::FrameAnimation::kFrameInterval + 0.001);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x(), 40);
    ASSERT_EQ(centers.size(), 10u);
    // The picture's centre in the strip's content: 299 points into the visible part, plus the offset.
    EXPECT_EQ(centers.front(), QPointF(299 + 4, 44));
    EXPECT_EQ(centers.back(), QPointF(299 + 40, 44));

    clock.advance(10);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x(), 700);  // never past the end
    EXPECT_FALSE(autoScroll->isScrolling());

    // Past the start it goes back; brought inside it stops.
    dragged->setFrame(QRectF(30, 115, 58, 58));
    autoScroll->watch(dragged);
    clock.advance(5 * platform::FrameAnimation::kFrameInterval + 0.001);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x(), 680);
    dragged->setFrame(QRectF(150, 115, 58, 58));
    autoScroll->watch(dragged);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x(), 680);

    // Watching nothing stops it too.
    dragged->setFrame(QRectF(30, 115, 58, 58));
    autoScroll->watch(dragged);
    autoScroll->watch(nullptr);
    clock.advance(1);
    EXPECT_DOUBLE_EQ(strip->contentOffset().x(), 680);
}

TEST_F(DragAutoScrollTest, AStripThatIsNotLongerDoesNotScroll) {
    strip->setContentSize(QSizeF(300, 88));
    dragged->setFrame(QRectF(320, 115, 58, 58));
    autoScroll->watch(dragged);
    clock.advance(1);
    EXPECT_FALSE(autoScroll->isScrolling());
    EXPECT_EQ(strip->contentOffset(), QPointF(0, 0));
    EXPECT_TRUE(centers.empty());
}

}  // namespace
