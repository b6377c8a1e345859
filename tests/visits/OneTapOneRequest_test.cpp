/*
 * Runs every server-changing action of the call-back screens through a shared checker, with two
 * refusal messages in turn, to confirm that a tap sends one request. SetUp cans a reply for each
 * lookup the screens make when they open. Each action names its method, a lambda that opens and
 * prepares its screen, a lambda that taps, a lambda giving the view that shows its HUD, and, for
 * some, the success reply. `push` records the current screen in a guarded pointer, which the tap
 * and view lambdas read back.
 */
#include "SurveyFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/SubmitTaps.h"
#include "uikit/PlaceholderTextView.h"
#include "visits/OVAssignOtherCell.h"
#include "visits/OVAssignOtherController.h"
#include "visits/OVDataVisitController.h"
#include "visits/OVVirtualCallController.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitSurveyController.h"
#include "visits/OVVisitWinDataController.h"
#include "visits/OVWinInfo.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::ok;
using orvotest::SubmitAction;

namespace visittest {
namespace {

const QString kWinner = u"harlo.erp.appvisit.get_fair_order_win_user_random_new"_s;
const QString kSetWin = u"harlo.erp.appvisit.set_fair_order_win_user_new"_s;
// Binds a virtual number for a call.
const QString kBind = u"harlo.erp.super.getVirtualNum"_s;
// Releases a bound virtual number.
const QString kUnbind = u"harlo.erp.super.delVirtualNum"_s;

// The winner carries an empty note, so committing depends only on the result picked in
// `openWinner`.
QJsonObject winner() {
    return {{"id", 9}, {"win_id", 55}, {"fair_id", 88}, {"contacts_name", u"赵磊"_s}, {"visit_note", u""_s}};
}

// my_userid is derived from id, so id 4 gives 1204. Every colleague shares one idno, which is the
// text `openSharing` searches for.
QJsonObject colleague(int id, const QString &name) {
    return {{"id", id},
            {"fair_id", 88},
            {"my_userid", 1200 + id},
            {"employee_name", name},
            {"idno", u"HL0533"_s}};
}

// Every action of the call-back screens that changes the server, refused once and then tapped in a hurry.
class VisitSubmits : public SurveyFixture {
protected:
    // Default replies for the fair list, the locker pool, the member list, the next winner and the
    // number binding let each screen open without a test-specific stub.
    void SetUp() override {
        SurveyFixture::SetUp();
        server.reply(u"harlo.erp.appticket.get_fair"_s,
                     ok(QJsonArray{QJsonObject{{"id", 88}, {"fair_name", u"2024上海秋季家博会"_s}}}));
        server.reply(kGetLocker, pool({homeowner()}));
        server.reply(kMembers, ok(QJsonObject{{"rows", QJsonArray{colleague(4, u"赵磊"_s)}}}));
        server.reply(kWinner, ok(winner()));
        server.reply(kBind, ok(QJsonObject{{"virtualNum", u"17012345679"_s}, {"bindId", 88123}}));
    }
    template <typename Screen>
    Screen *push(Screen *screen) {
        navigation().popToRootViewController(false);
        navigation().pushViewController(screen, false);
        settle(0.5);
        shown = screen;
        return screen;
    }
    // Waits until an activity is selected and no request is running, then until the loading HUD is
    // gone, so a later HUD comes only from the tapped action.
    void openHome() {
        auto *home = push(new OVDataVisitController);
        ASSERT_TRUE(waitFor(
            [&] { return home->selectedActivity.has_value() && PXNetWorking::allTasks().isEmpty(); }));
        ASSERT_TRUE(settleWhile([&] { return !ui.hudText(home->view()).isEmpty(); }));
        settle(0.5);
    }
    // Choosing answer 1 and typing a remark into its refused view prepares the form so that
    // `submit` can send it.
    void openRefusedAnswer() {
        OVVisitSurveyController *survey =
            push(new OVVisitSurveyController(platform::map<OVVisitItemInfo>(homeowner()), false));
        tapAnswer(1);
        ui.type(survey->refusedView->remarkView, u"不来"_s);
    }
    // Waits for the member list to load before typing the shared idno into the search field.
    void openSharing() {
        auto *sharing = push(new OVAssignOtherController(u"88"_s));
        ASSERT_TRUE(
            waitFor([&] { return server.count(kMembers) > 0 && PXNetWorking::allTasks().isEmpty(); }));
        ASSERT_TRUE(settleWhile([&] { return !ui.hudText(sharing->view()).isEmpty(); }));
        settle(0.5);
        ui.type(sharing->searchField, u"HL0533"_s);
    }
    // Taps the delete button of the first row only if that row's cell exists, and otherwise does
    // nothing.
    void tapFirstDelete() {
        auto *sharing = qobject_cast<OVAssignOtherController *>(shown.data());
        auto *cell = qobject_cast<OVAssignOtherCell *>(
            sharing->aTableView->cellForRow(platform::IndexPath::forRow(0, 0)));
        if (cell) ui.tap(cell->deleteButton);
    }
    // Picking a result up front keeps the commit from stopping at the choose-a-result prompt.
    void openWinner() {
        auto *win = push(new OVVisitWinDataController(platform::map<OVWinInfo>(winner())));
        ui.tap(win->resultfield);
        settle(0.5);
        ASSERT_NO_FATAL_FAILURE(pick(u"无法接通"_s));
    }
    // With `bound` false, only the number is typed, so the next call tap binds. With `bound` true,
    // one tap binds and waits for a bind id, so the checked tap releases.
    void openVirtualCall(bool bound) {
        auto *call = push(new OVVirtualCallController);
        ui.type(call->textField, u"13812345678"_s);
        if (!bound) return;
        ui.tap(call->callBtn);
        ASSERT_TRUE(
            waitFor([&] { return call->currentBindId.has_value() && PXNetWorking::allTasks().isEmpty(); }));
        ASSERT_TRUE(settleWhile([&] { return !ui.hudText(call->view()).isEmpty(); }));
        settle(0.5);
    }
    template <typename Screen>
    Screen *screen() const {
        // Null when no screen is shown or when it is of another type.
        return qobject_cast<Screen *>(shown.data());
    }
    platform::View *shownView() const { return shown ? shown->view() : nullptr; }

    QPointer<platform::ViewController> shown;
};

TEST_F(VisitSubmits, OneTapOneRequest) {
    // The survey submit, the winner commit and the release entries give no success reply.
    const SubmitAction actions[] = {
        {"回访自己数据", kGetLocker, [&] { openHome(); },
         [&] { ui.tap(screen<OVDataVisitController>()->visitOwnBtn); }, [&] { return shownView(); },
         pool({homeowner()})},
        {"回访中奖数据", kWinner, [&] { openHome(); },
         [&] { ui.tap(screen<OVDataVisitController>()->visitWinningBtn); }, [&] { return shownView(); },
         ok(winner())},
        {"survey 提交", kAdd, [&] { openRefusedAnswer(); }, [&] { submit(); }, [&] { return shownView(); }},
        {"分配他人 新增", kAddMember, [&] { openSharing(); }, [&] { ui.tap(u"新增"_s); },
         [&] { return shownView(); }, ok(QJsonObject{{"one_visit_data", colleague(6, u"孙悦"_s)}})},
        {"分配他人 删除", kDeleteMember, [&] { openSharing(); }, [&] { tapFirstDelete(); },
         [&] { return shownView(); }, ok(QJsonObject{{"ret", 1}})},
        {"中奖回访 提交", kSetWin, [&] { openWinner(); },
         [&] { ui.tap(screen<OVVisitWinDataController>()->commitButton); }, [&] { return shownView(); }},
        {"虚拟拨号 bind", kBind, [&] { openVirtualCall(false); },
         [&] { ui.tap(screen<OVVirtualCallController>()->callBtn); }, [&] { return shownView(); },
         ok(QJsonObject{{"virtualNum", u"17012345679"_s}, {"bindId", 88123}})},
        {"虚拟拨号 release", kUnbind, [&] { openVirtualCall(true); },
         [&] { ui.tap(screen<OVVirtualCallController>()->callBtn); }, [&] { return shownView(); }},
    };
    // The checker works on the canned server and waits through this fixture's settle.
    orvotest::SubmitTaps taps(server, [&](double seconds) { settle(seconds); });
    for (const SubmitAction &action : actions) {
        // Each action is checked once with the repeated-submission message and once with the
        // request-failed message.
        taps.check(action, u"重复提交"_s);
        taps.check(action, u"请求失败，请稍后重试"_s);
    }
}

}  // namespace
}  // namespace visittest
