// Balance to cash: the look-up shows the panel over the camera, "转现金" pays out once with
// the panel's ticket number, and the scanner re-arms when the panel or the error toast is done.
#include "ScanHubFixture.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"
#include "tickets/OVTurnCashTipView.h"

#include <gtest/gtest.h>
#include <atomic>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::RecordedRequest;

namespace {

// One method serves both the look-up and the payout. A get of "1" looks up and a get of "0" pays
// out.
const QString kRefund = u"harlo.erp.scene.ticket_refund"_s;

QJsonObject balance() {
    // The numeric ticket_price shows as ¥30. A ticket_num of T-88, unlike any scanned code, shows
    // that the payout uses the panel's number.
    QJsonObject reply = orvotest::ok(QJsonObject{{"fair_name", "2024上海秋季家博会"},
                                                 {"contacts_mobile", "13812345678"},
                                                 {"ticket_price", 30},
                                                 {"refund_note", "门票余额可转现金"},
                                                 {"ticket_num", "T-88"}});
    // msg is put at the top level so a successful payout toasts 转现成功.
    reply.insert(u"msg"_s, u"转现成功"_s);
    return reply;
}

class TurnCash : public tickettest::ScanHubFixture {
protected:
    void SetUp() override {
        ScanHubFixture::SetUp();
        // Looking up answers the balance; paying out answers with its own message or the test's.
        server.handle(kRefund, [this](const RecordedRequest &request) {
            // The handler reads payout, lookUp and held at each request, so a test can change them
            // between requests.
            if (request.params.value(u"get"_s) == u"0"_s) return FakeReply::json(payout, held);
            return FakeReply::json(lookUp, held);
        });
        hub = openHub(ScanType::TurnCash);
    }
    bool panelShown() const { return hub->turnCashTipView() && hub->turnCashTipView()->isVisible(); }
    // Counts only payout requests among all recorded ones, so look-ups never add to it.
    int payouts() const {
        int count = 0;
        for (const RecordedRequest &request : server.requests())
            if (request.method == kRefund && request.params.value(u"get"_s) == u"0"_s) ++count;
        return count;
    }

    // Replies for the next look-up and payout. Tests swap them for failures before the scan or tap
    // that reads them.
    QJsonObject lookUp = balance();
    QJsonObject payout = balance();
    // Set by a test that reads what shows while a request is out.
    std::atomic<FakeReply::Mode> held = FakeReply::Mode::Answer;
    HLBarScanController *hub = nullptr;
};

TEST_F(TurnCash, TheLookUpShowsThePanelAndOnePayoutRemovesIt) {
    // Holds the look-up so its loading HUD can be read.
    held = FakeReply::Mode::Hold;
    ASSERT_TRUE(scan(u"SH20241012001"_s));
    ASSERT_TRUE(waitFor([&] { return server.count(kRefund) == 1; }));
    EXPECT_EQ(ui.hudText(hub->view()), u"门票信息获取中"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return panelShown(); }));
    const RecordedRequest sent = server.last(kRefund);
    EXPECT_EQ(sent.params.value(u"ticket_num"_s), u"SH20241012001"_s);
    EXPECT_EQ(sent.params.value(u"get"_s), u"1"_s);
    EXPECT_EQ(sounds.playedNames(), kBeep);
    OVTurnCashTipView *panel = hub->turnCashTipView();
    // The freed panel's address may be handed out again, so identity is its own life, not its address.
    const QPointer<OVTurnCashTipView> firstPanel(panel);
    EXPECT_EQ(panel->moneyLabel->text(), u"¥30"_s) << "a numeric price shows as its decimal text";
    EXPECT_EQ(panel->titleLabel->text(), u"2024上海秋季家博会"_s);
    EXPECT_EQ(panel->phoneLabel->text(), u"13812345678"_s);
    EXPECT_EQ(panel->descLabel->text(), u"门票余额可转现金"_s);
    // The panel covers the whole hub view.
    EXPECT_EQ(panel->frame(), hub->view()->bounds());
    ui.snapshot(u"scanner_turn_cash_panel"_s);

    settle(1);
    ASSERT_TRUE(scan(u"SH20241012002"_s));
    settle(1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kRefund, 1)) << "the panel blocks the scanner";

    // Clears the record so the count of 1 below is the payout alone.
    server.clearRequests();
    ui.tap(panel->finishBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kRefund) == 1; }));
    EXPECT_EQ(ui.hudText(hub->view()), u"提交中"_s);
    // A second tap and a cancel while the payout is out must not send another payout.
    ui.tap(panel->finishBtn);
    ui.tap(panel->cancelBtn);
    // Answer is set before release so nothing later is held.
    held = FakeReply::Mode::Answer;
    server.release();
    ASSERT_TRUE(waitFor([&] { return ui.hudText(hub->view()) == u"转现成功"_s; }));
    EXPECT_EQ(payouts(), 1) << "two taps, one payout";
    EXPECT_EQ(server.last(kRefund).params.value(u"ticket_num"_s), u"T-88"_s) << "the panel's ticket number";
    // The only sound is still the look-up's beep.
    EXPECT_EQ(sounds.playedNames(), kBeep) << "the payout plays nothing";
    // The panel stays until the toast ends, somewhere between 1.1 s and 1.6 s after it. The
    // scanner stays blocked for up to another 0.6 s.
    settle(1.1);
    EXPECT_TRUE(hub->turnCashTipView()) << "up until the toast ends";
    settle(0.5);
    EXPECT_FALSE(hub->turnCashTipView());
    EXPECT_TRUE(hub->enalbeScanRusultForDelay);
    settle(0.6);
    EXPECT_FALSE(hub->enalbeScanRusultForDelay) << "re-armed";
    ASSERT_TRUE(scanAndWait(u"SH20241012002"_s, kRefund, [&] { return panelShown(); }));
    EXPECT_FALSE(firstPanel) << "the first panel is gone";
    EXPECT_TRUE(hub->turnCashTipView()) << "a new panel for each look-up";
}

TEST_F(TurnCash, ARefusedPayoutAlsoRemovesThePanelWhenItsToastEnds) {
    // The payout is refused, but the look-up still shows the panel.
    payout = failure(1, u"余额已转出"_s);
    ASSERT_TRUE(scanAndWait(u"SH20241012001"_s, kRefund, [&] { return panelShown(); }));
    ui.tap(u"转现金"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(hub->view()) == u"余额已转出"_s; }));
    // Only the look-up's beep plays; a refused payout adds no sound.
    EXPECT_EQ(sounds.playedNames(), kBeep);
    settle(1.6);
    EXPECT_FALSE(hub->turnCashTipView());
    settle(0.6);
    EXPECT_FALSE(hub->enalbeScanRusultForDelay);
}

TEST_F(TurnCash, CancelRemovesThePanelAndReArms) {
    ASSERT_TRUE(scanAndWait(u"SH20241012001"_s, kRefund, [&] { return panelShown(); }));
    ui.tap(u"取消"_s);
    // Cancel removes the panel once pending UI work is flushed, with no timer, and no payout goes
    // out.
    ui.flush();
    EXPECT_FALSE(hub->turnCashTipView());
    EXPECT_FALSE(ui.showsText(u"转现金"_s));
    settle(0.6);
    EXPECT_FALSE(hub->enalbeScanRusultForDelay);
    EXPECT_EQ(payouts(), 0);
}

TEST_F(TurnCash, AFailedLookUpReArmsWhenItsToastEnds) {
    struct Case {
        QString message;
        double toast;
    };
    // A short message toasts for 1.2 s and a long one for 3.0 s. The scanner re-arms 0.5 s after
    // either toast ends.
    const Case cases[] = {{u"无余额"_s, 1.2}, {u"该门票没有可转现的余额"_s, 3.0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message.toStdString());
        sounds.clear();
        lookUp = failure(1, c.message);
        ASSERT_TRUE(scanAndWait(u"SH9"_s, kRefund, [&] { return ui.hudText(hub->view()) == c.message; }));
        EXPECT_EQ(sounds.playedNames(), kMismatch);
        EXPECT_FALSE(hub->turnCashTipView());
        // The flag is checked just before the toast ends, 0.3 s after it and 0.8 s after it.
        settle(c.toast - 0.1);
        EXPECT_TRUE(hub->enalbeScanRusultForDelay) << "still blocked while the toast shows";
        settle(0.4);
        EXPECT_TRUE(hub->enalbeScanRusultForDelay) << "0.5 s after the toast";
        settle(0.5);
        EXPECT_FALSE(hub->enalbeScanRusultForDelay);
    }
}

// The look-up and the payout log their method and reply code, never the scanned code or the phone.
TEST_F(TurnCash, FailuresLogTheMethodAndTheReplyCode) {
    orvotest::ConsoleLog console;
    // The message holds the phone, so the log check below shows the phone is left out even when
    // the server repeats it.
    lookUp = failure(43, u"无余额 13812345678"_s);
    ASSERT_TRUE(scanAndWait(u"SH20241012009"_s, kRefund, [&] { return !sounds.played().isEmpty(); }));
    settle(4);  // a long message stays three seconds, then the scanner re-arms
    ASSERT_FALSE(hub->enalbeScanRusultForDelay);
    // Restores a good look-up so the panel shows and the payout can fail.
    lookUp = balance();
    payout = failure(44, u"转现失败 13812345678"_s);
    ASSERT_TRUE(scanAndWait(u"SH20241012001"_s, kRefund, [&] { return panelShown(); }));
    ui.tap(hub->turnCashTipView()->finishBtn);
    ASSERT_TRUE(
        waitFor([&] { return payouts() == 1 && ui.hudText(hub->view()) == u"转现失败 13812345678"_s; }));
    const std::string logged = console.text();
    EXPECT_NE(logged.find("[error] harlo.erp.scene.ticket_refund failed with code 43"), std::string::npos)
        << logged;
    EXPECT_NE(logged.find("[error] harlo.erp.scene.ticket_refund failed with code 44"), std::string::npos)
        << logged;
    // The scanned codes, the phone and the panel's ticket number must not appear in the log.
    for (const char *secret : {"SH20241012009", "SH20241012001", "13812345678", "T-88"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
}

}  // namespace
