/*
 * Tests for the winner call-back screen. A win record is pushed onto the navigation stack, and the
 * tests check how its fields are shown and how the screen validates a commit. They also check the
 * request parameters sent for a result and what happens when the following "next winner" reply
 * carries a new winner, carries none, or fails. Server replies are canned per method name, and
 * some are held back to expose intermediate HUD text.
 */
#include "SurveyFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/system/PhoneCallRecorder.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "support/SentRequests.h"
#include "uikit/PlaceholderTextView.h"
#include "visits/OVVisitSubInfoItemView.h"
#include "visits/OVVisitUserInfoView.h"
#include "visits/OVVisitWinDataController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using Params = QMap<QString, QString>;

namespace visittest {
namespace {

// Fetches the next random winner for a fair.
const QString kWinner = u"harlo.erp.appvisit.get_fair_order_win_user_random_new"_s;
// Submits the call-back result for the current winner.
const QString kSetWin = u"harlo.erp.appvisit.set_fair_order_win_user_new"_s;

// Builds the default win record, with `changes` overwriting or adding keys so that a test can vary
// a single field.
QJsonObject winner(const QJsonObject &changes = {}) {
    QJsonObject record{{"id", 9},
                       {"win_id", 55},
                       {"fair_id", 88},
                       {"contacts_name", u"赵磊"_s},
                       {"contacts_mobile", u"13900001111"_s},
                       {"jianpiao_state", 1},
                       {"order_count", 0},
                       {"gift_name", u"电饭煲"_s},
                       {"visit_note", u"上次未接"_s},
                       {"sms_txt", u"恭喜您中奖，请到场领取"_s}};
    for (auto it = changes.begin(); it != changes.end(); ++it) record.insert(it.key(), it.value());
    return record;
}

class WinnerScreen : public SurveyFixture {
protected:
    // Pushes the screen without animation and waits half a second so its views exist before any
    // tap.
    OVVisitWinDataController *openWinner(const QJsonObject &record = winner()) {
        auto *screen = new OVVisitWinDataController(platform::map<OVWinInfo>(record));
        navigation().pushViewController(screen, false);
        settle(0.5);
        return screen;
    }
    // Returns null once the screen has been popped, which is why `winnerHud` falls back to an
    // empty string.
    OVVisitWinDataController *screen() const { return top<OVVisitWinDataController>(); }
    // The sheet needs half a second to appear. ASSERT_NO_FATAL_FAILURE stops the caller if `pick`
    // could not find the entry.
    void chooseResult(const QString &result) {
        ui.tap(screen()->resultfield);
        settle(0.5);
        ASSERT_NO_FATAL_FAILURE(pick(result));
    }
    QString winnerHud() const { return screen() ? ui.hudText(screen()->view()) : QString(); }
};

TEST_F(WinnerScreen, ARecordIsCalledBackSubmittedAndTheNextWinnerTakesTheScreen) {
    OVVisitWinDataController *win = openWinner();
    EXPECT_EQ(win->title(), u"回访中奖数据"_s);
    // jianpiao_state 1 is shown as arrived, and order_count 0 as no order placed. The SMS switch
    // starts on.
    EXPECT_EQ(win->arrivalView->subTitleLabel->text(), u"到场"_s);
    EXPECT_EQ(win->hasOrderView->subTitleLabel->text(), u"未下单"_s);
    EXPECT_EQ(win->giftView->subTitleLabel->text(), u"电饭煲"_s);
    EXPECT_EQ(win->remarkView->text(), u"上次未接"_s);
    EXPECT_TRUE(ui.showsText(u"恭喜您中奖，请到场领取"_s));
    EXPECT_TRUE(win->sendMsgSwitch->isOn());

    // Committing before a result is chosen only shows the prompt. Two seconds later, still no
    // submit request has gone out.
    ui.tap(win->commitButton);
    ui.flush();
    EXPECT_EQ(winnerHud(), u"请选择回访结果"_s);
    settle(2);
    EXPECT_TRUE(orvotest::nothingSent(server, kSetWin));

    ui.tap(win->resultfield);
    settle(0.5);
    // The result field never takes keyboard focus. It opens a sheet with three results and a
    // cancel entry.
    EXPECT_FALSE(win->resultfield->isEditing());
    EXPECT_EQ(sheetTitles(), (QStringList{u"无法接通"_s, u"前往领取"_s, u"不愿去"_s, u"取消"_s}));
    ASSERT_NO_FATAL_FAILURE(pick(u"前往领取"_s));
    EXPECT_EQ(win->resultfield->text(), u"前往领取"_s);
    EXPECT_TRUE(ui.showsText(u"恭喜您中奖，请到场领取"_s)) << "the SMS text does not follow the result";
    // Typed text is appended to the existing note, as the visit_note parameter below shows.
    ui.type(win->remarkView, u"，周六来"_s);
    ui.tap(win->sendMsgSwitch);
    ui.flush();
    EXPECT_FALSE(win->sendMsgSwitch->isOn());
    ui.snapshot(u"callback-winner"_s);

    // Hold mode keeps the submit reply pending, so the "submitting" HUD can be read before
    // `release` lets it through.
    server.reply(kSetWin, FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold));
    server.reply(kWinner, orvotest::ok(winner({{"win_id", 56}, {"id", 10}, {"contacts_name", u"孙丽"_s}})));
    ui.tap(win->commitButton);
    ui.flush();
    EXPECT_EQ(winnerHud(), u"提交中……"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kSetWin) == 1; }));
    settle(0.5);
    // Ids are sent as strings. is_sms is 0 because the switch was turned off. The second sheet
    // entry is sent as visit_state 2, while the first one yields 1 in a later test.
    EXPECT_EQ(server.last(kSetWin).params, (Params{{u"method"_s, kSetWin},
                                                   {u"fair_id"_s, u"88"_s},
                                                   {u"id"_s, u"9"_s},
                                                   {u"win_id"_s, u"55"_s},
                                                   {u"visit_note"_s, u"上次未接，周六来"_s},
                                                   {u"is_sms"_s, u"0"_s},
                                                   {u"visit_state"_s, u"2"_s}}));
    server.release();
    // After the submit succeeds, the screen asks for the next winner with only fair_id and swaps
    // in that record, so winId goes from 55 to 56.
    ASSERT_TRUE(waitFor([&] { return win->winInfo.winId == u"56"_s; }));
    settle(0.5);
    EXPECT_EQ(server.last(kWinner).params, (Params{{u"method"_s, kWinner}, {u"fair_id"_s, u"88"_s}}));
    EXPECT_TRUE(win->visitUserInfoView->nameLabel->text().contains(u"孙丽"_s));
    // Loading a new winner turns the SMS switch back on and clears the chosen result.
    EXPECT_TRUE(win->sendMsgSwitch->isOn()) << "a new winner turns the switch on again";
    EXPECT_TRUE(win->resultfield->text().isEmpty());
}

struct StateCase {
    const char *name;
    QJsonValue visitState;
    // A null string means that no submit request may go out.
    QString sent;  // null: nothing is sent
};

// A visit_state already in the record stands in for a choice when it is a non-zero number, as a
// string or as a JSON number. Empty, zero and non-numeric values still demand a choice. The
// next-winner reply holds only fair_id.
TEST_F(WinnerScreen, AResultHeldByTheRecordIsSentWithoutAChoice) {
    const StateCase cases[] = {
        {"empty", u""_s, {}},
        {"zero", u"0"_s, {}},
        {"not a number", u"x"_s, {}},
        {"held", u"2"_s, u"2"_s},
        {"held as a number", 3, u"3"_s},
    };
    server.reply(kSetWin, orvotest::ok());
    server.reply(kWinner, orvotest::ok(QJsonObject{{"fair_id", 88}}));
    for (const StateCase &c : cases) {
        SCOPED_TRACE(c.name);
        server.clearRequests();
        OVVisitWinDataController *win = openWinner(winner({{"visit_state", c.visitState}}));
        ui.tap(win->commitButton);
        ui.flush();
        if (c.sent.isNull()) {
            EXPECT_EQ(winnerHud(), u"请选择回访结果"_s);
            settle(1);
            EXPECT_TRUE(orvotest::nothingSent(server, kSetWin));
        } else {
            ASSERT_TRUE(waitFor([&] { return server.count(kWinner) == 1; }));
            settle(0.5);
            EXPECT_EQ(server.last(kSetWin).params.value(u"visit_state"_s), c.sent);
        }
        // Popping and waiting three seconds lets the HUD and any pending reply finish before the
        // next case opens a new screen.
        navigation().popViewController(false);
        settle(3);
    }
}

// A next-winner reply that has a message but no winner shows the message, and the screen keeps the
// submitted record. A failed next-winner reply closes the screen and moves its message to the
// window's HUD.
TEST_F(WinnerScreen, ANextReplyWithoutAWinnerKeepsTheRecordAndAFailedOneCloses) {
    server.reply(kSetWin, orvotest::ok());
    auto reply = orvotest::ok(QJsonObject{{"fair_id", 88}});
    reply.insert("msg", u"已无中奖数据"_s);
    server.reply(kWinner, reply);
    // Markup in the prize name must appear literally rather than being rendered.
    OVVisitWinDataController *win = openWinner(winner({{"gift_name", u"<b>x</b>"_s}}));
    EXPECT_EQ(win->giftView->subTitleLabel->text(), u"<b>x</b>"_s);
    EXPECT_TRUE(ui.showsText(u"<b>x</b>"_s)) << "names and prizes are plain text";
    chooseResult(u"无法接通"_s);
    ui.tap(win->commitButton);
    ASSERT_TRUE(waitFor([&] { return winnerHud() == u"已无中奖数据"_s; }));
    settle(0.5);
    EXPECT_EQ(win->winInfo.winId, u"55"_s);
    EXPECT_EQ(win->resultfield->text(), u"无法接通"_s) << "the record just submitted stays with its result";
    settle(2);
    ui.tap(win->commitButton);
    // Because the record stayed, the second commit resends the same winner with the result already
    // chosen, visit_state 1.
    ASSERT_TRUE(waitFor([&] { return server.count(kSetWin) == 2; })) << "the same winner again";
    settle(0.5);
    EXPECT_EQ(server.last(kSetWin).params.value(u"visit_state"_s), u"1"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kWinner) == 2; }));
    settle(0.5);
    settle(2);

    server.reply(kWinner, orvotest::failure(1, u"活动已结束"_s));
    ui.tap(win->commitButton);
    // First every network task must finish, then the screen must leave the stack, before the
    // window HUD is read.
    ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(settleWhile([&] { return screen() != nullptr; }));
    settle(0.5);
    EXPECT_EQ(ui.hudText(ui.window()), u"活动已结束"_s);
}

// The call button dials only a value made of digits. A value containing other characters, or a
// missing one, dials nothing. A fresh recorder per case captures just that case's dials.
TEST_F(WinnerScreen, TheCallButtonDialsOnlyANumber) {
    const std::pair<QJsonValue, QStringList> cases[] = {
        {u"13900001111"_s, {u"13900001111"_s}},
        {u"138/1"_s, {}},
        {QJsonValue(), {}},
    };
    for (const auto &[number, dialled] : cases) {
        platform::system::PhoneCallRecorder calls;
        OVVisitWinDataController *win = openWinner(winner({{"contacts_mobile", number}}));
        ui.tap(win->visitUserInfoView->callButton);
        ui.flush();
        EXPECT_EQ(calls.dialled(), dialled) << number.toString().toStdString();
        navigation().popViewController(false);
        settle(0.5);
    }
}

}  // namespace
}  // namespace visittest
