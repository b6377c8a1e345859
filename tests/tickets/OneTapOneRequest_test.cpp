/*
 * Checks that every action on the ticket screens that changes the server sends one request per
 * tap. Each SubmitAction gives a label, the request method to watch, how to open the screen, how
 * to tap, the view to watch and, for two of the entries, the reply. SubmitTaps runs each action
 * against the fixture's server and clock, once for each of two message texts.
 */
#include "TicketCheckFixture.h"

#include "customers/OVCustomerInputModel.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "support/SubmitTaps.h"
#include "tickets/OVPayHelper.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/OVMarkInputCell.h"
#include "uikit/PlaceholderTextView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::ok;
using orvotest::SubmitAction;

namespace {

// Builds the success reply for a prepay or a code refresh: a payment link that ends in the order
// id, plus the id itself.
QJsonObject orderCode(const QString &orderId) {
    return ok(QJsonObject{{"qr_code", u"https://pay.example/q/"_s + orderId}, {"order_id", orderId}});
}

// Every action of the ticket screens that changes the server, refused once and then tapped in a hurry.
class TicketSubmits : public tickettest::TicketCheckFixture {
protected:
    // The payment helper is a shared instance, so its block would outlive the test. It is cleared
    // before the base fixture tears down.
    void TearDown() override {
        OVPayHelper::sharedInstance().payHelperBlock = nullptr;
        TicketCheckFixture::TearDown();
    }
    // Pushes a deposit screen for one fixed ticket over a freshly shown root. The prepay reply is
    // registered first, so a prepay request made while the screen opens has an answer.
    OVPayTicketMoneyVC *openDeposit() {
        show(new platform::ViewController);
        server.reply(OVReqMethod::kOwnerPrepay, orderCode(u"123"_s));
        deposit = new OVPayTicketMoneyVC;
        deposit->ticket_id = u"9001"_s;
        deposit->fair_id = u"88"_s;
        deposit->ticket_price = u"30"_s;
        deposit->ticket_num = u"SH20241012003"_s;
        navigation().pushViewController(deposit, false);
        return deposit;
    }
    void openResultWithRemark() {
        // The last filing's success toast holds the window until it ends, as it does for the person.
        settle(1.5);
        // The blacklist-type request gets a bare success before the result screen opens.
        server.reply(OVReqMethod::kBlacklistType, ok());
        result = openResult(checkTicket(tickettest::recordedCheck(u"10001"_s)));
        // The remark cell is expected at index {0, 2}. ASSERT inside this void helper returns only
        // from the helper, not from the test.
        auto *remark = qobject_cast<OVMarkInputCell *>(result->mTableView->cellForRow({0, 2}));
        ASSERT_TRUE(remark);
        ui.type(remark->textView, u"复核"_s);
    }
    // The QPointer member turns null if the screen is destroyed, so this returns null instead of a
    // dangling view.
    platform::View *depositView() const { return deposit ? deposit->view() : nullptr; }

    QPointer<OVPayTicketMoneyVC> deposit;
    QPointer<OVCheckTicketResultVC> result;
};

TEST_F(TicketSubmits, OneTapOneRequest) {
    // Fields of each entry in order: label, method, opener, tap, view to watch, and an optional
    // reply. The cancel and result entries leave the reply out.
    const SubmitAction actions[] = {
        {"deposit settlement", QString::fromLatin1(OVReqMethod::kSuperSettlement), [&] { openDeposit(); },
         [&] { ui.tap(u"推广人使用支付宝代业主付款"_s); }, [&] { return depositView(); },
         ok(QJsonObject{{"ali_param", "app_id=1"}, {"order_id", "800001"}})},
        {"deposit code refresh", QString::fromLatin1(OVReqMethod::kRefreshQrcode), [&] { openDeposit(); },
         [&] { ui.tap(deposit->refreshLabel); }, [&] { return depositView(); }, orderCode(u"124"_s)},
        {"deposit cancel", QString::fromLatin1(OVReqMethod::kSuperCancelPay), [&] { openDeposit(); },
         [&] {
             ui.tap(u"取消"_s);
             settle(0.5);
             // The confirm button is tapped only when its question is on screen, so the tap step
             // still works when no dialog comes up.
             if (ui.showsText(u"是否取消此订单？"_s)) ui.tap(u"确定"_s);
         },
         [&] { return static_cast<platform::View *>(window.get()); }},
        {"result screen 继续检票", QString::fromLatin1(OVReqMethod::kTicketsReviewCategorize),
         [&] { openResultWithRemark(); }, [&] { ui.tap(u"继续检票"_s); },
         [&] { return result ? result->view() : nullptr; }},
    };
    // SubmitTaps moves time through the fixture's settle, so its waits run on the fixture's clock.
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    for (const SubmitAction &action : actions) {
        // Each action goes through check twice, once with each of the two message texts.
        taps.check(action, u"订单已支付"_s);
        taps.check(action, u"请求失败，请稍后重试"_s);
    }
}

}  // namespace
