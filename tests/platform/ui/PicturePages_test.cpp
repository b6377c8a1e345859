#include "WindowFixture.h"

#include "platform/ui/CollectionView.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TapGesture.h"
#include "platform/ui/ZoomingScrollView.h"

using platform::CollectionView;
using platform::CollectionViewLayout;
using platform::IndexPath;
using platform::TapGesture;
using platform::ZoomingScrollView;

namespace {

// A picture page as the pagers build theirs: a zooming scroll view filling the page with the picture
// fitted to the page's width, a double tap that zooms to the maximum around the tapped point and back,
// and a single tap that waits for the double tap to fail.
class PicturePage : public platform::CollectionViewCell {
public:
    explicit PicturePage(const QString &identifier) : CollectionViewCell(identifier) {
        scroll = new ZoomingScrollView(contentView());
        picture = new platform::ImageView(scroll);
        scroll->zoomDelegate.viewForZooming = [this](ZoomingScrollView *) { return picture; };
        auto *doubleTap = new TapGesture(scroll, 2, [this] { zoom(); });
        auto *singleTap = new TapGesture(scroll, 1, [this] { ++singleTaps; });
        singleTap->requireToFail(doubleTap);
        zoomTap = doubleTap;
    }

    void layoutSubviews() override {
        CollectionViewCell::layoutSubviews();
        const QSizeF size = bounds().size();
        scroll->setFrame(bounds());
        scroll->setContentSize(size);
        scroll->setMaximumZoomScale(2.5);
        picture->setFrame(QRectF(0, 0, size.width(), size.width() * 2 / 3));
        picture->setCenter(QPointF(size.width() / 2, size.height() / 2));
    }

    void zoom() {
        if (scroll->zoomScale() > 1) {
            scroll->setZoomScale(1, true);
            return;
        }
        const double m = scroll->maximumZoomScale();
        const QSizeF area = scroll->bounds().size() / m;
        const QPointF at = zoomTap->locationIn(picture);
        scroll->zoomToRect(QRectF(at - QPointF(area.width() / 2, area.height() / 2), area), true);
    }

    ZoomingScrollView *scroll;
    platform::ImageView *picture;
    TapGesture *zoomTap;
    int singleTaps = 0;
};

class PicturePagesTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        screen = window->bounds().size();
        auto layout = std::make_unique<CollectionViewLayout>();
        layout->scrollDirection = CollectionViewLayout::ScrollDirection::Horizontal;
        layout->itemSize = screen;
        layout->minimumLineSpacing = 20;
        layout->minimumInteritemSpacing = 0;
        layout->sectionInset = {0, 10, 0, 10};
        pages = new CollectionView(QRectF(-10, 0, screen.width() + 20, screen.height()), std::move(layout),
                                   window.get());
        pages->setPagingEnabled(true);
        pages->registerClass<PicturePage>("page");
        pages->dataSource.numberOfItems = [](CollectionView *, int) { return 3; };
        pages->dataSource.cellForItem = [](CollectionView *view, IndexPath path) {
            return view->dequeueReusableCell("page", path);
        };
        pages->scrollDelegate.didEndDecelerating = [this](platform::ScrollView *) { ++rests; };
        pages->reloadData();
        ui.flush();
    }

    PicturePage *page(int i) const { return static_cast<PicturePage *>(pages->cellForItem({0, i})); }

    QSizeF screen;
    CollectionView *pages = nullptr;
    int rests = 0;
};

TEST_F(PicturePagesTest, ADoubleTapZoomsAroundThePointAndBackAndASingleTapWaitsForIt) {
    PicturePage *first = page(0);
    ASSERT_NE(first, nullptr);
    const QRectF fitted = first->picture->frame();
    const QPointF middle(screen.width() / 2, screen.height() / 2);

    const QPointF tapped(228, 426);  // whole points: the window system has no fractions
    ui.doubleTapAt(tapped);
    settle(ZoomingScrollView::kZoomDuration + 0.1);
    EXPECT_DOUBLE_EQ(first->scroll->zoomScale(), 2.5);
    // The tapped spot of the picture is in the middle of the page across; the zoomed picture is still
    // shorter than the page, so it stays centred up and down.
    const QPointF spot = (tapped - fitted.topLeft()) * 2.5;
    EXPECT_NEAR(first->scroll->contentOffset().x(), spot.x() - middle.x(), 0.5);
    EXPECT_EQ(first->scroll->contentOffset().y(), 0);
    EXPECT_EQ(first->picture->frame().center().y(), middle.y());
    EXPECT_EQ(first->singleTaps, 0);

    // Zoomed in, a sideways drag moves over the picture instead of turning the page.
    const QPointF before = first->scroll->contentOffset();
    ui.swipe(middle, middle + QPointF(60, 0));
    settle();
    EXPECT_NEAR(first->scroll->contentOffset().x(), before.x() - 60, 0.5);
    EXPECT_EQ(pages->contentOffset().x(), 0);

    ui.doubleTapAt(middle);
    settle(ZoomingScrollView::kZoomDuration + 0.1);
    EXPECT_DOUBLE_EQ(first->scroll->zoomScale(), 1);
    EXPECT_EQ(first->picture->frame(), fitted);

    ui.tapAt(middle);
    EXPECT_EQ(first->singleTaps, 0);
    settle(TapGesture::kTapInterval + 0.01);
    EXPECT_EQ(first->singleTaps, 1);
}

TEST_F(PicturePagesTest, AtNormalSizeASwipeTurnsThePageAndNoTapFollows) {
    const QPointF middle(screen.width() / 2, screen.height() / 2);
    ui.swipe(middle + QPointF(120, 0), middle - QPointF(120, 0));
    settle();
    EXPECT_NEAR(pages->contentOffset().x(), screen.width() + 20, 1e-6);
    EXPECT_EQ(rests, 1);
    EXPECT_EQ(page(0) ? page(0)->singleTaps : 0, 0);
    ASSERT_NE(page(1), nullptr);
    const QRectF onScreen = platform::rectInAncestor(page(1), window.get());
    EXPECT_NEAR(onScreen.x(), 0, 1e-6);
    EXPECT_EQ(onScreen.size(), screen);
}

}  // namespace
