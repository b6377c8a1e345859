/*
 * Tests of the phone check's gate chooser, opened from the home screen's ticket-check shortcut.
 * SetUp launches home with its switches on and answers the entrance list with three gates.
 * openChooser walks the shortcut and its sheet to the chooser. One test checks that choosing a
 * gate opens the scanner for it, and one that closing the chooser changes nothing.
 */
#include "HomeFixture.h"

#include "platform/ui/Button.h"
#include "support/FakeOrganiserServer.h"
#include "support/SentRequests.h"
#include "tickets/HLBarScanController.h"
#include "tickets/OVChooseTicketGateController.h"

#include <gtest/gtest.h>
#include <QJsonArray>

using namespace Qt::StringLiterals;

namespace hometest {
namespace {

// The owners' phone check with three gates, from the home screen's shortcut to the scanner.
class GateChooserRoad : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        launchHome({{"is_open", 1}, {"dui_jiang_state", 1}, {"entry_sell", 1}, {"draw_list", 1}});
        QJsonArray rows;
        const QStringList names = {u"南登录厅"_s, u"北登录厅"_s, u"西广场"_s};
        // Entrance ids run 3, 4, 5 in name order, so the second gate has id 4, which the first
        // test expects.
        for (int i = 0; i < names.size(); ++i)
            rows.append(QJsonObject{{"entrance_id", 3 + i}, {"fair_id", 88}, {"entrance_name", names[i]}});
        server.reply(u"harlo.erp.appticket.ticket_entrance_list"_s,
                     orvotest::ok(QJsonObject{{"rows", rows}}));
    }

    // Returns null, with a recorded failure, if no chooser is presented.
    OVChooseTicketGateController *openChooser() {
        ui.tap(home().checkTicketBtn);
        settle(1);
        ui.tap(u"手机检票"_s);
        settle(1);  // the sheet goes before its action runs
        EXPECT_TRUE(waitFor([&] { return chooser() != nullptr; }));
        settle(1);
        return chooser();
    }

    OVChooseTicketGateController *chooser() const {
        // The chooser is home's presented controller; null when nothing, or something else, is
        // presented.
        return qobject_cast<OVChooseTicketGateController *>(home().presentedViewController());
    }
};

TEST_F(GateChooserRoad, TheChosenGateOpensTheScannerWithItsName) {
    ASSERT_NE(openChooser(), nullptr);
    EXPECT_TRUE(ui.showsText(u"选择检票口"_s));
    ui.tap(u"北登录厅"_s);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return top<HLBarScanController>() != nullptr; }));
    settle(1);
    HLBarScanController *scanner = top<HLBarScanController>();
    EXPECT_EQ(home().presentedViewController(), nullptr) << "the chooser went first";
    EXPECT_EQ(scanner->codeScanFromType, scanTypeCode(ScanType::HomeownerGate));
    ASSERT_TRUE(scanner->ticketEntrance.has_value());
    // The entrance id was sent as the number 4 and is read back as the string "4".
    EXPECT_EQ(scanner->ticketEntrance->entranceId, u"4"_s);
    EXPECT_EQ(scanner->topBarTitle, u"业主-检票口 北登录厅"_s);
}

TEST_F(GateChooserRoad, TheCloseButtonLeavesTheHomeScreenAsItWas) {
    OVChooseTicketGateController *shown = openChooser();
    ASSERT_NE(shown, nullptr);
    // The count is taken before the close, so the later check only concerns requests after it.
    const int requests = server.count(u"harlo.erp.appticket.ticket_entrance_list"_s);
    ui.tap(shown->closeButton);
    settle(1);
    EXPECT_EQ(home().presentedViewController(), nullptr);
    EXPECT_EQ(navigation().viewControllers().size(), 1);
    EXPECT_EQ(top<OVMainVC>(), &home());
    // Compares the entrance-list requests with the count taken before the tap.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, u"harlo.erp.appticket.ticket_entrance_list"_s, requests));
    // An empty string means the home view shows no HUD text.
    EXPECT_EQ(ui.hudText(home().view()), QString());
}

}  // namespace
}  // namespace hometest
