/*
 * Tests how the new-customer form is submitted: the empty-row checks, the member check's
 * confirmation alert, the parameters of the creation request, and what the pay state and the price
 * lead to afterwards. Each case opens the form through the fixture and usually fills its rows
 * directly with fillRows. It then drives "完成" through ui taps against the fake server. Replies set
 * with FakeReply::Mode::Hold stay out until server.release(), so a test can act while a request is
 * running. Loops that open the form again pop back to the opener at the end of each pass so the
 * next pass starts from a fresh form.
 */
#include "NewCustomerFixture.h"
#include "home/OVVersionCheck.h"

#include "platform/net/Session.h"
#include "platform/ui/Button.h"
#include "platform/ui/Switch.h"
#include "support/SentRequests.h"
#include "tickets/OVPayTicketMoneyVC.h"
#include "uikit/OVAlertView.h"

#include <gtest/gtest.h>
#include <QPointer>

using namespace Qt::StringLiterals;
using orvotest::failure;
using orvotest::FakeReply;
using orvotest::ok;

namespace {

using customertest::kAdd;
using customertest::kChannel;
using customertest::kMember;

// Builds a list choice whose key is what the creation sends (for example age "2") and whose value
// is the text the row shows.
HLCreateRecordConfigItem option(const QString &key, const QString &value) {
    HLCreateRecordConfigItem item;
    item.key = key;
    item.value = value;
    return item;
}

// Fixture helpers that fill the form without going through its lists, read the toast, and run the
// confirmation path of "完成".
class NewCustomerSubmission : public customertest::NewCustomerFixture {
protected:
    // The rows as the lists and fields leave them, for tables that vary what follows.
    void fillRows() {
        // The activity's mId is what the creation sends as fair_id, so "88" here is checked as
        // fair_id later.
        form->ovTicketListItem->activityItem.mId = u"88"_s;
        form->ovTicketListItem->text = u"上海秋季家博会"_s;
        form->ovTicketItem->text = u"20001"_s;
        form->ovNameItem->text = u"王芳"_s;
        form->ovPhoneItem->text = u"13900000000"_s;
        form->ovLocItem->text = u"世博展览馆"_s;
        // One choice per list row: the keys 1 to 4 come back as ticket_source, age, owner_type and
        // pro_state in the creation's parameters.
        const std::pair<OVNewCustomerVC::Row, HLCreateRecordConfigItem> choices[] = {
            {form->ovTicketTypeItem, option(u"1"_s, u"外联票"_s)},
            {form->ovAgeItem, option(u"2"_s, u"31-40"_s)},
            {form->ovStarItem, option(u"3"_s, u"三星"_s)},
            {form->ovProcessItem, option(u"4"_s, u"已入住"_s)},
        };
        // Both fields are set because the empty-row checks read text while the request reads
        // valueItem's key.
        for (const auto &[row, item] : choices) {
            row->valueItem = item;
            row->text = item.value;
        }
        // The rows were changed behind the table, so it reloads from them and flush lets the UI
        // take in the reload before the test taps anything.
        form->mTableView->reloadData();
        ui.flush();
    }

    // Reads the HUD text shown over the form's view; it is empty when no toast is up, which some
    // waits rely on.
    QString toast() const { return ui.hudText(form->view()); }

    // "完成" with the member check's confirmation taken; waits for the creation's request.
    void submit() {
        // Counting first makes the wait below look for a request sent by this call, not one an
        // earlier pass already sent.
        const int before = server.count(kAdd);
        platform::AlertController *alert = doneAndAlert();
        ASSERT_NE(alert, nullptr);
        // The first action is the confirming one ("继续添加" or "确认"), as
        // TheMemberCheckAsksForConfirmation checks.
        ui.tap(alert->actions().first().title);
        // The action runs once the alert has gone.
        ASSERT_TRUE(settleWhile([&] { return presented<platform::AlertController>() != nullptr; }));
        // Waits for the alert to go, and only then for the creation request to be sent.
        ASSERT_TRUE(waitFor([&] { return server.count(kAdd) > before; }));
        settle(0.5);
    }

    void electronic() {
        // Segment 1 makes the ticket electronic, which the creation sends as paper "2" instead of
        // "1".
        ui.tap(form->segmentCtl->segmentButton(1));
        settle(0.3);
    }
};

// Starts from a fully filled form and empties rows one by one, checking that only the first empty
// row in check order is reported.
TEST_F(NewCustomerSubmission, ChecksRunInOrderAndStopAtTheFirstEmptyRow) {
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->ovTicketListItem, u"上海秋季家博会"_s));
    ASSERT_NO_FATAL_FAILURE(fillAll());
    const std::pair<std::function<void()>, QString> steps[] = {
        {[&] { form->ovProcessItem->text.clear(); }, u"请选择业主装修进度"_s},
        {[&] { form->ovStarItem->text.clear(); }, u"请选择业主星级"_s},
        {[&] { form->ovAgeItem->text.clear(); }, u"请选择业主年龄"_s},
        {[&] { form->ovTicketTypeItem->text.clear(); }, u"请选择票的属性"_s},
        {[&] { form->ovLocItem->text.clear(); }, u"请输入地址"_s},
        {[&] { form->ovPhoneItem->text.clear(); }, u"请输入手机号"_s},
        {[&] { form->ovNameItem->text.clear(); }, u"请输入姓名"_s},
        {[&] { form->ovTicketItem->text.clear(); }, u"请输入票号"_s},
        {[&] { form->ovTicketListItem->activityItem = {}; }, u"请选择活动名称"_s},
    };
    // Each step empties one more row, from the last checked to the first: the first empty row speaks.
    for (const auto &[empty, text] : steps) {
        SCOPED_TRACE(text.toStdString());
        // Emptying is cumulative: each step leaves the earlier steps' rows empty, so the toast can
        // only come from the newly emptied row if it is checked first.
        empty();
        form->mTableView->reloadData();
        settle(2);
        ui.tap(u"完成"_s);
        settle(0.3);
        EXPECT_EQ(toast(), text);
    }
    // Every tap stopped at a local check, so the member check never went out.
    EXPECT_TRUE(orvotest::nothingSent(server, kMember));
}

// Only the activity and the ticket number are filled, and every later row is empty, so the name,
// the first of them in check order, is reported.
TEST_F(NewCustomerSubmission, ANameIsAskedForBeforeAnythingEmptyAfterIt) {
    open();
    ASSERT_NO_FATAL_FAILURE(choose(form->ovTicketListItem, u"上海秋季家博会"_s));
    type(form->ovTicketItem, u"20001"_s);
    ui.tap(u"完成"_s);
    settle(0.3);
    EXPECT_EQ(toast(), u"请输入姓名"_s);
}

// A member state of 1 gives the merchant warning, and 0 gives a confirmation whose wording differs
// between electronic and paper tickets.
TEST_F(NewCustomerSubmission, TheMemberCheckAsksForConfirmation) {
    const struct {
        const char *what;
        int state;
        bool electronic;
        QString message, confirm;
    } cases[] = {
        {"a merchant", 1, false, u"该业主疑似为：商家/礼品团/学习\n继续添加"_s, u"继续添加"_s},
        {"a homeowner, electronic", 0, true, u"请再次确认该【13900000000】与业主的手机号是否一致"_s,
         u"确认"_s},
        {"a homeowner, paper", 0, false, u"请再次确认该【家博会门票】与业主手里的是否一致"_s, u"确认"_s},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The reply is set before open() so that this pass's member check receives it.
        server.reply(kMember, ok(QJsonObject{{"state", c.state}}));
        open();
        fillRows();
        if (c.electronic) electronic();
        platform::AlertController *alert = doneAndAlert();
        ASSERT_NE(alert, nullptr);
        EXPECT_EQ(alert->preferredStyle(), platform::AlertController::Style::Alert);
        EXPECT_EQ(alert->title(), u"提示"_s);
        EXPECT_EQ(alert->message(), c.message);
        ASSERT_EQ(alert->actions().size(), 2);
        EXPECT_EQ(alert->actions()[0].title, c.confirm);
        EXPECT_EQ(alert->actions()[0].style, platform::AlertAction::Style::Default);
        EXPECT_EQ(alert->actions()[1].title, u"取消"_s);
        EXPECT_EQ(alert->actions()[1].style, platform::AlertAction::Style::Cancel);
        ui.snapshot(c.state ? u"new_customer_member_alert"_s : u"new_customer_confirm_alert"_s);
        // Cancelling must send no creation request and must end the submission, so "完成" can be
        // used again.
        ui.tap(u"取消"_s);
        settle(1);
        EXPECT_TRUE(orvotest::nothingSent(server, kAdd)) << "取消 sends nothing";
        EXPECT_FALSE(form->isSubmitting());
        // Pops the form so the next pass opens a fresh one.
        navigation().popViewController(false);
        settle(1);
    }

    // After the three passes above, this failing check is the fourth member request, hence the
    // count of 4.
    server.reply(kMember, failure(1003, u"手机号格式错误"_s));
    open();
    fillRows();
    ui.tap(u"完成"_s);
    ASSERT_TRUE(waitFor([&] { return !toast().isEmpty(); }));
    EXPECT_EQ(server.count(kMember), 4);
    EXPECT_EQ(toast(), u"手机号格式错误"_s);
    EXPECT_EQ(presented<platform::AlertController>(), nullptr);
    // A failed member check shows its message as a toast, opens no alert, and ends the submission.
    EXPECT_FALSE(form->isSubmitting()) << "a failed check ends the road";
}

// The first half checks the defaults. With no note, no channel, the gift off and a paper ticket,
// pay_state is "0", paper is "1", and the optional keys are left out entirely.
TEST_F(NewCustomerSubmission, TheCreationSendsOnlyWhatTheRowsHold) {
    // A form as filled: no note, no channel, gift off, paper.
    open();
    fillRows();
    ASSERT_NO_FATAL_FAILURE(submit());
    QMap<QString, QString> sent = server.last(kAdd).params;
    EXPECT_EQ(sent.value(u"method"_s), kAdd);
    EXPECT_EQ(sent.value(u"fair_id"_s), u"88"_s);
    EXPECT_EQ(sent.value(u"owner_phone"_s), u"13900000000"_s);
    EXPECT_EQ(sent.value(u"pay_state"_s), u"0"_s);
    EXPECT_EQ(sent.value(u"paper"_s), u"1"_s);
    EXPECT_EQ(sent.value(u"ticket_source"_s), u"1"_s);
    EXPECT_EQ(sent.value(u"age"_s), u"2"_s);
    EXPECT_EQ(sent.value(u"owner_type"_s), u"3"_s);
    EXPECT_EQ(sent.value(u"pro_state"_s), u"4"_s);
    for (const QString &key :
         {u"ticket_note"_s, u"channel_type"_s, u"channel_code"_s, u"channel_activity_id"_s})
        EXPECT_FALSE(sent.contains(key)) << key.toStdString();
    // Dismisses the success alert so the form can be opened again for the second half.
    ui.tap(u"确定"_s);
    settle(1);

    // Electronic, a note, a channel and a gift.
    open();
    fillRows();
    electronic();
    // The note is typed into the mark cell's text view, so it goes through the same path a person
    // would use.
    ui.type(qobject_cast<OVMarkInputCell *>(cellOf(form->ovMarkItem))->textView, u"晚上联系"_s);
    HLChannelItem channel;
    channel.typeId = u"3"_s;
    channel.channelCode = u"DT07"_s;
    // The channel is passed in as the list's QVariant, the same way the channel list reports a
    // selection.
    form->didSelectSourceChannelHandle(QVariant::fromValue(channel));
    form->switchAction(true);
    ASSERT_NO_FATAL_FAILURE(submit());
    sent = server.last(kAdd).params;
    EXPECT_EQ(sent.value(u"paper"_s), u"2"_s);
    // Electronic tickets hide the ticket-number row, but the number filled before is still sent.
    EXPECT_EQ(sent.value(u"ticket_no"_s), u"20001"_s) << "the hidden row still holds its number";
    EXPECT_EQ(sent.value(u"ticket_note"_s), u"晚上联系"_s);
    EXPECT_EQ(sent.value(u"channel_type"_s), u"3"_s);
    EXPECT_EQ(sent.value(u"channel_code"_s), u"DT07"_s);
    EXPECT_EQ(sent.value(u"channel_activity_id"_s), u"7"_s);
}

TEST_F(NewCustomerSubmission, TheGiftSwitchWithoutAGiftStopsAfterTheMemberCheck) {
    // An empty channel list leaves no gift to pick, while the switch is turned on.
    server.reply(kChannel, ok(customertest::channelData(QJsonArray())));
    open();
    fillRows();
    form->switchAction(true);
    platform::AlertController *alert = doneAndAlert();
    ASSERT_NE(alert, nullptr);
    ui.tap(u"确认"_s);
    settle(0.3);
    // The gift check runs only after the member check is confirmed, and it stops the submission
    // before any creation request.
    EXPECT_EQ(toast(), u"请选择赠送礼品"_s);
    settle(2);
    EXPECT_TRUE(orvotest::nothingSent(server, kAdd));
    EXPECT_FALSE(form->isSubmitting());
}

// The pay state and the price in the creation's reply decide the next step. Pay states "1" and "3"
// pop back to the opener whatever the price. "0" with a price of 0 or 0.5, and "2" with no price,
// show the success alert. "2" with a price of 30 opens the deposit screen.
TEST_F(NewCustomerSubmission, ThePayStateAndThePriceDecideWhatFollows) {
    enum Outcome { Pops, Success, Deposit };
    const struct {
        QString payState;
        QJsonValue price;  // undefined: not in the reply
        Outcome outcome;
    } cases[] = {
        {u"1"_s, u"30"_s, Pops},         {u"3"_s, u"0"_s, Pops},      {u"0"_s, u"0"_s, Success},
        {u"2"_s, QJsonValue(), Success}, {u"0"_s, u"0.5"_s, Success}, {u"2"_s, 30, Deposit},
    };
    const QStringList names = {u"未支付"_s, u"官网在线支付"_s, u"线下红包转帐支付"_s, u"换票"_s};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.payState.toStdString() + " " + c.price.toVariant().toString().toStdString());
        QJsonObject data{{"super_id", 9005}, {"fair_id", "88"}, {"ticket_num", "SH9"}};
        // An undefined price leaves ticket_price out of the reply, which covers the "no price"
        // case.
        if (!c.price.isUndefined()) data.insert("ticket_price", c.price);
        server.reply(kAdd, ok(data));
        open();
        fillRows();
        // The pay state is chosen by its title: for example "2" maps to index 2, "线下红包转帐支付".
        ASSERT_NO_FATAL_FAILURE(choose(form->ovPayTypeItem, names.at(c.payState.toInt())));
        ASSERT_NO_FATAL_FAILURE(submit());
        EXPECT_EQ(server.last(kAdd).params.value(u"pay_state"_s), c.payState);
        switch (c.outcome) {
            case Pops:
                EXPECT_EQ(navigation().topViewController(), opener);
                break;
            case Success: {
                ASSERT_NE(OVAlertView::currentAlertView(), nullptr);
                EXPECT_TRUE(ui.showsText(u"新增外推票成功！"_s));
                if (c.price.isUndefined()) ui.snapshot(u"new_customer_success"_s);
                ui.tap(u"确定"_s);
                settle(1);
                EXPECT_EQ(navigation().topViewController(), opener) << "back home";
                EXPECT_EQ(navigation().viewControllers().size(), 1);
                break;
            }
            case Deposit: {
                auto *deposit = top<OVPayTicketMoneyVC>();
                ASSERT_NE(deposit, nullptr);
                // The deposit screen gets its values from the reply as strings: super_id 9005
                // becomes "9005", and the number 30 becomes "30".
                EXPECT_EQ(deposit->ticket_id, u"9005"_s);
                EXPECT_EQ(deposit->fair_id, u"88"_s);
                EXPECT_EQ(deposit->ticket_price, u"30"_s);
                EXPECT_EQ(deposit->ticket_num, u"SH9"_s);
                navigation().popToRootViewController(false);
                settle(1);
                break;
            }
        }
    }
}

// The update notice comes while the creation is out: neither the form's pop (pay state "1") nor the deposit
// screen's push, which closes what the form opened, takes it away.
TEST_F(NewCustomerSubmission, TheUpdateNoticeStaysThroughTheCreation) {
    const QStringList names = {u"未支付"_s, u"官网在线支付"_s, u"线下红包转帐支付"_s, u"换票"_s};
    for (const QString &payState : {u"1"_s, u"2"_s}) {
        SCOPED_TRACE(payState.toStdString());
        // Holding the creation reply lets the update notice be presented while the creation is
        // still out.
        server.reply(
            kAdd,
            FakeReply::json(
                ok(QJsonObject{
                    {"super_id", 9005}, {"fair_id", "88"}, {"ticket_num", "SH9"}, {"ticket_price", "30"}}),
                FakeReply::Mode::Hold));
        open();
        fillRows();
        ASSERT_NO_FATAL_FAILURE(choose(form->ovPayTypeItem, names.at(payState.toInt())));
        ASSERT_NO_FATAL_FAILURE(submit());
        // Home's late version answer, as home gives it.
        ov_presentNewVersionAlert(opener, u"修复问题"_s, u"https://d.example.com"_s,
                                  ov_newVersionNoticeAnswers());
        settle(1);
        ASSERT_TRUE(ui.showsText(u"新版本"_s));
        server.release();
        // Waits until the creation's answer has moved the form off the top, by a pop or by the
        // deposit push.
        ASSERT_TRUE(waitFor([&] { return navigation().topViewController() != form; }));
        settle(1);
        if (payState == u"1"_s)
            EXPECT_EQ(navigation().topViewController(), opener);
        else
            EXPECT_NE(top<OVPayTicketMoneyVC>(), nullptr);
        EXPECT_TRUE(ui.showsText(u"新版本"_s)) << "the notice stays";
        // Tapping "升级" is what closes the notice, which shows it was still live after the
        // navigation.
        ui.tap(u"升级"_s);
        settle(1);
        EXPECT_FALSE(ui.showsText(u"新版本"_s));
        navigation().popToRootViewController(false);
        settle(1);
    }
}

// Two quick taps on "完成" must send a single member check, because the second tap comes while the
// first is still running.
TEST_F(NewCustomerSubmission, DoneIsIgnoredWhileItsRoadRuns) {
    open();
    fillRows();
    server.reply(kMember, FakeReply::json(ok(QJsonObject{{"state", 0}}), FakeReply::Mode::Hold));
    ui.tap(u"完成"_s);
    ui.tap(u"完成"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kMember) == 1; }));
    server.release();
    ASSERT_TRUE(waitFor([&] { return presented<platform::AlertController>() != nullptr; }));
    EXPECT_EQ(server.count(kMember), 1);

    // The creation is held with a failure reply, so a third tap lands while the creation is still
    // out.
    server.reply(kAdd, FakeReply::json(failure(500, u"票号已登记"_s), FakeReply::Mode::Hold));
    ui.tap(u"确认"_s);
    ASSERT_TRUE(settleWhile([&] { return presented<platform::AlertController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return server.count(kAdd) == 1; }));
    ui.tap(u"完成"_s);
    settle(0.5);
    // The tap during the creation starts no second member check.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kMember, 1)) << "the creation is still under way";
    server.release();
    ASSERT_TRUE(waitFor([&] { return !form->isSubmitting(); }));
    settle(0.3);
    EXPECT_EQ(toast(), u"票号已登记"_s);
    // A failed creation leaves the form on top with its rows unchanged.
    EXPECT_EQ(navigation().topViewController(), form) << "a failed creation leaves the form as it was";
    EXPECT_EQ(form->ovNameItem->text, u"王芳"_s);

    settle(2);
    // A second full round with fresh replies must go through. Each round sends one member check
    // and one creation, so both counts reach 2.
    server.reply(kMember, ok(QJsonObject{{"state", 0}}));
    server.reply(kAdd, ok(QJsonObject{{"ticket_price", "0"}}));
    ASSERT_NO_FATAL_FAILURE(submit());
    EXPECT_EQ(server.count(kMember), 2);
    EXPECT_EQ(server.count(kAdd), 2);
}

// The person corrects the rows while the member check is out: the confirmation and the creation both
// keep to the rows as "完成" found them, so nothing unchecked is sent.
TEST_F(NewCustomerSubmission, RowsChangedDuringTheMemberCheckAreNotSent) {
    open();
    fillRows();
    // Electronic mode is used because its confirmation text names the phone number, which makes
    // any change to the phone visible.
    electronic();
    server.reply(kMember, FakeReply::json(ok(QJsonObject{{"state", 0}}), FakeReply::Mode::Hold));
    ui.tap(u"完成"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kMember) == 1; }));
    ui.tap(inputCell(form->ovPhoneItem)->inputTextField);
    // Backspace and "8" turn the last digit of the phone from 0 into 8.
    ui.backspace();
    ui.typeIntoFocus(u"8"_s);
    ui.tap(inputCell(form->ovNameItem)->inputTextField);
    ui.typeIntoFocus(u"x"_s);
    form->view()->endEditing(true);
    settle(0.3);
    ASSERT_EQ(form->ovPhoneItem->text, u"13900000008"_s);
    ASSERT_EQ(form->ovNameItem->text, u"王芳x"_s);
    // The member check already went out with the phone as it was when "完成" was tapped.
    EXPECT_EQ(server.last(kMember).params.value(u"phone"_s), u"13900000000"_s);

    server.release();
    ASSERT_TRUE(waitFor([&] { return presented<platform::AlertController>() != nullptr; }));
    settle(0.5);
    EXPECT_EQ(presented<platform::AlertController>()->message(),
              u"请再次确认该【13900000000】与业主的手机号是否一致"_s);
    ui.tap(u"确认"_s);
    ASSERT_TRUE(settleWhile([&] { return presented<platform::AlertController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return server.count(kAdd) == 1; }));
    const QMap<QString, QString> sent = server.last(kAdd).params;
    // The creation sends the values captured at "完成", not the edited rows.
    EXPECT_EQ(sent.value(u"owner_phone"_s), u"13900000000"_s) << "the phone that was checked and confirmed";
    EXPECT_EQ(sent.value(u"owner_name"_s), u"王芳"_s);
    EXPECT_EQ(sent.value(u"paper"_s), u"2"_s);
    settle(1);
    EXPECT_EQ(form->ovPhoneItem->text, u"13900000008"_s) << "the rows keep what the person typed";
}

// The member check shows no waiting message, so the rows stay open while it is out: a screen the person
// opens meanwhile is not covered by the confirmation, and the road ends so that "完成" works again.
TEST_F(NewCustomerSubmission, TheConfirmationNeverCoversAScreenOpenedDuringTheCheck) {
    open();
    fillRows();
    server.reply(kMember, FakeReply::json(ok(QJsonObject{{"state", 0}}), FakeReply::Mode::Hold));
    ui.tap(u"完成"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kMember) == 1; }));
    // The location row's button opens the location screen while the member check is still out.
    ui.tap(inputCell(form->ovLocItem)->actBtn);
    settle(1);
    ASSERT_NE(top<OVLocationChooseVC>(), nullptr);

    server.release();
    // Waits for every network session to finish, not only the member check, before checking what
    // was presented.
    ASSERT_TRUE(waitFor([] { return platform::net::Session::runningCount() == 0; }));
    settle(1);
    EXPECT_NE(top<OVLocationChooseVC>(), nullptr);
    EXPECT_EQ(presented<platform::AlertController>(), nullptr);
    // The held confirmation is dropped rather than shown over the location screen, and the
    // submission is ended.
    EXPECT_FALSE(form->isSubmitting());

    navigation().popViewController(false);
    settle(1);
    server.reply(kMember, ok(QJsonObject{{"state", 0}}));
    // Back on the form, "完成" runs a new member check and this time reaches the creation, giving
    // two checks and one creation.
    ASSERT_NO_FATAL_FAILURE(submit());
    EXPECT_EQ(server.count(kMember), 2);
    EXPECT_EQ(server.count(kAdd), 1);
}

// "完成", then "业主星级" while the member check is out: the confirmation and then the deposit screen that
// the creation pushes come over the form, so the form's open list closes first and no tap reaches the form.
TEST_F(NewCustomerSubmission, TheDepositScreenComesOverTheFormWithNothingOfTheFormAboveIt) {
    server.reply(kAdd, ok(QJsonObject{{"ticket_price", "30"}, {"super_id", 9001}, {"ticket_num", "SH9"}}));
    open();
    fillRows();
    server.reply(kMember, FakeReply::json(ok(QJsonObject{{"state", 0}}), FakeReply::Mode::Hold));
    ui.tap(u"完成"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kMember) == 1; }));
    // Opens the star list while the member check is held, so the list is showing when the answer
    // comes.
    ui.tap(inputCell(form->ovStarItem)->actBtn);
    ASSERT_TRUE(settleWhile([&] { return !listShowing(); }));
    settle(0.5);

    server.release();
    ASSERT_TRUE(waitFor([&] { return presented<platform::AlertController>() != nullptr; }));
    settle(0.5);
    EXPECT_FALSE(listShowing()) << "the confirmation comes over the form: its list has closed";
    ui.tap(u"确认"_s);
    ASSERT_TRUE(settleWhile([&] { return presented<platform::AlertController>() != nullptr; }));
    ASSERT_TRUE(waitFor([&] { return top<OVPayTicketMoneyVC>() != nullptr; }));
    settle(1);
    EXPECT_FALSE(listShowing());
    // If a star option were still on screen, the tap below would show whether it reaches the form.
    // The row must keep "三星".
    EXPECT_FALSE(ui.showsText(u"一星"_s));
    if (ui.showsText(u"一星"_s)) ui.tap(u"一星"_s);
    settle(0.5);
    EXPECT_EQ(form->ovStarItem->text, u"三星"_s) << "nothing reaches the covered form";
    EXPECT_NE(top<OVPayTicketMoneyVC>(), nullptr);
}

// The person goes back while the creation is out: the call ends with the form, and its late answer
// opens nothing over the screen below.
TEST_F(NewCustomerSubmission, AFormLeftWhileItsCreationRunsEndsItsCall) {
    open();
    fillRows();
    // The creation is held, so the form can be left while its request is running.
    server.reply(kAdd, FakeReply::json(ok(QJsonObject{{"ticket_price", "30"}, {"super_id", 9001}}),
                                       FakeReply::Mode::Hold));
    ASSERT_NO_FATAL_FAILURE(submit());
    QPointer<OVNewCustomerVC> screen = form;
    navigation().popToViewController(opener, false);
    // The form is destroyed once it is popped, and the QPointer going null shows this.
    ASSERT_TRUE(waitFor([&] { return !screen; }));
    // The creation's session has to end with the form, before the held reply is released.
    EXPECT_TRUE(waitFor([] { return platform::net::Session::runningCount() == 0; }))
        << "the creation ends with the form";
    // Releasing the held reply after that must leave the opener on top, with nothing opened over
    // it.
    server.release();
    settle(1);
    EXPECT_EQ(navigation().topViewController(), opener);
}

}  // namespace
