/*
 * Tests the gate chooser by presenting it from a plain opener view controller and recording every
 * entrance its sure handler passes back in handedOver. Each test builds its gate list from JSON
 * rows through platform::mapArray, so both the row mapping and the chooser are exercised. The
 * tests check several things: which cell is highlighted and which gate "确定" hands over, that close
 * hands over nothing, the grid's item frames, scrolling with many gates, and that a missing
 * "create_time" loads as zero. Each present call must come after SetUp has shown the opener.
 */
#include "tickets/OVChooseTicketGateController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Label.h"
#include "support/AppFixture.h"
#include "tickets/OVTicketGateCell.h"

#include <gtest/gtest.h>
#include <QJsonArray>
#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// The first three gates take these names. Rows past them are named "%1号门" with i + 1, so the
// twentieth gate is "20号门".
const QStringList kNames = {u"南登录厅"_s, u"北登录厅"_s, u"西广场"_s};

// Gates as the gate list maps them; the third has no "create_time".
QList<OVTicketEntrance> gates(int count) {
    // Row i gets entrance_id 3 + i and fair_id 88. The tests expect these numbers back as strings,
    // for example "3" for the first gate and "22" for the twentieth.
    QJsonArray rows;
    for (int i = 0; i < count; ++i) {
        QJsonObject row{{u"entrance_id"_s, 3 + i},
                        {u"fair_id"_s, 88},
                        {u"entrance_name"_s, i < kNames.size() ? kNames[i] : u"%1号门"_s.arg(i + 1)}};
        // Only the row at index 2 is built without a creation time. That lets the last test check
        // that a missing value maps to 0.
        if (i != 2) row.insert(u"create_time"_s, 1727000000);
        rows.append(row);
    }
    return platform::mapArray<OVTicketEntrance>(rows);
}

// The fixture keeps one opener for the whole test and collects the handed-over gates in
// handedOver.
class GateChooser : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        // The opener is shown first so that present can put the chooser over it.
        opener = show(new platform::ViewController);
    }

    OVChooseTicketGateController *present(int count) {
        auto *chooser = new OVChooseTicketGateController(gates(count));
        // The handler only records the gate and never dismisses anything. This is why the first
        // test expects the chooser to still be presented after "确定" and dismisses it through the
        // opener itself.
        chooser->setSureHandle([this](OVChooseTicketGateController *, const OVTicketEntrance &gate) {
            handedOver.append(gate);
        });
        opener->presentViewController(chooser, true);
        // Letting the presentation animation finish before returning keeps the taps from landing
        // on a screen that is still moving in.
        settle(1);
        return chooser;
    }

    QColor backgroundOf(OVChooseTicketGateController *chooser, int item) const {
        // cellForItem gives null for an item with no cell. The invalid QColor returned then
        // matches neither expected colour, so the check fails instead of crashing.
        platform::CollectionViewCell *cell = chooser->gateCollectionView->cellForItem({0, item});
        return cell ? cell->backgroundColor() : QColor();
    }

    platform::ViewController *opener = nullptr;
    QList<OVTicketEntrance> handedOver;
};

TEST_F(GateChooser, SureHandsOverTheFirstGateUntilAnotherIsTapped) {
    const struct {
        const char *name;
        QStringList taps;
        QString expected;
    } cases[] = {
        {"no tap", {}, u"南登录厅"_s},
        {"the second gate", {u"北登录厅"_s}, u"北登录厅"_s},
        {"the third, then the first again", {u"西广场"_s, u"南登录厅"_s}, u"南登录厅"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        handedOver.clear();
        OVChooseTicketGateController *chooser = present(3);
        for (const QString &gate : c.taps) ui.tap(gate);
        // chosen is the expected gate's index in kNames. For example, "西广场" then "南登录厅" gives 0,
        // so only item 0 must be 0xf1f1f1 and the handed-over id must be "3".
        const int chosen = int(kNames.indexOf(c.expected));
        for (int item = 0; item < 3; ++item)
            EXPECT_EQ(backgroundOf(chooser, item),
                      item == chosen ? QColor(0xf1, 0xf1, 0xf1) : QColor(Qt::white))
                << "gate " << item;

        ui.tap(u"确定"_s);
        ASSERT_EQ(handedOver.size(), 1);
        EXPECT_EQ(handedOver[0].name, c.expected);
        EXPECT_EQ(handedOver[0].entranceId, QString::number(3 + chosen));
        EXPECT_EQ(opener->presentedViewController(), chooser) << "the opener dismisses it, not the chooser";
        // The chooser is dismissed without animation and the fixture settles. The next case then
        // presents a fresh chooser over an opener with nothing on it.
        opener->dismissViewController(false);
        settle(1);
    }
}

TEST_F(GateChooser, CloseHandsOverNothingAndLeavesTheOpenerAsItWas) {
    OVChooseTicketGateController *chooser = present(3);
    // A gate is selected first, so close is shown to drop a selection as well as hand nothing
    // over.
    ui.tap(u"北登录厅"_s);
    ui.tap(chooser->closeButton);
    settle(1);
    EXPECT_EQ(opener->presentedViewController(), nullptr);
    EXPECT_TRUE(handedOver.isEmpty());
    // The navigation stack still holds only its one controller.
    EXPECT_EQ(navigation().viewControllers().size(), 1);
}

// Three 80-point gates and two 8-point gaps fill the 256 points between the 22-point insets exactly.
TEST_F(GateChooser, GatesLieThreeToALineInTheBox) {
    OVChooseTicketGateController *chooser = present(3);
    ui.snapshot(u"gate_chooser_three_gates"_s);
    platform::CollectionView *grid = chooser->gateCollectionView;
    ASSERT_NE(grid, nullptr);
    // The grid is 300 by 180. The items are laid out from x = 22, and each next item sits 80 + 8 =
    // 88 points further right: 22, 110 and 198.
    EXPECT_EQ(grid->frame().size(), QSizeF(300, 180));
    EXPECT_EQ(grid->frameForItem({0, 0}), QRectF(22, 0, 80, 30));
    EXPECT_EQ(grid->frameForItem({0, 1}), QRectF(110, 0, 80, 30));
    EXPECT_EQ(grid->frameForItem({0, 2}), QRectF(198, 0, 80, 30));
    // Three gates fill one 30-point line, so the content is exactly one line tall.
    EXPECT_EQ(grid->contentSize().height(), 30);
    for (int item = 0; item < 3; ++item) {
        auto *cell = qobject_cast<OVTicketGateCell *>(grid->cellForItem({0, item}));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->titleLabel->text(), kNames[item]);
    }
    // The close button hangs below the box on the dimmed screen.
    EXPECT_GT(chooser->closeButton->frame().top(), grid->mapTo(chooser->view(), QPointF(0, 180)).y() + 40);
}

TEST_F(GateChooser, TwentyGatesScrollInsideTheGrid) {
    OVChooseTicketGateController *chooser = present(20);
    ui.snapshot(u"gate_chooser_twenty_gates"_s);
    platform::CollectionView *grid = chooser->gateCollectionView;
    EXPECT_EQ(grid->frame().height(), 180);
    // With 20 gates at three per line there are 7 lines. They take 7 × 30 points plus 6 gaps of
    // 15, which is 300 points of content in a 180-point grid.
    EXPECT_EQ(grid->contentSize().height(), 7 * 30 + 6 * 15);
    EXPECT_EQ(ui.findText(u"20号门"_s), nullptr) << "the last line lies below the grid's edge";

    // A finger drags the lines up, past the end of the list.
    const QPointF middle = grid->mapTo(window.get(), QPointF(150, 150));
    // The 200-point swipe goes past the end, so the offset stops at the largest one: 300 − 180 =
    // 120.
    ui.swipe(middle, middle - QPointF(0, 200));
    settle(1);
    EXPECT_EQ(grid->contentOffset().y(), 300 - 180);
    ui.tap(u"20号门"_s);
    ui.tap(u"确定"_s);
    ASSERT_EQ(handedOver.size(), 1);
    // The twentieth gate has index 19, so its id is 3 + 19 = 22.
    EXPECT_EQ(handedOver[0].entranceId, u"22"_s);
}

TEST_F(GateChooser, AGateWithoutACreationTimeLoadsWithZero) {
    const QList<OVTicketEntrance> list = gates(3);
    EXPECT_EQ(list[0].createTime, 1727000000);
    EXPECT_EQ(list[2].createTime, 0);
    present(3);
    ui.tap(u"西广场"_s);
    ui.tap(u"确定"_s);
    ASSERT_EQ(handedOver.size(), 1);
    // The numeric fair_id 88 is handed over as the string "88".
    EXPECT_EQ(handedOver[0].fairId, u"88"_s);
    EXPECT_EQ(handedOver[0].createTime, 0);
}

}  // namespace
