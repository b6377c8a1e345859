// The gift routes of the scan hub (types 5 and 7): look-ups by scanned code and by phone with a typed SMS
// code, the gift list over the camera, hand-outs and IOUs written back, and when the scanner takes codes.
#include "ScanHubFixture.h"
#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "gifts/OVGiftItemCell.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"
#include "uikit/HLTextField.h"

#include <gtest/gtest.h>
#include <QJsonArray>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;
using orvotest::RecordedRequest;

namespace {

// Builds one gift entry as the list reply carries it. Status 0 is a gift still to hand out, status
// 1 a handed-out one with its get_time, and the tests below read status 2 as an IOU. The get_time
// is empty unless given.
QJsonObject giftJson(int prizeId, const QString &name, int status, const QString &getTime = {}) {
    return {{"prizes_id", prizeId}, {"gifts_name", name},       {"gifts_num", 1},     {"gifts_img", ""},
            {"status", status},     {"end_time", "2024-10-20"}, {"get_time", getTime}};
}

// The calls of one scan type: fair gifts or exhibitor gifts.
struct GiftCalls {
    // Picks the route that openHub opens, and decides which variant's methods must stay unsent.
    ScanType type;
    // The method names the fake server answers for the list look-up, the SMS send and the
    // hand-out, in that order.
    QString gifts, smsCode, grant;
    // True for exhibitor gifts. Their card hides the IOU button, so the IOU step is skipped for
    // them.
    bool saleGift;
};

// Fair gifts use the appgift methods; exhibitor gifts below use the appsellergift ones.
const GiftCalls kFair{ScanType::Gifts, u"harlo.erp.appgift.getUserGifts"_s,
                      u"harlo.erp.appgift.app_gift_code"_s, u"harlo.erp.appgift.grant_gifts"_s, false};
const GiftCalls kSellerGifts{ScanType::SellerGifts, u"harlo.erp.appsellergift.getSellerUserGifts"_s,
                             u"harlo.erp.appsellergift.app_seller_gift_code"_s,
                             u"harlo.erp.appsellergift.grant_seller_gifts"_s, true};

class GiftRoutes : public tickettest::ScanHubFixture, public ::testing::WithParamInterface<GiftCalls> {
protected:
    // Replies are registered before openHub so the hub finds them from its first request. Both
    // grant methods and the IOU method are answered for either variant; each test then checks the
    // one it expects through calls.grant.
    void SetUp() override {
        ScanHubFixture::SetUp();
        calls = GetParam();
        server.reply(calls.gifts, giftList());
        server.reply(calls.smsCode, ok(QJsonObject{{"code", "4821"}}));
        server.reply(u"harlo.erp.appgift.grant_gifts"_s, ok());
        server.reply(u"harlo.erp.appgift.gift_change_iou"_s, ok());
        server.reply(u"harlo.erp.appsellergift.grant_seller_gifts"_s, ok());
        hub = openHub(calls.type);
    }
    // Checks the pointer before visibility, so this reads false instead of dereferencing null when
    // no list view exists.
    bool listShown() const { return hub->multiSelectView() && hub->multiSelectView()->isVisible(); }
    // Reads section 0 of the list's table. Only valid while the list is shown and has more than
    // index rows.
    OVGiftItemCell *row(int index) const {
        return static_cast<OVGiftItemCell *>(hub->multiSelectView()->tableView->cellForRow({0, index}));
    }
    // Gives the panel 0.3 s to come up before returning it. The result may be null, so callers
    // assert on it.
    OVGiftInputPhoneView *openPhonePanel() {
        ui.tap(hub->inputPhoneButton);
        settle(0.3);
        return hub->giftInputView();
    }
    // Two gifts: 501 still to hand out and 502 already handed out with its time. This gives the
    // two rows that the first test counts.
    static QJsonObject giftList() {
        return ok(QJsonArray{giftJson(501, u"空气炸锅"_s, 0),
                             giftJson(502, u"定制购物袋"_s, 1, u"2024-10-12 10:21"_s)});
    }
    // The list's gift, as the hub and the list share it.
    const OVGiftItem &gift(int index) const { return *hub->multiSelectView()->giftItems()->at(index); }

    // Copied from GetParam in SetUp, so each test reads its variant's methods from here.
    GiftCalls calls;
    HLBarScanController *hub = nullptr;
};

TEST_P(GiftRoutes, AScannedCodeListsTheGiftsAndBlocksTheScannerUntilTheListCloses) {
    // Hold keeps the reply back, so the loading HUD can be read while the look-up is still out.
    server.reply(calls.gifts, FakeReply::json(giftList(), FakeReply::Mode::Hold));
    ASSERT_TRUE(scan(u"GC20241012"_s));
    ASSERT_TRUE(waitFor([&] { return server.count(calls.gifts) == 1; }));
    EXPECT_EQ(ui.hudText(hub->view()), u"礼品数据加载中"_s);
    // A plain reply is set again before release, so later look-ups are answered at once and not
    // held.
    server.reply(calls.gifts, giftList());
    server.release();
    ASSERT_TRUE(waitFor([&] { return listShown(); }));
    const RecordedRequest sent = server.last(calls.gifts);
    EXPECT_EQ(sent.params.value(u"gift_code"_s), u"GC20241012"_s);
    EXPECT_FALSE(sent.params.contains(u"sms_code"_s));
    // The look-up asks for the first page of up to 100 gifts.
    EXPECT_EQ(sent.params.value(u"current"_s), u"1"_s);
    EXPECT_EQ(sent.params.value(u"rowCount"_s), u"100"_s);
    EXPECT_TRUE(
        orvotest::nothingSent(server, calls.type == ScanType::Gifts ? kSellerGifts.gifts : kFair.gifts))
        << "the other variant";
    EXPECT_EQ(hub->multiSelectView()->currentCode(), u"GC20241012"_s);
    EXPECT_EQ(hub->multiSelectView()->tableView->numberOfRows(0), 2);
    EXPECT_TRUE(sounds.played().isEmpty()) << "a list with gifts plays nothing";
    if (calls.type == ScanType::Gifts) ui.snapshot(u"scanner_gift_list"_s);

    // Two seconds pass so any scan delay is over; a second scan would then be sent if the open
    // list did not block it.
    settle(2);
    ASSERT_TRUE(scan(u"GC20241013"_s));
    settle(1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, calls.gifts, 1)) << "no code is taken while the list is up";

    // Row 0 is gift 501, still to hand out, so its button presents the distribution card.
    ui.tap(row(0)->operateBtn);
    OVGiftDistributionController *card = presented<OVGiftDistributionController>();
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(card->isSaleGift(), calls.saleGift);
    EXPECT_EQ(card->sourceBarCode(), u"GC20241012"_s);
    // The IOU button is hidden exactly when the variant is exhibitor gifts.
    EXPECT_EQ(card->changeToIOUBtn->isHidden(), calls.saleGift);
    ui.tap(card->cancelBtn);
    settle(0.5);

    // Closing the list hides it at once, and 0.6 s later the scanner takes the next code.
    ui.tap(hub->multiSelectView()->closeBtn);
    EXPECT_FALSE(listShown());
    settle(0.6);
    EXPECT_TRUE(scanAndWait(u"GC20241013"_s, calls.gifts, [&] { return listShown(); })) << "re-armed";
}

TEST_P(GiftRoutes, AHandOutAndAnIouAreWrittenBackWithTheirSounds) {
    ASSERT_TRUE(scanAndWait(u"GC20241012"_s, calls.gifts, [&] { return listShown(); }));
    // The IOU step runs only for fair gifts, because the exhibitor card has no IOU button.
    if (!calls.saleGift) {
        ui.tap(row(0)->operateBtn);
        ui.tap(u"转为欠条"_s);
        ui.tap(presented<OVGiftDistributionController>()->sureBtn);
        ASSERT_TRUE(waitFor([&] { return !sounds.played().isEmpty(); }));
        EXPECT_EQ(sounds.playedNames(), kBeep);
        EXPECT_EQ(gift(0).status, 2);
        EXPECT_EQ(gift(0).getTime, QString()) << "an IOU keeps its hand-out time";
        EXPECT_EQ(row(0)->tipLabel->text(), u"待邮寄"_s) << "the list reloaded";
        // Waits out the card and its toast before the next tap, then clears the beep so the
        // hand-out's own sound is checked.
        settle(1.5);
        sounds.clear();
    }
    ui.tap(row(0)->operateBtn);
    ui.tap(presented<OVGiftDistributionController>()->sureBtn);
    ASSERT_TRUE(waitFor([&] { return !sounds.played().isEmpty(); }));
    // The hand-out sends the code that found the list.
    EXPECT_EQ(server.last(calls.grant).params.value(u"gift_code"_s), u"GC20241012"_s);
    EXPECT_EQ(sounds.playedNames(), kBeep);
    EXPECT_EQ(gift(0).status, 1);
    EXPECT_EQ(gift(0).getTime, u"2026-12-13 10:00"_s) << "the current minute";
    EXPECT_EQ(row(0)->operateBtn->currentTitle(), u"已发放"_s);
    settle(1.5);
    // After a successful hand-out the card is dismissed within 1.5 s.
    EXPECT_EQ(presented<OVGiftDistributionController>(), nullptr);
    EXPECT_TRUE(listShown()) << "the list stays for the next gift";

    // A refused grant plays the mismatch sound and leaves the gift alone.
    sounds.clear();
    // From here grants are refused. The list is closed and re-opened with gift 501 alone, so row 0
    // is again a gift to hand out.
    server.reply(calls.grant, failure(1, u"礼品已发完"_s));
    ui.tap(hub->multiSelectView()->closeBtn);
    settle(0.6);
    server.reply(calls.gifts, ok(QJsonArray{giftJson(501, u"空气炸锅"_s, 0)}));
    ASSERT_TRUE(scanAndWait(u"GC20241012"_s, calls.gifts, [&] { return listShown(); }));
    ui.tap(row(0)->operateBtn);
    ui.tap(presented<OVGiftDistributionController>()->sureBtn);
    ASSERT_TRUE(waitFor([&] { return !sounds.played().isEmpty(); }));
    EXPECT_EQ(sounds.playedNames(), kMismatch);
    // A refused grant leaves the shared gift at status 0.
    EXPECT_EQ(gift(0).status, 0);
    settle(1.5);
    EXPECT_NE(presented<OVGiftDistributionController>(), nullptr) << "the card stays for another try";
}

// An empty list and a refused look-up both end with the mismatch sound and a HUD message. The scan
// delay flag is clear again within 0.6 s, with no list to close.
TEST_P(GiftRoutes, AnEmptyListAndAFailureReArmAtOnce) {
    server.reply(calls.gifts, ok(QJsonArray{}));
    ASSERT_TRUE(scanAndWait(u"GC0"_s, calls.gifts, [&] { return !sounds.played().isEmpty(); }));
    EXPECT_EQ(sounds.playedNames(), kMismatch);
    EXPECT_EQ(ui.hudText(hub->view()), u"暂无可领取的礼品"_s);
    EXPECT_FALSE(listShown());
    settle(0.6);
    EXPECT_FALSE(hub->enalbeScanRusultForDelay);

    sounds.clear();
    server.reply(calls.gifts, failure(1, u"码无效"_s));
    ASSERT_TRUE(scanAndWait(u"GC1"_s, calls.gifts, [&] { return !sounds.played().isEmpty(); }));
    EXPECT_EQ(sounds.playedNames(), kMismatch);
    // The HUD shows the server's own message.
    EXPECT_EQ(ui.hudText(hub->view()), u"码无效"_s);
    settle(0.6);
    EXPECT_FALSE(hub->enalbeScanRusultForDelay);
}

TEST_P(GiftRoutes, ThePhoneRoadSendsTheTypedCodeNeverTheTextedOne) {
    // Captures everything logged during the test, read back at its end.
    const orvotest::ConsoleLog console;

    OVGiftInputPhoneView *panel = openPhonePanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->isVisible());
    if (calls.type == ScanType::Gifts) ui.snapshot(u"scanner_gift_phone_panel"_s);
    // Ten digits are too short, so the send button does nothing.
    ui.type(panel->phoneField, u"1380013800"_s);
    ui.tap(panel->sendBtn);
    EXPECT_TRUE(orvotest::nothingSent(server, calls.smsCode)) << "ten digits send nothing";

    // A refused send turns the button on again for another try.
    server.reply(calls.smsCode, FakeReply::json(failure(41, u"发送太频繁"_s), FakeReply::Mode::Hold));
    // Typing "0" appends to the ten digits, giving the eleven-digit 13800138000 that is sent
    // below.
    ui.type(panel->phoneField, u"0"_s);
    ui.tap(panel->sendBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(calls.smsCode) == 1; }));
    // The HUD shows the SMS loading text while the held reply is out.
    EXPECT_EQ(ui.hudText(hub->view()), u"验证码获取中"_s);
    server.release();
    ASSERT_TRUE(waitFor(
        [&] { return server.count(calls.smsCode) == 1 && ui.hudText(hub->view()) == u"发送太频繁"_s; }));
    EXPECT_TRUE(panel->sendBtn->isEnabled());
    // Lets the error toast pass before trying again.
    settle(1.5);

    server.reply(calls.smsCode, ok(QJsonObject{{"code", "4821"}}));
    ui.tap(panel->sendBtn);
    // A successful send disables the button, which the wait uses as its sign.
    ASSERT_TRUE(waitFor([&] { return server.count(calls.smsCode) == 2 && !panel->sendBtn->isEnabled(); }));
    EXPECT_EQ(server.last(calls.smsCode).params.value(u"send_phone"_s), u"13800138000"_s);
    EXPECT_EQ(panel->codeField->text(), QString()) << "the texted code is never filled in";
    // Confirming with an empty code field sends no look-up.
    ui.tap(panel->sureBtn);
    settle(0.5);
    EXPECT_TRUE(orvotest::nothingSent(server, calls.gifts)) << "nothing until the code is typed";

    // A refused look-up keeps the panel as it is.
    server.reply(calls.gifts, failure(42, u"验证码错误"_s));
    ui.type(panel->codeField, u"1234"_s);
    ui.tap(panel->sureBtn);
    ASSERT_TRUE(waitFor([&] { return !sounds.played().isEmpty(); }));
    EXPECT_EQ(sounds.playedNames(), kMismatch);
    EXPECT_TRUE(panel->isVisible());
    // The refused look-up keeps the typed phone in its field.
    EXPECT_EQ(panel->phoneField->text(), u"13800138000"_s);
    settle(1.5);

    server.reply(calls.gifts, ok(QJsonArray{giftJson(501, u"空气炸锅"_s, 0)}));
    // Confirms again with the same phone and the typed code still in place.
    ui.tap(panel->sureBtn);
    ASSERT_TRUE(waitFor([&] { return listShown(); }));
    const RecordedRequest sent = server.last(calls.gifts);
    // By phone, the phone goes as gift_code and the typed code as sms_code.
    EXPECT_EQ(sent.params.value(u"gift_code"_s), u"13800138000"_s);
    EXPECT_EQ(sent.params.value(u"sms_code"_s), u"1234"_s);
    EXPECT_FALSE(panel->isVisible());
    EXPECT_EQ(hub->multiSelectView()->currentCode(), u"13800138000"_s);

    // Found by phone, the list blocks the scanner just the same.
    settle(1);
    ASSERT_TRUE(scan(u"GC20241013"_s));
    settle(1);
    // Two look-ups in all, the refused one and the found one; the later scan adds none.
    EXPECT_EQ(server.count(calls.gifts), 2);

    const std::string logged = console.text();
    // Neither the phone, the code the server returned nor the typed code may appear in the log.
    for (const char *secret : {"13800138000", "4821", "1234"})
        EXPECT_EQ(logged.find(secret), std::string::npos) << secret;
    // Each failure names its method and the reply's code.
    EXPECT_NE(logged.find(calls.smsCode.toStdString() + " failed with code 41"), std::string::npos) << logged;
    EXPECT_NE(logged.find(calls.gifts.toStdString() + " failed with code 42"), std::string::npos) << logged;
}

// Runs every test once per variant, named Fair or Exhibitor from saleGift.
INSTANTIATE_TEST_SUITE_P(Types, GiftRoutes, ::testing::Values(kFair, kSellerGifts),
                         [](const ::testing::TestParamInfo<GiftCalls> &info) {
                             return info.param.saleGift ? std::string("Exhibitor") : std::string("Fair");
                         });

}  // namespace
