/*
 * Checks, for each screen in kCalls, that leaving it while the fake server still holds its answer
 * ends the request and that the late answer then changes nothing. Each case pushes the screen with
 * that answer held and waits until the request arrives. It then pops back to the root and waits
 * until the screen is destroyed, no network task remains and the server saw the connection close
 * while held. Only after that is the answer released and the clock moved two seconds, so a
 * callback that outlived the screen would have time to show something.
 */
#include "PaymentFixture.h"

#include "tickets/OVPayTicketMoneyVC.h"
#include "tickets/OVTicketSaleController.h"
#include "tickets/OVTicketSaleRecordController.h"
#include "tickets/OVTicketSaleRecordListController.h"

#include <gtest/gtest.h>
#include <QPointer>
#include <functional>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

const QString kPrepay = u"harlo.erp.appticket.owner_prepay"_s;
const QString kPayState = u"harlo.erp.appticket.get_order_pay_state"_s;

// A screen that has a call out when the person goes back: the call it waits for, and how it gets there.
struct HeldCall {
    const char *name;
    QString method;
    // Builds a fresh screen for each case.
    std::function<platform::ViewController *()> make;
    // How long after the screen appears the call starts.
    double after = 0;
};

// Gives gtest the case's name to print for the parameter in failure output.
void PrintTo(const HeldCall &call, std::ostream *os) {
    *os << call.name;
}

// One deposit screen serves two cases, which differ only in which of its calls the server holds.
OVPayTicketMoneyVC *depositScreen() {
    auto *screen = new OVPayTicketMoneyVC;
    screen->ticket_id = u"9001"_s;
    screen->fair_id = u"88"_s;
    screen->ticket_price = u"30"_s;
    screen->ticket_num = u"SH20241012003"_s;
    return screen;
}

const HeldCall kCalls[] = {
    {"sale options", u"overp.member.ticket.sellDetail"_s,
     [] {
         auto *screen = new OVTicketSaleController;
         screen->fireId = u"88"_s;
         return screen;
     }},
    {"sale days", u"overp.member.ticket.getFairTime"_s,
     [] {
         auto *screen = new OVTicketSaleRecordController;
         screen->fireId = u"88"_s;
         return screen;
     }},
    {"a page of sale records", u"overp.member.ticket.sellRecord"_s,
     [] {
         auto *screen = new OVTicketSaleRecordListController;
         screen->time = u"0"_s;
         return screen;
     }},
    {"deposit code", kPrepay, [] { return depositScreen(); }},
    // The pay state is asked for off the main thread; the screen still ends it.
    {"pay state poll", kPayState, [] { return depositScreen(); }, 30},
};

class ClosedScreen : public tickettest::PaymentFixture, public ::testing::WithParamInterface<HeldCall> {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        // Ordinary answers for both deposit calls, so that whichever one a case does not hold is
        // still answered; the poll case needs the prepay answer before its pay-state call starts.
        server.reply(kPrepay, ok(QJsonObject{{"qr_code", "https://pay.harlo.example/q/1"}, {"order_id", "123"}}));
        server.reply(kPayState, ok(QJsonArray{QJsonObject{{"oid", "123"}, {"pay_state", 1}}}));
    }
};

TEST_P(ClosedScreen, EndsItsCallOnTheServersSideAndHearsNothingOfIt) {
    const HeldCall &call = GetParam();
    // Its answer would fill the screen (or, for the pay state, say the order is paid).
    const QJsonObject answer = call.method == kPayState
                                   ? ok(QJsonArray{QJsonObject{{"oid", "123"}, {"pay_state", 1}}})
                                   : ok(QJsonObject{{"code", "x"}, {"qr_code", "x"}, {"order_id", "123"}});
    // Held: the server keeps this answer back until release() below, so the request is still open
    // when the screen goes.
    server.reply(call.method, FakeReply::json(answer, FakeReply::Mode::Hold));
    QPointer<platform::ViewController> screen = push(call.make());
    // For the poll, the prepay answer must land first; only then are the 30 virtual seconds moved
    // on, after which the screen asks for the pay state.
    if (call.after > 0) {
        ASSERT_NO_FATAL_FAILURE(waitForReplies());
        clock.advance(call.after);
    }
    // Exactly one request must be in flight before the person goes back, or the case would test
    // nothing.
    ASSERT_TRUE(waitFor([&] { return server.count(call.method) == 1; }));

    navigation().popToRootViewController(false);
    // The QPointer turns null once the screen is destroyed; an empty task list shows its request
    // was ended, not merely dropped.
    ASSERT_TRUE(waitFor([&] { return !screen && PXNetWorking::allTasks().isEmpty(); }));
    // The connection closed while the server still held the answer.
    ASSERT_TRUE(waitFor([&] { return server.closedWhileHeld(call.method) == 1; }));

    // The held answer goes out now, then two seconds pass for any surviving callback or timer to
    // run.
    server.release();
    settle(2);
    EXPECT_EQ(navigation().topViewController(), root);
    EXPECT_EQ(navigation().presentedViewController(), nullptr);
    // An ended call must stay silent: no paid message and no time-out message.
    EXPECT_FALSE(ui.showsText(u"支付成功！"_s));
    EXPECT_FALSE(ui.showsText(u"请求超时，请稍后重试"_s));
    // Still one request: the screen, once gone, neither retried nor polled again.
    EXPECT_EQ(server.count(call.method), 1);
}

// Case names replace spaces with underscores, so "pay state poll" becomes pay_state_poll, since
// gtest names allow only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(EveryScreen, ClosedScreen, ::testing::ValuesIn(kCalls),
                         [](const ::testing::TestParamInfo<HeldCall> &info) {
                             QString name = QString::fromLatin1(info.param.name);
                             name.replace(u' ', u'_');
                             return name.toStdString();
                         });

}  // namespace
