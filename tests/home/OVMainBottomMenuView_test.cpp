/*
 * Checks the home screen's bottom menu: the model's factory maps each feature type to a title and
 * to normal and highlighted icon names, and the view lays those items out as a grid of buttons.
 * Each view test builds items from types through the factory, shows them in a 375-wide grid pinned
 * to a screen's bottom, and lets layout settle. It then reads the buttons' frames or taps them.
 * Expected heights and positions follow from four columns, 75×85 buttons and 20-point spacing.
 */
#include "home/OVMainBottomMenuView.h"
#include "home/HomeResources.h"
#include "home/OVMainBottomMenuModel.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "support/AppFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(MenuModel, EveryTypeHasItsTitleAndIconsAndOthersHaveNone) {
    struct Row {
        quint64 type;
        QString title, normal, high;
    };
    const Row rows[] = {
        {0, u"我的业主"_s, u"OV_Main_MyCustomer_Normal"_s, u"OV_Main_MyCustomer_High"_s},
        {1, u"数据回访"_s, u"OV_Main_VisitRecord_Normal"_s, u"OV_Main_VisitRecord_Hign"_s},
        {2, u"大巴车接送"_s, u"OV_main_bus_normal"_s, u"OV_main_bus_highlight"_s},
        {3, u"商家检票"_s, u"icon_homepage_sweep_normal"_s, u"icon_homepage_sweep_press"_s},
        {4, u"发放礼品"_s, u"icon_homepage_gift_normal"_s, u"icon_homepage_gift_pressed"_s},
        {5, u"余额转现金"_s, u"icon_scan_turntocash_normal"_s, u"icon_scan_turntocash_selected"_s},
        {6, u"兑奖"_s, u"icon_homepage_redeem_normal"_s, u"icon_homepage_redeem_high"_s},
        {7, u"现场售票"_s, u"icon_homepage_saleTicket_normal"_s, u"icon_homepage_saleTicket_high"_s},
        {8, u"订单本"_s, u"icon_homepage_books_normal"_s, u"icon_homepage_books_high"_s},
        {9, u"商家礼品"_s, u"icon_homepage_saleGift_normal"_s, u"icon_homepage_saleGift_high"_s},
        {10, u"福利核销"_s, u"icon_homepage_welfarecheck_normal"_s, u"icon_homepage_welfarecheck_normal"_s},
    };
    for (const Row &row : rows) {
        const auto item = OVMainBottomMenuModel::factoryMenuItemWithType(row.type);
        ASSERT_NE(item, nullptr) << row.type;
        EXPECT_EQ(item->type, row.type);
        EXPECT_EQ(item->title, row.title);
        EXPECT_EQ(item->normalImageS, row.normal);
        EXPECT_EQ(item->highImageS, row.high);
    }
    // Types 0 to 10 form the whole known range: 11 and the largest quint64, quint64(-1), both
    // yield no item.
    EXPECT_EQ(OVMainBottomMenuModel::factoryMenuItemWithType(11), nullptr);
    EXPECT_EQ(OVMainBottomMenuModel::factoryMenuItemWithType(quint64(-1)), nullptr);
}

class MenuView : public orvotest::AppFixture {
protected:
    // A grid of the types laid out at the bottom of a screen, as the home screen places it.
    OVMainBottomMenuView *showGrid(const QList<quint64> &types) {
        // Resources are loaded before the factory runs so that icon names resolve to pictures; the
        // image test relies on a non-empty icon.
        loadHomeResources();
        QList<std::shared_ptr<OVMainBottomMenuModel>> items;
        for (quint64 type : types) items.append(OVMainBottomMenuModel::factoryMenuItemWithType(type));
        auto *screen = new platform::ViewController;
        show(screen);
        // The grid is built 200 high, but the layout test expects it to take the height its rows
        // need, so only the 375 width matters for positions.
        auto *grid = new OVMainBottomMenuView(QRectF(0, 0, 375, 200), items);
        screen->view()->addSubview(grid);
        platform::ConstraintMaker::make(grid)
            .left(screen->view()->anchors().left)
            .right(screen->view()->anchors().right)
            .bottom(screen->view()->anchors().bottom);
        settle(1);
        return grid;
    }

    // Only Button children count, in subview order, so other subviews of the grid are skipped and
    // index i matches item i.
    static QList<platform::Button *> buttons(OVMainBottomMenuView *grid) {
        QList<platform::Button *> found;
        for (QWidget *child : grid->subviews())
            if (auto *button = qobject_cast<platform::Button *>(child)) found.append(button);
        return found;
    }
};

TEST_F(MenuView, LaysOutFourColumnsAndRowsTwentyApart) {
    struct LayoutCase {
        int count;
        double height;
    };
    // The number of rows is count/4 rounded up. Eight items make two rows: 20+85+20+85+20 = 230.
    // Nine and eleven both make three rows: 20+3×85+2×20+20 = 335.
    for (const LayoutCase &c : {LayoutCase{8, 230}, LayoutCase{9, 335}, LayoutCase{11, 335}}) {
        QList<quint64> types;
        for (int i = 0; i < c.count; ++i) types.append(quint64(i));
        OVMainBottomMenuView *grid = showGrid(types);
        EXPECT_DOUBLE_EQ(grid->frame().height(), c.height) << c.count;
        const QList<platform::Button *> all = buttons(grid);
        ASSERT_EQ(all.size(), c.count);
        // Four 75-wide buttons with 15 margins on each side leave 375-30-300 = 45 for three gaps,
        // 15 each. So column c starts at 15+c×90 and row r at 20+r×105.
        const double gap = (375 - 30 - 300) / 3.0;
        for (int i = 0; i < c.count; ++i) {
            const QRectF frame = all[i]->frame();
            EXPECT_EQ(frame.size(), QSizeF(75, 85));
            EXPECT_DOUBLE_EQ(frame.x(), 15 + (i % 4) * (75 + gap)) << c.count << " items, button " << i;
            EXPECT_DOUBLE_EQ(frame.y(), 20 + (i / 4) * (85 + 20)) << c.count << " items, button " << i;
        }
        EXPECT_DOUBLE_EQ(all.last()->frame().bottom() + 20, grid->frame().height())
            << "20 under the last row";
    }
}

TEST_F(MenuView, TwoItemsSpreadOverTheWidth) {
    const QList<platform::Button *> all = buttons(showGrid({0, 1}));
    ASSERT_EQ(all.size(), 2);
    // With only two items the width splits into three equal margins, (375-150)/3 = 75, so the
    // buttons start at 75 and 225.
    const double margin = (375 - 150) / 3.0;
    EXPECT_DOUBLE_EQ(all[0]->frame().x(), margin);
    EXPECT_DOUBLE_EQ(all[1]->frame().x(), all[0]->frame().right() + margin);
}

TEST_F(MenuView, ATapReportsTheItemsTypeAndNothingWithoutABlock) {
    OVMainBottomMenuView *grid = showGrid({0, 1, 2, 3, 4, 5, 8, 9, 10});
    QList<quint64> reported;
    // Index 6 is type 8 here, because types 6 and 7 are absent; tapped before any block is set, it
    // must add nothing to the list.
    ui.tap(buttons(grid)[6]);  // no block yet
    grid->didClickMenuViewBlock = [&reported](quint64 type) { reported.append(type); };
    for (platform::Button *button : buttons(grid)) ui.tap(button);
    // The expected list follows the order of the buttons, so the grid keeps the order of the items
    // it was given.
    EXPECT_EQ(reported, (QList<quint64>{0, 1, 2, 3, 4, 5, 8, 9, 10}));
}

TEST_F(MenuView, TheImageSitsAboveTheCentredTitle) {
    platform::Button *button = buttons(showGrid({0, 1, 2, 3, 4, 5, 9, 10})).first();
    button->layoutIfNeeded();
    const QRectF image = button->imageView()->frame();
    const QRectF title = button->titleLabel()->frame();
    EXPECT_DOUBLE_EQ(image.center().x(), 75 / 2.0);
    EXPECT_DOUBLE_EQ(image.top(), 5);
    // The image top at 5 and the title at image height + 15 leave 10 between icon and title; the
    // title spans the whole 75-wide button so its text centres.
    EXPECT_DOUBLE_EQ(title.top(), image.height() + 15);
    EXPECT_DOUBLE_EQ(title.width(), 75);
    EXPECT_FALSE(image.isEmpty()) << "the icon is one of the app's pictures";
}

}  // namespace
