// One tap, one request at the scan hub: the SMS code and the welfare verification go out once until their
// reply, whatever the toast of a refusal lets through.
#include "ScanHubFixture.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "platform/ui/Button.h"
#include "platform/ui/CustomAlertController.h"
#include "platform/ui/TextField.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

// Method names the fake server matches requests and replies by; kRefused is both the refusal
// message it serves and the toast text the test waits for.
const QString kSmsCode = u"harlo.erp.appgift.app_gift_code"_s;
const QString kGetWelfare = u"harlo.erp.vrk.getUserWelfare"_s;
const QString kVerification = u"harlo.erp.vrk.verification"_s;
const QString kRefused = u"操作太频繁，请稍后再试"_s;

QJsonObject coupon() {
    return ok(QJsonObject{{"u_welfare_id", "W-1"}, {"type", 1}, {"title", "家博会满减券"}, {"seller_id", "12"}});
}

class HubSubmits : public tickettest::ScanHubFixture {
protected:
    void SetUp() override {
        ScanHubFixture::SetUp();
        // Every hub in this suite gets a type-1 voucher from the look-up, so confirmVoucher's scan
        // opens the coupon confirmation rather than a form.
        server.reply(kGetWelfare, coupon());
    }
    platform::CustomAlertController *confirmation() const { return presented<platform::CustomAlertController>(); }
    // A welfare voucher scanned and its confirmation up.
    void confirmVoucher() {
        hub = openHub(ScanType::Welfare);
        // The ASSERT ends only this helper on failure, so the test would go on with no
        // confirmation shown.
        ASSERT_TRUE(scanAndWait(u"welfare:20261214001"_s, kGetWelfare, [&] { return confirmation() != nullptr; }));
        // Lets the alert finish coming in, so the first tap on its confirm button lands.
        settle(0.5);
    }
    // The phone panel with eleven digits typed.
    void typePhone() {
        hub = openHub(ScanType::Gifts);
        ui.tap(hub->inputPhoneButton);
        settle(0.3);
        // Eleven digits are typed so the send button has a complete phone number to send.
        ui.type(hub->giftInputView()->phoneField, u"13800138000"_s);
    }

    HLBarScanController *hub = nullptr;
};

struct Submit {
    const char *name;
    QString method;
    std::function<void()> reach;
    std::function<void()> tap;
    std::function<QString()> message;
};

TEST_F(HubSubmits, ARefusedActionSendsOnceMorePerDoubleTapAndNothingWhileItsReplyIsHeld) {
    // Both submits run the same sequence: reach the screen, tap, then check what the scan hub
    // received and when.
    const Submit submits[] = {
        {"福利确认", kVerification, [this] { confirmVoucher(); }, [this] { ui.tap(u"确认"_s); },
         [this] { return confirmation() ? ui.hudText(confirmation()->view()) : QString(); }},
        {"发送验证码", kSmsCode, [this] { typePhone(); }, [this] { ui.tap(hub->giftInputView()->sendBtn); },
         [this] { return ui.hudText(hub->view()); }},
    };
    for (const Submit &submit : submits) {
        SCOPED_TRACE(submit.name);
        submit.reach();
        // A plain refusal first, so the toast is up and exactly one request is counted before the
        // double tap.
        server.reply(submit.method, failure(1, kRefused));
        submit.tap();
        ASSERT_TRUE(waitFor([&] { return submit.message() == kRefused; }));
        ASSERT_EQ(server.count(submit.method), 1);

        // Within the refusal's toast: two quick taps, then more while the reply is held.
        server.reply(submit.method, FakeReply::json(failure(1, kRefused), FakeReply::Mode::Hold));
        // Still inside the first refusal's toast, so the checks show that a visible toast does not
        // block a tap.
        settle(0.3);
        submit.tap();
        submit.tap();
        // The first of the two taps makes request two; the second sends nothing, and after release
        // the count is still two.
        ASSERT_TRUE(waitFor([&] { return server.count(submit.method) == 2; }));
        settle(1.2);
        // A tap while the held reply is still pending must send nothing.
        submit.tap();
        server.release();
        ASSERT_TRUE(waitFor([&] { return submit.message() == kRefused; }));
        EXPECT_EQ(server.count(submit.method), 2);

        settle(0.3);
        server.reply(submit.method, failure(1, kRefused));
        submit.tap();
        // Once the reply has come back, one tap sends again, making request three.
        EXPECT_TRUE(waitFor([&] { return server.count(submit.method) == 3; })) << "free again after the reply";
        settle(2);
        if (confirmation()) confirmation()->dismissViewController(false);
        navigation().popToRootViewController(false);
        settle(1);
        // Dismiss, pop and clearing the recorded requests let the next pass start from the root
        // with counts of its own.
        server.clearRequests();
    }
}

}  // namespace
