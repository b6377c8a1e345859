/*
 * Tests for the call-back home screen (OVDataVisitController), run against the scripted fake
 * server and UI harness from SurveyFixture. Every test opens the screen through openHome, which
 * waits until the fair list is loaded and the first fair is picked. The tests then tap the
 * own-pool, colleague and winner entries, or call the screen's handlers directly. They check each
 * request's exact parameters and what the screen opens. Replies can be held until
 * server.release(), or blocked on a Gate, to test answers that arrive out of order or after the
 * person has moved on.
 */
#include "SurveyFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/system/PhoneCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TextField.h"
#include "support/SentRequests.h"
#include "visits/OVDataVisitController.h"
#include "visits/OVUnAttendController.h"
#include "visits/OVVisitSurveyController.h"
#include "visits/OVVisitWinDataController.h"

#include <gtest/gtest.h>
#include <functional>
#include <future>
#include <utility>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using Params = QMap<QString, QString>;

namespace visittest {
namespace {

// Each method name is the key for scripting a reply and for counting requests, and it also comes
// back as the request's "method" parameter.
const QString kFairs = u"harlo.erp.appticket.get_fair"_s;
const QString kOthers = u"harlo.erp.appvisit.getlist_other"_s;
const QString kWinner = u"harlo.erp.appvisit.get_fair_order_win_user_random_new"_s;

// Two fairs with ids 88 and 89; the first is picked on opening, so later requests carry fair_id 88
// unless 89 is chosen in the fair list.
QJsonObject fairs() {
    return orvotest::ok(QJsonArray{QJsonObject{{"id", 88}, {"fair_name", u"2024上海秋季家博会"_s}},
                                   QJsonObject{{"id", 89}, {"fair_name", u"2024杭州秋季家博会"_s}}});
}

// A pool with no records, so the screen falls back to the counts. With {5, 0, 2, 3} the own pool
// offers "不参加业主（3）" from index 3 and "不确定业主（2）" from index 2.
QJsonObject emptyPool(const QJsonArray &count) {
    return orvotest::ok(QJsonObject{{"data", QJsonArray{}}, {"count", count}});
}

// my_userid is what later requests use: picking 刘洋 sends other_user_id 302, and 张敏's survey gets
// patchId 301.
QJsonObject colleagues() {
    return orvotest::ok(QJsonObject{
        {"rows", QJsonArray{QJsonObject{{"id", 7}, {"my_userid", 301}, {"employee_name", u"张敏"_s}},
                            QJsonObject{{"id", 8}, {"my_userid", 302}, {"employee_name", u"刘洋"_s}}}}});
}

// Holds a scripted answer on the server's thread until open(); opens at the latest when it goes, so no
// server thread waits past the test.
class Gate {
public:
    // Opening in the destructor frees a handler blocked in wait() even when an ASSERT ends the
    // test early; otherwise that server thread would never return.
    ~Gate() { open(); }
    std::shared_future<void> opened() const { return opened_; }
    void open() {
        // std::exchange makes open() idempotent, because a second set_value on a std::promise
        // throws std::future_error.
        if (!std::exchange(isOpen_, true)) promise_.set_value();
    }

private:
    std::promise<void> promise_;
    // This is initialised from promise_, which works because promise_ is declared first. It is
    // shared so that copies handed to handlers can all wait on the same promise.
    std::shared_future<void> opened_ = promise_.get_future().share();
    bool isOpen_ = false;
};

class DataVisitScreen : public SurveyFixture {
protected:
    // Default replies let every openHome load fairs and colleagues; single tests override them
    // with server.reply for their own cases.
    void SetUp() override {
        SurveyFixture::SetUp();
        server.reply(kFairs, fairs());
        server.reply(kOthers, colleagues());
    }

    // Without waitForFairs, returns once the fairs have been asked for.
    OVDataVisitController *openHome(bool waitForFairs = true) {
        // The count is taken before the push, so the wait below sees this screen's request and not
        // one from an earlier loop pass.
        const int asked = server.count(kFairs);
        auto *screen = new OVDataVisitController;
        navigation().pushViewController(screen, false);
        ui.flush();
        home = screen;
        if (!waitForFairs) {
            EXPECT_TRUE(waitFor([&] { return server.count(kFairs) > asked; }));
            return screen;
        }
        // The order of waits matters: the fair is picked, every network task has drained, and the
        // HUD is gone. Only then do taps reach the entry buttons.
        EXPECT_TRUE(waitFor([&] { return screen->selectedActivity.has_value(); }));
        settle(0.5);
        EXPECT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
        EXPECT_TRUE(settleWhile([&] { return !ui.hudText(screen->view()).isEmpty(); }));
        settle(0.5);
        return screen;
    }

    // The flush makes the tap's effects run before the caller starts waiting or checking.
    void tapButton(platform::Button *button) {
        ui.tap(button);
        ui.flush();
    }

    // QPointer turns null once the controller is destroyed, so a popped screen leaves no dangling
    // pointer here.
    QPointer<OVDataVisitController> home;
};

TEST_F(DataVisitScreen, LoadsTheFairsPicksTheFirstAndTheChooserChangesEveryLaterFairId) {
    // The held reply keeps the loading message on screen until server.release().
    server.reply(kFairs, FakeReply::json(fairs(), FakeReply::Mode::Hold));
    OVDataVisitController *screen = openHome(false);
    EXPECT_EQ(screen->title(), u"数据回访"_s);
    EXPECT_EQ(ui.hudText(screen->view()), u"获取活动数据……"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return screen->selectedActivity.has_value(); }));
    settle(0.5);
    EXPECT_EQ(screen->activityField->text(), u"2024上海秋季家博会"_s);
    // The fair list is requested with only the method, with no fair id.
    EXPECT_EQ(server.last(kFairs).params, (Params{{u"method"_s, kFairs}}));

    ui.tap(screen->activityField);
    ui.flush();
    // Tapping the field opens the popover list instead of a keyboard, and the list is as wide as
    // the field.
    EXPECT_FALSE(screen->activityField->isEditing()) << "the field never edits";
    ASSERT_TRUE(screen->activityListView && screen->activityListView->isShowing());
    EXPECT_EQ(screen->activityListView->rowTitles(),
              (QStringList{u"2024上海秋季家博会"_s, u"2024杭州秋季家博会"_s}));
    EXPECT_EQ(screen->activityListView->listFrame().width(), screen->activityField->frame().width());
    ui.snapshot(u"callback-home-fairs"_s);
    ui.tap(u"2024杭州秋季家博会"_s);
    ui.flush();
    EXPECT_FALSE(screen->activityListView->isShowing());
    EXPECT_EQ(screen->activityField->text(), u"2024杭州秋季家博会"_s);

    tapButton(screen->visitOwnBtn);
    ASSERT_TRUE(waitFor([&] { return survey() != nullptr; }));
    settle(0.5);
    // After choosing 杭州, the own pool is asked with that fair's id, 89.
    EXPECT_EQ(server.last(kGetLocker).params, (Params{{u"method"_s, kGetLocker}, {u"fair_id"_s, u"89"_s}}));
    EXPECT_FALSE(survey()->otherMember.has_value());
    EXPECT_FALSE(survey()->isUnSure);
}

// Each pool step: what is tapped and the exact request the server gets.
TEST_F(DataVisitScreen, EveryPoolAsksItsMethodWithExactlyItsParameters) {
    OVDataVisitController *screen = openHome();
    ui.snapshot(u"callback-home"_s);

    // Own pool, then its not-sure part from the remainder sheet.
    server.reply(kGetLocker, emptyPool({5, 0, 2, 3}));
    tapButton(screen->visitOwnBtn);
    ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
    settle(0.5);
    EXPECT_EQ(server.last(kGetLocker).params, (Params{{u"method"_s, kGetLocker}, {u"fair_id"_s, u"88"_s}}));
    EXPECT_EQ(sheetTitles(), (QStringList{u"不参加业主（3）"_s, u"不确定业主（2）"_s, u"取消"_s}));
    ui.snapshot(u"callback-home-remainder"_s);
    server.reply(kGetLocker, pool({homeowner()}));
    ASSERT_NO_FATAL_FAILURE(pick(u"不确定业主（2）"_s));
    ASSERT_TRUE(waitFor([&] { return survey() != nullptr; }));
    settle(0.5);
    // The not-sure part repeats the pool request with visit_result 3 added.
    EXPECT_EQ(server.last(kGetLocker).params,
              (Params{{u"method"_s, kGetLocker}, {u"fair_id"_s, u"88"_s}, {u"visit_result"_s, u"3"_s}}));
    EXPECT_TRUE(survey()->isUnSure);
    navigation().popViewController(false);
    settle(0.5);

    // Colleagues, a colleague's pool, then its not-sure part.
    server.reply(kOthers, FakeReply::json(colleagues(), FakeReply::Mode::Hold));
    tapButton(screen->visitOtherBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kOthers) == 1; }));
    EXPECT_EQ(ui.hudText(screen->view()), u"获取回访人员列表"_s);
    server.reply(kOthers, colleagues());
    server.release();
    ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
    settle(0.5);
    EXPECT_EQ(server.last(kOthers).params, (Params{{u"method"_s, kOthers}, {u"fair_id"_s, u"88"_s}}));
    EXPECT_EQ(sheetTitles(), (QStringList{u"张敏"_s, u"刘洋"_s, u"取消"_s}));
    // A colleague's pool goes to kGetLockerNew with visit_other 1 and other_user_id taken from the
    // picked row's my_userid (302 for 刘洋).
    server.reply(kGetLockerNew, emptyPool({5, 0, 2, 3}));
    ASSERT_NO_FATAL_FAILURE(pick(u"刘洋"_s));
    ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
    settle(0.5);
    const Params colleague{{u"method"_s, kGetLockerNew},
                           {u"fair_id"_s, u"88"_s},
                           {u"visit_other"_s, u"1"_s},
                           {u"other_user_id"_s, u"302"_s}};
    EXPECT_EQ(server.last(kGetLockerNew).params, colleague);
    // For a colleague's pool, the same counts give only the not-sure entry, and the picked
    // colleague is kept in currenMember until that query runs.
    EXPECT_EQ(sheetTitles(), (QStringList{u"不确定业主（2）"_s, u"取消"_s}))
        << "a colleague's pool has no list";
    ASSERT_TRUE(screen->currenMember.has_value());
    server.reply(kGetLockerNew, pool({homeowner()}));
    ASSERT_NO_FATAL_FAILURE(pick(u"不确定业主（2）"_s));
    ASSERT_TRUE(waitFor([&] { return survey() != nullptr; }));
    settle(0.5);
    Params unsure = colleague;
    unsure.insert(u"visit_result"_s, u"3"_s);
    EXPECT_EQ(server.last(kGetLockerNew).params, unsure);
    ASSERT_TRUE(survey()->otherMember.has_value());
    EXPECT_EQ(survey()->otherMember->mermberName, u"刘洋"_s);
    EXPECT_FALSE(screen->currenMember.has_value()) << "cleared after the not-sure query";
    navigation().popViewController(false);
    settle(0.5);

    // A colleague's pool with a record opens the survey for him.
    tapButton(screen->visitOtherBtn);
    ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
    settle(0.5);
    ASSERT_NO_FATAL_FAILURE(pick(u"张敏"_s));
    ASSERT_TRUE(waitFor([&] { return survey() != nullptr; }));
    settle(0.5);
    EXPECT_EQ(survey()->otherMember->patchId, u"301"_s);
    navigation().popViewController(false);
    settle(0.5);

    // Winner.
    server.reply(kWinner,
                 FakeReply::json(orvotest::ok(QJsonObject{{"win_id", 55}, {"fair_id", 88}, {"id", 9}}),
                                 FakeReply::Mode::Hold));
    tapButton(screen->visitWinningBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kWinner) == 1; }));
    EXPECT_FALSE(screen->visitWinningBtn->isEnabled()) << "disabled while its request runs";
    server.release();
    ASSERT_TRUE(waitFor([&] { return top<OVVisitWinDataController>() != nullptr; }));
    settle(0.5);
    EXPECT_EQ(server.last(kWinner).params, (Params{{u"method"_s, kWinner}, {u"fair_id"_s, u"88"_s}}));
    EXPECT_TRUE(screen->visitWinningBtn->isEnabled());
}

// One remainder case: the counts fed to handleRemainCountInfo, whether the pool is the person's
// own, and the expected sheet titles.
struct Remainder {
    const char *name;
    bool own;
    QJsonArray count;
    QStringList sheet;  // empty: nothing shows
};

TEST_F(DataVisitScreen, TheRemainderSheetOffersWhatIsLeftOfThePool) {
    // Only indexes 2 (not sure) and 3 (not attending) matter. {5, 9, 0, 0} shows nothing even
    // though index 1 is 9, fewer than four counts shows nothing, and counts given as text are read
    // as numbers.
    const Remainder cases[] = {
        {"own pool", true, {5, 0, 2, 3}, {u"不参加业主（3）"_s, u"不确定业主（2）"_s, u"取消"_s}},
        {"own pool, none unsure", true, {5, 0, 0, 1}, {u"不参加业主（1）"_s, u"取消"_s}},
        {"colleague's pool", false, {5, 0, 2, 3}, {u"不确定业主（2）"_s, u"取消"_s}},
        {"colleague's pool, none unsure", false, {5, 0, 0, 3}, {}},
        {"fewer than four counts", true, {5, 0, 2}, {}},
        {"both counts zero", true, {5, 9, 0, 0}, {}},
        {"counts as text",
         true,
         {"5", "0", "2", "3"},
         {u"不参加业主（3）"_s, u"不确定业主（2）"_s, u"取消"_s}},
    };
    OVDataVisitController *screen = openHome();
    for (const Remainder &c : cases) {
        SCOPED_TRACE(c.name);
        // The handler is called directly with no request; own decides whether the not-attending
        // entry is offered.
        screen->handleRemainCountInfo(c.count, c.own);
        settle(0.5);
        EXPECT_EQ(sheetTitles(), c.sheet);
        // Cancelling dismisses the sheet, so the next case starts with none showing.
        if (!c.sheet.isEmpty()) ASSERT_NO_FATAL_FAILURE(pick(u"取消"_s));
        EXPECT_EQ(top<OVDataVisitController>(), screen);
    }
}

TEST_F(DataVisitScreen, AnEmptyNotSureQueryHasFinishedAndClearsTheColleague) {
    OVDataVisitController *screen = openHome();
    // Counts all zero mean nothing is left, for both own and colleague pools; either way
    // currenMember must come back cleared.
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "own" : "colleague");
        server.reply(own ? kGetLocker : kGetLockerNew, emptyPool({5, 0, 0, 0}));
        // A colleague is set beforehand, so the check below proves the query cleared it.
        screen->currenMember = platform::map<OVAssignMember>(QJsonObject{{"my_userid", 301}});
        screen->visitNotSureInfo(own);
        ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"已完成回访"_s; }));
        settle(0.5);
        EXPECT_FALSE(screen->currenMember.has_value());
        // This waits for the message to go, so the next pass's wait cannot match the first pass's
        // identical text.
        settle(2);
    }
    // A failed reply shows the server's message and still clears the colleague.
    server.reply(kGetLocker, orvotest::failure(1, u"不可回访"_s));
    screen->currenMember = OVAssignMember{};
    screen->visitNotSureInfo(true);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"不可回访"_s; }));
    settle(0.5);
    EXPECT_FALSE(screen->currenMember.has_value());
}

TEST_F(DataVisitScreen, WithoutFairsNothingOpensAndNothingIsSent) {
    // A failed reply and an empty list both leave the screen without a fair.
    const std::pair<const char *, QJsonObject> replies[] = {
        {"failed", orvotest::failure(500, u"服务繁忙"_s)},
        {"empty", orvotest::ok(QJsonArray{})},
    };
    for (const auto &[name, reply] : replies) {
        SCOPED_TRACE(name);
        server.reply(kFairs, reply);
        // Clearing the requests makes the count of 1 and nothingMoreSent refer only to this pass.
        server.clearRequests();
        OVDataVisitController *screen = openHome(false);
        ASSERT_TRUE(waitFor([&] { return server.count(kFairs) == 1 && PXNetWorking::allTasks().isEmpty(); }));
        settle(0.5);
        settle(4);
        // Every entry and the fair field are tapped; none may send a request or open anything
        // while no fair is picked.
        for (platform::Button *button :
             {screen->visitOwnBtn.data(), screen->visitOtherBtn.data(), screen->visitWinningBtn.data()})
            tapButton(button);
        ui.tap(screen->activityField);
        settle(1);
        EXPECT_TRUE(screen->activityField->text().isEmpty());
        EXPECT_FALSE(screen->activityListView && screen->activityListView->isShowing());
        EXPECT_TRUE(orvotest::nothingMoreSent(server, 1)) << "only the fair list was asked";
        EXPECT_EQ(top<OVDataVisitController>(), screen);
        navigation().popViewController(false);
        settle(0.5);
    }
}

TEST_F(DataVisitScreen, NoColleaguesAndNoWinnerShowWhatIsLeft) {
    OVDataVisitController *screen = openHome();
    // No colleagues give a message instead of a sheet.
    server.reply(kOthers, orvotest::ok(QJsonObject{{"rows", QJsonArray{}}}));
    tapButton(screen->visitOtherBtn);
    ASSERT_TRUE(waitFor([&] { return ui.hudText(screen->view()) == u"无可回访他人数据"_s; }));
    settle(0.5);
    EXPECT_TRUE(sheetTitles().isEmpty());
    settle(2);

    // A winner reply without win_id only re-enables the button; nothing is pushed and the request
    // is not retried.
    server.reply(kWinner, orvotest::ok(QJsonObject{{"fair_id", 88}}));
    tapButton(screen->visitWinningBtn);
    ASSERT_TRUE(waitFor([&] { return screen->visitWinningBtn->isEnabled(); }));
    settle(0.5);
    settle(1);
    EXPECT_EQ(top<OVDataVisitController>(), screen) << "a winner reply without win_id pushes nothing";
    EXPECT_EQ(server.count(kWinner), 1);
}

// One late-answer case: the method whose answer is held, the held reply, the steps that send it,
// and the screen opened while it is out.
struct LateAnswer {
    const char *name;
    QString heldMethod;
    QJsonObject heldReply;
    // Up to the moment the held look-up is out.
    std::function<void(OVDataVisitController *)> ask;
    // What the person opens meanwhile, and how to tell it is on top.
    std::function<void(OVDataVisitController *)> openAnother;
    std::function<bool()> anotherOnTop;
    // How many look-ups of the held method the steps send: the last one is held.
    int sent = 1;
};

// The pool and winner look-ups show no waiting message, so the other entries stay free while one is out: the
// screen the person opened meanwhile stays on top when the late answer comes.
TEST_F(DataVisitScreen, ALateAnswerNeverOpensOverAScreenOpenedSince) {
    // Scripted with win_id so that the winner entry pushes its screen.
    const QJsonObject winner = orvotest::ok(QJsonObject{{"win_id", 55}, {"fair_id", 88}, {"id", 9}});
    const auto tapOwn = [this](OVDataVisitController *screen) { tapButton(screen->visitOwnBtn); };
    const auto openWinner = [this](OVDataVisitController *screen) {
        tapButton(screen->visitWinningBtn);
        ASSERT_TRUE(waitFor([&] { return top<OVVisitWinDataController>() != nullptr; }));
    };
    const auto winnerOnTop = [this] { return top<OVVisitWinDataController>() != nullptr; };
    const LateAnswer cases[] = {
        {"own pool's survey", kGetLocker, pool({homeowner()}), tapOwn, openWinner, winnerOnTop},
        {"own pool's remainder sheet", kGetLocker, emptyPool({5, 0, 2, 3}), tapOwn, openWinner, winnerOnTop},
        {"not-sure part's survey", kGetLocker, pool({homeowner()}),
         [this](OVDataVisitController *screen) {
             // The first own request answers with counts to show the sheet. The not-sure request
             // that follows is the held one, so this case sends two.
             server.reply(kGetLocker, emptyPool({5, 0, 2, 3}));
             tapButton(screen->visitOwnBtn);
             ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
             settle(0.5);
             server.reply(kGetLocker, FakeReply::json(pool({homeowner()}), FakeReply::Mode::Hold));
             ASSERT_NO_FATAL_FAILURE(pick(u"不确定业主（2）"_s));
         },
         openWinner, winnerOnTop, 2},
        {"colleague's pool's survey", kGetLockerNew, pool({homeowner()}),
         [this](OVDataVisitController *screen) {
             tapButton(screen->visitOtherBtn);
             ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
             settle(0.5);
             ASSERT_NO_FATAL_FAILURE(pick(u"张敏"_s));
         },
         openWinner, winnerOnTop},
        {"winner's screen", kWinner, winner,
         [this](OVDataVisitController *screen) { tapButton(screen->visitWinningBtn); },
         [this](OVDataVisitController *screen) {
             server.reply(kGetLocker, pool({homeowner()}));
             tapButton(screen->visitOwnBtn);
             ASSERT_TRUE(waitFor([&] { return survey() != nullptr; }));
         },
         [this] { return survey() != nullptr; }},
    };
    OVDataVisitController *screen = openHome();
    for (const LateAnswer &c : cases) {
        SCOPED_TRACE(c.name);
        // Re-scripted on each pass because the winner case replaces kWinner's reply with a held
        // one.
        server.reply(kWinner, winner);
        // The count is taken before asking, so the wait can expect exactly before plus sent.
        server.reply(c.heldMethod, FakeReply::json(c.heldReply, FakeReply::Mode::Hold));
        const int before = server.count(c.heldMethod);
        c.ask(screen);
        ASSERT_TRUE(waitFor([&] { return server.count(c.heldMethod) == before + c.sent; }));
        EXPECT_TRUE(ui.hudText(screen->view()).isEmpty()) << "no waiting message holds the screen";
        c.openAnother(screen);
        settle(0.5);
        ASSERT_TRUE(c.anotherOnTop());

        server.release();
        ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
        settle(1);
        EXPECT_TRUE(c.anotherOnTop());
        // Three controllers on the stack mean the late answer pushed nothing beside the screen
        // opened meanwhile.
        EXPECT_EQ(navigation().viewControllers().size(), 3) << "nothing pushed under or over it";
        EXPECT_TRUE(sheetTitles().isEmpty());
        // Returns to the home screen so the next case starts from the same stack.
        navigation().popToViewController(screen, false);
        settle(1);
    }
}

// "回访自己数据" or "回访中奖数据", then a tap on the fair field while the answer is out: the answer's screen
// comes over the call-back home, so the fair list closes first and no tap reaches the home's fair.
TEST_F(DataVisitScreen, TheAnswersScreenComesOverTheFairListWhichClosesFirst) {
    const QJsonObject winner = orvotest::ok(QJsonObject{{"win_id", 55}, {"fair_id", 88}, {"id", 9}});
    // Each case holds one entry's answer, opens the fair list while it is out, then lets the
    // answer through.
    const struct {
        const char *name;
        QString method;
        QJsonObject reply;
        std::function<platform::Button *(OVDataVisitController *)> button;
        std::function<bool()> opened;
    } cases[] = {
        {"own pool's survey", kGetLocker, pool({homeowner()}),
         [](OVDataVisitController *screen) { return screen->visitOwnBtn; },
         [this] { return survey() != nullptr; }},
        {"winner's screen", kWinner, winner,
         [](OVDataVisitController *screen) { return screen->visitWinningBtn; },
         [this] { return top<OVVisitWinDataController>() != nullptr; }},
    };
    OVDataVisitController *screen = openHome();
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const int before = server.count(c.method);
        server.reply(c.method, FakeReply::json(c.reply, FakeReply::Mode::Hold));
        tapButton(c.button(screen));
        ASSERT_TRUE(waitFor([&] { return server.count(c.method) == before + 1; }));
        // While the answer is held, the fair list can still be opened over the home screen.
        ui.tap(screen->activityField);
        settle(0.5);
        ASSERT_TRUE(screen->activityListView && screen->activityListView->isShowing());

        server.release();
        ASSERT_TRUE(waitFor(c.opened));
        settle(1);
        EXPECT_FALSE(screen->activityListView->isShowing());
        EXPECT_FALSE(ui.showsText(u"2024杭州秋季家博会"_s)) << "nothing of the covered home stays on top";
        // If the list were still showing, this tap would change the fair, and the check below
        // would catch it.
        if (ui.showsText(u"2024杭州秋季家博会"_s)) ui.tap(u"2024杭州秋季家博会"_s);
        settle(0.5);
        EXPECT_EQ(screen->activityField->text(), u"2024上海秋季家博会"_s);
        navigation().popToViewController(screen, false);
        settle(1);
    }
}

// "回访自己数据", then "回访他人数据": the own pool answers first and its survey opens; the colleagues'
// answer, later, opens no sheet over the survey being filled.
TEST_F(DataVisitScreen, TheColleaguesLateAnswerOpensNoSheetOverTheSurvey) {
    // The colleagues' answer waits until the test lets it go, after the own pool's.
    Gate colleaguesAnswer;
    // The handler runs on the server's thread and blocks until the gate opens. This lets the
    // colleagues' answer come only after the own pool's survey is showing.
    server.handle(kOthers, [opened = colleaguesAnswer.opened()](const orvotest::RecordedRequest &) {
        opened.wait();
        return FakeReply::json(colleagues());
    });
    OVDataVisitController *screen = openHome();
    // The own pool is held, so both requests are out at once before either answers.
    server.reply(kGetLocker, FakeReply::json(pool({homeowner()}), FakeReply::Mode::Hold));
    tapButton(screen->visitOwnBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kGetLocker) == 1; }));
    tapButton(screen->visitOtherBtn);
    ASSERT_TRUE(waitFor([&] { return server.count(kOthers) == 1; }));

    // Release lets the held own-pool reply go, while the colleagues' handler stays blocked on the
    // gate.
    server.release();
    ASSERT_TRUE(waitFor([&] { return survey() != nullptr; }));
    settle(0.5);
    // The colleagues' answer now arrives after the survey is on top.
    colleaguesAnswer.open();
    ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
    settle(1);
    EXPECT_NE(survey(), nullptr);
    EXPECT_TRUE(sheetTitles().isEmpty()) << "no colleague sheet over the survey";
    EXPECT_EQ(screen->presentedViewController(), nullptr);
    EXPECT_TRUE(ui.hudText(screen->view()).isEmpty())
        << "the colleagues' waiting message ended with its call";

    // Back on the call-back home, the colleagues are asked for again as usual.
    navigation().popToViewController(screen, false);
    settle(1);
    // The gate stays open, so this second colleagues request is answered at once and the sheet
    // shows normally.
    tapButton(screen->visitOtherBtn);
    ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
    settle(0.5);
    EXPECT_EQ(sheetTitles(), (QStringList{u"张敏"_s, u"刘洋"_s, u"取消"_s}));
}

}  // namespace
}  // namespace visittest
