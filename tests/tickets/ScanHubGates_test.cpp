/*
 * Drives the scan hub at its three gate types, and at its new-customer type, through the scan
 * fixtures. HomeownerGate answers every ticket review through a handler keyed on the ticket
 * number. GatesWithoutRecord sets a fixed reply per method. PushedRefund opens a result screen and
 * then posts deposit-back notifications to it. Each test shows a code to the camera, waits for the
 * request and for what its reply shows, then checks sounds, toasts, tips, request parameters and
 * the log. The hub drops codes while an alert holds it, so tests settle the virtual clock between
 * scans.
 */
#include "ScanHubFixture.h"
#include "customers/OVNewCustomerVC.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "push/HLMessageParserManager.h"
#include "tickets/OVCarmenTipView.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVCheckTicketResultVC.h"
#include "tickets/OVRefundDepositTipView.h"
#include "uikit/UIColor+HLHexString.h"

#include "platform/foundation/NotificationCenter.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"
#include "support/UnreadableReplies.h"

#include <gtest/gtest.h>
#include <atomic>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::RecordedRequest;

namespace {

// A success reply that carries a message, like the ones the card and exhibitor gates show in their
// tip.
QJsonObject okWith(const QString &message) {
    QJsonObject reply = orvotest::ok();
    reply.insert(u"msg"_s, message);
    return reply;
}

// A reply file of the demo, by its name after the method.
QJsonObject demoReply(const QString &name) {
    // The path starts at the source tree root. A missing file yields an empty object, which the
    // handler then sends as the reply.
    QFile file(orvotest::sourceTree() + u"/demo/replies/"_s + name + u".json"_s);
    if (!file.open(QIODevice::ReadOnly)) return {};
    // Unparsable JSON also gives an empty object, because object() of a null document is empty.
    return QJsonDocument::fromJson(file.readAll()).object();
}

class HomeownerGate : public tickettest::ScanHubFixture {
protected:
    void SetUp() override {
        ScanHubFixture::SetUp();
        // As the demo answers: by ticket number, and the deposit refund apart.
        server.handle(kReview, [this](const RecordedRequest &request) {
            const QString number = request.params.value(u"ticket_num"_s);
            // Only the exact value 1 counts as a refund. Any other value, or no parameter at all,
            // gets the recorded check for that number.
            if (request.params.value(u"refund_deposit"_s) == u"1"_s)
                return FakeReply::json(
                    demoReply(u"harlo.erp.scene.tickets_review@refund_deposit=1@ticket_num="_s + number),
                    refunds);
            return FakeReply::json(tickettest::recordedCheck(number));
        });
        // The hub opens only after the handler is in place. It opens at gate 7, so reviews carry
        // entrance_id 7.
        hub = openHub(ScanType::HomeownerGate, gate());
    }
    OVRefundDepositTipView *panel() const { return hub->refundTipView(); }
    // Set by a test that reads what shows while a refund is out.
    std::atomic<FakeReply::Mode> refunds = FakeReply::Mode::Answer;
    // False until the hub has created the panel, so waits can poll it before the first reply.
    bool panelShown() const { return panel() && panel()->isVisible(); }
    // Looked up anywhere under the window; null while no alert exists.
    OVCheckTicketAlertView *alert() const { return window->findChild<OVCheckTicketAlertView *>(); }

    HLBarScanController *hub = nullptr;
};

TEST_F(HomeownerGate, APassingTicketOpensTheResultScreenKeptForPushedRefunds) {
    ASSERT_TRUE(scanAndWait(u"10001"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
    const RecordedRequest sent = server.last(kReview);
    EXPECT_EQ(sent.params.value(u"ticket_num"_s), u"10001"_s);
    EXPECT_EQ(sent.params.value(u"entrance_id"_s), u"7"_s);
    // A plain homeowner scan sends only the ticket number and the gate. source belongs to the card
    // gate, and refund_deposit and unique_code belong to the refund resend.
    EXPECT_FALSE(sent.params.contains(u"source"_s));
    EXPECT_FALSE(sent.params.contains(u"refund_deposit"_s));
    EXPECT_FALSE(sent.params.contains(u"unique_code"_s));
    EXPECT_EQ(sounds.playedNames(), kBeep);
    EXPECT_EQ(hub->checkTicketCtl(), top<OVCheckTicketResultVC>());
    settle(1);

    // The push channel reports the refund of this ticket's deposit.
    HLMessageParserManager &parser = HLMessageParserManager::shared();
    // The shared parser is switched to Ready for this message and back to NotReady afterwards, so
    // its state does not carry into other tests.
    parser.updateParserState(HLMessageParserManager::Ready);
    // The content is a JSON string nested inside the outer JSON. push_type 4 for this ticket
    // number is what should set refund_deposit to 4 below.
    parser.receivedOnlineMessage(
        uR"({"code":1,"content":"{\"push_type\":4,\"ticket_num\":\"10001\",\"review_id\":\"1\",\"note\":\"已退\"}"})"_s);
    const std::shared_ptr<OVCheckTicketResultModel> shown = top<OVCheckTicketResultVC>()->resultModel;
    // Each poll drains the parser's queue and then advances 0.05 s, so the update can reach the
    // shown model.
    EXPECT_TRUE(waitFor([&] {
        parser.waitForQueue();
        settle(0.05);
        return shown->refund_deposit == u"4"_s;
    }));
    parser.updateParserState(HLMessageParserManager::NotReady);

    // Back from the result screen the scanner takes codes again.
    navigation().popViewController(false);
    settle(1);
    EXPECT_TRUE(scanAndWait(u"10001"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
}

TEST_F(HomeownerGate, ASuspectTicketShowsTheReasonAndBlocksUntilTheAlertCloses) {
    // Ticket 10007 is answered with a suspect reason, which opens the alert rather than a result
    // screen.
    ASSERT_TRUE(scanAndWait(u"10007"_s, kReview, [&] { return alert() != nullptr; }));
    EXPECT_EQ(alert()->titleS(), u"疑似问题票原因"_s);
    EXPECT_EQ(alert()->contentS(), u"该票当日已在其他检票口入场三次"_s);
    EXPECT_EQ(sounds.playedNames(), kMismatch);
    ui.snapshot(u"scanner_suspect"_s);

    // Two seconds pass first, so a dropped second code can only be blamed on the open alert and
    // not on any delay after the first scan.
    settle(2);
    ASSERT_TRUE(scan(u"10001"_s));
    settle(0.5);
    // The review count must still be exactly one.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kReview, 1)) << "a code while the alert is up is dropped";

    ui.tap(alert()->doneBtn);
    // 0.6 s lets the alert close and the hub re-arm before the next scan.
    settle(0.6);
    EXPECT_TRUE(scanAndWait(u"10001"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
}

TEST_F(HomeownerGate, TheDepositQuestionResendsWithTheRefundOrOpensTheResult) {
    // Ticket 10006 is answered with the deposit question, which shows the refund panel and plays
    // no sound.
    ASSERT_TRUE(scanAndWait(u"10006"_s, kReview, [&] { return panelShown(); }));
    EXPECT_TRUE(sounds.playedNames().isEmpty()) << "the deposit question plays nothing";
    EXPECT_EQ(panel()->nameLabel->text(), u"陈静"_s);
    EXPECT_EQ(panel()->ticketLabel->text(), u"10006"_s);
    EXPECT_EQ(panel()->phoneLabel->text(), u"13600003333 票价50元"_s);
    EXPECT_EQ(panel()->barCode, u"10006"_s);
    // The panel starts 50 in from the left and is 100 narrower than the hub's view, which gives a
    // margin of 50 on each side.
    EXPECT_DOUBLE_EQ(panel()->frame().left(), 50);
    EXPECT_DOUBLE_EQ(panel()->frame().width(), hub->view()->bounds().width() - 100);
    ui.snapshot(u"scanner_refund_panel"_s);

    // Hold keeps the refund reply back, so the hidden panel and the progress toast can be seen
    // mid-request. Answer is restored before release.
    refunds = FakeReply::Mode::Hold;
    ui.tap(u"退还押金"_s);
    EXPECT_FALSE(panel()->isVisible());
    // A count of 2 is the first scan's review plus the refund resend.
    ASSERT_TRUE(waitFor([&] { return server.count(kReview) == 2; }));
    EXPECT_EQ(ui.hudText(hub->view()), u"退押金提交中"_s);
    refunds = FakeReply::Mode::Answer;
    server.release();
    ASSERT_TRUE(waitFor([&] { return top<OVCheckTicketResultVC>() != nullptr; }));
    const RecordedRequest sent = server.last(kReview);
    EXPECT_EQ(sent.params.value(u"ticket_num"_s), u"10006"_s);
    EXPECT_EQ(sent.params.value(u"refund_deposit"_s), u"1"_s);
    // The resend repeats the scanned code as unique_code.
    EXPECT_EQ(sent.params.value(u"unique_code"_s), u"10006"_s);
    EXPECT_EQ(sent.params.value(u"entrance_id"_s), u"7"_s);
    EXPECT_EQ(hub->checkTicketCtl(), top<OVCheckTicketResultVC>());
    EXPECT_EQ(sounds.playedNames(), kBeep);

    navigation().popViewController(false);
    settle(1);
    ASSERT_TRUE(scanAndWait(u"10006"_s, kReview, [&] { return panelShown(); }));
    // Declining sends nothing new: the result opens from the question's reply, so the count stays
    // at 3 (two scans plus one refund) and the hub keeps no controller.
    ui.tap(u"不退还"_s);
    settle(1);
    ASSERT_NE(top<OVCheckTicketResultVC>(), nullptr);
    EXPECT_EQ(top<OVCheckTicketResultVC>()->resultModel->ticket_num, u"10006"_s);
    EXPECT_EQ(hub->checkTicketCtl(), nullptr) << "a result without a check of its own is not kept";
    EXPECT_EQ(server.count(kReview), 3);
}

// The deposit question is an answer the gate expects: an information line, no error.
TEST_F(HomeownerGate, TheDepositQuestionLogsAtInformationLevel) {
    // Captures console output for the rest of the test.
    orvotest::ConsoleLog console;
    ASSERT_TRUE(scanAndWait(u"10006"_s, kReview, [&] { return panelShown(); }));
    const std::string logged = console.text();
    // The expected line names the method and code 97, the code the deposit question comes back
    // with.
    EXPECT_NE(logged.find("[info] harlo.erp.scene.tickets_review asks about the deposit: code 97"),
              std::string::npos)
        << logged;
    EXPECT_EQ(logged.find("[error]"), std::string::npos) << logged;
    // The ticket number must not appear anywhere in the log.
    EXPECT_EQ(logged.find("10006"), std::string::npos) << logged;
}

TEST_F(HomeownerGate, RefusalsAndLostRepliesShowTheMessageAndRearmAtOnce) {
    // A new code each time: the same one held in view is not checked again.
    const struct {
        const char *name;
        QString code;
        FakeReply reply;
        QString message;
    } cases[] = {
        {"refused", u"10003"_s, FakeReply::json(failure(96, u"该门票已作废"_s)), u"该门票已作废"_s},
        {"no reply", u"10004"_s, FakeReply::dropped(), u"请求超时，请稍后重试"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case sets its own reply for the review method before its scan.
        server.reply(kReview, c.reply);
        // Clearing the sounds makes the wait below end on this case's sound, not on the previous
        // case's.
        sounds.clear();
        // The wait ends on the first sound played, which both a refusal and a dropped reply
        // produce.
        ASSERT_TRUE(scanAndWait(c.code, kReview, [&] { return !sounds.played().isEmpty(); }));
        EXPECT_EQ(sounds.playedNames(), kMismatch);
        EXPECT_EQ(ui.hudText(hub->view()), c.message);
        // Neither outcome may open anything over the hub.
        EXPECT_EQ(top<HLBarScanController>(), hub);
        // 0.6 s lets the hub re-arm before the next case's scan.
        settle(0.6);
    }
    // The last refusal re-armed the scanner: the next code is checked.
    server.reply(kReview, tickettest::recordedCheck(u"10001"_s));
    EXPECT_TRUE(scanAndWait(u"10001"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
}

// One outcome at a gate that can show a tip: the reply, the sound it must play, and either the
// tip's message or, when tip is empty, the toast text.
struct TipCase {
    const char *name;
    FakeReply reply;
    QStringList sound;
    QString tip;  // empty: a toast instead
    QString toast;
};

class GatesWithoutRecord : public tickettest::ScanHubFixture {
protected:
    // Answers the method with the reply, shows the code and waits for the sound the answer plays.
    bool scanForSound(const QString &code, const QString &method, const FakeReply &reply) {
        // The reply is set before the scan so it answers this scan. The extra flush lets the tip
        // or toast appear before the checks.
        server.reply(method, reply);
        sounds.clear();
        if (!scanAndWait(code, method, [&] { return !sounds.played().isEmpty(); })) return false;
        ui.flush();
        return true;
    }
    // False before the hub first creates its tip view, so callers need no null check.
    static bool tipShown(const HLBarScanController *hub) {
        return hub->carmenTipView() && hub->carmenTipView()->isVisible();
    }
    // What a scan shows: a toast and no tip, or the tip with its message.
    void expectTipOrToast(HLBarScanController *hub, const TipCase &c) {
        if (c.tip.isEmpty()) {
            EXPECT_EQ(ui.hudText(hub->view()), c.toast);
            EXPECT_FALSE(tipShown(hub));
            return;
        }
        // ASSERT stops only this helper. Callers wrap it in ASSERT_NO_FATAL_FAILURE so the test
        // stops too.
        ASSERT_TRUE(tipShown(hub));
        EXPECT_EQ(hub->carmenTipView()->messageLabel->text(), c.tip);
    }
};

// When openHub gets no gate, neither the review nor the exhibitor check sends entrance_id.
TEST_F(GatesWithoutRecord, NoGateSendsNoEntrance) {
    server.reply(kReview, tickettest::recordedCheck(u"10001"_s));
    server.reply(kExhibitor, orvotest::ok());
    openHub(ScanType::HomeownerGate);
    ASSERT_TRUE(scanAndWait(u"10001"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
    EXPECT_FALSE(server.last(kReview).params.contains(u"entrance_id"_s));

    openHub(ScanType::ExhibitorGate);
    ASSERT_TRUE(scanAndWait(u"EX0001"_s, kExhibitor, [&] {
        // The exhibitor wait needs a sound and the tip view to exist; whether the tip is visible
        // is not checked.
        return !sounds.played().isEmpty() && top<HLBarScanController>()->carmenTipView();
    }));
    EXPECT_FALSE(server.last(kExhibitor).params.contains(u"entrance_id"_s));
    EXPECT_EQ(server.last(kExhibitor).params.value(u"unique_code"_s), u"EX0001"_s);
}

TEST_F(GatesWithoutRecord, TheCardGateShowsItsTipForASecondAndRearmsAtOnce) {
    const TipCase cases[] = {
        {"passed", FakeReply::json(okWith(u"扫描成功"_s)), kBeep, u"扫描成功"_s, {}},
        {"no such ticket", FakeReply::json(failure(98, u"没有该门票"_s)), kMismatch, u"没有该门票"_s, {}},
        {"refused", FakeReply::json(failure(96, u"该门票已作废"_s)), kMismatch, {}, u"该门票已作废"_s},
    };
    // The card gate is opened with gate 7, yet its requests must carry no entrance_id.
    HLBarScanController *hub = openHub(ScanType::CardGate, gate());
    for (const TipCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scanForSound(u"20001"_s, kReview, c.reply));
        EXPECT_EQ(sounds.playedNames(), c.sound);
        const RecordedRequest sent = server.last(kReview);
        // source 10 is what the card gate adds to each review.
        EXPECT_EQ(sent.params.value(u"source"_s), u"10"_s);
        EXPECT_FALSE(sent.params.contains(u"entrance_id"_s)) << "the card gate checks without a gate";
        ASSERT_NO_FATAL_FAILURE(expectTipOrToast(hub, c));
        if (!c.tip.isEmpty()) {
            EXPECT_EQ(hub->carmenTipView()->barcodeLabel->text(), u"票号 : 20001"_s);
            if (c.sound == kMismatch) ui.snapshot(u"scanner_card_gate_tip"_s);
            // After 0.6 s the tip is still up. After another 0.6 s, past one second in all, it
            // must be gone; the toast case checks only the second step.
            settle(0.6);
            EXPECT_TRUE(hub->carmenTipView()->isVisible());
        }
        settle(0.6);
        EXPECT_FALSE(tipShown(hub));
    }
}

// The second tip appears 0.6 s after the first. The first tip's timer hides it at about one
// second, so 0.5 s later it is already gone.
TEST_F(GatesWithoutRecord, TwoCardGateTipsWithinASecondHideEarly) {
    server.reply(kReview, okWith(u"扫描成功"_s));
    HLBarScanController *hub = openHub(ScanType::CardGate);
    ASSERT_TRUE(scanAndWait(u"20001"_s, kReview, [&] { return tipShown(hub); }));
    settle(0.6);
    ASSERT_TRUE(scanAndWait(u"20002"_s, kReview,
                            [&] { return hub->carmenTipView()->barcodeLabel->text().endsWith(u"20002"_s); }));
    settle(0.5);
    EXPECT_FALSE(hub->carmenTipView()->isVisible()) << "the first tip's timer hides the second";
}

// Failure codes up to 999 and a lost reply show in the tip, while code 1000 and above shows as a
// toast.
TEST_F(GatesWithoutRecord, TheExhibitorGateTipsUpTo999AndToastsAbove) {
    const TipCase cases[] = {
        {"passed", FakeReply::json(okWith(u"商家入场成功"_s)), kBeep, u"商家入场成功"_s, {}},
        {"999", FakeReply::json(failure(999, u"商家码已使用"_s)), kMismatch, u"商家码已使用"_s, {}},
        {"1000", FakeReply::json(failure(1000, u"商家码无效"_s)), kMismatch, {}, u"商家码无效"_s},
        {"no reply", FakeReply::dropped(), kMismatch, u"请求超时，请稍后重试"_s, {}},
    };
    HLBarScanController *hub = openHub(ScanType::ExhibitorGate, gate());
    for (const TipCase &c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(scanForSound(u"EX0001"_s, kExhibitor, c.reply));
        EXPECT_EQ(sounds.playedNames(), c.sound);
        EXPECT_EQ(server.last(kExhibitor).params.value(u"entrance_id"_s), u"7"_s);
        ASSERT_NO_FATAL_FAILURE(expectTipOrToast(hub, c));
        // 1.2 s lets the tip of about one second hide before the next case.
        settle(1.2);
    }
}

// The parser hands an unreadable reply on as a failure with code 0: no gate may take that code for a pass.
TEST_F(GatesWithoutRecord, AnUnreadableReplyNeverSoundsOrShowsAsAPass) {
    const QString unreadable = u"请求失败，请稍后重试"_s;
    const struct {
        const char *name;
        ScanType type;
        QString method;
        bool tip;  // the exhibitor gate shows a failure under 1000 in its tip, the others in a toast
    } gates[] = {
        {"homeowner gate", ScanType::HomeownerGate, kReview, false},
        {"card gate", ScanType::CardGate, kReview, false},
        {"exhibitor gate", ScanType::ExhibitorGate, kExhibitor, true},
    };
    // Every unreadable reply from the support set is tried at each gate.
    const std::vector<orvotest::UnreadableReply> replies = orvotest::unreadableReplies();
    for (const auto &g : gates) {
        HLBarScanController *hub = openHub(g.type, gate());
        int round = 0;
        for (const orvotest::UnreadableReply &reply : replies) {
            SCOPED_TRACE(std::string(g.name) + ", " + reply.name);
            // The round number gives a new code on each scan: 20001, 20002, and so on, with round
            // 10 giving 200010. The round restarts at each gate.
            ASSERT_TRUE(scanForSound(u"2000%1"_s.arg(++round), g.method, reply.reply));
            EXPECT_EQ(sounds.playedNames(), kMismatch);
            EXPECT_EQ(tipShown(hub), g.tip);
            if (tipShown(hub)) {
                EXPECT_EQ(hub->carmenTipView()->messageLabel->text(), unreadable);
                // The tip shows the failure text in the colour FE4539.
                EXPECT_EQ(hub->carmenTipView()->messageLabel->textColor(), colorWithHexString(u"FE4539"_s));
            } else {
                EXPECT_EQ(ui.hudText(hub->view()), unreadable);
            }
            EXPECT_EQ(top<HLBarScanController>(), hub) << "nothing opened over the gate";
            // A long message stays three seconds; then the gate takes the next code.
            settle(3.5);
            // By then the hub's delay flag is cleared, so the gate accepts the next code.
            EXPECT_FALSE(hub->enalbeScanRusultForDelay);
        }
    }
}

// businessDelayFinish is called directly to leave re-arm work pending, and then the hub is closed.
// The settles after its deletion must pass without that pending work touching it.
TEST_F(GatesWithoutRecord, PendingOpeningsAndTipHidingDieWithTheScanner) {
    server.reply(kReview, okWith(u"扫描成功"_s));
    QPointer<HLBarScanController> hub = openHub(ScanType::CardGate);
    ASSERT_TRUE(scanAndWait(u"20001"_s, kReview, [&] { return tipShown(hub); }));
    hub->businessDelayFinish();
    ui.tap(hub->backButton);
    settle(0.3);
    // The QPointer turns null once the hub object is deleted.
    EXPECT_TRUE(waitFor([&] { return hub.isNull(); }));
    settle(2);

    // The new-customer type: the form takes the scanner's place while two openings are still due.
    hub = openHub(ScanType::NewCustomer);
    hub->businessDelayFinish();
    hub->businessDelayFinish();
    // A scan at a new-customer hub replaces the hub with the form, and the form receives the
    // scanned code.
    ASSERT_TRUE(scan(u"30001"_s));
    settle(0.3);
    EXPECT_TRUE(waitFor([&] { return hub.isNull(); }));
    settle(2);
    ASSERT_NE(top<OVNewCustomerVC>(), nullptr);
    EXPECT_EQ(top<OVNewCustomerVC>()->qrScanCodeS, u"30001"_s);
}

// Only the method and the failure code may reach the log, never message text or scanned codes.
TEST_F(GatesWithoutRecord, LogLinesCarryTheMethodAndTheCodeOnly) {
    const orvotest::ConsoleLog console;
    // The refusal text includes a phone number, so its absence shows that message text is not
    // logged.
    server.reply(kReview, failure(96, u"该门票已作废 13900001111"_s));
    server.reply(kExhibitor, failure(1000, u"商家码无效"_s));
    openHub(ScanType::HomeownerGate);
    EXPECT_TRUE(scanAndWait(u"T-31415"_s, kReview, [&] { return !sounds.played().isEmpty(); }));
    openHub(ScanType::ExhibitorGate);
    sounds.clear();
    EXPECT_TRUE(scanAndWait(u"EX-27182"_s, kExhibitor, [&] { return !sounds.played().isEmpty(); }));
    const QString log = QString::fromStdString(console.text());
    EXPECT_TRUE(log.contains(u"harlo.erp.scene.tickets_review failed with code 96"_s)) << console.text();
    EXPECT_TRUE(log.contains(u"harlo.erp.appticket.checkSellerExhibitorCode failed with code 1000"_s))
        << console.text();
    // 作废 is part of the refusal message, so its absence also shows that no part of the message
    // text is logged.
    for (const QString &secret : {u"13900001111"_s, u"T-31415"_s, u"EX-27182"_s, u"作废"_s})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

// The result screen of a passed ticket, open over the scanner, hears the pushed refunds.
class PushedRefund : public tickettest::ScanHubFixture {
protected:
    // A passing scan of 10004 opens the result screen. The shared model is kept as shown, and a
    // copy of it as before, for comparison.
    void SetUp() override {
        ScanHubFixture::SetUp();
        server.reply(kReview, tickettest::recordedCheck(u"10004"_s));
        hub = openHub(ScanType::HomeownerGate);
        ASSERT_TRUE(
            scanAndWait(u"10004"_s, kReview, [&] { return top<OVCheckTicketResultVC>() != nullptr; }));
        shown = top<OVCheckTicketResultVC>()->resultModel;
        // The review_id cases need at least one history entry.
        ASSERT_GE(shown->history_list.size(), 1);
        // A value copy, while shown is the live model the screen updates.
        before = *shown;
    }
    // Posts the deposit-back notification the result screen listens for, with whatever payload the
    // test gives.
    void post(const QVariant &object) {
        platform::NotificationCenter::defaultCenter().post(OVNotificationKeyForDepositBackNotification,
                                                           object);
    }
    // Compares only the two fields a refund can change.
    bool unchanged() const {
        return shown->refund_deposit == before.refund_deposit && shown->history_list == before.history_list;
    }
    HLBarScanController *hub = nullptr;
    std::shared_ptr<OVCheckTicketResultModel> shown;
    OVCheckTicketResultModel before;
};

TEST_F(PushedRefund, UpdatesOnlyTheTicketItNames) {
    const QString firstId = before.history_list.first().mId;
    // A payload that is not a dictionary must change nothing.
    post(QVariant(u"not a dictionary"_s));
    EXPECT_TRUE(unchanged());

    post(
        QVariant(QJsonObject{{u"ticket_num"_s, u"99999"_s}, {u"review_id"_s, firstId}, {u"note"_s, u"x"_s}}));
    EXPECT_TRUE(unchanged()) << "another ticket only reloads";

    // Right ticket, unknown review id: refund_deposit becomes 4, but no history entry changes.
    post(QVariant(
        QJsonObject{{u"ticket_num"_s, u"10004"_s}, {u"review_id"_s, u"nobody"_s}, {u"note"_s, u"x"_s}}));
    EXPECT_EQ(shown->refund_deposit, u"4"_s);
    EXPECT_EQ(shown->history_list, before.history_list);

    // A matching review id without a note still updates that entry's note.
    post(QVariant(QJsonObject{{u"ticket_num"_s, u"10004"_s}, {u"review_id"_s, firstId}}));
    EXPECT_EQ(shown->history_list.first().refund_deposit_note, u"(null)"_s) << "a missing note prints as nil";

    // With a note, the matching first entry takes its text.
    post(QVariant(
        QJsonObject{{u"ticket_num"_s, u"10004"_s}, {u"review_id"_s, firstId}, {u"note"_s, u"押金已退"_s}}));
    EXPECT_EQ(shown->history_list.first().refund_deposit_note, u"押金已退"_s);
}

}  // namespace
