// The hand-out confirmation against the fake organiser server: which call each case posts, the result
// block before the toast, a refused grant that keeps the card, cancelling; and the write-back of a result.
#include "GiftFixture.h"

#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftGrantWriteBack.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "support/ClockFixture.h"
#include "support/SentRequests.h"
#include "support/SubmitTaps.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using gifttest::gift;
using orvotest::ok;

namespace {

// The three calls the card can post. Which one it posts depends on the host mode, the gift's
// status and the toggle.
const QString kGrant = u"harlo.erp.appgift.grant_gifts"_s;
const QString kIou = u"harlo.erp.appgift.gift_change_iou"_s;
const QString kSellerGrant = u"harlo.erp.appsellergift.grant_seller_gifts"_s;

class Confirmation : public gifttest::GiftFixture {
protected:
    void SetUp() override {
        GiftFixture::SetUp();
        // Every call succeeds by default, so a test scripts only the replies it changes.
        for (const QString &method : {kGrant, kIou, kSellerGrant}) server.reply(method, ok());
    }

    // Shows the host in the given mode and gives it a fresh shared record of the given status
    // along with the code. It then flushes and returns the card that was presented, or null.
    OVGiftDistributionController *open(bool saleGifts, int status, const QString &code = u"GC20241012"_s) {
        showHost(saleGifts);
        record = std::make_shared<OVGiftItem>(gift(status));
        host->distributeGift(record, code);
        ui.flush();
        return presented<OVGiftDistributionController>();
    }

    // Kept so a test can check the record after the card has acted on it.
    std::shared_ptr<OVGiftItem> record;
};

TEST_F(Confirmation, EachCasePostsItsCallAndReportsItsIouFlag) {
    // An exhibitor gift and an IOU (status 2) show no toggle and post a grant. For status 0, each
    // tap flips the toggle, so one tap posts the IOU call and two taps post the plain grant again.
    const struct {
        const char *name;
        bool saleGifts;
        int status;
        int toggles;
        bool toggleShown;
        QString method;
        QString waiting;
        QString success;
        bool iou;
    } cases[] = {
        {"exhibitor gift", true, 0, 0, false, kSellerGrant, u"礼品发放中"_s, u"发放成功"_s, false},
        {"IOU handed out", false, 2, 0, false, kGrant, u"礼品发放中"_s, u"发放成功"_s, false},
        {"toggled once", false, 0, 1, true, kIou, u"转欠条中"_s, u"转欠条成功"_s, true},
        {"toggled twice", false, 0, 2, true, kGrant, u"礼品发放中"_s, u"发放成功"_s, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        OVGiftDistributionController *card = open(c.saleGifts, c.status);
        ASSERT_NE(card, nullptr);
        EXPECT_EQ(card->modalPresentationStyle(), platform::ModalPresentationStyle::OverFullScreen);
        EXPECT_EQ(!card->changeToIOUBtn->isHidden(), c.toggleShown);
        for (int i = 0; i < c.toggles; ++i) ui.tap(card->changeToIOUBtn);

        // Held so the waiting text can be read while the call is in flight. It is scripted to
        // answer at once again before the release, so later calls are not held.
        server.reply(c.method, orvotest::FakeReply::json(ok(), orvotest::FakeReply::Mode::Hold));
        ui.tap(card->sureBtn);
        ASSERT_TRUE(waitFor([&] { return server.count(c.method) == 1; }));
        EXPECT_EQ(ui.hudText(card->view()), c.waiting);
        server.reply(c.method, ok());
        server.release();
        ASSERT_TRUE(waitFor([&] { return !host->results.isEmpty(); }));
        // Each result is the pair (succeeded, was an IOU), reported once.
        EXPECT_EQ(host->results, (QList<std::pair<bool, bool>>{{true, c.iou}}));
        EXPECT_EQ(ui.hudText(card->view()), c.success) << "the block runs before the toast";

        // Exactly one request, since the log was cleared at the top of the case.
        ASSERT_EQ(server.requests().size(), 1);
        const orvotest::RecordedRequest request = server.requests().first();
        EXPECT_EQ(request.method, c.method);
        EXPECT_EQ(request.params.value(u"prizes_id_str"_s), u"501"_s);
        EXPECT_EQ(request.params.value(u"gift_code"_s), u"GC20241012"_s);

        // The toast is still up at 0.9 s, and the card is gone by 2.4 s.
        settle(0.9);
        EXPECT_EQ(presented<OVGiftDistributionController>(), card) << "the toast is still up";
        settle(1.5);
        EXPECT_EQ(presented<OVGiftDistributionController>(), nullptr);
    }
}

TEST_F(Confirmation, ARefusedGrantReportsNoAndKeepsTheCardAndItsToggle) {
    const struct {
        const char *name;
        QString message;
        double shown;  // seconds the message stays
    } cases[] = {
        {"short message", u"礼品已发放"_s, 1.2},
        {"long message as a text toast", u"该礼品已被其他工作人员发放"_s, 3.0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // The IOU call is refused with code 1 and the case's message.
        server.reply(kIou, orvotest::failure(1, c.message));
        OVGiftDistributionController *card = open(false, 0);
        ui.tap(card->changeToIOUBtn);
        ui.tap(card->sureBtn);
        ASSERT_TRUE(waitFor([&] { return !host->results.isEmpty(); }));
        EXPECT_EQ(host->results, (QList<std::pair<bool, bool>>{{false, true}}));
        EXPECT_EQ(ui.hudText(card->view()), c.message);
        // The message is still up 0.1 s before its time runs out and gone 1.5 s later.
        settle(c.shown - 0.1);
        EXPECT_EQ(ui.hudText(card->view()), c.message);
        settle(1.5);
        EXPECT_TRUE(ui.hudText(card->view()).isEmpty());
        EXPECT_EQ(presented<OVGiftDistributionController>(), card);
        // The toggle stays selected, so the second confirm posts the IOU call again.
        EXPECT_TRUE(card->changeToIOUBtn->isSelected());
        EXPECT_EQ(record->status, 0) << "a failure leaves the gift as it was";

        ui.tap(card->sureBtn);  // the staff member may confirm again
        ASSERT_TRUE(waitFor([&] { return host->results.size() == 2; }));
        EXPECT_EQ(server.count(kIou), 2);
        // Lets the toast finish before the next case opens its own card.
        settle(5);
        server.clearRequests();
    }
}

// Each of the card's three calls hands out (or turns into an IOU) once per answer, however the taps come.
TEST_F(Confirmation, OneGrantPerAnswer) {
    QPointer<OVGiftDistributionController> card;
    // Returns the set-up step for one action. It dismisses any card left from before, waits a
    // second and opens a fresh card for a status-0 gift; for the IOU action it also selects the
    // toggle.
    const auto opened = [&](bool saleGifts, bool iou) {
        return [&, saleGifts, iou] {
            if (card) card->dismissViewController(false);
            settle(1);
            card = open(saleGifts, 0);
            if (iou) ui.tap(card->changeToIOUBtn);
        };
    };
    const auto tap = [&] { ui.tap(card->sureBtn); };
    const auto cardView = [&] { return card ? card->view() : nullptr; };
    const orvotest::SubmitAction actions[] = {
        {"发放", kGrant, opened(false, false), tap, cardView},
        {"转为欠条", kIou, opened(false, true), tap, cardView},
        {"商家礼品 发放", kSellerGrant, opened(true, false), tap, cardView},
    };
    // The helper advances time through the fixture's settle.
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    for (const orvotest::SubmitAction &action : actions) {
        taps.check(action, u"礼品已发放"_s);
        taps.check(action, u"该礼品已被其他工作人员发放"_s);
    }
}

TEST_F(Confirmation, CancelDismissesWithoutTheBlock) {
    OVGiftDistributionController *card = open(false, 0);
    ui.tap(card->changeToIOUBtn);
    ui.tap(card->cancelBtn);
    ui.flush();
    EXPECT_EQ(presented<OVGiftDistributionController>(), nullptr);
    EXPECT_TRUE(host->results.isEmpty());
    // Nothing at all was sent.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, 0));
}

TEST_F(Confirmation, TheCardAndItsSnapshots) {
    OVGiftDistributionController *card = open(false, 0);
    const QRectF screen = card->view()->bounds();
    // The card is inset 65 points on each side, 190 tall and centred vertically, so its top is the
    // centre minus 95.
    EXPECT_EQ(card->cardView->frame(), QRectF(65, screen.center().y() - 95, screen.width() - 130, 190));
    EXPECT_EQ(card->changeToIOUBtn->frame().size(), QSizeF(102, 30));
    EXPECT_DOUBLE_EQ(card->changeToIOUBtn->frame().top(), card->questionLabel->frame().bottom() + 20);
    EXPECT_DOUBLE_EQ(card->cancelBtn->frame().width(), card->sureBtn->frame().width());
    // The buttons end at 190, the card's full height.
    EXPECT_DOUBLE_EQ(card->sureBtn->frame().bottom(), 190);
    EXPECT_TRUE(ui.showsText(u"确认发放当前礼品吗？"_s));
    ui.snapshot(u"gift_confirmation_toggle"_s);
    ui.tap(card->changeToIOUBtn);
    // The selected toggle shows an image other than its normal one.
    EXPECT_FALSE(card->changeToIOUBtn->currentImage().isSameImage(card->changeToIOUBtn->image()));
    ui.snapshot(u"gift_confirmation_toggle_selected"_s);
    ui.tap(card->cancelBtn);

    // A status-2 gift opens the card without its toggle.
    open(false, 2);
    ui.snapshot(u"gift_confirmation_plain"_s);
}

class WriteBack : public orvotest::ClockFixture {};

TEST_F(WriteBack, AResultMovesTheGiftAlongItsStates) {
    // 59.9 s after the clock's default start, so a written time, which has no seconds, must not
    // move on to the next minute.
    clock.setNow(platform::VirtualClock::defaultStart() + 59.9);  // 10:00:59.9 in Shanghai
    // Success without IOU sets status 1 and the current time to the minute, even starting from an
    // IOU. A successful IOU sets status 2 and keeps an existing time. A refusal leaves both fields
    // as they were.
    const struct {
        const char *name;
        int status;
        QString getTime;
        bool success;
        bool iou;
        int status2;
        QString getTime2;
    } cases[] = {
        {"handed out", 0, u""_s, true, false, 1, u"2026-12-13 10:00"_s},
        {"IOU handed out after all", 2, u""_s, true, false, 1, u"2026-12-13 10:00"_s},
        {"turned into an IOU", 0, u"2026-12-01 09:00"_s, true, true, 2, u"2026-12-01 09:00"_s},
        {"refused hand-out", 0, u""_s, false, false, 0, u""_s},
        {"refused IOU", 0, u""_s, false, true, 0, u""_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        OVGiftItem item = gift(c.status, c.getTime);
        applyGiftGrantResult(item, c.success, c.iou);
        EXPECT_EQ(item.status, c.status2);
        EXPECT_EQ(item.getTime, c.getTime2);
        EXPECT_EQ(item.giftName, u"空气炸锅"_s);
    }
}

}  // namespace
