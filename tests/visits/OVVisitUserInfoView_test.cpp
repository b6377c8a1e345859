/*
 * Tests for the visit header view and its sub-info row. Each header test mounts a header on a
 * fresh white screen with `place`, configures it from a visit record or a win record, lets layout
 * settle, and then reads label texts, frames and visible strings. The header's height comes from
 * its own content, because `place` pins only the top and the two sides.
 */
#include "visits/OVVisitUserInfoView.h"
#include "platform/foundation/Records.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Label.h"
#include "platform/ui/ViewController.h"
#include "support/AppFixture.h"
#include "visits/OVVisitItemInfo.h"
#include "visits/OVVisitSubInfoItemView.h"
#include "visits/OVWinInfo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

class HeaderViews : public orvotest::AppFixture {
protected:
    // Pins the header's top to the safe-area top and its left and right to the root edges, with no
    // height constraint. The half-second settle lets layout finish before callers read frames or
    // configure the header.
    OVVisitUserInfoView *place(OVVisitUserInfoView *header) {
        auto *screen = show(new platform::ViewController);
        platform::View *root = screen->view();
        root->setBackgroundColor(Qt::white);
        root->addSubview(header);
        platform::ConstraintMaker::make(header)
            .top(root->safeArea().top)
            .left(root->anchors().left)
            .right(root->anchors().right);
        settle(0.5);
        return header;
    }

    // A visit record whose send time is an integer timestamp. The header is expected to show it as
    // a date with no time part, behind the send-time prefix.
    static OVVisitItemInfo record() {
        return platform::map<OVVisitItemInfo>({{u"contacts_name"_s, u"李娜"_s},
                                               {u"contacts_mobile"_s, u"13812345678"_s},
                                               {u"ticket_type_name"_s, u"购物票"_s},
                                               {u"send_time"_s, 1727750400}});
    }
};

// One row per visit type: 0 shows the sharing button and the ticket type, 1 shows only the ticket
// type, and 2 shows neither.
TEST_F(HeaderViews, EachTypeHasItsTitleButtonsAndDatePlace) {
    const struct {
        qint64 type;
        QString title;
        bool sharing;
        bool ticketType;
    } cases[] = {{0, u"正在回访自己的数据"_s, true, true},
                 {1, u"正在回访数据"_s, false, true},
                 {2, u"正在回访中奖数据"_s, false, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.type);
        OVVisitUserInfoView *header = place(new OVVisitUserInfoView(c.type));
        // Type 2 is fed a win record that carries its timestamp under "time" instead of
        // "send_time". It also has no ticket type, so its ticket line must stay hidden.
        if (c.type == 2)
            header->configForWinInfo(platform::map<OVWinInfo>({{u"contacts_name"_s, u"李娜"_s},
                                                               {u"contacts_mobile"_s, u"13812345678"_s},
                                                               {u"time"_s, 1727750400}}));
        else
            header->configForVisitItem(record());
        settle(0.1);
        EXPECT_EQ(header->visitType(), c.type);
        // Every type keeps the same fixed height, whichever lines it hides.
        EXPECT_DOUBLE_EQ(header->frame().height(), 120.5);
        EXPECT_EQ(header->titleLabel->text(), c.title);
        EXPECT_EQ(ui.showsText(u"分配他人"_s), c.sharing);
        EXPECT_EQ(ui.showsText(u"票类型：购物票"_s), c.ticketType);
        EXPECT_TRUE(ui.showsText(u"姓名：李娜"_s));
        EXPECT_TRUE(ui.showsText(u"手机号：13812345678"_s));
        EXPECT_TRUE(ui.showsText(u"送票时间：2024-10-01"_s));
        // The date sits where the ticket type would, or under the phone.
        const double dateLeft = header->dateLabel->frame().left();
        // Without a ticket type, the date moves to the 15-point left margin. Otherwise it lines up
        // with the phone label's left edge.
        EXPECT_DOUBLE_EQ(dateLeft, c.type == 2 ? 15 : header->phoneLabel->frame().left());
        // A 40×40 button whose right edge sits 15 points in from a 375-wide root, so x = 375 − 15
        // − 40 = 320, at y 65.5.
        EXPECT_EQ(header->callButton->frame(), QRectF(375 - 15 - 40, 65.5, 40, 40));
        // Name above and date below the call button's centre keep the button vertically between
        // the first and last info lines.
        EXPECT_LT(header->nameLabel->frame().bottom(), header->callButton->center().y());
        EXPECT_GT(header->dateLabel->frame().top(), header->callButton->center().y());
        ui.snapshot(u"visit_header_type_%1"_s.arg(c.type));
    }
}

// Taps made before any handler is assigned must do nothing and must not crash. Once assigned, each
// tap runs its own handler exactly once.
TEST_F(HeaderViews, ButtonsCallTheirHandlersOnlyWhenSet) {
    OVVisitUserInfoView *header = place(new OVVisitUserInfoView);
    EXPECT_EQ(header->visitType(), 0) << "a plain header is one's own";
    ui.tap(header->callButton);
    ui.tap(header->dispatchButton);
    ui.flush();
    int calls = 0, patches = 0;
    header->phonecallHandle = [&] { ++calls; };
    header->patchHandle = [&] { ++patches; };
    ui.tap(header->callButton);
    ui.tap(header->dispatchButton);
    ui.flush();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(patches, 1);
}

// A title passed to one configuration is kept by later calls that pass none, while the name and
// phone lines still update.
TEST_F(HeaderViews, AGivenTitleStaysThroughLaterConfigurations) {
    OVVisitUserInfoView *header = place(new OVVisitUserInfoView(1));
    header->configForVisitItem(record(), u"正在回访 赵磊 的数据"_s);
    OVVisitItemInfo next = record();
    next.contactName = u"王强"_s;
    next.contactMobile.clear();
    header->configForVisitItem(next);
    EXPECT_EQ(header->titleLabel->text(), u"正在回访 赵磊 的数据"_s);
    EXPECT_EQ(header->nameLabel->text(), u"姓名：王强"_s);
    EXPECT_EQ(header->phoneLabel->text(), u"手机号："_s) << "a missing value leaves the bare prefix";
}

// With a 375-wide frame, the title starts 15 in from the left and the value ends 15 in from the
// right.
TEST_F(HeaderViews, ASubInfoRowShowsItsTitleAndValue) {
    auto *screen = show(new platform::ViewController);
    auto *row = new OVVisitSubInfoItemView;
    screen->view()->addSubview(row);
    row->setFrame(QRectF(0, 100, 375, 50));
    row->configForTitle(u"有无到场"_s, u"到场"_s);
    settle(0.1);
    EXPECT_EQ(row->titleLabel->text(), u"有无到场"_s);
    EXPECT_EQ(row->subTitleLabel->text(), u"到场"_s);
    EXPECT_DOUBLE_EQ(row->subTitleLabel->frame().right(), 375 - 15);
    EXPECT_DOUBLE_EQ(row->titleLabel->frame().left(), 15);
}

}  // namespace
