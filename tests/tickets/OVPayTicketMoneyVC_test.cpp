/*
 * Tests the deposit screen OVPayTicketMoneyVC against the fixture's fake server and clock. Opening
 * the screen sends an owner prepay request, whose reply gives the order id and payment code. From
 * then on the screen polls the pay state of all its orders on a schedule that the tests step
 * through with clock.advance. A push or a poll that reports payment shows "支付成功！". The settlement
 * button hands an order text to PaymentHandoff, and "取消" asks before it sends the cancel.
 * HeldReply and hold let a test keep a reply on the server's thread until it calls open(), so
 * replies that are out at the same time can be answered in a chosen order against pushes, polls
 * and taps.
 */
#include "PaymentFixture.h"

#include "platform/payment/PaymentHandoff.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Window.h"
#include "push/HLMessageParserManager.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"
#include "tickets/OVPayHelper.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/CKAlertViewController.h"

#include <gtest/gtest.h>
#include <QThreadPool>
#include <QUrl>
#include <condition_variable>
#include <memory>
#include <mutex>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::ok;
using orvotest::RecordedRequest;
using platform::payment::PaymentHandoff;

namespace {

// These are the request method names. The tests use them as keys for server.reply, count, last and
// hold.
const QString kPrepay = u"harlo.erp.appticket.owner_prepay"_s;
const QString kRefresh = u"harlo.erp.appticket.refresh_qrcode"_s;
const QString kPayState = u"harlo.erp.appticket.get_order_pay_state"_s;
const QString kSettlement = u"harlo.erp.super.super_settlement"_s;
const QString kCancel = u"harlo.erp.super.super_cancel_pay"_s;

// This builds a successful code reply whose QR text ends in the order id and whose order_id is
// that id.
QJsonObject code(const QString &orderId) {
    return ok(QJsonObject{{"qr_code", u"https://pay.example/q/"_s + orderId}, {"order_id", orderId}});
}

// This builds a pay-state reply with one row for the order. In these tests pay_state 1 means paid
// and 0 means not yet paid.
QJsonObject payState(const QString &orderId, int state) {
    return ok(QJsonArray{QJsonObject{{"oid", orderId}, {"pay_state", state}, {"pay_time", 0}}});
}

// A reply the test lets go on its own, so that two replies out at once can be answered in either order.
class HeldReply {
public:
    explicit HeldReply(const QJsonObject &reply) : reply_(reply) {}
    // This runs on the server's thread and blocks there until open() is called. The predicate also
    // covers open() being called before wait, in which case it returns at once.
    FakeReply wait() {
        std::unique_lock lock(mutex_);
        opened_.wait(lock, [this] { return open_; });
        return FakeReply::json(reply_);
    }
    // The flag is set under the lock and the waiters are woken after the lock is released. Setting
    // it again is harmless, so TearDown can open replies that a test already opened.
    void open() {
        {
            std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }

private:
    const QJsonObject reply_;
    std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
};

class DepositScreen : public tickettest::PaymentFixture {
protected:
    void SetUp() override {
        PaymentFixture::SetUp();
        // Orders recorded by an earlier test would otherwise count in this one's checks.
        PaymentHandoff::clearRecordedOrders();
        // By default every test gets order "123", and every poll reports it unpaid until a test
        // replaces the reply.
        server.reply(kPrepay, code(u"123"_s));
        server.reply(kPayState, payState(u"123"_s, 0));
    }
    void TearDown() override {
        // The server's threads wait on every reply still held.
        for (const std::shared_ptr<HeldReply> &reply : held_) reply->open();
        // The helper is a shared instance that outlives each test, so its block is cleared before
        // the next one starts.
        OVPayHelper::sharedInstance().payHelperBlock = nullptr;
        PaymentFixture::TearDown();
    }

    // Answers every request of the method with the reply once the test opens it.
    std::shared_ptr<HeldReply> hold(const QString &method, const QJsonObject &reply) {
        // The shared pointer is kept both in held_ and in the handler. The handler can then still
        // wait on it after this call has returned, and TearDown can still reach it.
        auto held = std::make_shared<HeldReply>(reply);
        held_.append(held);
        // Every request of the method waits on this same reply. Once it is opened, any later
        // request of that method is answered at once.
        server.handle(method, [held](const RecordedRequest &) { return held->wait(); });
        return held;
    }

    // As the new-customer form opens it.
    OVPayTicketMoneyVC *open() {
        // The fields are set before the push because opening the screen sends the prepay request
        // with fair_id and ticket_id.
        auto *screen = new OVPayTicketMoneyVC;
        screen->ticket_id = u"9001"_s;
        screen->fair_id = u"88"_s;
        screen->ticket_price = u"30"_s;
        screen->ticket_num = u"SH20241012003"_s;
        push(screen);
        // Waiting here means the first order and its code are in place before the test goes on.
        waitForReplies();
        return screen;
    }

    // Moves the clock to the next poll and lets it be answered.
    void pollAfter(double seconds, int expectedPolls) {
        // The clock stops 0.01 s short of the due time, where the poll count must not have grown
        // yet. For example, pollAfter(30, 1) expects 0 polls at 29.99 s and 1 at 30 s.
        clock.advance(seconds - 0.01);
        ui.flush();
        EXPECT_EQ(server.count(kPayState), expectedPolls - 1) << "poll " << expectedPolls << " came early";
        clock.advance(0.01);
        ASSERT_NO_FATAL_FAILURE(waitForRequests(kPayState, expectedPolls));
        EXPECT_EQ(server.count(kPayState), expectedPolls);
    }

    bool successShown() const {
        CKAlertViewController *alert = presented<CKAlertViewController>();
        return alert && alert->message() == u"支付成功！"_s;
    }

    void pushPaid(const QString &orderId) {
        // A payment push is fed in as a refresh notice, with push_type 3, the order id and
        // pay_state 1.
        HLMessageParserManager::shared().msessageTypeOfRefreshNotice(
            {{"code", 1},
             {"content",
              QJsonObject{{"push_type", 3}, {"order_id", orderId}, {"pay_state", 1}, {"party", 0}}}});
        ui.flush();
    }

private:
    QList<std::shared_ptr<HeldReply>> held_;
};

TEST_F(DepositScreen, OpensAnAlipayOrderAndShowsItsCode) {
    OVPayTicketMoneyVC *screen = open();
    EXPECT_EQ(screen->title(), u"收取押金"_s);
    // The deposit screen cannot be left with a back swipe.
    EXPECT_FALSE(screen->isBackSwipeEnabled());
    const orvotest::RecordedRequest request = server.last(kPrepay);
    EXPECT_EQ(request.params.value(u"fair_id"_s), u"88"_s);
    EXPECT_EQ(request.params.value(u"ticket_id"_s), u"9001"_s);
    // The first order uses pay party 0 and channel 1. The price "30" is shown as "¥30.00".
    EXPECT_EQ(request.params.value(u"pay_party"_s), u"0"_s);
    EXPECT_EQ(request.params.value(u"channel"_s), u"1"_s);
    EXPECT_TRUE(ui.showsText(u"正在使用支付宝收款:押金¥30.00"_s));
    EXPECT_EQ(screen->oderId, u"123"_s);
    // A code from the prepay request is 250 by 250. A refreshed one is 230 (see the refresh test).
    EXPECT_EQ(screen->codeImageView->image().size(), QSizeF(250, 250));
    EXPECT_EQ(screen->codeImageView->image().scale(), 1);
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty());
    ui.snapshot(u"deposit_alipay"_s);
}

// The first poll comes at 30 s, the next ten every 5 s, and the forty after them every 10 s. That
// is 51 polls over 30 + 50 + 400 = 480 s, and then 300 more seconds bring no further poll.
TEST_F(DepositScreen, PollsThirtySecondsAfterAnOrderThenEveryFiveThenEveryTenUpToFiftyOne) {
    open();
    pollAfter(30, 1);
    EXPECT_EQ(server.last(kPayState).params.value(u"order_id"_s), u"123"_s);
    for (int poll = 2; poll <= 11; ++poll) pollAfter(5, poll);
    for (int poll = 12; poll <= 51; ++poll) pollAfter(10, poll);
    clock.advance(300);
    ui.flush();
    EXPECT_EQ(server.count(kPayState), 51) << "polling ends after the 51st poll";
}

TEST_F(DepositScreen, ANewOrderStartsANewSeriesAndEveryOrderStaysPolled) {
    OVPayTicketMoneyVC *screen = open();
    pollAfter(30, 1);
    pollAfter(5, 2);

    server.reply(kPrepay, code(u"124"_s));
    // The second segment sends a new prepay request with pay_party "1" and starts counting from
    // reqCount 0 again.
    ui.tap(screen->segmentedControl->segmentButton(1));
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPrepay, 2));
    EXPECT_EQ(server.last(kPrepay).params.value(u"pay_party"_s), u"1"_s);
    EXPECT_TRUE(ui.showsText(u"正在使用微信收款:押金¥30.00"_s));
    EXPECT_EQ(screen->reqCount, 0);
    ui.snapshot(u"deposit_wechat"_s);

    // The old series' next poll (5 s) is gone: the new one starts 30 s after the new order.
    pollAfter(30, 3);
    // Every order opened on the screen is polled together, joined with commas in the order they
    // were opened.
    EXPECT_EQ(server.last(kPayState).params.value(u"order_id"_s), u"123,124"_s);
    EXPECT_EQ(screen->reqCount, 1);

    // Paying the first order ends the screen as well.
    server.reply(kPayState, ok(QJsonArray{QJsonObject{{"oid", "123"}, {"pay_state", 1}},
                                          QJsonObject{{"oid", "124"}, {"pay_state", 0}}}));
    // Because the new series has had one poll, the next one is due 5 s later.
    pollAfter(5, 4);
    EXPECT_TRUE(successShown());
}

TEST_F(DepositScreen, AFailedFirstOrderLeavesNothingToPollAndTheRefreshLineOpensANewOne) {
    server.reply(kPrepay, orvotest::failure(3001, u"票已作废"_s));
    OVPayTicketMoneyVC *screen = open();
    // A refused prepay leaves no order id and no code, and shows the server's message on the
    // screen.
    EXPECT_TRUE(screen->allOrderIds.isEmpty());
    EXPECT_TRUE(screen->codeImageView->image().isNull());
    EXPECT_EQ(ui.hudText(screen->view()), u"票已作废"_s);
    clock.advance(60);
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    // Even after 60 s nothing is polled, because there is no order to ask about.
    EXPECT_TRUE(orvotest::nothingSent(server, kPayState));

    server.reply(kPrepay, code(u"125"_s));
    ui.tap(screen->refreshLabel);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPrepay, 2));
    // With no current order, the refresh line opens a new order through prepay instead of
    // refreshing a code.
    EXPECT_TRUE(orvotest::nothingSent(server, kRefresh));
    EXPECT_EQ(screen->allOrderIds, QStringList{u"125"_s});
}

TEST_F(DepositScreen, TheRefreshLineRenewsTheCurrentOrdersCodeAtTwoHundredThirty) {
    OVPayTicketMoneyVC *screen = open();
    server.reply(kRefresh, code(u"123"_s));
    ui.tap(screen->refreshLabel);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kRefresh, 1));
    const orvotest::RecordedRequest request = server.last(kRefresh);
    // The refresh names the current order and pay party, and its code comes back 230 by 230.
    EXPECT_EQ(request.params.value(u"order_id"_s), u"123"_s);
    EXPECT_EQ(request.params.value(u"pay_party"_s), u"0"_s);
    EXPECT_EQ(screen->codeImageView->image().size(), QSizeF(230, 230));

    server.reply(kRefresh, orvotest::failure(3002, u"订单已关闭"_s));
    ui.tap(screen->refreshLabel);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kRefresh, 2));
    // After a refused refresh the image is empty, but oderId still holds "123".
    EXPECT_TRUE(screen->codeImageView->image().isNull()) << "a failed code empties the image";
    EXPECT_EQ(screen->oderId, u"123"_s) << "the order stays for the next refresh";
}

TEST_F(DepositScreen, LeavingTheScreenStopsThePolling) {
    open();
    pollAfter(30, 1);
    navigation().popViewController(false);
    ui.flush();
    clock.advance(120);
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    // Only the poll made before the pop is counted, even after 120 more seconds.
    EXPECT_EQ(server.count(kPayState), 1);
}

TEST_F(DepositScreen, APushedPaymentEndsTheScreenOnlyForOneOfItsOrders) {
    open();
    // The pushed order id must equal one of the screen's orders as a whole. "23" and "1234"
    // contain or share digits with "123" but do not end the screen.
    pushPaid(u"23"_s);
    EXPECT_FALSE(successShown()) << "\"23\" is not the order \"123\"";
    pushPaid(u"1234"_s);
    EXPECT_FALSE(successShown());
    pushPaid(u"123"_s);
    EXPECT_TRUE(successShown());
    settle(1);
    ui.snapshot(u"deposit_paid_alert"_s);

    ui.tap(u"确定"_s);
    settle(1);
    // The alert's "确定" goes back to root.
    EXPECT_EQ(navigation().topViewController(), root) << "back to the home screen";
}

TEST_F(DepositScreen, APaidPollShowsTheAlertAgainEvenWhileOneIsUp) {
    open();
    pushPaid(u"123"_s);
    CKAlertViewController *first = presented<CKAlertViewController>();
    ASSERT_NE(first, nullptr);
    server.reply(kPayState, payState(u"123"_s, 1));
    pollAfter(30, 1);
    settle(1);
    // A paid poll after a paid push presents a second alert, a different object from the first.
    EXPECT_TRUE(successShown());
    EXPECT_NE(presented<CKAlertViewController>(), first);
}

TEST_F(DepositScreen, PaymentAppResults) {
    server.reply(
        kSettlement,
        ok(QJsonObject{{"ali_param", "app_id=1&sign=s"}, {"order_id", 800001}, {"ali_my_no", "AM1"}}));
    const struct {
        const char *name;
        QVariantMap result;
        int paidState;  // what the server says of the orders
        QString toast;  // empty: none
        bool paid;
    } cases[] = {
        {"cancelled with a memo",
         {{"resultStatus", "6002"}, {"memo", u"网络连接出错"_s}},
         0,
         u"付款失败"_s,
         false},
        {"nothing at all", {{"resultStatus", "4000"}, {"memo", ""}, {"result", ""}}, 0, u"付款失败"_s, false},
        {"another memo",
         {{"resultStatus", "6001"}, {"memo", u"用户中途取消"_s}},
         0,
         u"用户中途取消"_s,
         false},
        {"success, server unpaid", {{"resultStatus", "9000"}, {"memo", ""}, {"result", "ok"}}, 0, {}, false},
        {"success, server paid", {{"resultStatus", "9000"}, {"memo", ""}, {"result", "ok"}}, 1, {}, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        PaymentHandoff::clearRecordedOrders();
        server.reply(kPayState, payState(u"800001"_s, c.paidState));
        OVPayTicketMoneyVC *screen = open();
        ui.tap(u"推广人使用支付宝代业主付款"_s);
        ASSERT_NO_FATAL_FAILURE(waitForRequests(kSettlement, 1));
        // The settlement names the ticket by its ticket_id, 9001, in super_ids.
        EXPECT_EQ(server.last(kSettlement).params.value(u"super_ids"_s), u"9001"_s);
        const QList<PaymentHandoff::Order> orders = PaymentHandoff::recordedOrders();
        ASSERT_EQ(orders.size(), 1);
        EXPECT_EQ(orders[0].orderString, u"app_id=1&sign=s"_s);
        EXPECT_EQ(orders[0].scheme, u"com.harlo.orvoApp"_s);
        EXPECT_TRUE(screen->allOrderIds.contains(u"800001"_s)) << "the settlement's order is polled too";

        ASSERT_TRUE(PaymentHandoff::answerRecordedOrder(0, c.result));
        ASSERT_NO_FATAL_FAILURE(waitForReplies());
        EXPECT_EQ(ui.hudText(screen->view()), c.toast);
        EXPECT_EQ(successShown(), c.paid);
        // The pay-state check that follows a payment-app answer does not add to reqCount.
        EXPECT_EQ(screen->reqCount, 0) << "the confirming poll is not counted";
        if (c.paid) {
            ui.tap(u"确定"_s);
            settle(1);
        } else {
            navigation().popToRootViewController(false);
        }
        // The screen is left either through the alert or by popping. Four seconds let any toast go
        // before the next case opens a new screen.
        settle(4);
    }
}

TEST_F(DepositScreen, ASuccessReturnUrlIsCheckedWithTheServer) {
    OVPayTicketMoneyVC *screen = open();
    server.reply(kSettlement, ok(QJsonObject{{"ali_param", "sign"}, {"order_id", "800002"}}));
    ui.tap(u"推广人使用支付宝代业主付款"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kSettlement, 1));
    // What the application delegate does with a "safepay" return address.
    const QUrl url(u"com.harlo.orvoApp://safepay/?resultStatus=9000&memo=&result=paid"_s);
    // A successful return address goes to the helper's block, which starts a pay-state poll of
    // both orders, "123,800002". The poll reply from SetUp says unpaid, so no alert and no toast
    // follow.
    PaymentHandoff::processOrderWithPaymentResult(url, OVPayHelper::sharedInstance().payHelperBlock);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kPayState, 1));
    EXPECT_EQ(server.last(kPayState).params.value(u"order_id"_s), u"123,800002"_s);
    EXPECT_FALSE(successShown());
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty());
}

TEST_F(DepositScreen, CancellingAsksFirstThenCancelsTheTicketAndLeaves) {
    // The first cancel is refused. Its message shows on the window, and the screen stays.
    server.reply(kCancel, orvotest::failure(3003, u"订单已支付"_s));
    open();
    ui.tap(u"取消"_s);
    settle(0.5);
    ASSERT_TRUE(ui.showsText(u"是否取消此订单？"_s));
    ui.tap(u"确定"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kCancel, 1));
    EXPECT_EQ(server.last(kCancel).params.value(u"ticket_no"_s), u"SH20241012003"_s);
    EXPECT_EQ(ui.hudText(window.get()), u"订单已支付"_s);
    EXPECT_NE(top<OVPayTicketMoneyVC>(), nullptr) << "a failed cancel keeps the screen";
    settle(4);

    // The second cancel succeeds: the screen is popped to root, and no message stays on the
    // window.
    server.reply(kCancel, ok());
    ui.tap(u"取消"_s);
    settle(0.5);
    ui.tap(u"确定"_s);
    ASSERT_NO_FATAL_FAILURE(waitForRequests(kCancel, 2));
    settle(1);
    EXPECT_EQ(navigation().topViewController(), root);
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
}

// A payment that lands while the cancel is out takes the person home; the cancel's answer must still take
// its message off the window, or home would take no tap again.
TEST_F(DepositScreen, APaymentDuringTheCancelEndsOnAHomeThatTakesATap) {
    // A button covering the home view counts taps. It shows that nothing is left over home that
    // would catch them.
    auto *home = new platform::Button(root->view());
    home->setFrame(QRectF(0, 0, 375, 600));
    int homeTaps = 0;
    QObject::connect(home, &platform::Button::touchUpInside, [&] { ++homeTaps; });
    // Hold keeps the cancel reply back until server.release(), so the payment can be pushed while
    // the cancel is out.
    server.reply(kCancel, FakeReply::json(ok(), FakeReply::Mode::Hold));
    open();
    ui.tap(u"取消"_s);
    settle(0.5);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kCancel) == 1; }));
    // While the cancel is out, the window shows "正在取消订单".
    EXPECT_EQ(ui.hudText(window.get()), u"正在取消订单"_s);

    pushPaid(u"123"_s);
    settle(1);
    ASSERT_TRUE(successShown());
    ui.tap(u"确定"_s);
    settle(1);
    ASSERT_EQ(navigation().topViewController(), root);

    server.release();
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    settle(1);
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    // The point (187, 300) lies inside the 375 by 600 button.
    ui.tapAt(QPointF(187, 300));
    EXPECT_EQ(homeTaps, 1);
}

// "取消" asks "是否取消此订单？"; the payment is pushed while the question is still open. A paid order is no
// longer offered for cancelling: the question goes with the payment, and nothing of it stays over home.
TEST_F(DepositScreen, APaymentPushedWhileTheCancelIsAskedTakesTheQuestionAway) {
    open();
    ui.tap(u"取消"_s);
    settle(0.5);
    ASSERT_TRUE(ui.showsText(u"是否取消此订单？"_s));

    pushPaid(u"123"_s);
    settle(1);
    ASSERT_TRUE(successShown());
    EXPECT_FALSE(ui.showsText(u"是否取消此订单？"_s));
    ui.tap(u"确定"_s);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), root);
    EXPECT_FALSE(ui.showsText(u"是否取消此订单？"_s)) << "no question left over home";
    // Because the question was taken away unanswered, no cancel was ever sent.
    EXPECT_TRUE(orvotest::nothingSent(server, kCancel));
}

// "取消", "确定" (the cancel is out), then the payment is pushed and "支付成功！" shows; the cancel answers
// after. The notice is over the screen, a newer screen: the cancel leaves the screen under it, and the
// notice's "确定" still takes the person from the form back to the root.
TEST_F(DepositScreen, ACancelAnsweredUnderThePaymentNoticeLeavesTheNoticeItsWayToTheRoot) {
    // An extra controller sits between root and the screen. The check of a stack size of 1 at the
    // end then shows that the notice's "确定" goes all the way to root.
    navigation().pushViewController(new platform::ViewController, false);
    settle(1);
    server.reply(kCancel, FakeReply::json(ok(), FakeReply::Mode::Hold));
    OVPayTicketMoneyVC *screen = open();
    ui.tap(u"取消"_s);
    settle(0.5);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kCancel) == 1; }));
    pushPaid(u"123"_s);
    settle(1);
    ASSERT_TRUE(successShown());

    server.release();
    ASSERT_NO_FATAL_FAILURE(waitForReplies());
    settle(1);
    EXPECT_TRUE(successShown());
    // The late cancel answer does not pop the screen while the notice is up over it.
    EXPECT_EQ(top<OVPayTicketMoneyVC>(), screen) << "not popped from under the notice";
    EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
    ui.tap(u"确定"_s);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), root);
    EXPECT_EQ(navigation().viewControllers().size(), 1);
}

// "推广人使用支付宝代业主付款" sends the settlement; while it is out the deposit is found paid (a push, a
// poll) or the cancel is confirmed; then the settlement answers. The payment app never opens for that ticket,
// and the settlement's order is never polled: a paid deposit ends the polling, save a poll already scheduled.
TEST_F(DepositScreen, ASettlementAnsweredAfterThePaymentOrTheCancelHandsNothingOverAndPollsNothing) {
    const struct {
        const char *name;
        std::function<void()> meanwhile;
        bool paid;
    } cases[] = {
        {"paid by a push", [&] { pushPaid(u"123"_s); }, true},
        {"paid by a poll",
         [&] {
             // In this case the poll reply is set to paid. Advancing 5 s from the 25 s already
             // settled reaches the 30 s first poll.
             server.reply(kPayState, payState(u"123"_s, 1));
             clock.advance(5);
             ASSERT_TRUE(waitFor([&] { return server.count(kPayState) == 1; }));
         },
         true},
        {"cancel confirmed",
         [&] {
             ui.tap(u"取消"_s);
             settle(0.5);
             ui.tap(u"确定"_s);
             ASSERT_TRUE(waitFor([&] { return server.count(kCancel) == 1; }));
         },
         false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        PaymentHandoff::clearRecordedOrders();
        // Every case starts with the order unpaid. The held settlement and cancel replies are then
        // set up for this case.
        server.reply(kPayState, payState(u"123"_s, 0));
        const std::shared_ptr<HeldReply> settlement =
            hold(kSettlement, ok(QJsonObject{{"ali_param", "app_id=1&sign=s"}, {"order_id", "800004"}}));
        const std::shared_ptr<HeldReply> cancel = hold(kCancel, orvotest::failure(3003, u"订单已支付"_s));
        OVPayTicketMoneyVC *screen = open();

        // Shortly before the first poll, so that it comes while the settlement is out.
        settle(25);
        ui.tap(u"推广人使用支付宝代业主付款"_s);
        ASSERT_TRUE(waitFor([&] { return server.count(kSettlement) == 1; }));
        c.meanwhile();
        // In the paid cases the alert must be up before the settlement answers.
        if (c.paid) ASSERT_TRUE(waitFor([&] { return successShown(); }));

        settlement->open();
        ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()).isEmpty(); }));
        // No order was recorded, so the payment app was never opened.
        EXPECT_TRUE(PaymentHandoff::recordedOrders().isEmpty()) << "the payment app opened";
        if (c.paid) EXPECT_TRUE(successShown());

        // A refused cancel keeps the screen and its polling; the paid rows sent none.
        cancel->open();
        // Four minutes on, each poll that goes answered before the next is due.
        for (int step = 0; step < 8; ++step) {
            clock.advance(30);
            QThreadPool::globalInstance()->waitForDone();
            ASSERT_NO_FATAL_FAILURE(waitForReplies());
        }
        for (const QString &ids : sent(kPayState, u"order_id"_s))
            EXPECT_FALSE(ids.split(u',').contains(u"800004"_s))
                << "the settlement's order is polled: " << ids.toStdString();
        if (c.paid) {
            // In the paid cases only one poll goes out: the one scheduled before the payment.
            EXPECT_EQ(server.count(kPayState), 1) << "polling went on after the payment";
            ui.tap(u"确定"_s);
        } else {
            EXPECT_GT(server.count(kPayState), 1) << "the cancel is refused: the order is still polled";
            navigation().popToRootViewController(false);
        }
        settle(4);
        ASSERT_EQ(navigation().topViewController(), root);
    }
}

// A new code asked for (the refresh line, the other pay party) answers after the deposit was found paid: it
// is a second order the homeowner could pay, so it is not shown and not polled; the paid one stays.
TEST_F(DepositScreen, ACodeAnsweredAfterThePaymentIsNotShown) {
    const struct {
        const char *name;
        QString method;
        std::function<void(OVPayTicketMoneyVC *)> ask;
    } cases[] = {
        {"the refresh line", kRefresh, [&](OVPayTicketMoneyVC *screen) { ui.tap(screen->refreshLabel); }},
        {"the other pay party", kPrepay,
         [&](OVPayTicketMoneyVC *screen) { ui.tap(screen->segmentedControl->segmentButton(1)); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        server.reply(kPrepay, code(u"123"_s));
        OVPayTicketMoneyVC *screen = open();
        // The size of the code for the paid order is noted before the late code can arrive.
        const QSizeF paidCode = screen->codeImageView->image().size();
        // The new order's reply is held, so it can only come after the payment has been pushed.
        const std::shared_ptr<HeldReply> next = hold(c.method, code(u"800005"_s));
        c.ask(screen);
        // At least one request must be seen, since the prepay method was already used once when
        // the screen opened.
        ASSERT_TRUE(waitFor([&] { return server.count(c.method) >= 1; }));
        pushPaid(u"123"_s);
        ASSERT_TRUE(waitFor([&] { return successShown(); }));

        next->open();
        ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()).isEmpty(); }));
        EXPECT_FALSE(screen->allOrderIds.contains(u"800005"_s)) << "the late order is kept";
        EXPECT_EQ(screen->codeImageView->image().size(), paidCode) << "the late order's code is shown";
        clock.advance(120);
        ASSERT_NO_FATAL_FAILURE(waitForReplies());
        // A poll armed before the payment may still go out; none follows it, and none asks for the late
        // order.
        EXPECT_LE(server.count(kPayState), 1) << "polling went on after the payment";
        for (const QString &ids : sent(kPayState, u"order_id"_s))
            EXPECT_FALSE(ids.split(u',').contains(u"800005"_s)) << "the late order is polled";
        EXPECT_TRUE(successShown());
        ui.tap(u"确定"_s);
        settle(4);
        ASSERT_EQ(navigation().topViewController(), root);
    }
}

// The person confirms the cancel while the settlement is out: whichever answers first, the payment app never
// opens for that order; a refused cancel leaves the screen ready for another try.
TEST_F(DepositScreen, NoPaymentIsHandedOverOnceTheCancelIsConfirmed) {
    // Both settlement answers carry the same order, 800003. The test uses it first for a held
    // reply and then for the new settlement after a refused cancel.
    const QJsonObject settled = ok(QJsonObject{{"ali_param", "app_id=1&sign=s"}, {"order_id", "800003"}});
    const struct {
        const char *name;
        bool settlementFirst;
        QJsonObject cancel;
        QString toast;  // on the window; empty: the cancel succeeded and the screen has gone
    } cases[] = {
        {"settlement first, cancelled", true, ok(), {}},
        {"cancel first, cancelled", false, ok(), {}},
        {"settlement first, cancel refused", true, orvotest::failure(3003, u"订单已支付"_s), u"订单已支付"_s},
        {"cancel first, cancel refused", false, orvotest::failure(3003, u"订单已支付"_s), u"订单已支付"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        PaymentHandoff::clearRecordedOrders();
        const std::shared_ptr<HeldReply> settlement = hold(kSettlement, settled);
        const std::shared_ptr<HeldReply> cancel = hold(kCancel, c.cancel);
        // A QPointer becomes null when the screen goes away after a successful cancel, so the
        // checks never follow a dangling pointer.
        QPointer<OVPayTicketMoneyVC> screen = open();
        // The console capture is used to find the log line written when the settlement answers
        // after the cancel.
        orvotest::ConsoleLog console;

        ui.tap(u"推广人使用支付宝代业主付款"_s);
        ASSERT_TRUE(waitFor([&] { return server.count(kSettlement) == 1; }));
        ui.tap(u"取消"_s);
        settle(0.5);
        ui.tap(u"确定"_s);
        ASSERT_TRUE(waitFor([&] { return server.count(kCancel) == 1; }));

        // A successful cancel is seen as the return to root. A refused one is seen as its message
        // on the window.
        const auto cancelAnswered = [&] {
            return c.toast.isEmpty() ? navigation().topViewController() == root
                                     : ui.hudText(window.get()) == c.toast;
        };
        // Depending on the case, one held reply is opened, the test waits for its effect, and then
        // the other is opened.
        if (c.settlementFirst) {
            settlement->open();
            ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()).isEmpty(); }));
            EXPECT_NE(
                console.text().find("[info] harlo.erp.super.super_settlement answered after the cancel"),
                std::string::npos)
                << console.text();
            cancel->open();
            ASSERT_TRUE(waitFor(cancelAnswered));
        } else {
            cancel->open();
            ASSERT_TRUE(waitFor(cancelAnswered));
            settlement->open();
        }
        ASSERT_NO_FATAL_FAILURE(waitForReplies());
        settle(1);
        EXPECT_TRUE(PaymentHandoff::recordedOrders().isEmpty()) << "the payment app opened";
        EXPECT_FALSE(successShown());
        if (c.toast.isEmpty()) {
            EXPECT_EQ(navigation().topViewController(), root);
            EXPECT_TRUE(ui.hudText(window.get()).isEmpty());
            settle(1);
            continue;
        }
        // After a refused cancel the same screen stays on top, and the settlement's waiting
        // message is gone.
        ASSERT_EQ(top<OVPayTicketMoneyVC>(), screen.data()) << "a refused cancel keeps the screen";
        EXPECT_TRUE(ui.hudText(screen->view()).isEmpty()) << "the settlement's waiting message is down";
        settle(4);

        // A new tap on the button is a new settlement, and it reaches the payment app.
        server.reply(kSettlement, settled);
        ui.tap(u"推广人使用支付宝代业主付款"_s);
        ASSERT_NO_FATAL_FAILURE(waitForRequests(kSettlement, 2));
        EXPECT_EQ(PaymentHandoff::recordedOrders().size(), 1);
        navigation().popToRootViewController(false);
        settle(1);
    }
}

}  // namespace
