// The redemption screen's scanner side: its tabs and fair list, the scan gate, typed codes, the tab
// switch, the torch, the camera permission, and what it leaves behind when it goes.
#include "RedeemScreenFixture.h"

#include "gifts/HLInputAlertController.h"
#include "platform/scan/CodeReader.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/system/DisplayAwake.h"
#include "platform/system/StatusBar.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "support/FakeCameraPermission.h"
#include "support/SentRequests.h"

#include <gtest/gtest.h>
#include <atomic>
#include <memory>

using namespace Qt::StringLiterals;
using namespace redeemscreen;

namespace {

// The note call's method name, built on the fixture's kPrefix like the other method names, and
// used only by the phone-made ticket case below.
const QString kNote = kPrefix + u"set_tickets_duijiang_note"_s;
// A second gift code, different from kGift, so the gate can be tried with a code other than the
// one last taken.
const QString kGift2 = u"6901234502"_s;

class RedeemScanner : public RedeemScreenFixture {};

// Opening sends the fair-list request at once. Its four fixed parameters are read from the last
// recorded request, and the fair ids it was answered with are joined by a comma.
TEST_F(RedeemScanner, OpensWithSixTabsAndAsksForTheFairsWithItsFourFixedKeys) {
    open();
    EXPECT_EQ(screen->categoryView()->titles(),
              (QStringList{u"兑奖"_s, u"退奖"_s, u"换奖"_s, u"欠条"_s, u"换欠条"_s, u"退单"_s}));
    EXPECT_EQ(screen->fairIds(), u"12,15"_s);
    const orvotest::RecordedRequest fairs = server.last(kFairList);
    EXPECT_EQ(fairs.params.value(u"all"_s), u"0"_s);
    EXPECT_EQ(fairs.params.value(u"nooutdate"_s), u"1"_s);
    EXPECT_EQ(fairs.params.value(u"front_par"_s), u"1"_s);
    EXPECT_EQ(fairs.params.value(u"status"_s), u"1"_s);
    ASSERT_TRUE(screen->listCtl(0));
    EXPECT_EQ(list(), screen->listCtl(0));
    EXPECT_EQ(list()->listType(), 0u);
    // The same value as scannerHeight(375) in the metrics test.
    EXPECT_EQ(screen->scannerHeight(), 234);
    EXPECT_EQ(screen->searchTextField()->maxLength, 18);
    EXPECT_TRUE(ui.showsText(u"输入门票/订单/礼品编码"_s));
    EXPECT_TRUE(ui.showsText(u"轻触照亮"_s));
    EXPECT_TRUE(navigation().isNavigationBarHidden());
    ui.snapshot(u"redeem_screen_empty"_s);
}

TEST_F(RedeemScanner, TheSameCodeWithinTwoSecondsOfItsHandlingIsTakenOnce) {
    open();
    // The first scan of kGift is handled with the notice, one beep and one heavy impact. This
    // moment is time zero for the trace below.
    ASSERT_TRUE(scan(kGift));
    EXPECT_EQ(notice(), u"请先录入门票编号"_s);
    EXPECT_EQ(sounds.playedNames(), QStringList{u"scannedCodeBeep"_s});
    EXPECT_EQ(haptics.impacts().size(), 1);
    EXPECT_EQ(haptics.impacts().first(), platform::media::HapticImpact::Style::Heavy);

    // t = 1.5 s: the same code read again falls inside the two-second window and is dropped.
    settle(1.5);
    ASSERT_TRUE(scan(kGift));
    EXPECT_EQ(sounds.played().size(), 1) << "dropped without a sign";
    // Another gift shows the gate: the same one read again just before the re-arm would still be in view.
    settle(0.4);
    ASSERT_TRUE(scan(kGift2));
    EXPECT_EQ(sounds.played().size(), 1) << "1.9 s after the re-arm was asked for";

    // t = 2.1 s: past the window, so kGift2 is taken with a second beep and a second impact.
    settle(0.2);
    ASSERT_TRUE(scan(kGift2));
    EXPECT_EQ(sounds.played().size(), 2) << "taken after the re-arm";
    EXPECT_EQ(haptics.impacts().size(), 2);

    // A newer re-arm replaces the pending one: typed codes ask for one too.
    settle(1.5);
    // t = 3.6 s: the typed code is refused with the notice, and this refusal asks for a new
    // re-arm, which replaces the pending one.
    type(u"123"_s);
    EXPECT_EQ(notice(), u"请输入正确的门票/订单/礼品编码"_s);
    settle(1.0);
    ASSERT_TRUE(scan(kGift));
    EXPECT_EQ(sounds.played().size(), 2) << "2.5 s after the scan but 1 s after the typed code";
    // t = 5.7 s, which is 2.1 s after the typed code, so kGift is taken again.
    settle(1.1);
    ASSERT_TRUE(scan(kGift));
    EXPECT_EQ(sounds.played().size(), 3);
}

// Two gifts take turns in the picture behind an alert: those reads neither count nor free the gift taken
// before it, which is still in view when the alert is answered; the other is taken once read after it.
TEST_F(RedeemScanner, ACodeReadBehindAnAlertDoesNotFreeTheCodeInView) {
    open();
    ASSERT_TRUE(scan(kGift));
    settle(0.1);
    // The alert goes up 0.1 s after kGift was taken. The loop then reads kGift2 and kGift in turn,
    // fifteen frames each at 0.1 s, for nine seconds in all.
    screen->shouldDisplaySuccessAlertCtl(0, {});
    for (int turn = 0; turn < 3; ++turn) {
        for (const QString &gift : {kGift2, kGift}) {
            for (int frame = 0; frame < 15; ++frame) {
                ASSERT_TRUE(scan(gift));
                settle(0.1);
            }
        }
    }
    EXPECT_EQ(sounds.played().size(), 1) << "no beep under an alert";
    ui.tap(u"继续兑奖"_s);
    // Thirty frames of kGift, three seconds after the alert is answered, leave the beep count at
    // one.
    for (int frame = 0; frame < 30; ++frame) {
        ASSERT_TRUE(scan(kGift));
        settle(0.1);
    }
    EXPECT_EQ(sounds.played().size(), 1) << "the gift in view as the alert closed is taken again";
    // kGift2 comes right after the last kGift frame with no settle, and still beeps.
    ASSERT_TRUE(scan(kGift2));
    EXPECT_EQ(sounds.played().size(), 2) << "the other gift, read after the alert, is taken";
}

TEST_F(RedeemScanner, TypedCodesAreAlwaysTakenSilentlyAndAlertsHoldScansSilently) {
    open();
    // kGift is taken here, so the gate is shut for the typed code that follows.
    ASSERT_TRUE(scan(kGift));
    type(u"69012345AB"_s);
    EXPECT_EQ(notice(), u"请输入正确的门票/订单/礼品编码"_s) << "typed while the gate is shut";
    EXPECT_EQ(screen->searchTextField()->text(), QString()) << "the field empties";
    // An empty string typed gives the same notice as a malformed code.
    type(QString());
    EXPECT_EQ(notice(), u"请输入正确的门票/订单/礼品编码"_s) << "an empty field";
    EXPECT_EQ(sounds.played().size(), 1);

    // Waits past the two-second window, so that only the alert can hold the next scan.
    settle(2.1);
    screen->shouldDisplaySuccessAlertCtl(0, {});
    settle(0.5);
    ASSERT_TRUE(scan(kTicket));
    EXPECT_EQ(sounds.played().size(), 1) << "no beep under an alert";
    EXPECT_EQ(haptics.impacts().size(), 1);
    EXPECT_TRUE(orvotest::nothingSent(server, kFindTicket));
    ui.tap(u"继续兑奖"_s);
    // The ticket read under the alert was not counted, so the same ticket read again here is
    // looked up and beeps.
    settle(0.5);
    ASSERT_TRUE(scan(kTicket));
    EXPECT_TRUE(answered(kFindTicket, 1, [&] { return list()->ticketInputed(); }));
    EXPECT_EQ(sounds.played().size(), 2);
}

// A card that waits for the person's answer, whoever put it up, holds the camera and the code field past
// the re-arm: an open order read or typed behind it is looked up only once the card is answered, so the
// order's amount card never takes the card's place.
TEST_F(RedeemScanner, ACardThatWaitsForAnAnswerHoldsEveryCodeUntilItIsAnswered) {
    // The two answers the note card offers; the answer step taps the first.
    const QJsonArray notes{u"朋友介绍"_s, u"电视广告"_s};
    const struct {
        const char *name;
        // Puts the card up, an open order typed into the code field beneath it.
        std::function<void()> raise;
        std::function<bool()> up;
        std::function<void()> answer;
    } cases[] = {
        {"the note card of a ticket made from a phone",
         [&] {
             open(1, notes);
             // The phone lookup fails, which brings up the offer to create a ticket, and the
             // creation reply is held.
             server.reply(kFindTicket, orvotest::failure(2, u"未找到该手机号的门票"_s));
             server.reply(kPhoneToTicket, held(orvotest::ok(ticketJson(u"202410120009"_s))));
             type(kPhone);
             ASSERT_TRUE(waitFor([&] { return ui.showsText(u"创建"_s); }));
             ui.tap(u"创建"_s);
             ASSERT_TRUE(waitFor([&] { return server.count(kPhoneToTicket) == 1; }));
             // The open order is typed while the creation reply is held, so it is already in the
             // field when the note card appears after the release.
             ui.type(screen->searchTextField(), kOrder);
             server.release();
             ASSERT_TRUE(waitFor([&] { return presented<HLInputAlertController>() != nullptr; }));
         },
         [&] { return presented<HLInputAlertController>() != nullptr; },
         [&] {
             ui.tap(u"朋友介绍"_s);
             ui.tap(presented<HLInputAlertController>()->doneBtn);
             ASSERT_TRUE(
                 waitFor([&] { return server.count(kNote) == 1 && !presented<HLInputAlertController>(); }));
         }},
        {"the switch question over a ticket",
         [&] {
             // The ticket lookup succeeds, so enterTicket leaves a ticket shown and the tab tap
             // must ask the switch question.
             server.reply(kFindTicket, orvotest::ok(ticketJson()));
             open();
             ASSERT_NO_FATAL_FAILURE(enterTicket());
             ui.type(screen->searchTextField(), kOrder);
             ui.tap(screen->categoryView()->titleLabel(1));
             ASSERT_TRUE(waitFor([&] { return ui.showsText(u"切换会清空当前已有数据，您确认切换？"_s); }));
         },
         [&] { return ui.showsText(u"切换会清空当前已有数据，您确认切换？"_s); }, [&] { ui.tap(u"取消"_s); }},
    };
    // Scripted once for both cases: the note call succeeds, and the order lookup answers with an
    // open order.
    server.reply(kNote, orvotest::ok());
    server.reply(kOrderInfo, orvotest::ok(orderJson(kOrder, {{"order_open", 1}})));
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        c.raise();
        // 2.1 s is past the two-second window, so only the card can be holding the scan and the
        // typed order.
        settle(2.1);
        // Taken as a baseline because the earlier steps of a case may already have beeped.
        const qsizetype beeps = sounds.played().size();
        ASSERT_TRUE(scan(kOrder));
        // Sends the typed order, where the field still has the keyboard.
        ui.pressReturn();
        settle(1);
        EXPECT_TRUE(orvotest::nothingSent(server, kOrderInfo)) << "nothing looked up behind the card";
        EXPECT_EQ(sounds.played().size(), beeps);
        EXPECT_TRUE(c.up()) << "the card waits on";
        // The order's amount card has not taken the waiting card's place.
        EXPECT_EQ(screen->currentAlert(), nullptr);
        EXPECT_EQ(screen->searchTextField()->text(), kOrder) << "the typed order waits in the field";

        c.answer();
        settle(0.5);
        ASSERT_TRUE(scan(kOrder));
        // Once the card is answered, the same order scanned half a second later is looked up, and
        // its amount card becomes the current alert.
        ASSERT_TRUE(answered(kOrderInfo, 1, [&] { return screen->currentAlert() != nullptr; }));
        EXPECT_EQ(sounds.played().size(), beeps + 1);

        settle(0.5);
        // Dismisses whatever is presented, returns to the root and clears the recorded requests,
        // so the next case starts from the home screen with an empty log.
        if (auto *shown = presented<platform::ViewController>()) shown->dismissViewController(false);
        navigation().popToRootViewController(false);
        settle(1);
        server.clearRequests();
    }
}

TEST_F(RedeemScanner, NoFairOpenShowsItsNoticeAndAsksAgainWithTheNextScannedCode) {
    // An empty fair list is what makes the screen report that no fair is open.
    server.reply(kFairList, orvotest::ok(QJsonArray()));
    open(0, {}, false);
    ASSERT_TRUE(waitFor([&] { return notice() == u"所在城市无活动信息"_s; })) << "the view-load request speaks too";
    settle(2);
    ASSERT_TRUE(scan(kTicket));
    // The scan asks for the fairs again, which is the second request. The empty answer repeats the
    // notice, and no ticket lookup follows.
    ASSERT_TRUE(answered(kFairList, 2, [&] { return notice() == u"所在城市无活动信息"_s; }));
    EXPECT_TRUE(orvotest::nothingSent(server, kFindTicket)) << "nothing looked up";

    // From here the list answers with fair 7. The next scan's fresh request finds it, and the
    // lookup carries fair_id 7, making three fair-list requests in all.
    server.reply(kFairList, orvotest::ok(QJsonArray{QJsonObject{{"id", "7"}}}));
    settle(2.1);
    ASSERT_TRUE(scan(kTicket));
    ASSERT_TRUE(answered(kFindTicket, 1, [&] { return list()->ticketInputed(); }));
    EXPECT_EQ(server.count(kFairList), 3);
    EXPECT_EQ(server.last(kFindTicket).params.value(u"fair_id"_s), u"7"_s);
    EXPECT_EQ(notice(), QString());
}

TEST_F(RedeemScanner, ACodeBeforeTheFairsAnsweredGoesThroughTheFairListAndCancelsTheFirstSilently) {
    // The first list is held, every later one answered at once: scripted before the first arrives, so that
    // no later script can reach the first request between its arrival and its answer.
    const auto lists = std::make_shared<std::atomic<int>>(0);
    // The handler is copied into the server, so the counter sits behind a shared_ptr that the copy
    // keeps alive. The first call returns fair 12 in hold mode, and each later call returns fairs
    // 12 and 15 at once.
    server.handle(kFairList, [lists](const orvotest::RecordedRequest &) {
        if ((*lists)++ == 0)
            return orvotest::FakeReply::json(orvotest::ok(QJsonArray{QJsonObject{{"id", 12}}}),
                                             orvotest::FakeReply::Mode::Hold);
        return orvotest::FakeReply::json(
            orvotest::ok(QJsonArray{QJsonObject{{"id", 12}}, QJsonObject{{"id", 15}}}));
    });
    open(0, {}, false);
    // The first, held request is out before the ticket is typed.
    ASSERT_TRUE(waitFor([&] { return server.count(kFairList) == 1; }));
    // Typed while the fairs are unanswered: the screen sends a second fair-list request, and the
    // lookup uses that answer, 12,15.
    type(kTicket);
    ASSERT_TRUE(answered(kFindTicket, 1, [&] { return list()->ticketInputed(); }));
    EXPECT_EQ(server.count(kFairList), 2);
    EXPECT_EQ(server.last(kFindTicket).params.value(u"fair_id"_s), u"12,15"_s);
    EXPECT_TRUE(sounds.played().isEmpty()) << "typed: no sound";
    // Releasing the first reply, which lists only fair 12, changes neither the notice nor the fair
    // ids.
    server.release();
    settle(0.5);
    EXPECT_EQ(notice(), QString()) << "the cancelled request says nothing";
    EXPECT_EQ(screen->fairIds(), u"12,15"_s);
}

TEST_F(RedeemScanner, AFailedOrLostFairListShowsItsMessageAndTheNextCodeAsksAgain) {
    const struct {
        const char *name;
        orvotest::FakeReply reply;
        QString shown;
    } cases[] = {
        {"refused", orvotest::FakeReply::json(orvotest::failure(3, u"无权限查看活动"_s)),
         u"无权限查看活动"_s},
        {"no answer", orvotest::FakeReply::dropped(), u"请求超时，请稍后重试"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Cleared for each case, so the count of two below is the request made on opening plus the
        // one the scan asks for.
        server.clearRequests();
        server.reply(kFairList, c.reply);
        open(0, {}, false);
        ASSERT_TRUE(waitFor([&] { return notice() == c.shown; }));
        settle(1.5);
        ASSERT_TRUE(scan(kTicket));
        ASSERT_TRUE(answered(kFairList, 2, [&] { return notice() == c.shown; }));
        EXPECT_TRUE(orvotest::nothingSent(server, kFindTicket));
        // Leaves the screen so the next case opens a fresh one.
        navigation().popViewController(false);
        settle(1);
    }
}

TEST_F(RedeemScanner, ASwitchWithATicketShownAsksFirst) {
    open();
    // With nothing entered, the switch needs no question.
    tab(1);
    EXPECT_EQ(list(), screen->listCtl(1)) << "an empty list switches at once";
    ASSERT_NO_FATAL_FAILURE(enterTicket());
    tab(2);
    ASSERT_TRUE(ui.showsText(u"切换会清空当前已有数据，您确认切换？"_s));
    ui.snapshot(u"redeem_tab_switch_question"_s);
    ui.tap(u"取消"_s);
    settle(0.5);
    EXPECT_EQ(screen->categoryView()->selectedIndex(), 1);
    EXPECT_EQ(list(), screen->listCtl(1));
    EXPECT_TRUE(list()->ticketInputed()) << "取消 keeps tab and data";

    // After 取消 kept tab 1 and its ticket, the second switch is confirmed. It moves to tab 2 and
    // empties list 1.
    tab(2);
    ui.tap(u"确定"_s);
    settle(0.5);
    EXPECT_EQ(screen->categoryView()->selectedIndex(), 2);
    EXPECT_EQ(list(), screen->listCtl(2));
    EXPECT_FALSE(screen->listCtl(1)->ticketInputed()) << "确定 clears the list it leaves";
}

TEST_F(RedeemScanner, LeavingPutsBackTheIdleTimerAndStatusBarItFound) {
    // Runs once with the display allowed to sleep and once kept awake, both with the default
    // status bar, so leaving must restore whichever state it found.
    for (const bool foundAwake : {false, true}) {
        SCOPED_TRACE(foundAwake ? "found awake" : "found asleep");
        platform::system::DisplayAwake::setKeepAwake(foundAwake);
        platform::system::StatusBar::setStyle(platform::system::StatusBar::kStyleDefault);
        open();
        EXPECT_TRUE(platform::system::DisplayAwake::keepsAwake());
        EXPECT_EQ(platform::system::StatusBar::style(), platform::system::StatusBar::kStyleLightContent);
        EXPECT_EQ(screen->preferredStatusBarStyle(), platform::system::StatusBar::kStyleLightContent);
        // A QPointer, so the check after leaving holds whether the reader was stopped or
        // destroyed; a null pointer also passes.
        QPointer<platform::scan::CodeReader> reader = screen->barcodeReader();
        ASSERT_TRUE(reader);
        EXPECT_TRUE(reader->isRunning());
        ui.tap(screen->backButton());
        settle(1);
        EXPECT_EQ(navigation().topViewController(), home);
        EXPECT_EQ(platform::system::DisplayAwake::keepsAwake(), foundAwake);
        EXPECT_EQ(platform::system::StatusBar::style(), platform::system::StatusBar::kStyleDefault);
        // The last two styles the fake status bar recorded must be 1 and then 0.
        EXPECT_EQ(statusBar.styles().mid(statusBar.styles().size() - 2), (QList<int>{1, 0}));
        EXPECT_FALSE(reader && reader->isRunning()) << "the camera rests";
    }
    // DisplayAwake is process-wide, so the keep-awake flag is put back for later tests.
    platform::system::DisplayAwake::setKeepAwake(false);
}

TEST_F(RedeemScanner, TheTorchHintFollowsTheTorch) {
    open();
    EXPECT_EQ(screen->flashTipLabel()->text(), u"轻触照亮"_s);
    ui.tap(screen->flashButton());
    // The hint text follows the button's selected state on each tap.
    EXPECT_TRUE(screen->flashButton()->isSelected());
    EXPECT_EQ(screen->flashTipLabel()->text(), u"轻触关闭"_s);
    ui.tap(screen->flashButton());
    EXPECT_EQ(screen->flashTipLabel()->text(), u"轻触照亮"_s);
}

TEST_F(RedeemScanner, ARefusedCameraSaysHowToAllowItAndCodesCanStillBeTyped) {
    // The fake permission is set to denied before open, so the screen makes no reader and shows
    // the alert instead.
    orvotest::FakeCameraPermission permission;
    permission.status = platform::scan::CameraPermission::kDenied;
    open();
    auto *alert = presented<platform::AlertController>();
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), u"相机被禁用"_s);
    EXPECT_EQ(alert->message(), u"请在iPhone的\"设置-隐私-相机\"中允许Orvo访问你的相机"_s);
    EXPECT_FALSE(screen->barcodeReader());
    EXPECT_FALSE(screen->qRScanView()->isDeviceReadying());
    settle(0.5);
    // Confirming the alert opens the app-settings: URL. The recorded URLs are cleared because that
    // list is global.
    ui.tap(u"确定"_s);
    settle(1);
    EXPECT_EQ(platform::system::openedURLs(), QStringList{u"app-settings:"_s});
    platform::system::clearOpenedURLs();
    // A typed ticket is still looked up without a camera.
    type(kTicket);
    EXPECT_TRUE(answered(kFindTicket, 1, [&] { return list()->ticketInputed(); }));
}

}  // namespace
