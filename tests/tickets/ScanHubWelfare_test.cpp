// Welfare vouchers: the look-up by the whole "welfare:" text, the confirmations of coupons and gift vouchers
// with their verification, the cash-back form, and the re-arming after each outcome.
#include "WelfareRouteFixture.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "support/SentRequests.h"
#include "support/UnreadableReplies.h"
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

// Generic failure text the hub shows for a reply it cannot read; at ten characters it counts as a
// long message, so by the length rule used in the toast test it stays three seconds.
const QString kUnreadable = u"请求失败，请稍后重试"_s;

// Empty subclass that gives the fixture's set-up (hub opened on the welfare type, verification
// answered ok by default) a suite name of its own.
class WelfareRoute : public tickettest::WelfareRouteFixture {};

TEST_F(WelfareRoute, TheWholeTextIsSentAndTheConfirmationVerifiesTheVoucher) {
    // Types 1 and 3 both end in a confirmation alert; type 2 goes to a form instead and is tested
    // on its own.
    for (const int type : {1, 3}) {
        SCOPED_TRACE(type);
        ASSERT_TRUE(lookUp(type, [&] { return confirmation() != nullptr; }));
        // The look-up carries the scanned text whole, prefix included: for type 1, code_info is
        // "welfare:20261214001".
        EXPECT_EQ(server.last(kGetWelfare).params.value(u"code_info"_s), u"welfare:2026121400%1"_s.arg(type));
        CustomAlertController *alert = confirmation();
        EXPECT_EQ(alert->modalPresentationStyle(), platform::ModalPresentationStyle::Custom);
        // The alert keeps the custom style it set and is not switched by the automatic
        // presentation-style rule.
        EXPECT_FALSE(hl_automaticallySetModalPresentationStyle(alert));
        // The hub keeps the voucher from the reply; its id, W-1 or W-3, is later sent back as
        // u_welfare_id.
        EXPECT_EQ(hub->welfareItem().welfare_id, u"W-%1"_s.arg(type));
        EXPECT_TRUE(ui.showsText(type == 3 ? u"礼品福利"_s : u"家博会满减券"_s));
        EXPECT_TRUE(sounds.played().isEmpty()) << "the welfare route plays nothing";
        settle(1);
        ui.snapshot(type == 3 ? u"scanner_welfare_gift"_s : u"scanner_welfare_coupon"_s);

        // Held, so the waiting message is still up when it is read.
        server.reply(kVerification, FakeReply::json(ok(), FakeReply::Mode::Hold));
        // Counts are taken relative to this one because the loop verifies twice against the same
        // server.
        const int before = server.count(kVerification);
        ui.tap(u"确认"_s);
        ASSERT_TRUE(waitFor([&] { return server.count(kVerification) == before + 1; }));
        EXPECT_EQ(ui.hudText(alert->view()), u"核销中"_s);
        // Releasing the held reply lets the ok() answer arrive, and the success text replaces the
        // waiting one.
        server.release();
        ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == u"核销成功"_s; }));
        const RecordedRequest sent = server.last(kVerification);
        EXPECT_EQ(sent.params.value(u"u_welfare_id"_s), u"W-%1"_s.arg(type));
        EXPECT_EQ(sent.params.value(u"seller_id"_s), u"12"_s);
        EXPECT_EQ(confirmation(), alert) << "up while the success shows";
        settle(2);
        // Within two more seconds the alert is dismissed on its own, and the scanner re-arms 0.6 s
        // after that, so the next pass of the loop can scan.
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
    settle(2);
    // Unlike a success, a refusal shows the server's message and leaves the alert up and the
    // scanner blocked.
    EXPECT_EQ(confirmation(), alert);
    EXPECT_FALSE(armed());

    // A dropped connection gives the timeout text, and the alert still stays.
    server.reply(kVerification, FakeReply::dropped());
    ui.tap(u"确认"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == u"请求超时，请稍后重试"_s; }));
    settle(4);
    EXPECT_EQ(confirmation(), alert);
    EXPECT_FALSE(armed());

    // Only cancelling dismisses the alert and re-arms the scanner; it sends nothing, so the two
    // taps made exactly two verifications.
    ui.tap(u"取消"_s);
    settle(1);
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_TRUE(armed());
    EXPECT_EQ(server.count(kVerification), 2);
}

TEST_F(WelfareRoute, ACashBackVoucherGoesToItsForm) {
    // Type 2 pushes the cash-back form, hands it the looked-up voucher, and presents no alert.
    ASSERT_TRUE(lookUp(2, [&] { return top<HLWelfareCheckConfirmController>() != nullptr; }));
    EXPECT_EQ(top<HLWelfareCheckConfirmController>()->welfareItem().welfare_id, u"W-2"_s);
    EXPECT_EQ(confirmation(), nullptr);
    settle(1);
    EXPECT_FALSE(armed()) << "blocked while the form is up";
    navigation().popViewController(false);
    settle(0.6);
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
        // Each case answers the look-up differently: a voucher of an unhandled type, a refusal
        // with its message, or a dropped connection.
        server.reply(kGetWelfare, c.reply);
        ASSERT_TRUE(
            scanAndWait(u"welfare:X"_s, kGetWelfare, [&] { return ui.hudText(hub->view()) == c.toast; }));
        EXPECT_EQ(confirmation(), nullptr);
        // The hub stays on top: no screen is pushed for any of these failures.
        EXPECT_EQ(top<HLBarScanController>(), hub);
        // Toast time by message length as the test expects it: eight characters or more stay 3.0
        // s, shorter ones 1.2 s. The type-4 text has 7 characters, so re-arming is checked false
        // at 1.9 s and true at 2.1 s; the timeout text has 10, giving 3.7 s and 3.9 s.
        const double toast = c.toast.size() >= 8 ? 3.0 : 1.2;
        settle(toast + 0.3 + 0.4);
        EXPECT_FALSE(armed()) << "not before 0.5 s after the toast";
        settle(0.2);
        EXPECT_TRUE(armed());
    }
    EXPECT_TRUE(sounds.played().isEmpty());
}

TEST_F(WelfareRoute, TheWelfareTypeIgnoresOtherCodesAndTakesAWelfareCode) {
    // A code without the prefix is not taken: the hub sets its delay flag, stays on top, plays
    // nothing, and clears the flag within 0.6 s.
    ASSERT_TRUE(scan(u"10001"_s));
    ui.flush();
    EXPECT_TRUE(hub->enalbeScanRusultForDelay);
    EXPECT_EQ(navigation().topViewController(), hub);
    EXPECT_TRUE(sounds.played().isEmpty());
    settle(0.6);
    EXPECT_FALSE(hub->enalbeScanRusultForDelay) << "re-armed at once";
    // Compared as written: a prefix in capitals is no welfare code.
    ASSERT_TRUE(scan(u"WELFARE:1"_s));
    settle(0.6);
    // Any text after the lower-case prefix counts, letters included, and the route sets the flag
    // as it takes the code.
    ASSERT_TRUE(scan(u"welfare:A1B2"_s));
    EXPECT_TRUE(hub->enalbeScanRusultForDelay) << "taken by the welfare route";
}

TEST_F(WelfareRoute, AVerifiedVoucherIsNotVerifiedAgainWhileItsSuccessShows) {
    ASSERT_TRUE(lookUp(1, [&] { return confirmation() != nullptr; }));
    settle(0.5);
    platform::CustomAlertController *alert = confirmation();
    ui.tap(u"确认"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == u"核销成功"_s; }));
    // A second tap while the success text shows must not send another verification.
    ui.tap(u"确认"_s);
    settle(0.5);
    EXPECT_EQ(server.count(kVerification), 1);

    // The next voucher is verified again.
    settle(2);
    // Two seconds after the success the alert is gone; one second more re-arms the scanner for the
    // next look-up.
    ASSERT_EQ(confirmation(), nullptr);
    settle(1);
    ASSERT_TRUE(lookUp(3, [&] { return confirmation() != nullptr; }));
    settle(0.5);
    ui.tap(u"确认"_s);
    // The block covers only the voucher just verified, so the type-3 voucher sends the second
    // verification.
    EXPECT_TRUE(waitFor([&] { return server.count(kVerification) == 2; }));
}

TEST_F(WelfareRoute, AnUnreadableWelfareReplyIsAFailure) {
    const std::vector<orvotest::UnreadableReply> replies = orvotest::unreadableReplies();
    int round = 0;
    for (const auto &reply : replies) {
        SCOPED_TRACE(reply.name);
        // The look-up: a failure toast, no confirmation, and the scanner re-armed when the toast is done.
        hub = openHub(ScanType::Welfare);
        server.reply(kGetWelfare, reply.reply);
        ASSERT_TRUE(scanAndWait(u"welfare:2026121400%1"_s.arg(++round), kGetWelfare,
                                [&] { return ui.hudText(hub->view()) == kUnreadable; }));
        settle(0.3);
        EXPECT_EQ(confirmation(), nullptr);
        // A long message stays three seconds.
        settle(3.5);
        // After 0.3 + 3.5 s the three-second toast of the ten-character message is over and the
        // delay flag is clear.
        EXPECT_FALSE(hub->enalbeScanRusultForDelay);

        // The verification: the toast on the confirmation, which stays for another try.
        server.reply(kGetWelfare, voucher(1));
        // The same unreadable reply is now used for the verification, with a readable voucher for
        // the look-up.
        server.reply(kVerification, reply.reply);
        ASSERT_TRUE(scanAndWait(u"welfare:2026121410%1"_s.arg(round), kGetWelfare,
                                [&] { return confirmation() != nullptr; }));
        settle(0.5);
        platform::CustomAlertController *alert = confirmation();
        ui.tap(u"确认"_s);
        ASSERT_TRUE(waitFor([&] { return ui.hudText(alert->view()) == kUnreadable; }));
        settle(2);
        EXPECT_EQ(confirmation(), alert);
        // The failed verification leaves the alert up, so the flag stays set.
        EXPECT_TRUE(hub->enalbeScanRusultForDelay) << "the scanner waits for the confirmation";

        // Dismissed and popped without animation, so the next round starts from the root with
        // nothing presented.
        alert->dismissViewController(false);
        navigation().popToRootViewController(false);
        settle(1);
    }
}

// A look-up still out when the scanner closes is cancelled with it: its reply shows nothing anywhere.
TEST_F(WelfareRoute, ClosingTheScannerCancelsItsLookUp) {
    // Held, so the look-up is still in flight when the screen goes, and allTasks lists it.
    server.reply(kGetWelfare, FakeReply::json(voucher(1), FakeReply::Mode::Hold));
    ASSERT_TRUE(scan(u"welfare:20261214001"_s));
    ASSERT_TRUE(waitFor([&] { return server.count(kGetWelfare) == 1; }));
    ASSERT_FALSE(PXNetWorking::allTasks().isEmpty());
    // The QPointer turns null when the popped hub is deleted, which the next wait relies on.
    QPointer<HLBarScanController> closing = hub;
    navigation().popViewController(false);
    ASSERT_TRUE(waitFor([&] { return closing.isNull(); }));
    EXPECT_TRUE(PXNetWorking::allTasks().isEmpty()) << "the request ended with its screen";
    // The held reply, released after the hub is gone, must reach nobody: no alert, the opener
    // stays on top, and no verification follows.
    server.release();
    settle(2);
    EXPECT_EQ(confirmation(), nullptr);
    EXPECT_EQ(navigation().topViewController(), opener);
    EXPECT_TRUE(orvotest::nothingSent(server, kVerification));
}

}  // namespace
