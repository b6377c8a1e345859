// Both roads end to end through the scan hub's stand-in: a scanned gift code's list, a conversion into an
// IOU and a hand-out written back into the rows; and the look-up by phone with a typed SMS code.
#include "GiftFixture.h"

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
#include "uikit/UIColor+HLHexString.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using gifttest::giftJson;
using orvotest::ok;

namespace {

// The fake server keys its replies and recorded requests by these method names.
const QString kGetGifts = u"harlo.erp.appgift.getUserGifts"_s;
const QString kSmsCode = u"harlo.erp.appgift.app_gift_code"_s;
const QString kGrant = u"harlo.erp.appgift.grant_gifts"_s;
const QString kIou = u"harlo.erp.appgift.gift_change_iou"_s;

QJsonArray fiveStates() {
    // Five gifts with prize ids 501–505 and statuses 0–4; only 502 and 505 carry a get time.
    return {giftJson(501, u"空气炸锅"_s, 0), giftJson(502, u"定制购物袋"_s, 1, u"2024-10-12 10:21"_s),
            giftJson(503, u"乳胶枕一对"_s, 2), giftJson(504, u"不锈钢保温杯"_s, 3),
            giftJson(505, u"床品四件套"_s, 4, u"2024-10-13 09:00"_s)};
}

class GiftRoads : public gifttest::GiftFixture {
protected:
    void SetUp() override {
        GiftFixture::SetUp();
        // Every method is answered with success before the host is shown, so a test can replace
        // one reply before it acts.
        server.reply(kGetGifts, ok(fiveStates()));
        server.reply(kSmsCode, ok(QJsonObject{{"code", "4821"}}));
        server.reply(kGrant, ok());
        server.reply(kIou, ok());
        showHost();
    }

    OVGiftItemCell *row(int index) const {
        // Rows live in section 0; the cast assumes the gift list only builds OVGiftItemCell rows.
        return static_cast<OVGiftItemCell *>(host->multiSelectView->tableView->cellForRow({0, index}));
    }

    // Taps the row's button, then the card's buttons as given, and waits for the grant's answer; null
    // without a card or an answer.
    OVGiftDistributionController *grant(int index, bool toIou) {
        ui.tap(row(index)->operateBtn);
        OVGiftDistributionController *card = presented<OVGiftDistributionController>();
        if (!card) return nullptr;
        if (toIou) ui.tap(u"转为欠条"_s);
        // The count is taken before the confirm tap, so the wait below only succeeds once this
        // grant's own result has been appended.
        const qsizetype before = host->results.size();
        ui.tap(card->sureBtn);
        return waitFor([&] { return host->results.size() > before; }) ? card : nullptr;
    }
};

TEST_F(GiftRoads, AScannedCodeListsTheGiftsAndAnIouThenAHandOutShowOnTheRows) {
    // No SMS code is given, so the default empty one is used, and the look-up must leave sms_code
    // out entirely.
    host->loadGiftsForCode(u"GC20241012"_s);
    EXPECT_EQ(ui.hudText(host->view()), u"礼品数据加载中"_s);
    ASSERT_TRUE(waitFor([&] { return !host->multiSelectView->isHidden(); }));
    const orvotest::RecordedRequest lookUp = server.last(kGetGifts);
    EXPECT_EQ(lookUp.params.value(u"gift_code"_s), u"GC20241012"_s);
    EXPECT_FALSE(lookUp.params.contains(u"sms_code"_s));
    EXPECT_EQ(lookUp.params.value(u"current"_s), u"1"_s);
    EXPECT_EQ(lookUp.params.value(u"rowCount"_s), u"100"_s);
    EXPECT_EQ(host->multiSelectView->tableView->numberOfRows(0), 5);
    // Five gifts take at most 550 points, less where the close button would reach the hub's tool bar.
    EXPECT_LE(host->multiSelectView->tableView->frame().height(), 550);
    // The close button's bottom has to stay at least 85 points above the bottom of the list's safe
    // area.
    EXPECT_LE(host->multiSelectView->closeBtn->frame().bottom(), host->multiSelectView->safeAreaRect().bottom() - 85);

    // Row 0 (status 0) is switched to an IOU before confirming, so the IOU method is called with
    // prize id 501 and the scanned code.
    OVGiftDistributionController *card = grant(0, true);
    ASSERT_NE(card, nullptr);
    const orvotest::RecordedRequest iou = server.last(kIou);
    EXPECT_EQ(iou.params.value(u"prizes_id_str"_s), u"501"_s);
    EXPECT_EQ(iou.params.value(u"gift_code"_s), u"GC20241012"_s);
    EXPECT_EQ(host->results, (QList<std::pair<bool, bool>>{{true, true}}));
    EXPECT_EQ(ui.hudText(card->view()), u"转欠条成功"_s);
    // The card is still up 0.9 s after the result and gone by 1.9 s.
    settle(0.9);
    EXPECT_NE(presented<OVGiftDistributionController>(), nullptr);
    settle(1.0);
    EXPECT_EQ(presented<OVGiftDistributionController>(), nullptr);
    EXPECT_EQ(row(0)->operateBtn->currentTitle(), u"发放"_s);
    EXPECT_EQ(row(0)->tipLabel->text(), u"待邮寄"_s);
    EXPECT_FALSE(row(0)->tipLabel->isHidden());
    EXPECT_EQ(row(0)->tipLabel->textColor(), colorWithHexString(u"ef001d"_s));

    // The IOU, now in state 2, is handed out after all: no toggle this time.
    ui.tap(row(0)->operateBtn);
    ASSERT_NE(presented<OVGiftDistributionController>(), nullptr);
    // A gift already in state 2 has no IOU toggle on its card.
    EXPECT_TRUE(presented<OVGiftDistributionController>()->changeToIOUBtn->isHidden());
    ui.tap(u"确定"_s);
    ASSERT_TRUE(waitFor([&] { return host->results.size() == 2; }));
    EXPECT_EQ(server.last(kGrant).params.value(u"prizes_id_str"_s), u"501"_s);
    settle(2);
    EXPECT_EQ(row(0)->operateBtn->currentTitle(), u"已发放"_s);
    // Row 0's reply had an empty get_time, so this grant time is filled in after the hand-out.
    EXPECT_EQ(row(0)->tipLabel->text(), u"发放时间2026-12-13 10:00"_s);
    EXPECT_FALSE(host->multiSelectView->isHidden()) << "the list stays up for the next gift";

    // Handed out, expired and mailed gifts answer no tap.
    for (int index : {1, 3, 4}) ui.tap(row(index)->operateBtn);
    EXPECT_EQ(presented<OVGiftDistributionController>(), nullptr);

    ui.tap(host->multiSelectView->closeBtn);
    EXPECT_EQ(host->closeCount, 1);
    EXPECT_TRUE(host->multiSelectView->isHidden());
}

TEST_F(GiftRoads, ThePhoneRoadLooksUpWithATypedCodeAndGrantsWithThePhone) {
    const orvotest::ConsoleLog console;
    // A single-gift reply replaces the five-gift one for this road.
    server.reply(kGetGifts, ok(QJsonArray{giftJson(501, u"空气炸锅"_s, 0)}));

    host->openPhonePanel();
    ui.flush();
    OVGiftInputPhoneView *panel = host->giftInputView;
    // Ten digits leave send disabled; the eleventh digit enables it.
    ui.type(panel->phoneField, u"1380013800"_s);
    EXPECT_FALSE(panel->sendBtn->isEnabled());
    ui.type(panel->phoneField, u"0"_s);
    ASSERT_TRUE(panel->sendBtn->isEnabled());
    // Hold keeps the reply back until release(), so the loading HUD can be checked while the
    // request is still open.
    server.reply(kSmsCode, orvotest::FakeReply::json(ok(QJsonObject{{"code", "4821"}}),
                                                     orvotest::FakeReply::Mode::Hold));
    ui.tap(u"发送验证码"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kSmsCode) == 1; }));
    EXPECT_EQ(ui.hudText(host->view()), u"验证码获取中"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return ui.hudText(host->view()).isEmpty(); }));
    // The number sent is the two typed pieces joined, eleven digits in all.
    EXPECT_EQ(server.last(kSmsCode).params.value(u"send_phone"_s), u"13800138000"_s);
    EXPECT_FALSE(panel->sendBtn->isEnabled());
    EXPECT_TRUE(panel->codeField->text().isEmpty()) << "the code the reply carries is never filled in";
    EXPECT_FALSE(ui.showsText(u"4821"_s));

    // Confirming with an empty code field must not trigger a look-up.
    ui.tap(panel->sureBtn);
    ui.flush();
    EXPECT_TRUE(orvotest::nothingSent(server, kGetGifts)) << "nothing happens until a code is typed";
    ui.type(panel->codeField, u"4821"_s);
    ui.tap(panel->sureBtn);
    ASSERT_TRUE(waitFor([&] { return !host->multiSelectView->isHidden(); }));
    const orvotest::RecordedRequest lookUp = server.last(kGetGifts);
    // The phone number is sent as gift_code, because the confirm handler passes it on as the
    // look-up's code.
    EXPECT_EQ(lookUp.params.value(u"gift_code"_s), u"13800138000"_s);
    EXPECT_EQ(lookUp.params.value(u"sms_code"_s), u"4821"_s);
    EXPECT_TRUE(panel->isHidden());
    EXPECT_FALSE(panel->phoneField->isEditing());
    EXPECT_EQ(host->multiSelectView->currentCode(), u"13800138000"_s);

    ASSERT_NE(grant(0, false), nullptr);
    // The grant carries the list's current code, which here is the phone number.
    EXPECT_EQ(server.last(kGrant).params.value(u"gift_code"_s), u"13800138000"_s);
    EXPECT_EQ(host->results, (QList<std::pair<bool, bool>>{{true, false}}));
    settle(2);

    // Neither the phone number nor the SMS code may show up anywhere in the console output.
    const std::string log = console.text();
    EXPECT_EQ(log.find("13800138000"), std::string::npos) << log;
    EXPECT_EQ(log.find("4821"), std::string::npos) << log;
}

TEST_F(GiftRoads, AFailedCodeRequestEnablesSendAgain) {
    // The failure's message is what the HUD must show, and send must be enabled again afterwards.
    server.reply(kSmsCode, orvotest::failure(1, u"发送失败"_s));
    host->openPhonePanel();
    ui.flush();
    ui.type(host->giftInputView->phoneField, u"13800138000"_s);
    ui.tap(u"发送验证码"_s);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(host->view()) == u"发送失败"_s; }));
    EXPECT_TRUE(host->giftInputView->sendBtn->isEnabled());
    settle(2);
}

}  // namespace
