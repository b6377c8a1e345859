#include "Finger.h"
#include "WindowFixture.h"

#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/LongPressGesture.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TapGesture.h"

#include <QTest>

using platform::LongPressGesture;
using platform::TapGesture;
using platform::View;

namespace {

// A page with the two taps of a picture: a single tap that waits for the double tap to fail.
class TapGestureTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        page = new View(QRectF(0, 100, 375, 400), window.get());
        doubleTap = new TapGesture(page, 2, [this] {
            events.push_back("double");
            where = doubleTap->locationIn(page);
        });
        singleTap = new TapGesture(page, 1, [this] {
            events.push_back("single");
            where = singleTap->locationIn(page);
        });
        singleTap->requireToFail(doubleTap);
        ui.flush();
    }

    View *page = nullptr;
    TapGesture *doubleTap = nullptr;
    TapGesture *singleTap = nullptr;
    std::vector<QString> events;
    QPointF where;
};

TEST_F(TapGestureTest, ASingleTapFiresOnlyOnceTheDoubleTapHasFailed) {
    ui.tapAt(QPointF(50, 150));
    EXPECT_TRUE(events.empty());
    settle(TapGesture::kTapInterval - 0.05);
    EXPECT_TRUE(events.empty());
    settle(0.1);
    EXPECT_EQ(events, std::vector<QString>{"single"});
    EXPECT_EQ(where, QPointF(50, 50));  // in the page's coordinates
}

TEST_F(TapGestureTest, ADoubleTapFiresAtTheSecondTapAndTheSingleTapNever) {
    ui.doubleTapAt(QPointF(120, 300));
    EXPECT_EQ(events, std::vector<QString>{"double"});
    EXPECT_EQ(where, QPointF(120, 200));
    settle();
    EXPECT_EQ(events, std::vector<QString>{"double"});

    // The next taps start afresh.
    ui.doubleTapAt(QPointF(10, 110));
    EXPECT_EQ(events, (std::vector<QString>{"double", "double"}));
}

TEST_F(TapGestureTest, TapsTooSlowFarApartOrDraggedAreNoDoubleTap) {
    // Too slow: two single taps.
    ui.tapAt(QPointF(50, 150));
    settle(TapGesture::kTapInterval + 0.01);
    ui.tapAt(QPointF(50, 150));
    settle();
    EXPECT_EQ(events, (std::vector<QString>{"single", "single"}));
    events.clear();

    // Far apart: the first is a single tap; the second press belongs to a gesture that failed.
    ui.tapAt(QPointF(50, 150));
    ui.tapAt(QPointF(250, 350));
    settle();
    EXPECT_EQ(events, std::vector<QString>{"single"});
    EXPECT_EQ(where, QPointF(50, 50));
    events.clear();

    // A finger that wanders or leaves the page taps nothing.
    ui.swipe(QPointF(50, 150), QPointF(50, 200));
    ui.swipe(QPointF(50, 150), QPointF(50, 600));
    settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(TapGestureTest, TheWindowSystemsDoubleClickIsADoubleTap) {
    // Two presses close in time come from the window system as a press and a double click.
    QTest::mouseDClick(window->windowHandle(), Qt::LeftButton, {}, QPoint(100, 200));
    ui.flush();
    settle();
    EXPECT_EQ(events, std::vector<QString>{"double"});
}

TEST_F(TapGestureTest, AButtonInsideKeepsItsTapAndADisabledGestureSeesNothing) {
    auto *button = new platform::Button(page);
    button->setFrame(QRectF(0, 0, 100, 50));
    int buttonTaps = 0;
    QObject::connect(button, &platform::Button::touchUpInside, [&] { ++buttonTaps; });
    ui.flush();
    ui.tapAt(QPointF(20, 120));
    settle();
    EXPECT_EQ(buttonTaps, 1);
    EXPECT_EQ(events, std::vector<QString>{"single"});

    events.clear();
    singleTap->setEnabled(false);
    doubleTap->setEnabled(false);
    ui.doubleTapAt(QPointF(200, 300));
    settle();
    EXPECT_TRUE(events.empty());
}

TEST_F(TapGestureTest, ADragOfAnEnclosingScrollViewIsNoTap) {
    auto *list = new platform::ScrollView(QRectF(0, 0, 375, 600), window.get());
    list->setContentSize(QSizeF(375, 2000));
    page->setParent(list);
    page->setFrame(QRectF(0, 0, 375, 400));
    page->show();
    ui.flush();
    ui.swipe(QPointF(100, 300), QPointF(100, 100));
    settle();
    EXPECT_GT(list->contentOffset().y(), 0);
    EXPECT_TRUE(events.empty());
}

class LongPressGestureTest : public orvotest::WindowFixture {
protected:
    void SetUp() override {
        WindowFixture::SetUp();
        area = new View(QRectF(0, 100, 375, 400), window.get());
        press = new LongPressGesture(area, [this](LongPressGesture *gesture) {
            const QPointF at = gesture->locationIn(area);
            switch (gesture->state()) {
                case LongPressGesture::State::Began:
                    events.push_back(QString("began %1,%2").arg(at.x()).arg(at.y()));
                    break;
                case LongPressGesture::State::Changed:
                    events.push_back(QString("changed %1,%2").arg(at.x()).arg(at.y()));
                    break;
                case LongPressGesture::State::Ended:
                    events.push_back(QString("ended %1,%2").arg(at.x()).arg(at.y()));
                    break;
                case LongPressGesture::State::Possible:
                    events.push_back("possible");
                    break;
            }
        });
        ui.flush();
    }

    View *area = nullptr;
    LongPressGesture *press = nullptr;
    std::vector<QString> events;
};

TEST_F(LongPressGestureTest, AHeldPressBeginsChangesWithEveryMoveAndEndsAtTheRelease) {
    ui.longPressAt(QPointF(50, 150), {QPointF(80, 150), QPointF(120, 160)});
    EXPECT_EQ(events,
              (std::vector<QString>{"began 50,50", "changed 80,50", "changed 120,60", "ended 120,60"}));
}

TEST_F(LongPressGestureTest, AShortPressOrOneThatWandersFirstIsNoLongPress) {
    ui.longPressAt(QPointF(50, 150), {}, LongPressGesture::kMinimumPressDuration - 0.1);
    settle();
    EXPECT_TRUE(events.empty());

    // Moving further than allowed before the press has lasted long enough.
    orvotest::Finger finger(window.get());
    finger.press(QPointF(50, 150));
    finger.moveTo(QPointF(50 + platform::Gesture::kAllowableMovement + 2, 150));
    settle();
    finger.release();
    EXPECT_TRUE(events.empty());

    // A little wobble is allowed; the press begins where it started.
    finger.press(QPointF(50, 150));
    finger.moveTo(QPointF(55, 153));
    settle();
    finger.release();
    EXPECT_EQ(events, (std::vector<QString>{"began 50,50", "ended 55,53"}));
}

// A list's item under a long press: the gesture takes the touch, so the item is not selected and the
// list does not scroll while the finger moves.
TEST_F(LongPressGestureTest, OnceBegunTheTouchIsTheGesturesNotTheListsOrTheCells) {
    delete area;
    auto layout = std::make_unique<platform::CollectionViewLayout>();
    layout->scrollDirection = platform::CollectionViewLayout::ScrollDirection::Horizontal;
    layout->itemSize = QSizeF(58, 58);
    auto *list = new platform::CollectionView(QRectF(0, 100, 375, 88), std::move(layout), window.get());
    list->registerClass<platform::CollectionViewCell>("cell");
    list->dataSource.numberOfItems = [](platform::CollectionView *, int) { return 20; };
    list->dataSource.cellForItem = [](platform::CollectionView *view, platform::IndexPath path) {
        return view->dequeueReusableCell("cell", path);
    };
    int selected = 0;
    list->delegate.didSelectItem = [&](platform::CollectionView *, platform::IndexPath) { ++selected; };
    std::vector<LongPressGesture::State> states;
    new LongPressGesture(list, [&](LongPressGesture *gesture) { states.push_back(gesture->state()); });
    list->reloadData();
    ui.flush();

    ui.tapAt(QPointF(30, 140));
    EXPECT_EQ(selected, 1);  // a plain tap still selects

    ui.longPressAt(QPointF(30, 140), {QPointF(100, 140), QPointF(200, 140)});
    EXPECT_EQ(selected, 1);
    EXPECT_EQ(list->contentOffset(), QPointF(0, 0));
    EXPECT_EQ(states, (std::vector<LongPressGesture::State>{
                          LongPressGesture::State::Began, LongPressGesture::State::Changed,
                          LongPressGesture::State::Changed, LongPressGesture::State::Ended}));

    // Without the hold the same way is a scroll of the list.
    ui.swipe(QPointF(200, 140), QPointF(30, 140));
    EXPECT_GT(list->contentOffset().x(), 0);
    EXPECT_EQ(states.size(), 4u);
}

}  // namespace
