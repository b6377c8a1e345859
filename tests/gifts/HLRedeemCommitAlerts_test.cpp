// What follows a commit on the redemption screen: the done alerts of each tab, and the order-amount alert
// against the fake organiser server (when "确定" may be tapped, what goes out, and what a success, a
// refusal and a lost reply leave behind).
#include "RedeemScreenFixture.h"

#include "gifts/HLRedeemCommitAlerts.h"
#include "gifts/HLRedeemContainerController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomAlertController.h"
#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"
#include "support/SentRequests.h"
#include "uikit/HLTextField.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Method name of the amount submission the fake server answers; it succeeds unless a test sets
// another reply.
const QString kMethod = u"harlo.erp.apporderprize.set_order_price"_s;

class AmountAlert : public orvotest::AppFixture {
protected:
    void SetUp() override {
        AppFixture::SetUp();
        show(new platform::ViewController);
        server.reply(kMethod, orvotest::ok());
    }
    // Pushes the redemption container and gives it a ticket with the given fair id. It then opens
    // the amount alert for an order flagged to show it. A null fair id sets up a ticket without a
    // fair.
    HLRedeemContainerController *open(const QString &fairId = u"12"_s) {
        screen = new HLRedeemContainerController();
        navigation().pushViewController(screen, false);
        settle(1);
        HLRedeemTicketItem ticket;
        ticket.ticketNum = u"T20240501"_s;
        ticket.fairId = fairId;
        screen->updateTicketInfo(ticket);
        auto order = std::make_shared<HLRedeemOrderItem>();
        order->orderNum = u"DD20240501001"_s;
        order->brandName = u"欧派橱柜"_s;
        order->shouldDisplayAlert = true;
        screen->displayInputMoneyAlertCtlWithOrder(order);
        settle(1);
        return screen;
    }
    // Whether the alert's confirm button, 确定, can be tapped.
    bool enabled() const { return screen->orderInputRightBtn()->isEnabled(); }
    // Each step is a tap on 已知 or 未知, or text typed after a prefix. mid(5) drops the paid prefix
    // and mid(6) the order prefix, so paid 20 types 20 into the paid field. Any other step does
    // nothing.
    void act(const QString &step) {
        if (step == u"已知"_s) {
            ui.tap(screen->knowBtn());
        } else if (step == u"未知"_s) {
            ui.tap(screen->unKnowBtn());
        } else if (step.startsWith(u"paid "_s)) {
            ui.type(screen->payInputTextField(), step.mid(5));
        } else if (step.startsWith(u"order "_s)) {
            ui.type(screen->orderInputTextField(), step.mid(6));
        }
    }
    // Expects exactly one submission, so callers clear the record before each case.
    orvotest::RecordedRequest submitted() {
        EXPECT_TRUE(waitFor([&] { return server.count(kMethod) == 1; }));
        return server.last(kMethod);
    }

    orvotest::FakeOrganiserServer server;
    HLRedeemContainerController *screen = nullptr;
};

// Tapping a selected choice deselects it. So 已知 tapped off loses the order amount and disables 确定,
// and 未知 tapped twice leaves neither chosen. 未知 hides the order field, and a paid 0.004 counts as
// no paid amount.
TEST_F(AmountAlert, ConfirmNeedsAPaidAmountAndEitherAnUnknownOrATypedOrderAmount) {
    const struct {
        const char *name;
        QStringList steps;
        bool enabled;
        bool orderFieldShown;
    } cases[] = {
        {"fresh", {}, false, true},
        {"paid 20 alone with 已知", {u"paid 20"_s}, false, true},
        {"then order 100", {u"paid 20"_s, u"order 100"_s}, true, true},
        {"未知 with no paid amount", {u"未知"_s}, false, false},
        {"未知 with paid 20", {u"未知"_s, u"paid 20"_s}, true, false},
        {"the selected 未知 tapped again", {u"paid 20"_s, u"未知"_s, u"未知"_s}, false, false},
        {"已知 again with order 100 and no paid amount", {u"order 100"_s, u"未知"_s, u"已知"_s}, false, true},
        {"已知 tapped off", {u"paid 20"_s, u"order 100"_s, u"已知"_s}, false, true},
        {"paid 0.004 only", {u"paid 0.004"_s, u"未知"_s}, false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        open();
        // Scanned results are not taken while the alert is open.
        EXPECT_FALSE(screen->enalbeScanRusultForAlert());
        for (const QString &step : c.steps) act(step);
        EXPECT_EQ(enabled(), c.enabled);
        EXPECT_EQ(!screen->orderInputTextField()->isHidden(), c.orderFieldShown);
        // Each case pops the screen and waits so the next opens a fresh alert with empty fields.
        navigation().popViewController(false);
        settle(1);
    }
}

// With 未知 the order amount goes as 0 even when 100 was typed first.
TEST_F(AmountAlert, AmountsGoAsTypedAndTinyOnesAsZero) {
    const struct {
        const char *name;
        QStringList steps;
        QString fairId;
        QString paid;
        QString ordered;
    } cases[] = {
        {"both typed", {u"paid 12.5"_s, u"order 100"_s}, u"12"_s, u"12.5"_s, u"100"_s},
        {"未知", {u"order 100"_s, u"paid 20"_s, u"未知"_s}, u"12"_s, u"20"_s, u"0"_s},
        {"paid 0.004", {u"paid 0.004"_s, u"order 8"_s}, u"12"_s, u"0"_s, u"8"_s},
        {"no fair", {u"paid 20"_s, u"未知"_s}, QString(), u"20"_s, u"0"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        open(c.fairId);
        for (const QString &step : c.steps) act(step);
        // The request is built directly, not through 确定, so amounts the button would refuse, like
        // 0.004, are still sent; that one goes as 0.
        screen->reqForSetOrderPrice();
        const orvotest::RecordedRequest sent = submitted();
        EXPECT_EQ(sent.params.value(u"num"_s), u"DD20240501001"_s);
        EXPECT_EQ(sent.params.value(u"order_paid_in_price"_s), c.paid);
        EXPECT_EQ(sent.params.value(u"order_price"_s), c.ordered);
        // fair_id is left out entirely when the ticket has none, and otherwise goes as set.
        EXPECT_EQ(sent.params.contains(u"fair_id"_s), !c.fairId.isNull());
        EXPECT_EQ(sent.params.value(u"fair_id"_s), c.fairId);
        // The wait lets the success notice pass before the screen is popped.
        settle(2);
        navigation().popViewController(false);
        settle(1);
    }
}

TEST_F(AmountAlert, ASuccessClosesTheAlertAtOnceAndOpensTheGateAfterTheNotice) {
    open();
    ui.snapshot(u"redeem_amount_alert_known"_s);
    act(u"paid 20"_s);
    act(u"order 100"_s);
    // Held in a QPointer so its dismissal shows as the pointer going null.
    QPointer<platform::CustomAlertController> alert = screen->currentAlert();
    ASSERT_TRUE(alert);
    // The alert card is placed 90 points above the middle of the alert's view.
    EXPECT_DOUBLE_EQ(alert->contentView()->frame().center().y(), alert->view()->bounds().center().y() - 90)
        << "the card sits 90 points above the middle";
    ui.tap(screen->orderInputRightBtn());
    ASSERT_TRUE(waitFor([&] { return ui.hudText(window.get()) == u"提交成功"_s; }));
    // Half a second after the success notice the alert is gone, but scanning stays shut until the
    // notice has cleared a second and a half later.
    settle(0.5);
    EXPECT_FALSE(alert) << "dismissed at once";
    EXPECT_FALSE(screen->enalbeScanRusultForAlert()) << "not while the notice is up";
    settle(1.5);
    EXPECT_EQ(ui.hudText(window.get()), QString());
    EXPECT_TRUE(screen->enalbeScanRusultForAlert());
}

TEST_F(AmountAlert, AFailedSubmissionKeepsTheAmountsAndOffersAWayOut) {
    const struct {
        const char *name;
        orvotest::FakeReply reply;
        QString shown;
    } cases[] = {
        {"refused", orvotest::FakeReply::json(orvotest::failure(4, u"订单已关闭"_s)), u"订单已关闭"_s},
        {"no answer", orvotest::FakeReply::dropped(), u"请求超时，请稍后重试"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The reply is set before the record is cleared and the screen opened, so this case's one
        // submission meets it.
        server.reply(kMethod, c.reply);
        server.clearRequests();
        open();
        act(u"未知"_s);
        act(u"paid 20"_s);
        ui.snapshot(u"redeem_amount_alert_unknown"_s);
        // The close button is hidden until a submission fails.
        EXPECT_TRUE(screen->commitAlerts().inputAlertCloseBtn()->isHidden());
        ui.tap(screen->orderInputRightBtn());
        // A refusal shows the server's message and a dropped reply the timeout text. Either way
        // the alert stays with the paid amount, offers its close button and keeps scanning shut.
        ASSERT_TRUE(waitFor([&] { return ui.hudText(window.get()) == c.shown; }));
        EXPECT_TRUE(screen->currentAlert());
        EXPECT_EQ(screen->payInputTextField()->text(), u"20"_s);
        EXPECT_FALSE(screen->commitAlerts().inputAlertCloseBtn()->isHidden());
        EXPECT_FALSE(screen->enalbeScanRusultForAlert());
        settle(1.5);

        QPointer<platform::CustomAlertController> alert = screen->currentAlert();
        // Closing dismisses the alert, opens scanning again and sends no second submission.
        ui.tap(screen->commitAlerts().inputAlertCloseBtn());
        settle(1);
        EXPECT_FALSE(alert);
        EXPECT_TRUE(screen->enalbeScanRusultForAlert());
        EXPECT_TRUE(orvotest::nothingMoreSent(server, kMethod, 1)) << "closing posts nothing";
        navigation().popViewController(false);
        settle(1);
    }
}

class RedeemDoneAlerts : public redeemscreen::RedeemScreenFixture {};

// For each tab in turn the done alert's title and continue button name it, and continuing closes
// the alert and stays on the same screen; 返回首页 instead returns to the home screen.
TEST_F(RedeemDoneAlerts, DoneAlertsNameTheirTab) {
    open();
    const struct {
        int tab;
        QString title;
        QString right;
    } cases[] = {
        {0, u"兑奖成功"_s, u"继续兑奖"_s},     {1, u"退奖成功"_s, u"继续退奖"_s},
        {2, u"换奖成功"_s, u"继续换奖"_s},     {3, u"欠条成功"_s, u"继续欠条"_s},
        {4, u"换欠条成功"_s, u"继续换欠条"_s}, {5, u"退单成功"_s, u"继续退单"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title.toStdString());
        tab(c.tab);
        screen->shouldDisplaySuccessAlertCtl(0, {});
        settle(0.5);
        EXPECT_TRUE(ui.showsText(c.title));
        EXPECT_TRUE(ui.showsText(u"返回首页"_s));
        if (c.tab == 0) ui.snapshot(u"redeem_done_alert"_s);
        ui.tap(c.right);
        settle(0.5);
        EXPECT_FALSE(screen->currentAlert());
        EXPECT_EQ(top<HLRedeemContainerController>(), screen) << "continues on the same tab";
    }
    screen->shouldDisplaySuccessAlertCtl(0, {});
    settle(0.5);
    ui.tap(u"返回首页"_s);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), home);
}

}  // namespace
