// Welfare vouchers (scan type 8): the look-up by the whole "welfare:" text, the confirmations of coupons and
// gift vouchers with their verification, the cash-back form, and the re-arming after each outcome.
#include "ScanHubFixture.h"
#include "platform/ui/CustomAlertController.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"
#include "welfare/HLWelfareCheckConfirmController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;
using orvotest::RecordedRequest;
using platform::CustomAlertController;

namespace {

const QString kGetWelfare = u"harlo.erp.vrk.getUserWelfare"_s;
// Verification is the request the confirmation's confirm button sends once a voucher has been
// looked up.
const QString kVerification = u"harlo.erp.vrk.verification"_s;

QJsonObject voucher(int type) {
    // Builds a successful look-up reply whose id is "W-<type>", so voucher(2) gives "W-2", letting
    // each test check which voucher went through; type 3 gets the gift title.
    return ok(QJsonObject{{"u_welfare_id", u"W-%1"_s.arg(type)},
                          {"type", type},
                          {"title", type == 3 ? "礼品福利" : "家博会满减券"},
                          {"coupon_money", "50"},
                          {"full_money", "100"},
                          {"seller_id", "12"},
                          {"seller_name", "欧派橱柜"},
                          {"use_start_time", "1733011200"},
                          {"use_end_time", "1798732800"}});
}

class WelfareRoute : public tickettest::ScanHubFixture {
protected:
    void SetUp() override {
        ScanHubFixture::SetUp();
        // Verification succeeds unless a test replaces this reply.
        server.reply(kVerification, ok());
        // Scan type 8 is given as a raw number, as an opener would pass it.
        hub = openHub(8);
    }
    CustomAlertController *confirmation() const { return presented<CustomAlertController>(); }
    // Scans a voucher code of the type and waits for the look-up's reply to be shown.
    bool lookUp(int type, const std::function<bool()> &shown) {
        server.reply(kGetWelfare, voucher(type));
        // The scanned text ends in the type, so type 1 scans "welfare:20261214001".
        return scanAndWait(u"welfare:2026121400%1"_s.arg(type), kGetWelfare, shown);
    }
    // True once the hub's enalbeScanRusultForDelay flag is cleared, meaning the next read code
    // would be handled.
    bool armed() const { return !hub->enalbeScanRusultForDelay; }

    HLBarScanController *hub = nullptr;
};

TEST_F(WelfareRoute, TheWholeTextIsSentAndTheConfirmationVerifiesTheVoucher) {
    for (const int type : {1, 3}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(lookUp(type, [&] { return confirmation() != nullptr; }));
        // The full text is sent as code_info, the "welfare:" prefix included.
        EXPECT_EQ(server.last(kGetWelfare).params.value(u"code_info"_s), u"welfare:2026121400%1"_s.arg(type));
        CustomAlertController *alert = confirmation();
        EXPECT_EQ(alert->modalPresentationStyle(), platform::ModalPresentationStyle::Custom);
        // The alert keeps its custom presentation because automatic style setting is turned off
        // for it.
        EXPECT_FALSE(hl_automaticallySetModalPresentationStyle(alert));
        EXPECT_EQ(hub->welfareItem.welfare_id, u"W-%1"_s.arg(type));
        EXPECT_TRUE(ui.showsText(type == 3 ? u"礼品福利"_s : u"家博会满减券"_s));
        EXPECT_TRUE(sounds.played().isEmpty()) << "the welfare route plays nothing";
        settle(1);
        ui.snapshot(type == 3 ? u"scanner_welfare_gift"_s : u"scanner_welfare_coupon"_s);

        ui.tap(u"确认"_s);
        // The in-progress HUD is up at once after the tap, before any reply.
        EXPECT_EQ(ui.hudText(alert->view()), u"核销中"_s);
        ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == u"核销成功"_s; }));
        const RecordedRequest sent = server.last(kVerification);
        EXPECT_EQ(sent.params.value(u"u_welfare_id"_s), u"W-%1"_s.arg(type));
        EXPECT_EQ(sent.params.value(u"seller_id"_s), u"12"_s);
        // The confirmation stays up while the success HUD shows, goes within 2 s, and the scanner
        // re-arms 0.6 s after that.
        EXPECT_EQ(confirmation(), alert) << "up while the success shows";
        settle(2);
        EXPECT_EQ(confirmation(), nullptr);
        settle(0.6);
        EXPECT_TRUE(armed());
    }
}

TEST_F(WelfareRoute, AFailedVerificationKeepsTheConfirmationUntilCancelled) {
    server.reply(kVerification, failure(1, u"已核销"_s));
    ASSERT_TRUE(lookUp(1, [&] { return confirmation() != nullptr; }));
    CustomAlertController *alert = confirmation();
    ui.tap(u"确认"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == u"已核销"_s; }));
    // Two seconds after a refused verification the alert is still up and the scanner stays
    // blocked, so the person can retry or cancel.
    settle(2);
    EXPECT_EQ(confirmation(), alert);
    EXPECT_FALSE(armed());

    // A dropped reply takes the transport path and shows the timeout message instead of a server
    // message.
    server.reply(kVerification, FakeReply::dropped());
    ui.tap(u"确认"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == u"请求超时，请稍后重试"_s; }));
    settle(4);
    EXPECT_EQ(confirmation(), alert);
    EXPECT_FALSE(armed());

    // Only cancel takes the alert down and re-arms; the two confirm taps made exactly two
    // verifications.
    ui.tap(u"取消"_s);
    settle(1);
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_TRUE(armed());
    EXPECT_EQ(server.count(kVerification), 2);
}

TEST_F(WelfareRoute, ACashBackVoucherGoesToItsForm) {
    // Type 2 pushes the cash-back form instead of presenting the confirmation alert.
    ASSERT_TRUE(lookUp(2, [&] { return top<HLWelfareCheckConfirmController>() != nullptr; }));
    EXPECT_EQ(top<HLWelfareCheckConfirmController>()->welfareItem().welfare_id, u"W-2"_s);
    EXPECT_EQ(confirmation(), nullptr);
    settle(1);
    EXPECT_FALSE(armed()) << "blocked while the form is up";
    navigation().popViewController(false);
    settle(0.6);
    // Popping back to the hub re-arms it.
    EXPECT_TRUE(armed()) << "back in view, the scanner takes codes";
}

TEST_F(WelfareRoute, UnsupportedTypesAndFailuresToastThenReArm) {
    struct Case {
        const char *name;
        FakeReply reply;
        QString toast;
    };
    const Case cases[] = {
        {"type 4", FakeReply::json(voucher(4)), u"福利类型不支持"_s},
        {"refused", FakeReply::json(failure(1, u"福利已过期"_s)), u"福利已过期"_s},
        {"transport", FakeReply::dropped(), u"请求超时，请稍后重试"_s},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(kGetWelfare, c.reply);
        ASSERT_TRUE(
            scanAndWait(u"welfare:X"_s, kGetWelfare, [&] { return ui.hudText(hub->view()) == c.toast; }));
        EXPECT_EQ(confirmation(), nullptr);
        EXPECT_EQ(top<HLBarScanController>(), hub);
        // Toasts of 8 or more characters last 3.0 s, shorter ones 1.2 s: "福利类型不支持" (7) gives 1.2
        // and the timeout text (10) gives 3.0; re-arming falls between toast+0.7 and toast+0.9 s.
        const double toast = c.toast.size() >= 8 ? 3.0 : 1.2;
        settle(toast + 0.3 + 0.4);
        EXPECT_FALSE(armed()) << "not before 0.5 s after the toast";
        settle(0.2);
        EXPECT_TRUE(armed());
    }
    // Across all three outcomes no sound is played.
    EXPECT_TRUE(sounds.played().isEmpty());
}

}  // namespace
