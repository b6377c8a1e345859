/*
 * Tests the screen that lists the colleagues for fair 88, adds one by the number typed into a
 * search field and deletes one per row, all through the fake server's members, add and delete
 * methods. openSharing pushes the screen and waits until the list request is answered and its
 * waiting message is gone. names reads the labels of the rendered rows, and tapDelete taps one
 * row's delete button. The tests check the request parameters, the row order after each change and
 * the toast shown, and that refused or duplicate adds leave the list and the field as they were.
 */
#include "SurveyFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/RefreshHeader.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "support/SentRequests.h"
#include "visits/OVAssignOtherCell.h"
#include "visits/OVAssignOtherController.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace visittest {
namespace {

// A list entry for fair 88 whose id, name and staff number vary; my_userid follows the id, e.g. id
// 4 gives 1204.
QJsonObject member(int id, const QString &name, const QString &staffNumber) {
    return {{"id", id},
            {"fair_id", 88},
            {"my_userid", 1200 + id},
            {"other_userid", 10001},
            {"employee_name", name},
            {"idno", staffNumber}};
}

QJsonObject rows(const QJsonArray &members) {
    return orvotest::ok(QJsonObject{{"rows", members}});
}

class SharingScreen : public SurveyFixture {
protected:
    // The order matters: first every request answered, then the loading message gone, then a short
    // settle, so a later toast check cannot see the loading message.
    OVAssignOtherController *openSharing() {
        auto *screen = new OVAssignOtherController(u"88"_s);
        navigation().pushViewController(screen, false);
        settle(0.5);
        EXPECT_TRUE(
            waitFor([&] { return server.count(kMembers) > 0 && PXNetWorking::allTasks().isEmpty(); }));
        EXPECT_TRUE(settleWhile([&] { return !ui.hudText(screen->view()).isEmpty(); }));
        settle(0.5);
        return screen;
    }

    // A row whose cell is not an OVAssignOtherCell yields a null string, so the list still has one
    // entry per table row.
    QStringList names(OVAssignOtherController *screen) {
        QStringList shown;
        platform::TableView *table = screen->aTableView;
        for (int row = 0; row < table->numberOfRows(0); ++row) {
            auto *cell =
                qobject_cast<OVAssignOtherCell *>(table->cellForRow(platform::IndexPath::forRow(row, 0)));
            shown.append(cell ? cell->textLabel()->text() : QString());
        }
        return shown;
    }

    // Asserts inside a void helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop the test
    // when the row has no cell.
    void tapDelete(OVAssignOtherController *screen, int row) {
        auto *cell = qobject_cast<OVAssignOtherCell *>(
            screen->aTableView->cellForRow(platform::IndexPath::forRow(row, 0)));
        ASSERT_NE(cell, nullptr);
        ui.tap(cell->deleteButton);
        ui.flush();
    }

    QString toast(OVAssignOtherController *screen) const { return ui.hudText(screen->view()); }
};

TEST_F(SharingScreen, ListsAddsOnTopAndDeletesTheColleagueOfTheTappedRow) {
    server.reply(kMembers, rows({member(4, u"赵磊"_s, u"HL0456"_s), member(5, u"钱敏"_s, u"HL0512"_s)}));
    // The add reply is held so the submitting toast can be seen before the new colleague arrives.
    server.reply(kAddMember,
                 orvotest::FakeReply::json(
                     orvotest::ok(QJsonObject{{"one_visit_data", member(6, u"孙悦"_s, u"HL0533"_s)}}),
                     orvotest::FakeReply::Mode::Hold));
    server.reply(kDeleteMember, orvotest::ok(QJsonObject{{"ret", 1}}));
    OVAssignOtherController *screen = openSharing();
    EXPECT_EQ(screen->title(), u"分配其他人"_s);
    EXPECT_EQ(server.last(kMembers).params.value(u"fair_id"_s), u"88"_s);
    EXPECT_EQ(names(screen), (QStringList{u"赵磊"_s, u"钱敏"_s}));
    EXPECT_TRUE(ui.showsText(u"请输入要搜索的ID号"_s));
    ui.snapshot(u"sharing"_s);

    // The field has a number pad: the letters of a staff number stay out.
    ui.type(screen->searchField, u"HL0533"_s);
    // Only the digits reach the field, and those are what the add request sends as idno.
    EXPECT_EQ(screen->searchField->text(), u"0533"_s);
    ui.tap(u"新增"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kAddMember) == 1; }));
    EXPECT_EQ(toast(screen), u"提交中"_s);
    server.release();
    ASSERT_TRUE(waitFor([&] { return screen->members.size() == 3; }));
    settle(0.5);
    EXPECT_EQ(
        server.last(kAddMember).params,
        (QMap<QString, QString>{{u"method"_s, kAddMember}, {u"fair_id"_s, u"88"_s}, {u"idno"_s, u"0533"_s}}));
    // The added colleague goes on top of the list and the field is emptied.
    EXPECT_EQ(names(screen), (QStringList{u"孙悦"_s, u"赵磊"_s, u"钱敏"_s}));
    EXPECT_TRUE(screen->searchField->text().isEmpty());

    // The row that was first before the add is now the second.
    ASSERT_TRUE(settleWhile([&] { return !toast(screen).isEmpty(); }));
    settle(0.5);
    ASSERT_NO_FATAL_FAILURE(tapDelete(screen, 1));
    ASSERT_TRUE(waitFor([&] { return screen->members.size() == 2; }));
    settle(0.5);
    // Row 1 now holds the colleague with id 4, and that id is what the delete sends.
    EXPECT_EQ(server.last(kDeleteMember).params.value(u"id"_s), u"4"_s);
    EXPECT_EQ(names(screen), (QStringList{u"孙悦"_s, u"钱敏"_s}));
}

// Entries without an id of their own: the delete takes the row that was tapped, not the first entry
// that shares its (empty) id.
TEST_F(SharingScreen, DeleteRemovesTheTappedRowWhenIdsAreMissing) {
    QJsonObject first = member(4, u"赵磊"_s, u"HL0456"_s), second = member(5, u"钱敏"_s, u"HL0512"_s),
                third = member(6, u"孙悦"_s, u"HL0533"_s);
    first.remove("id");
    second.remove("id");
    third.remove("id");
    server.reply(kMembers, rows({first, second, third}));
    server.reply(kDeleteMember, orvotest::ok(QJsonObject{{"ret", 1}}));
    OVAssignOtherController *screen = openSharing();
    ASSERT_EQ(names(screen), (QStringList{u"赵磊"_s, u"钱敏"_s, u"孙悦"_s}));

    // Deleting row 1 removes the second entry, not the first, although all three share the same
    // missing id.
    ASSERT_NO_FATAL_FAILURE(tapDelete(screen, 1));
    ASSERT_TRUE(waitFor([&] { return screen->members.size() == 2; }));
    settle(0.5);
    EXPECT_EQ(names(screen), (QStringList{u"赵磊"_s, u"孙悦"_s}));
    ASSERT_TRUE(settleWhile([&] { return !toast(screen).isEmpty(); }));
    settle(0.5);
    // Row 1 is now the former third entry, so a second delete leaves only the first.
    ASSERT_NO_FATAL_FAILURE(tapDelete(screen, 1));
    ASSERT_TRUE(waitFor([&] { return screen->members.size() == 1; }));
    settle(0.5);
    EXPECT_EQ(names(screen), QStringList{u"赵磊"_s});
}

TEST_F(SharingScreen, AColleagueListedAlreadyGetsNoSecondRow) {
    // The listed staff number has no letters, so typing it matches the list and the add is refused
    // without any request.
    server.reply(kMembers, rows({member(4, u"赵磊"_s, u"0456"_s)}));
    server.reply(kAddMember,
                 orvotest::ok(QJsonObject{{"one_visit_data", member(6, u"孙悦"_s, u"HL0533"_s)}}));
    OVAssignOtherController *screen = openSharing();
    // A number the list shows is refused at once.
    ui.type(screen->searchField, u"0456"_s);
    ui.tap(u"新增"_s);
    ui.flush();
    EXPECT_EQ(toast(screen), u"该同事已在列表中"_s);
    EXPECT_TRUE(orvotest::nothingSent(server, kAddMember));
    settle(2);

    // The server names the same colleague for a second number: still one row.
    const auto add = [&](const QString &number) {
        // Types a number, taps add, then waits for a new request, idle networking and the end of
        // the submitting toast.
        ui.type(screen->searchField, number);
        const int before = server.count(kAddMember);
        ui.tap(u"新增"_s);
        EXPECT_TRUE(
            waitFor([&] { return server.count(kAddMember) > before && PXNetWorking::allTasks().isEmpty(); }));
        EXPECT_TRUE(settleWhile([&] { return toast(screen) == u"提交中"_s; }));
        settle(0.5);
    };
    add(u"0533"_s);
    EXPECT_EQ(names(screen), (QStringList{u"孙悦"_s, u"赵磊"_s}));
    // Gives the earlier toast time to go before the next add.
    settle(2);
    // The server answers this number with the same colleague as before, so the reply is refused as
    // a duplicate and the field is still emptied.
    add(u"533"_s);
    EXPECT_EQ(toast(screen), u"该同事已在列表中"_s);
    EXPECT_EQ(names(screen), (QStringList{u"孙悦"_s, u"赵磊"_s}));
    EXPECT_TRUE(screen->searchField->text().isEmpty());
    ui.snapshot(u"sharing_listed_already"_s);
}

TEST_F(SharingScreen, AnEmptyFieldSendsNothing) {
    server.reply(kMembers, rows({}));
    OVAssignOtherController *screen = openSharing();
    ui.tap(u"新增"_s);
    ui.flush();
    EXPECT_EQ(toast(screen), u"请输入要添加的ID号"_s);
    EXPECT_TRUE(orvotest::nothingSent(server, kAddMember));
}

// Each case stubs one refusal and checks that the list and the typed 9999 survive it and the
// reason is shown. A reply whose data holds ret false counts as a refusal even inside an ok reply,
// and with no message of its own the fallback text is shown.
TEST_F(SharingScreen, RefusedChangesKeepTheListAndTheFieldAndSayWhy) {
    server.reply(kMembers, rows({member(4, u"赵磊"_s, u"HL0456"_s)}));
    OVAssignOtherController *screen = openSharing();
    const struct {
        QString method;
        QJsonObject reply;
        QString shown;
    } cases[] = {
        {kAddMember, orvotest::failure(1, u"工号不存在"_s), u"工号不存在"_s},
        {kDeleteMember, orvotest::failure(1, u"无权删除"_s), u"无权删除"_s},
        {kDeleteMember,
         [] {
             QJsonObject reply = orvotest::ok(QJsonObject{{"ret", false}});
             reply.insert("msg", u"删除失败"_s);
             return reply;
         }(),
         u"删除失败"_s},
        // A refusal without a message of its own.
        {kDeleteMember, QJsonObject{{"code", "0"}, {"data", QJsonObject{{"ret", false}}}},
         u"请求失败，请稍后重试"_s},
    };
    ui.type(screen->searchField, u"9999"_s);
    for (const auto &c : cases) {
        server.reply(c.method, c.reply);
        const int before = server.count(c.method);
        if (c.method == kAddMember)
            ui.tap(u"新增"_s);
        else
            ASSERT_NO_FATAL_FAILURE(tapDelete(screen, 0));
        ASSERT_TRUE(waitFor([&] { return server.count(c.method) > before && toast(screen) == c.shown; }))
            << c.shown.toStdString();
        settle(0.5);
        EXPECT_EQ(names(screen), QStringList{u"赵磊"_s});
        EXPECT_EQ(screen->searchField->text(), u"9999"_s);
        // Waits out the toast so the next case's wait matches its own message.
        settle(3.5);
    }
}

// An empty list shows no rows and no toast. A failed pull shows the failure and stops refreshing,
// and a later pull fills the list.
TEST_F(SharingScreen, AnEmptyListShowsAnEmptyTableAndAPullLoadsItAgain) {
    server.reply(kMembers, rows({}));
    OVAssignOtherController *screen = openSharing();
    EXPECT_EQ(screen->aTableView->numberOfRows(0), 0);
    EXPECT_TRUE(toast(screen).isEmpty());

    server.reply(kMembers, orvotest::failure(1, u"加载失败"_s));
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return server.count(kMembers) == 2 && toast(screen) == u"加载失败"_s; }));
    settle(0.5);
    EXPECT_FALSE(screen->aTableView->refreshHeader()->isRefreshing());
    settle(3.5);

    server.reply(kMembers, rows({member(5, u"钱敏"_s, u"HL0512"_s)}));
    screen->aTableView->refreshHeader()->beginRefreshing();
    ASSERT_TRUE(waitFor([&] { return screen->members.size() == 1; }));
    settle(0.5);
    EXPECT_EQ(names(screen), QStringList{u"钱敏"_s});
    EXPECT_FALSE(screen->aTableView->refreshHeader()->isRefreshing());
}

}  // namespace
}  // namespace visittest
