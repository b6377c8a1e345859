// Home's "新版本" notice comes while the person waits for an answer on another screen: the answer completes
// under the notice (result screen, confirmation, the cancelled order's screen gone, scanner re-armed) and the
// notice stays the window's until "升级", whatever the screens under it do.
#include "HomeFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqMethods.h"
#include "account/GeneralProperty.h"
#include "home/OVScanButton.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/Window.h"
#include "push/HLMessageParserManager.h"
#include "support/SentRequests.h"
#include "support/SourceTree.h"
#include "tickets/HLBarScanController.h"
#include "tickets/OVCheckTicketResultVC.h"
#include "tickets/OVPayTicketMoneyVC.h"

#include <gtest/gtest.h>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::ok;

namespace hometest {
namespace {

const QString kPrepay = u"harlo.erp.appticket.owner_prepay"_s;
const QString kPayState = u"harlo.erp.appticket.get_order_pay_state"_s;
const QString kCancel = u"harlo.erp.super.super_cancel_pay"_s;

// The demo's answer of the gate check for a ticket.
QJsonObject checked(const QString &ticket) {
    QFile file(orvotest::sourceTree() + u"/demo/replies/harlo.erp.scene.tickets_review@ticket_num="_s +
               ticket + u".json"_s);
    return file.open(QIODevice::ReadOnly) ? QJsonDocument::fromJson(file.readAll()).object() : QJsonObject();
}

QJsonObject coupon() {
    return ok(QJsonObject{{"u_welfare_id", "W-1"},
                          {"type", 1},
                          {"title", u"家博会满减券"_s},
                          {"coupon_money", "50"},
                          {"full_money", "100"},
                          {"seller_id", "12"},
                          {"seller_name", u"欧派橱柜"_s},
                          {"use_start_time", "1733011200"},
                          {"use_end_time", "1798732800"}});
}

class NoticeOverAnswers : public HomeFixture {
protected:
    void SetUp() override {
        HomeFixture::SetUp();
        holdNewerVersion();
        launchHome(QJsonObject{{"is_open", 1}});
    }

    // Home's late answer: "新版本" comes over whatever is on show.
    void noticeComes() {
        answerVersion();
        ASSERT_TRUE(waitFor([&] { return versionNotice() != nullptr; }));
        settle(1);
    }
    // Whether the notice is what the person sees: nothing shows over it.
    bool noticeOnTop() const {
        CKAlertViewController *notice = versionNotice();
        if (!notice) return false;
        QWidget *card = notice->contentView;
        QWidget *hit = ui.window()->childAt(card->mapTo(ui.window(), card->rect().center()));
        return hit && (hit == card || card->isAncestorOf(hit));
    }
    void upgrade() {
        ui.tap(u"升级"_s);
        settle(1);
        EXPECT_EQ(versionNotice(), nullptr);
    }
    HLBarScanController *scanner() {
        EXPECT_TRUE(waitFor([this] { return top<HLBarScanController>() != nullptr; }));
        settle(1);
        return top<HLBarScanController>();
    }
    void openGate() {
        server.reply(kGates,
                     ok(QJsonObject{{"rows", QJsonArray{QJsonObject{{"entrance_id", 3},
                                                                    {"fair_id", 88},
                                                                    {"entrance_name", u"南登录厅"_s}}}}}));
        ui.tap(home().checkTicketBtn);
        settle(1);
        ui.tap(u"手机检票"_s);
        settle(1);
    }
    OVPayTicketMoneyVC *openDeposit() {
        server.reply(kPrepay,
                     ok(QJsonObject{{"qr_code", u"https://pay.example/q/123"_s}, {"order_id", "123"}}));
        server.reply(kPayState,
                     ok(QJsonArray{QJsonObject{{"oid", "123"}, {"pay_state", 0}, {"pay_time", 0}}}));
        auto *deposit = new OVPayTicketMoneyVC;
        deposit->ticket_id = u"9001"_s;
        deposit->fair_id = u"88"_s;
        deposit->ticket_price = u"30"_s;
        deposit->ticket_num = u"SH20241012003"_s;
        // As the new-customer form opens it.
        navigation().pushViewController(deposit, true);
        settle(1);
        // The order is the screen's once the code's answer is in: a payment pushed before is not for it.
        EXPECT_TRUE(waitFor([&] { return deposit->oderId == u"123"_s; }));
        settle(0.5);
        return deposit;
    }
};

// The gate: a ticket is read ("正在检票"), "新版本" comes, then the check answers.
TEST_F(NoticeOverAnswers, TheGatesResultScreenComesUnderTheNoticeAndTheScannerReadsAgain) {
    openGate();
    HLBarScanController *gate = scanner();
    ASSERT_NE(gate, nullptr);
    server.reply(kReview, FakeReply::json(checked(u"10001"_s), FakeReply::Mode::Hold));
    ASSERT_TRUE(ui.scan(u"10001"_s));
    ASSERT_TRUE(waitFor([&] { return server.count(kReview) == 1; }));
    EXPECT_EQ(ui.hudText(gate->view()), u"正在检票"_s);

    ASSERT_NO_FATAL_FAILURE(noticeComes());
    server.release();
    ASSERT_TRUE(waitFor([&] { return top<OVCheckTicketResultVC>() != nullptr; })) << "the result screen";
    settle(1);
    EXPECT_TRUE(noticeOnTop());
    upgrade();
    EXPECT_NE(top<OVCheckTicketResultVC>(), nullptr);

    navigation().popViewController(true);
    settle(2.5);
    ASSERT_EQ(top<HLBarScanController>(), gate);
    server.reply(kReview, checked(u"10002"_s));
    ASSERT_TRUE(ui.scan(u"10002"_s));
    EXPECT_TRUE(waitFor([&] { return server.count(kReview) == 2; })) << "the scanner checks codes again";
}

// The welfare scanner: a voucher is read, "新版本" comes, then the look-up answers.
TEST_F(NoticeOverAnswers, TheVouchersConfirmationComesUnderTheNoticeAndItsCancelReArms) {
    ASSERT_NO_FATAL_FAILURE(tapGrid(u"福利核销"_s));
    ASSERT_TRUE(ui.showsText(u"核销"_s));
    ui.tap(u"核销"_s);
    settle(1);
    HLBarScanController *hub = scanner();
    ASSERT_NE(hub, nullptr);
    server.reply(kGetWelfare, FakeReply::json(coupon(), FakeReply::Mode::Hold));
    ASSERT_TRUE(ui.scan(u"welfare:20261214001"_s));
    ASSERT_TRUE(waitFor([&] { return server.count(kGetWelfare) == 1; }));

    ASSERT_NO_FATAL_FAILURE(noticeComes());
    server.release();
    ASSERT_TRUE(waitFor([&] {
        return qobject_cast<platform::CustomAlertController *>(navigation().presentedViewController()) !=
               nullptr;
    })) << "the confirmation";
    settle(1);
    EXPECT_TRUE(noticeOnTop());
    upgrade();
    EXPECT_TRUE(ui.showsText(u"家博会满减券"_s));

    ui.tap(u"取消"_s);
    settle(3);
    EXPECT_EQ(navigation().presentedViewController(), nullptr);
    server.reply(kGetWelfare, coupon());
    ASSERT_TRUE(ui.scan(u"welfare:20261214002"_s));
    EXPECT_TRUE(waitFor([&] { return server.count(kGetWelfare) == 2; }))
        << "the scanner reads vouchers again";
}

// The deposit screen: "取消", "确定" ("正在取消订单"), "新版本" comes, then the cancel succeeds.
TEST_F(NoticeOverAnswers, ACancelledOrdersScreenGoesUnderTheNotice) {
    QPointer<OVPayTicketMoneyVC> deposit = openDeposit();
    server.reply(kCancel, FakeReply::json(ok(), FakeReply::Mode::Hold));
    ui.tap(u"取消"_s);
    settle(0.5);
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kCancel) == 1; }));
    EXPECT_EQ(ui.hudText(ui.window()), u"正在取消订单"_s);

    ASSERT_NO_FATAL_FAILURE(noticeComes());
    server.release();
    ASSERT_TRUE(waitFor([&] { return navigation().topViewController() == &home(); })) << "the screen pops";
    settle(1);
    EXPECT_TRUE(deposit.isNull());
    const int polls = server.count(kPayState);
    settle(30);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kPayState, polls)) << "the cancelled order is not polled";
    EXPECT_TRUE(noticeOnTop());
    upgrade();
    EXPECT_TRUE(ui.hudText(ui.window()).isEmpty());
}

// The notice is the window's: the round button's scanner under it takes no code (no form takes its place),
// and the screens going under it leave it up.
TEST_F(NoticeOverAnswers, TheRoundButtonScannerTakesNoCodeUnderTheNoticeAndAPopKeepsIt) {
    ui.tap(home().scanBtn);
    HLBarScanController *round = scanner();
    ASSERT_NE(round, nullptr);
    ASSERT_NO_FATAL_FAILURE(noticeComes());
    ASSERT_TRUE(ui.scan(u"10001"_s));
    EXPECT_EQ(top<HLBarScanController>(), round) << "no form under the notice";
    settle(1);
    EXPECT_TRUE(noticeOnTop());
    navigation().popToRootViewController(true);
    settle(1);
    EXPECT_TRUE(noticeOnTop());
    upgrade();
}

TEST_F(NoticeOverAnswers, APaymentOnTheDepositScreenKeepsTheNotice) {
    openDeposit();
    ASSERT_NO_FATAL_FAILURE(noticeComes());
    HLMessageParserManager::shared().msessageTypeOfRefreshNotice(
        {{"code", 1},
         {"content", QJsonObject{{"push_type", 3}, {"order_id", "123"}, {"pay_state", 1}, {"party", 0}}}});
    settle(1);
    EXPECT_TRUE(ui.showsText(u"支付成功！"_s));
    EXPECT_TRUE(noticeOnTop()) << "the payment's notice comes under it";
    upgrade();
    ui.tap(u"确定"_s);
    settle(1);
    EXPECT_EQ(navigation().topViewController(), &home());
}

}  // namespace
}  // namespace hometest
