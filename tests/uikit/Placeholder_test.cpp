/*
 * Exercises two features: the placeholder cover that is put over a view, and the pre-loading hook
 * that paged lists use to ask for their next page. Before each test the fixture adds a 300x400
 * host view to the window and flushes the UI. `shownPlaceholder` finds the placeholder through the
 * container attached to the host. Taps, frame timing and queued work go through the fixture's `ui`
 * and `clock`, so results depend on flushing or advancing the clock before each check. The
 * pre-loading tests only need a bare scroll view and a screen object.
 */
#include "support/AppFixture.h"

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "uikit/UIView+VQPlaceholderView.h"
#include "uikit/UIViewController+PreLoading.h"
#include "uikit/VQPlaceholderContainer.h"
#include "uikit/VQPlaceholderView.h"

#include <QDynamicPropertyChangeEvent>
#include <thread>

using platform::View;

namespace {

// A paged list as the screens write one: the pre-loading hook starts the next page unless one is on
// its way.
class PagedListVC : public platform::ViewController, public PreLoading {
public:
    // Every call counts as a match, but a request starts only while the pre-loading flag is clear.
    // The flag stays set until something clears it, so matches that arrive while a page is loading
    // do not start a second request.
    void didMatchPreLoadingState() override {
        ++matches;
        if (isScrollPreloading(this)) return;
        setIsScrollPreloading(this, true);
        ++requests;
    }
    int matches = 0;
    int requests = 0;
};

class PlaceholderTest : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        host = new View(QRectF(0, 0, 300, 400), window.get());
        host->show();
        ui.flush();
    }

    // Returns null when the host has no cover, and also when the container holds a view of some
    // other class.
    VQPlaceholderView *shownPlaceholder() const {
        VQPlaceholderContainer *container = vq_placeholderContainer(host);
        return container ? qobject_cast<VQPlaceholderView *>(container->placeHolderView()) : nullptr;
    }
    // The centre of the host, at (150, 200) in host coordinates, mapped into the window's
    // coordinates, which is what `tapAt` expects.
    QPointF hostCentre() const { return host->mapTo(window.get(), QPointF(150, 200)); }

    View *host = nullptr;
};

TEST_F(PlaceholderTest, AFailureWithARetryBlockRunsItOnATapAndStaysUp) {
    int retries = 0;
    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kFailure, u"请求超时，请稍后重试"_qs,
                                   [&] { ++retries; });
    ASSERT_NE(shownPlaceholder(), nullptr);
    EXPECT_TRUE(ui.showsText(u"请求超时，请稍后重试"_qs));

    // The centre tap and the near-corner tap both reach the retry block, so the whole container
    // takes taps, not just the picture.
    ui.tapAt(hostCentre());
    ui.tapAt(host->mapTo(window.get(), QPointF(5, 5)));  // anywhere on the cover
    EXPECT_EQ(retries, 2);
    // Running the retry block does not take the cover away by itself.
    EXPECT_NE(vq_placeholderContainer(host), nullptr);

    // The usual retry: take the cover away and load again.
    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kFailure, u"加载失败"_qs,
                                   [&] { vq_removePlaceholderView(host); });
    // This time the block removes the cover, so one tap leaves the host with no container and the
    // text is no longer shown.
    ui.tapAt(hostCentre());
    EXPECT_EQ(vq_placeholderContainer(host), nullptr);
    EXPECT_FALSE(ui.showsText(u"加载失败"_qs));
}

TEST_F(PlaceholderTest, WithoutABlockTapsDoNothingAndReachNothingBelow) {
    int hostTaps = 0;
    host->addTapHandler([&] { ++hostTaps; });
    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kEmpty, u"暂无数据"_qs, nullptr);
    VQPlaceholderContainer *container = vq_placeholderContainer(host);
    ASSERT_NE(container, nullptr);
    // With no block, the container's own tap handling is off.
    EXPECT_FALSE(container->isTapEnabled());
    ui.tapAt(hostCentre());
    // The cover still swallows the touch, so the host's handler never runs.
    EXPECT_EQ(hostTaps, 0);
    // The cover fills the host's whole bounds and has a white background.
    EXPECT_EQ(container->frame(), QRectF(0, 0, 300, 400));
    EXPECT_EQ(container->backgroundColor(), QColor(Qt::white));
}

TEST_F(PlaceholderTest, ShowingAgainReusesTheCoverAndStopsTheEarlierLoading) {
    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kLoading, u"加载中"_qs, nullptr);
    // Held in a `QPointer` because showing again may delete this placeholder; the check further
    // down only runs if it still exists.
    QPointer<VQPlaceholderView> loading = shownPlaceholder();
    ASSERT_TRUE(loading);
    platform::ImageView *indicator = loading->indicatorImageView();
    EXPECT_TRUE(indicator->isAnimating());
    EXPECT_EQ(indicator->animationImages().size(), 6u);
    const int first = indicator->animationFrame();
    // Moving the clock forward by 0.1/6 seconds advances exactly one of the six frames, wrapping
    // from 5 back to 0, so a full turn takes 0.1 s.
    clock.advance(0.1 / 6);
    EXPECT_EQ(indicator->animationFrame(), (first + 1) % 6);
    VQPlaceholderContainer *container = vq_placeholderContainer(host);

    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kEmpty, u"暂无数据"_qs, nullptr);
    // The second show reuses the same container, and the host still has only one.
    EXPECT_EQ(vq_placeholderContainer(host), container);
    EXPECT_EQ(host->findChildren<VQPlaceholderContainer *>().size(), 1);
    EXPECT_EQ(shownPlaceholder()->placeholderType(), VQPlaceholderView::kEmpty);
    // Any loading placeholder that survives the replacement must have stopped animating and
    // dropped its frames.
    if (loading) {
        EXPECT_FALSE(loading->indicatorImageView()->isAnimating());
        EXPECT_TRUE(loading->indicatorImageView()->animationImages().empty());
    }
    // The text checks read what has been drawn, so the UI is flushed first.
    ui.flush();
    EXPECT_FALSE(ui.showsText(u"加载中"_qs));
    EXPECT_TRUE(ui.showsText(u"暂无数据"_qs));
}

// The placeholder is centred in the host's 300x400 area after that area has been shrunk by the
// insets. Traced: with no insets the centre is (150, 200). A first inset of 40 leaves rows 40 to
// 400, whose middle is 220. A second inset of 100 leaves columns 100 to 300, whose middle is 200.
TEST_F(PlaceholderTest, ThePlaceholderSitsInTheMiddleOfTheAreaInsideTheInsets) {
    struct Case {
        platform::EdgeInsets insets;
        QPointF centre;
    } cases[] = {
        {{}, {150, 200}},
        {{40, 0, 0, 0}, {150, 220}},
        {{0, 100, 0, 0}, {200, 200}},
    };
    for (const Case &c : cases) {
        vq_showPlaceholderViewWithType(host, VQPlaceholderView::kEmpty, u"暂无数据"_qs, c.insets, nullptr);
        VQPlaceholderView *placeholder = shownPlaceholder();
        ASSERT_NE(placeholder, nullptr);
        // The placeholder's origin is mapped into host coordinates, since its own frame is
        // relative to the container.
        const QRectF inHost = QRectF(placeholder->mapTo(host, QPointF(0, 0)), placeholder->frame().size());
        // The 0.51 tolerance allows for centres rounded to half a point.
        EXPECT_NEAR(inHost.center().x(), c.centre.x(), 0.51);
        EXPECT_NEAR(inHost.center().y(), c.centre.y(), 0.51);
    }
}

TEST_F(PlaceholderTest, ALongTitleWrapsAt200PointsUnderThePicture) {
    // The text is repeated three times so that it has to wrap.
    const QString title = QStringLiteral(u"网络不给力，请检查网络设置后下拉刷新重新加载").repeated(3);
    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kFailure, title, nullptr);
    VQPlaceholderView *placeholder = shownPlaceholder();
    const QRectF picture = placeholder->indicatorImageView()->frame();
    const QRectF text = placeholder->titleLabel()->frame();
    EXPECT_LE(text.width(), 200);
    // A height above two lines' worth shows that the title wrapped instead of being cut off.
    EXPECT_GT(text.height(), 2 * placeholder->titleLabel()->font().pixelSize());
    // The title sits 8 points under the picture and is centred on it. The placeholder's height is
    // exactly picture + 8 + title, so it wraps its content with no padding.
    EXPECT_DOUBLE_EQ(text.top(), picture.bottom() + 8);
    EXPECT_DOUBLE_EQ(text.center().x(), picture.center().x());
    EXPECT_DOUBLE_EQ(placeholder->frame().height(), picture.height() + 8 + text.height());
    EXPECT_FALSE(placeholder->indicatorImageView()->image().isNull());
}

TEST_F(PlaceholderTest, WithoutATitleOnlyThePictureShows) {
    vq_showPlaceholderViewWithType(host, VQPlaceholderView::kEmpty, nullptr);
    VQPlaceholderView *placeholder = shownPlaceholder();
    EXPECT_TRUE(placeholder->titleLabel()->text().isEmpty());
    // An unknown picture name gives a null image, not an error.
    EXPECT_TRUE(VQPlaceholderView::vq_bundleImageNamed(QStringLiteral("no_such_picture")).isNull());
    // A type without a picture of its own keeps the first picture and never turns.
    VQPlaceholderView other(7, QStringLiteral("?"));
    // Type 7 has no picture of its own, yet it still shows one, and it does not animate.
    EXPECT_FALSE(other.indicatorImageView()->isAnimating());
    EXPECT_FALSE(other.indicatorImageView()->image().isNull());
}

TEST_F(PlaceholderTest, ACoveredListDoesNotScrollUntilTheCoverGoes) {
    auto *table = new platform::TableView(QRectF(0, 0, 300, 400), platform::TableView::Style::Plain, host);
    vq_showPlaceholderViewWithType(table, VQPlaceholderView::kEmpty, u"暂无数据"_qs, nullptr);
    // Showing a cover over a table turns its scrolling off, and removing the cover turns it back
    // on.
    EXPECT_FALSE(table->isScrollEnabled());
    vq_removePlaceholderView(table);
    EXPECT_TRUE(table->isScrollEnabled());
    table->setScrollEnabled(false);
    // Removing when there is no cover still re-enables scrolling, even after the test turned it
    // off by hand.
    vq_removePlaceholderView(table);  // no cover: scrolling comes back all the same
    EXPECT_TRUE(table->isScrollEnabled());
}

TEST_F(PlaceholderTest, AShowFromAnotherThreadLandsAfterTheMainQueuesWork) {
    std::thread worker(
        [this] { vq_showPlaceholderViewWithType(host, VQPlaceholderView::kEmpty, u"暂无数据"_qs, nullptr); });
    worker.join();
    // A show called from another thread is queued for the main thread, so nothing is there yet
    // once the worker has joined.
    EXPECT_EQ(vq_placeholderContainer(host), nullptr);
    // Flushing runs the queued show. The placeholder then lives on the host's thread, not the
    // worker's.
    ui.flush();
    ASSERT_NE(shownPlaceholder(), nullptr);
    EXPECT_EQ(shownPlaceholder()->thread(), host->thread());
}

TEST(PreLoadingTest, TheNextPageIsAskedForOnlyInsideTheZone) {
    // A list 600 high: content above 900 and less than 450 left below the visible part.
    struct Case {
        double content;
        double offset;
        bool matches;
    } cases[] = {
        {900, 300, false},                                            // 900 is not above 1.5 x 600
        {901, 0, true},      {2000, 949, false}, {2000, 950, false},  // exactly 450 left is not less
        {2000, 950.5, true}, {2000, 1400, true}, {2000, 1600, true},  // past the end
    };
    platform::ScrollView list(QRectF(0, 0, 320, 600));
    for (const Case &c : cases) {
        // A fresh screen for each case, so that its match count starts at zero.
        PagedListVC screen;
        list.setContentSize(QSizeF(320, c.content));
        list.setBounces(true);
        list.setContentOffset(QPointF(0, c.offset));
        preloadingScrollViewDidScroll(&screen, &list);
        EXPECT_EQ(screen.matches, c.matches ? 1 : 0) << c.content << " at " << c.offset;
    }
}

TEST(PreLoadingTest, AFlagSetByTheListKeepsASecondRequestFromStarting) {
    PagedListVC screen;
    EXPECT_FALSE(isScrollPreloading(&screen));
    // Counts dynamic-property changes with this name, which shows that the flag is stored as a
    // dynamic property on the controller.
    struct Observer : QObject {
        int changes = 0;
        bool eventFilter(QObject *, QEvent *event) override {
            if (event->type() == QEvent::DynamicPropertyChange &&
                static_cast<QDynamicPropertyChangeEvent *>(event)->propertyName() ==
                    "UIViewControllerIsScrollPreloading")
                ++changes;
            // Returning false lets the event carry on to the screen.
            return false;
        }
    } observer;
    screen.installEventFilter(&observer);

    platform::ScrollView list(QRectF(0, 0, 320, 600));
    list.setContentSize(QSizeF(320, 2000));
    // All three offsets leave 400, 300 and 200 points below the visible part, so each one matches.
    for (double y : {1000.0, 1100.0, 1200.0}) {
        list.setContentOffset(QPointF(0, y));
        preloadingScrollViewDidScroll(&screen, &list);
    }
    EXPECT_EQ(screen.matches, 3);
    // Only the first match starts a request, and the flag's property is written only once.
    EXPECT_EQ(screen.requests, 1);
    EXPECT_EQ(observer.changes, 1);

    // Clearing the flag lets the next match start a new request.
    setIsScrollPreloading(&screen, false);  // the reply came
    preloadingScrollViewDidScroll(&screen, &list);
    EXPECT_EQ(screen.requests, 2);

    QObject notAList;
    // An object that is not a scroll view gives no match, so the count stays at 4.
    preloadingScrollViewDidScroll(&screen, &notAList);
    EXPECT_EQ(screen.matches, 4);
}

}  // namespace
