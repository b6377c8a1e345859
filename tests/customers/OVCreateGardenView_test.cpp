/*
 * Checks the garden card's one-line layout and its callback-only buttons, the map's Web Mercator
 * placement of pins, and where the location chooser accepts a back swipe. The card is laid over
 * the opener's view at a 375-point width. The map test computes screen points from coordinates at
 * zoom 18. The swipe test pushes the chooser and drags from two x positions.
 */
#include "CustomerScreenFixture.h"

#include "customers/OVCreateGardenView.h"
#include "customers/OVLocationChooseVC.h"
#include "platform/map/MapView.h"
#include "platform/ui/Label.h"
#include "support/FakeMapService.h"
#include "support/FakePositionSource.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// The card needs only the opener and the window from the base fixture.
class GardenCard : public customertest::CustomerScreenFixture {};

TEST_F(GardenCard, ShowsTheValuesOnOneLineAndItsButtonsOnlyReport) {
    const QString longName = u"上海市浦东新区陆家嘴金融贸易区世纪大道一百号环球金融中心配套住宅小区"_s;
    auto *card = new OVCreateGardenView(u"新增小区"_s, u"小区名称"_s, longName, u"小区地址"_s,
                                        u"世纪大道100号"_s, opener->view());
    card->setFrame(opener->view()->bounds());
    card->show();
    ui.flush();
    // The card adds a leading space before the value it is given.
    EXPECT_EQ(card->titleContentLabel->text(), u' ' + longName);
    // A long value stays on one line instead of wrapping.
    EXPECT_EQ(card->titleContentLabel->numberOfLines(), 1);
    // The width is 375 − 30 − 24 = 321, from a 375-point view.
    EXPECT_EQ(card->titleContentLabel->frame(), QRectF(12, 88, 375 - 30 - 24, 35));
    EXPECT_EQ(card->alertView->frame(), QRectF(15, 75, 345, 280));
    EXPECT_EQ(card->navTitleLabel->text(), u"新增小区"_s);

    ui.tap(u"取消"_s);
    ui.tap(u"确定"_s);
    // Before any callback is set, tapping either button leaves the card showing.
    EXPECT_TRUE(card->isVisible()) << "without blocks the buttons do nothing";

    int cancels = 0, dones = 0;
    card->didClickCancelBtnBlock = [&] { ++cancels; };
    card->didClickDoneBtnBlock = [&] { ++dones; };
    ui.tap(u"确定"_s);
    ui.tap(u"取消"_s);
    EXPECT_EQ(cancels, 1);
    EXPECT_EQ(dones, 1);
    // Each tap runs its callback once, but the card stays up, so whoever sets the callbacks must
    // remove it.
    EXPECT_TRUE(card->isVisible()) << "the card never removes itself";
}

TEST(MapProjection, PinsLieWhereWebMercatorPutsThemAroundTheCentre) {
    platform::MapView map;
    map.setFrame(QRectF(0, 0, 300, 400));
    map.setCenterCoordinate({31.2, 121.5}, true);
    EXPECT_TRUE(map.lastMoveAnimated());
    // The centre coordinate falls at the middle of the 300×400 frame.
    EXPECT_EQ(map.pointForCoordinate({31.2, 121.5}), QPointF(150, 200));
    // At zoom 18 the world is 256 * 2^18 points wide: a thousandth of a degree east is ~186 points.
    const QPointF east = map.pointForCoordinate({31.2, 121.501});
    // This works out to 67108864 / 360 × 0.001 ≈ 186.41 points.
    EXPECT_NEAR(east.x() - 150, 256 * std::pow(2.0, 18) / 360 * 0.001, 1e-6);
    // Moving east at the same latitude leaves y unchanged.
    EXPECT_DOUBLE_EQ(east.y(), 200);
    EXPECT_LT(map.pointForCoordinate({31.201, 121.5}).y(), 200) << "north is up";

    const platform::MapAnnotation a{{31.2, 121.5}, u"甲"_s}, b{{31.3, 121.6}, u"乙"_s};
    map.showAnnotations({a}, false);
    // With one pin there is no span to fit, so the zoom stays at its closest level.
    EXPECT_EQ(map.zoomLevel(), 18) << "one pin is shown at the closest zoom";
    map.showAnnotations({a, b}, false);
    EXPECT_LT(map.zoomLevel(), 18);
    const QPointF pa = map.pointForCoordinate(a.coordinate), pb = map.pointForCoordinate(b.coordinate);
    // With two pins the zoom drops until both points fall inside the map's bounds.
    EXPECT_TRUE(map.bounds().contains(pa) && map.bounds().contains(pb));
}

class ChooserSwipe : public customertest::CustomerScreenFixture {
protected:
    orvotest::FakePositionSource::Installer positions;
    orvotest::FakeMapService map;
};

TEST_F(ChooserSwipe, TheBackSwipeStartsOnlyNearTheLeftEdge) {
    auto *chooser = push(new OVLocationChooseVC);
    // Drags 250 points to the right from the chooser's point (x, 300), converted to window
    // coordinates.
    const auto swipeFrom = [&](double x) {
        const QPointF from = chooser->view()->mapTo(window.get(), QPointF(x, 300));
        ui.swipe(from, from + QPointF(250, 0));
        settle(1);
    };
    // A drag starting 100 points in stays with the map and does not pop the chooser.
    swipeFrom(100);
    EXPECT_EQ(navigation().topViewController(), chooser) << "the map keeps drags from inside";
    // A drag starting 10 points from the left edge pops the chooser, leaving the opener on top.
    swipeFrom(10);
    EXPECT_EQ(navigation().topViewController(), opener);
}

}  // namespace
