/*
 * Drives the card gate's bluetooth scan screen the way a scanner gun does: it types a code into
 * the focused field and presses Return, which sends a ticket-review request and shows the reply
 * under the field with a sound. SetUp reaches the screen through the hub's button, and scan()
 * waits for the request and for a new sound, counting the sounds so each later scan waits only for
 * its own. The tests check the request's parameters and the reply text with its colours and
 * sounds, toasts for refusals and failures, the log lines, and the keyboard manager and display
 * keep-awake state. TearDown restores the keep-awake and keyboard settings the screen changed,
 * since the window goes without the screen disappearing.
 */
#include "tickets/HLBlueScanResultController.h"

#include "TicketCheckFixture.h"
#include "platform/media/SoundRecorder.h"
#include "platform/system/DisplayAwake.h"
#include "platform/system/DisplayAwakeRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/KeyboardManager.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenChangeHold.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"
#include "support/UnreadableReplies.h"
#include "tickets/HLBarScanController.h"
#include "uikit/UIColor+Theme.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;

namespace {

// The colour the tests expect on the refused part of the result text.
const QColor kRed(0xFE, 0x45, 0x39);

// The card gate's scanner, reached as a person does: "卡门" opens the scanner, its "蓝牙扫码" this screen.
class ScannerGun : public tickettest::TicketCheckFixture {
protected:
    void SetUp() override {
        TicketCheckFixture::SetUp();
        auto *hub = new HLBarScanController;
        // The card gate's type code is what makes the hub offer the bluetooth button tapped below.
        hub->codeScanFromType = scanTypeCode(ScanType::CardGate);
        show(new platform::ViewController);
        navigation().pushViewController(hub, false);
        settle(0.5);
        ui.tap(u"蓝牙扫码"_s);
        settle(1);
        screen = top<HLBlueScanResultController>();
        ASSERT_NE(screen, nullptr);
    }
    void TearDown() override {
        // The window goes without the screen disappearing: hand back what it held.
        platform::system::DisplayAwake::setKeepAwake(false);
        platform::KeyboardManager::shared().setEnabled(true);
        platform::KeyboardManager::shared().setEnableAutoToolbar(true);
        // The held settings are handed back before the base fixture takes the window down.
        TicketCheckFixture::TearDown();
    }
    // Types a code as the gun does, Return included, and waits for the outcome.
    void scan(const QString &code) {
        // The count before typing lets repeated scans each wait for one more request.
        const int before = server.count(OVReqMethod::kTicketsReview);
        ui.typeIntoFocus(code);
        ui.pressReturn();
        ASSERT_TRUE(waitFor([&] { return server.count(OVReqMethod::kTicketsReview) > before; }));
        // Every scan must end with a sound; a reply that played none would fail here.
        ASSERT_TRUE(waitFor([&] { return sounds.played().size() > played; }));
        played = sounds.played().size();
        // Pending UI work runs so label and field reads see the outcome.
        ui.flush();
    }
    QString info() const { return screen->ticketInfoLabel->text(); }
    QColor colourAt(qsizetype position) const {
        // A position with no colour yields an invalid QColor, which never equals kRed.
        return screen->ticketInfoLabel->attributedText()->attributesAt(position).color.value_or(QColor());
    }

    platform::media::SoundRecorder sounds;
    platform::system::DisplayAwakeRecorder display;
    HLBlueScanResultController *screen = nullptr;
    qsizetype played = 0;
};

TEST_F(ScannerGun, EachReturnChecksTheCodeAtTheCardGate) {
    EXPECT_EQ(screen->title(), u"蓝牙扫码"_s);
    // Back swipe is off, so only the back button leaves the screen.
    EXPECT_FALSE(screen->isBackSwipeEnabled());
    EXPECT_TRUE(screen->inputTextField->isEditing()) << "the gun types at once";
    // The keyboard manager and its toolbar are off while the screen is up, so they do not get in
    // the way of the gun's keystrokes.
    EXPECT_FALSE(platform::KeyboardManager::shared().isEnabled());
    EXPECT_FALSE(platform::KeyboardManager::shared().isAutoToolbarEnabled());
    // The screen asks once for the display to stay awake.
    EXPECT_EQ(display.changes(), QList<bool>{true});
    ui.snapshot(u"bluetooth_empty"_s);

    server.reply(OVReqMethod::kTicketsReview, tickettest::recordedCheck(u"10001"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"10001"_s));
    const orvotest::RecordedRequest request = server.last(OVReqMethod::kTicketsReview);
    EXPECT_EQ(request.params.value(u"ticket_num"_s), u"10001"_s);
    // The screen sends source "10" and sends neither an entrance nor a deposit refund.
    EXPECT_EQ(request.params.value(u"source"_s), u"10"_s);
    EXPECT_FALSE(request.params.contains(u"entrance_id"_s));
    EXPECT_FALSE(request.params.contains(u"refund_deposit"_s));
    EXPECT_TRUE(screen->inputTextField->text().isEmpty()) << "Return empties the field";
    ui.snapshot(u"bluetooth_success"_s);
}

// The gun fires as soon as the screen is there: its keys, typed while the screen still comes in and
// taps are held, all reach the field, and the Return checks the code.
TEST_F(ScannerGun, ACodeTypedAsTheScreenOpensIsChecked) {
    ui.tap(navigation().navigationBar()->backButton());
    settle(1);
    ui.tap(u"蓝牙扫码"_s);
    screen = top<HLBlueScanResultController>();
    ASSERT_NE(screen, nullptr);
    // The screen change still holds taps here, so the typing below happens during the transition.
    ASSERT_GT(platform::ScreenChangeHold::heldFor(window.get()), 0);
    server.reply(OVReqMethod::kTicketsReview, tickettest::recordedCheck(u"10001"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"10001"_s));
    EXPECT_EQ(server.last(OVReqMethod::kTicketsReview).params.value(u"ticket_num"_s), u"10001"_s);
}

TEST_F(ScannerGun, AnEmptyOrBlankReturnChecksNothing) {
    server.reply(OVReqMethod::kTicketsReview, tickettest::recordedCheck(u"10001"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"10001"_s));
    const QString shown = info();
    ASSERT_FALSE(shown.isEmpty());
    // A bare Return, then two spaces and a Return; neither sends a request beyond the first one.
    ui.pressReturn();
    ui.typeIntoFocus(u"  "_s);
    ui.pressReturn();
    settle(1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, OVReqMethod::kTicketsReview, 1));
    EXPECT_TRUE(screen->inputTextField->text().isEmpty()) << "the blanks go with the Return";
    EXPECT_EQ(sounds.played().size(), played) << "no sound for nothing";
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty());
}

TEST_F(ScannerGun, RepliesShowUnderTheFieldWithTheirSound) {
    QJsonObject passed = tickettest::recordedCheck(u"10001"_s);
    passed.insert(u"msg"_s, u"扫描成功，欢迎入场"_s);
    // A copy whose contact name looks like markup, to show it is displayed as plain text.
    QJsonObject markup = passed;
    QJsonObject ticket = markup[u"data"_s].toObject()[u"ticket_info"_s].toObject();
    ticket.insert(u"contacts_name"_s, u"<b>x</b>"_s);
    markup.insert(u"data"_s, QJsonObject{{u"ticket_info"_s, ticket}});
    const struct {
        const char *name;
        QJsonObject reply;
        QString shown;
        QString sound;
        // Index where red begins; 0 means the whole text is red.
        qsizetype redFrom;  // -1: nothing red
    } cases[] = {
        {"passed", passed, u"门票号：A1\n门票类型：购物票\n手机号：13900001111\n姓名：王芳"_s,
         u"scannedCodeBeep"_s, -1},
        {"a name with tags", markup, u"门票号：A1\n门票类型：购物票\n手机号：13900001111\n姓名：<b>x</b>"_s,
         u"scannedCodeBeep"_s, -1},
        {"no such ticket", failure(98, u"没有该门票"_s), u"没有该门票"_s, u"scannedCodeMismatch"_s, 0},
        {"98 with its own message", failure(98, u"该门票不属于本场活动"_s),
         u"门票号：A1\n该门票不属于本场活动"_s, u"scannedCodeMismatch"_s, 7},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(OVReqMethod::kTicketsReview, c.reply);
        ASSERT_NO_FATAL_FAILURE(scan(u"A1"_s));
        ASSERT_TRUE(waitFor([&] { return !info().isEmpty(); }));
        EXPECT_EQ(info(), c.shown);
        EXPECT_EQ(sounds.playedNames().last(), c.sound);
        EXPECT_EQ(colourAt(0), c.redFrom == 0 ? kRed : textBlackColor());
        if (c.redFrom > 0) {
            EXPECT_EQ(colourAt(c.redFrom), kRed);
        }
        if (c.redFrom < 0) {
            EXPECT_NE(colourAt(info().size() - 1), kRed);
        }
        // Every outcome uses 10 points of line spacing and a 16-point system font.
        EXPECT_EQ(screen->ticketInfoLabel->attributedText()->lineSpacing(), 10);
        EXPECT_EQ(screen->ticketInfoLabel->attributedText()->attributesAt(0).font,
                  platform::Font::system(16));
        // The next keystroke clears the outcome.
        ui.typeIntoFocus(u"9"_s);
        EXPECT_TRUE(info().isEmpty());
        // Emptied directly so the next case's code is not appended to the typed 9.
        screen->inputTextField->setText({});
    }
}

TEST_F(ScannerGun, RefusalsAndFailuresOnlyToastAndKeepTheLastOutcome) {
    server.reply(OVReqMethod::kTicketsReview, failure(98, u"没有该门票"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"A1"_s));
    ASSERT_EQ(info(), u"没有该门票"_s);
    ui.snapshot(u"bluetooth_no_ticket"_s);

    struct Case {
        const char *name;
        FakeReply reply;
        QString toast;
    };
    std::vector<Case> cases = {
        {"refused", FakeReply::json(failure(96, u"该门票已作废"_s)), u"该门票已作废"_s},
        {"transport failure", FakeReply::httpError(500), u"请求超时，请稍后重试"_s},
    };
    // Each unreadable reply gets the generic request-failed toast.
    for (const orvotest::UnreadableReply &unreadable : orvotest::unreadableReplies())
        cases.push_back({unreadable.name, unreadable.reply, u"请求失败，请稍后重试"_s});
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        server.reply(OVReqMethod::kTicketsReview, c.reply);
        // The code is set, not typed: typing would have cleared the outcome.
        screen->inputTextField->setText(u"A2"_s);
        ui.pressReturn();
        ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == c.toast; }));
        EXPECT_EQ(sounds.playedNames().last(), u"scannedCodeMismatch"_s);
        // The earlier result stays shown beneath the toast.
        EXPECT_EQ(info(), u"没有该门票"_s);
        settle(1.1);
        // The toast is still up after 1.1 s and gone by 3.6 s.
        EXPECT_EQ(ui.hudText(screen->view()), c.toast);
        settle(2.5);
        EXPECT_TRUE(ui.hudText(screen->view()).isEmpty());
    }
}

// The phone and the code stay out of the log: only the method and the reply code go in.
TEST_F(ScannerGun, LogLinesCarryTheMethodAndTheCodeOnly) {
    // Captures console output from here to the end of the test.
    const orvotest::ConsoleLog console;
    server.reply(OVReqMethod::kTicketsReview, tickettest::recordedCheck(u"10001"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"10001"_s));
    server.reply(OVReqMethod::kTicketsReview, failure(96, u"该门票已作废 13900001111"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"10003"_s));
    server.reply(OVReqMethod::kTicketsReview, failure(98, u"没有该门票"_s));
    ASSERT_NO_FATAL_FAILURE(scan(u"10002"_s));
    const QString log = QString::fromStdString(console.text());
    EXPECT_TRUE(log.contains(u"harlo.erp.scene.tickets_review failed with code 96"_s)) << console.text();
    EXPECT_TRUE(log.contains(u"harlo.erp.scene.tickets_review failed with code 98"_s)) << console.text();
    // None of the phone number, the scanned codes or the refusal's message text may reach the log.
    for (const QString &secret : {u"13900001111"_s, u"10003"_s, u"10002"_s, u"作废"_s})
        EXPECT_FALSE(log.contains(secret)) << secret.toStdString();
}

// With the manager off, a touch outside the field leaves the gun's field editing.
TEST_F(ScannerGun, TouchesElsewhereKeepTheFieldEditing) {
    // A tap on the prompt label and one on an empty point both leave the gun's field editing.
    ui.tap(u"请用扫码设备扫描"_s);
    ui.tapAt(QPointF(200, 600));
    EXPECT_TRUE(screen->inputTextField->isEditing());
}

TEST_F(ScannerGun, LeavingLetsTheDisplaySleepAndGivesTheKeyboardBack) {
    ui.tap(navigation().navigationBar()->backButton());
    settle(1);
    EXPECT_EQ(top<HLBarScanController>() != nullptr, true);
    // Leaving turns keep-awake off, after the one turn-on made on entering.
    EXPECT_EQ(display.changes(), (QList<bool>{true, false}));
    EXPECT_TRUE(platform::KeyboardManager::shared().isEnabled());
    EXPECT_TRUE(platform::KeyboardManager::shared().isAutoToolbarEnabled());
}

}  // namespace
