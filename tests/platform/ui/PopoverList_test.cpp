/*
 * Tests a popover list that a screen shows from an anchor view: where it places itself against the
 * anchor and the screen's margins, how its frame and shadow are drawn, how taps on rows and
 * outside it are handled, that it reads its rows again at each opening, and that it lives only as
 * long as the screen that owns it. The fixture puts a plain screen inside a navigation stack and
 * makes the list for that screen. It wires the list's callbacks to `options`, `picked` and
 * `dismissed`, so each test sets `options` before showing the list and checks the other two
 * afterwards.
 */
#include "WindowFixture.h"

#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"

#include <gtest/gtest.h>

using platform::PopoverList;

namespace {

class PopoverListTest : public orvotest::WindowFixture {
protected:
    // The flush settles the new root in the window before the list is made for its screen.
    void SetUp() override {
        WindowFixture::SetUp();
        screen = new platform::ViewController;
        window->setRootViewController(new platform::NavigationController(screen));
        ui.flush();
        list = new PopoverList(screen);
        // Both row callbacks read `options` through `this`, so they see whatever a test stored
        // last. titleForRow uses at(), so the list must only ask for rows below the count it was
        // given.
        list->numberOfRows = [this] { return int(options.size()); };
        list->titleForRow = [this](int row) { return options.at(row); };
        list->didSelectRow = [this](int row) { picked.append(row); };
        list->didDismiss = [this] { ++dismissed; };
    }

    // Anchors go straight into the window rather than into the screen, so their frames are already
    // in window coordinates, the same space as listFrame() and arrowTip().
    platform::View *anchorAt(const QRectF &frame) {
        auto *anchor = new platform::View(frame);
        window->addSubview(anchor);
        return anchor;
    }

    platform::ViewController *screen = nullptr;
    // Held through a QPointer so the last test can see the list destroyed together with its owning
    // screen.
    QPointer<PopoverList> list;
    QStringList options{QStringLiteral("第一届家博会"), QStringLiteral("第二届家博会"),
                        QStringLiteral("第三届")};
    QList<int> picked;
    int dismissed = 0;
};

// A width of 0 means the list takes the anchor's width. arrowScale places the arrow tip along the
// anchor: in the first row it is 15 + 0.5 × 345 = 187.5.
struct Placement {
    const char *name;
    QRectF anchor;
    double width;
    double arrowScale;
    int rows;
    QRectF list;  // in window coordinates
    PopoverList::Direction direction;
    double arrowX;
};

// The window is 375 by 812 with the phone profile's safe area (44 top, 34 bottom) and a 10-point margin.
const Placement kPlacements[] = {
    {"below, as wide as the field, arrow at its middle", QRectF(15, 100, 345, 44), 0, 0.5, 3,
     QRectF(15, 151, 345, 120), PopoverList::Direction::Below, 187.5},
    {"a wider list near the right edge stays inside the margin", QRectF(300, 100, 60, 30), 200, 0.5, 2,
     QRectF(165, 137, 200, 80), PopoverList::Direction::Below, 330},
    {"too many rows below a low field flip above", QRectF(15, 700, 345, 44), 0, 0.5, 8,
     QRectF(15, 373, 345, 320), PopoverList::Direction::Above, 187.5},
    {"more rows than any room: the larger side, scrolled", QRectF(15, 120, 345, 44), 0, 0.5, 40,
     QRectF(15, 171, 345, 597), PopoverList::Direction::Below, 187.5},
    {"arrow at the left quarter of a narrow anchor", QRectF(100, 200, 80, 30), 160, 0.25, 1,
     QRectF(80, 237, 160, 40), PopoverList::Direction::Below, 120},
};

// Each row refills `options` with its own count before showing, and dismisses the list and deletes
// its anchor afterwards, so every placement starts from a closed list. In the expected frames the
// list keeps 7 points of gap to the anchor and puts the arrow at the same fraction of its own
// width: 120 − 0.25 × 160 = 80. In the second row that rule would give 230, which would run past
// 375 − 10, so the list is pulled back to 365 − 200 = 165. In the fourth row there is room below
// only down to 812 − 34 − 10 = 768, so the list is 768 − 171 = 597 high.
TEST_F(PopoverListTest, PlacesItselfAtTheAnchorInsideTheScreen) {
    for (const Placement &c : kPlacements) {
        SCOPED_TRACE(c.name);
        options.clear();
        for (int i = 0; i < c.rows; ++i) options.append(QStringLiteral("选项%1").arg(i));
        platform::View *anchor = anchorAt(c.anchor);
        list->showFromView(anchor, c.width, c.arrowScale);
        ui.flush();
        ASSERT_TRUE(list->isShowing());
        EXPECT_EQ(list->listFrame(), c.list);
        EXPECT_EQ(list->direction(), c.direction);
        EXPECT_DOUBLE_EQ(list->arrowTip().x(), c.arrowX);
        // The tip touches the anchor's bottom edge when the list opens below it and the anchor's
        // top edge when it opens above.
        EXPECT_DOUBLE_EQ(list->arrowTip().y(),
                         c.direction == PopoverList::Direction::Below ? c.anchor.bottom() : c.anchor.top());
        list->dismiss();
        delete anchor;
    }
}

// Over rows as white as its own, the list still stands apart: a frame round it and its arrow, a
// shadow below, its own white inside.
TEST_F(PopoverListTest, AFrameAndAShadowSetTheListApartFromWhatItCovers) {
    // A white screen behind the list means any grey found near it can only come from the list's
    // frame or shadow.
    screen->view()->setBackgroundColor(Qt::white);
    list->showFromView(anchorAt(QRectF(15, 100, 345, 44)));
    ui.flush();
    ui.snapshot(QStringLiteral("popover_list_over_white"));
    const QImage shown = window->grab().toImage();
    // qGray gives 255 for pure white, so values below 235 or 252 mean something darker was drawn
    // there.
    const auto grey = [&](QPointF at) { return qGray(shown.pixel(at.toPoint())); };
    const QRectF frame = list->listFrame();
    // Just outside each edge, away from the corners.
    EXPECT_LT(grey({frame.left() - 1, frame.center().y()}), 235);
    // QRectF::right() is x + width, the first column outside the list, so this checks the
    // right-hand frame line just as left() − 1 checks the left one.
    EXPECT_LT(grey({frame.right(), frame.center().y()}), 235);
    EXPECT_LT(grey({frame.center().x() + 60, frame.bottom()}), 235);
    // The shadow falls a few points below the list, the screen far from it keeps its white.
    EXPECT_LT(grey({frame.center().x() + 60, frame.bottom() + 3.5}), 252);
    EXPECT_EQ(grey({frame.center().x(), frame.bottom() + 60}), 255);
    // The arrow is white inside and framed along its sides.
    const QPointF tip = list->arrowTip();
    // For a list below its anchor, the arrow points up from its tip, so a point kArrowHeight − 2
    // below the tip lies inside the arrow.
    EXPECT_EQ(grey(tip + QPointF(0, PopoverList::kArrowHeight - 2)), 255);
    // This point lies half the arrow's width plus one to the side of the tip, near the arrow's
    // base, which is just outside its slanted edge.
    EXPECT_LT(grey(tip + QPointF(PopoverList::kArrowWidth / 2 + 1, PopoverList::kArrowHeight - 1)), 252);
    // Inside, a row keeps the list's white.
    EXPECT_EQ(grey({frame.right() - 5, frame.top() + 5}), 255);
}

// A tapped row reports its index (1 for the second of the three options) and closes the list
// without calling didDismiss. The tap at (187, 600) falls well below the three-row list, which
// ends at 271, so it only dismisses.
TEST_F(PopoverListTest, ATappedRowClosesTheListAndReportsItsRowAndATapOutsideOnlyCloses) {
    platform::View *anchor = anchorAt(QRectF(15, 100, 345, 44));
    list->showFromView(anchor);
    ui.flush();
    EXPECT_TRUE(ui.showsText(QStringLiteral("第二届家博会")));
    EXPECT_DOUBLE_EQ(list->tableView()->rowHeight(), 40);
    EXPECT_EQ(list->tableView()->separatorColor(), QColor(222, 223, 225));
    ui.tap(QStringLiteral("第二届家博会"));
    ui.flush();
    EXPECT_EQ(picked, QList<int>{1});
    EXPECT_EQ(dismissed, 0);
    EXPECT_FALSE(list->isShowing());
    EXPECT_FALSE(ui.showsText(QStringLiteral("第二届家博会")));

    list->showFromView(anchor);
    ui.flush();
    ui.tapAt(QPointF(187, 600));
    ui.flush();
    EXPECT_FALSE(list->isShowing());
    EXPECT_EQ(dismissed, 1);
    EXPECT_EQ(picked, QList<int>{1}) << "a tap outside picks nothing";
}

// Between the two openings only `options` changes, so the second opening must call numberOfRows
// and titleForRow again.
TEST_F(PopoverListTest, ReadsTheRowsAgainAtEachOpening) {
    platform::View *anchor = anchorAt(QRectF(15, 100, 345, 44));
    list->showFromView(anchor);
    ui.flush();
    EXPECT_EQ(list->rowTitles().size(), 3);
    list->dismiss();
    options = {QStringLiteral("唯一一届")};
    list->showFromView(anchor);
    ui.flush();
    EXPECT_EQ(list->rowTitles(), QStringList{QStringLiteral("唯一一届")});
    // A single row of 40 points gives a list exactly 40 high.
    EXPECT_EQ(list->listFrame().height(), 40);
    EXPECT_TRUE(ui.showsText(QStringLiteral("唯一一届")));
    EXPECT_FALSE(ui.showsText(QStringLiteral("第一届家博会")));
}

// `loose` has no window, so the first showFromView shows nothing. The second list is then expected
// to be destroyed once the root that held its screen is replaced.
TEST_F(PopoverListTest, GoesWithItsOwnerAndOpensNothingForAnAnchorOutsideAWindow) {
    platform::View loose(QRectF(0, 0, 100, 40));
    list->showFromView(&loose);
    EXPECT_FALSE(list->isShowing());
    list->showFromView(anchorAt(QRectF(15, 100, 345, 44)));
    ui.flush();
    ASSERT_TRUE(list->isShowing());
    window->setRootViewController(new platform::ViewController);
    ui.flush();
    ui.flush();
    EXPECT_TRUE(list.isNull()) << "the list ends with the screen that owned it";
}

}  // namespace
