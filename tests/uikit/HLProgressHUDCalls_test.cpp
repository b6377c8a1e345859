// A waiting message comes down with the calls it waits for, whatever the screen does once they end.
#include "uikit/TouchScreenFixture.h"
#include "support/FakeOrganiserServer.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVReqCall.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/WaitedCall.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+OVProgressHUD.h"

using platform::ProgressHUD;
using namespace Qt::StringLiterals;

namespace {

const QString kLookUp = u"harlo.test.look_up"_s;
const QString kNext = u"harlo.test.next_step"_s;

orvotest::FakeReply heldError() {
    orvotest::FakeReply reply = orvotest::FakeReply::httpError(502);
    reply.mode = orvotest::FakeReply::Mode::Hold;
    return reply;
}

class WaitForCalls : public orvotest::TouchScreenFixture {
protected:
    // A wait and its call, started in one turn as a screen starts them; the block runs on any ending
    // that reaches the screen.
    PXNetWorking::Task waitAndCall(const QString &method, std::function<void()> ended) {
        waiting = hl_showActivityMessage(view, u"正在查询"_s);
        return OVReqCall::post(
            OVReqParams::own(method), [ended](const QJsonObject &, const QString &) { ended(); },
            [ended](int, const QJsonObject &, const QString &) { ended(); });
    }
    bool gone(const QPointer<ProgressHUD> &hud) { return !hud || hud->isFinished(); }

    orvotest::FakeOrganiserServer server;
    QPointer<ProgressHUD> waiting;
};

// Each way a call ends, and each thing the screen does then: the wait comes down; a notice keeps its
// own time above it, a result takes the wait's place for its time.
TEST_F(WaitForCalls, EachWayACallEndsTakesItsWaitDownWhateverTheScreenDoesNext) {
    const struct {
        const char *name;
        orvotest::FakeReply reply;
        bool cancel;
    } endings[] = {
        {"answer", orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold), false},
        {"refusal", orvotest::FakeReply::json(orvotest::failure(2, u"未找到"_s), orvotest::FakeReply::Mode::Hold),
         false},
        {"server error", heldError(), false},
        {"cancel", orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold), true},
    };
    const struct {
        const char *name;
        std::function<void(platform::View *)> act;
        QString left;  // what is up once the wait is down
    } screens[] = {
        {"does nothing", [](platform::View *) {}, {}},
        {"shows a notice", [](platform::View *v) { hl_showMessageWithGestureEnable(v, u"请录入礼品"_s); },
         u"请录入礼品"_s},
        {"shows a notice with a completion",
         [](platform::View *v) { hl_showMessageWithGestureEnable(v, u"请先录入订单信息"_s, [] {}); },
         u"请先录入订单信息"_s},
        {"shows a result", [](platform::View *v) { hl_showError(v, u"失败"_s); }, u"失败"_s},
    };
    for (const auto &e : endings)
        for (const auto &s : screens) {
            SCOPED_TRACE(std::string(e.name) + ", then the screen " + s.name);
            const int before = server.count(kLookUp);
            server.reply(kLookUp, e.reply);
            bool ended = false;
            PXNetWorking::Task task = waitAndCall(kLookUp, [&, act = s.act] {
                ended = true;
                act(view);
            });
            ASSERT_TRUE(waitFor([&] { return server.count(kLookUp) > before; }));
            ASSERT_FALSE(gone(waiting));
            EXPECT_TRUE(waiting->waitsForCall());
            EXPECT_FALSE(touchesReachTheScreen()) << "the wait holds the screen while its call is out";

            if (e.cancel) {
                task->cancel();
                // A cancelled call reaches no screen: the screen's part is played by the one who cancelled.
                s.act(view);
                ASSERT_TRUE(waitFor([&] { return gone(waiting) || waiting->isWaiting() == false; }));
            } else {
                server.release();
                ASSERT_TRUE(waitFor([&] { return ended; }));
            }
            if (s.left == u"失败"_s) {
                EXPECT_FALSE(gone(waiting)) << "a result in the wait's place keeps its time";
                EXPECT_EQ(ui.hudText(view), s.left);
            } else {
                EXPECT_TRUE(gone(waiting)) << "the wait is down once the call has ended";
                EXPECT_EQ(ui.hudText(view), s.left);
            }
            settle(ProgressHUD::animationDuration);
            EXPECT_TRUE(touchesReachTheScreen()) << "nothing holds the screen any more";
            settle(3.5);
            EXPECT_FALSE(ProgressHUD::HUDForView(view));
        }
}

// A call started from the answer of the call a wait waits for keeps the same wait up, whether the
// answer shows the wait again or leaves it: one continuous wait, down when the second call ends.
TEST_F(WaitForCalls, AWaitOverTwoChainedCallsStaysUpBetweenThem) {
    for (const bool showsAgain : {false, true}) {
        SCOPED_TRACE(showsAgain ? "the answer shows the wait again" : "the answer leaves the wait as it is");
        server.reply(kLookUp, orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold));
        server.reply(kNext, orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold));
        server.clearRequests();
        bool secondEnded = false;
        PXNetWorking::Task second;
        waitAndCall(kLookUp, [&] {
            if (showsAgain) hl_showActivity(view);
            second = OVReqCall::post(
                OVReqParams::own(kNext), [&](const QJsonObject &, const QString &) { secondEnded = true; },
                [&](int, const QJsonObject &, const QString &) { secondEnded = true; });
        });
        const QPointer<ProgressHUD> first = waiting;
        ASSERT_TRUE(waitFor([&] { return server.count(kLookUp) == 1; }));
        server.release();
        ASSERT_TRUE(waitFor([&] { return server.count(kNext) == 1; }));
        settle(ProgressHUD::animationDuration);

        EXPECT_FALSE(gone(first)) << "the wait never came down between the calls";
        EXPECT_EQ(ProgressHUD::HUDsForView(view), QList<ProgressHUD *>{first.data()}) << "one HUD throughout";
        EXPECT_FALSE(touchesReachTheScreen());

        server.release();
        ASSERT_TRUE(waitFor([&] { return secondEnded; }));
        EXPECT_TRUE(gone(first));
        settle(ProgressHUD::animationDuration);
        EXPECT_TRUE(touchesReachTheScreen());
    }
}

// A question the answer opens keeps the wait up behind it until it is answered: a button that starts the
// next call keeps the same wait up until that call ends; a question the program closes lets it go.
TEST_F(WaitForCalls, AQuestionTheAnswerOpensKeepsTheWaitUntilItIsAnswered) {
    enum class Answer { Button, ButtonThatCallsAgain, ClosedByTheProgram };
    for (const Answer answer : {Answer::Button, Answer::ButtonThatCallsAgain, Answer::ClosedByTheProgram}) {
        SCOPED_TRACE(int(answer));
        server.reply(kLookUp, orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold));
        server.reply(kNext, orvotest::FakeReply::json(orvotest::ok(), orvotest::FakeReply::Mode::Hold));
        server.clearRequests();
        QPointer<platform::AlertView> question;
        bool nextEnded = false;
        PXNetWorking::Task next;
        waitAndCall(kLookUp, [&] {
            question = new platform::AlertView(u"地址无法识别"_s, QString(), u"取消"_s, {u"重新提交"_s});
            QObject::connect(question, &platform::AlertView::clickedButtonAtIndex, [&](int index) {
                if (index != 1) return;
                next = OVReqCall::post(
                    OVReqParams::own(kNext), [&](const QJsonObject &, const QString &) { nextEnded = true; },
                    [&](int, const QJsonObject &, const QString &) { nextEnded = true; });
            });
            question->show();
        });
        const QPointer<ProgressHUD> first = waiting;
        ASSERT_TRUE(waitFor([&] { return server.count(kLookUp) == 1; }));
        server.release();
        ASSERT_TRUE(waitFor([&] { return question && question->isVisible(); }));
        settle(ProgressHUD::animationDuration);
        EXPECT_FALSE(gone(first)) << "the wait stays up behind the question";

        switch (answer) {
            case Answer::Button:
                ui.tap(u"取消"_s);
                break;
            case Answer::ButtonThatCallsAgain:
                ui.tap(u"重新提交"_s);
                ASSERT_TRUE(waitFor([&] { return server.count(kNext) == 1; }));
                settle(ProgressHUD::animationDuration);
                EXPECT_FALSE(gone(first)) << "the call the answer starts keeps the same wait";
                server.release();
                ASSERT_TRUE(waitFor([&] { return nextEnded; }));
                break;
            case Answer::ClosedByTheProgram:
                question->dismissWithClickedButtonIndex(0, false);
                break;
        }
        ASSERT_TRUE(waitFor([&] { return gone(first); }));
        settle(ProgressHUD::animationDuration);
        EXPECT_TRUE(touchesReachTheScreen());
    }
}

// Uploads and local work are calls too: a wait shown as one starts comes down when it is dropped.
TEST_F(WaitForCalls, AWaitForWorkThatIsDroppedComesDown) {
    auto work = platform::WaitedCall::start();
    QPointer<ProgressHUD> shown = hl_showActivityMessage(view, u"图片上传中"_s);
    settle(1);
    EXPECT_TRUE(shown->waitsForCall());
    work.reset();
    EXPECT_TRUE(gone(shown));
    settle(ProgressHUD::animationDuration);
    EXPECT_TRUE(touchesReachTheScreen());
}

// What the suite's end-of-test check reads: a wait shown with no call out waits for nothing.
TEST_F(WaitForCalls, AWaitShownWithNoCallOutWaitsForNothing) {
    QPointer<ProgressHUD> shown = hl_showActivity(view);
    settle(1);
    EXPECT_TRUE(shown->isWaiting());
    EXPECT_FALSE(shown->waitsForCall());
    // A call started later, in another turn, is not this wait's: its end leaves the wait up.
    server.reply(kLookUp, orvotest::ok());
    bool answered = false;
    OVReqCall::post(
        OVReqParams::own(kLookUp), [&](const QJsonObject &, const QString &) { answered = true; },
        [](int, const QJsonObject &, const QString &) {});
    EXPECT_FALSE(shown->waitsForCall());
    ASSERT_TRUE(waitFor([&] { return answered; }));
    EXPECT_FALSE(gone(shown));
    hl_hideHUD(view);
}

}  // namespace
