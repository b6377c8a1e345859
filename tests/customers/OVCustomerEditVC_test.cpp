/*
 * Tests the customer maintenance screen end to end against a fake server. It covers loading the
 * owner record and option lists, showing the rows and the footer, and each editor (text field,
 * choice panel, date panel, compound search, map location) sending a one-field save. It also
 * covers refusals that keep the editor or offer "重新提交", and how long the screen lives when an
 * answer or an alert outlasts its place in the navigation stack. Tests open the screen, tap rows,
 * drive editors through the ui helper, and check lastSave(), the HUD text and the rows. Held
 * replies let a test act while a request is still in flight.
 */
#include "CustomerEditFixture.h"
#include "NoPlaceSearchCity.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "customers/OVCustomerDetailConfig.h"
#include "customers/OVCustomerEditProgressVC.h"
#include "customers/OVGardenSearchVC.h"
#include "customers/OVLocationChooseVC.h"
#include "customers/OVTopSearchView.h"
#include "platform/net/Session.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "support/FakeMapService.h"
#include "support/FakePositionSource.h"
#include "support/SentRequests.h"
#include "uikit/OVAlertView.h"
#include "uikit/PXDayTimePicker.h"
#include "uikit/VQPlaceholderContainer.h"

#include <gtest/gtest.h>
#include <QDateTime>
#include <QTimeZone>

using namespace Qt::StringLiterals;
using customertest::kOwnerInfo;
using customertest::kPubData;
using customertest::kSetOwnerInfo;
using orvotest::FakeReply;

namespace {

class CustomerEdit : public customertest::CustomerEditFixture {
protected:
    // A floor saved with its answer held, then the screen left: the screen, kept for the answer.
    QPointer<OVCustomerEditVC> saveHeldThenGoBack() {
        // The held reply keeps the floor save open. The screen is popped without animation once
        // the save is sent, and the QPointer lets the caller see whether the screen still exists.
        OVCustomerEditVC *screen = open();
        QPointer<OVCustomerEditVC> held(screen);
        server.reply(kSetOwnerInfo, FakeReply::json(orvotest::ok(), FakeReply::Mode::Hold));
        tapRow(screen, T::kFloor);
        typeInEditor(screen, u"9号楼"_s);
        ui.tap(screen->editInputView->doneButton);
        EXPECT_TRUE(waitFor([&] { return server.count(kSetOwnerInfo) == 1; }));
        settle(1);
        navigation().popViewController(false);
        settle(2);
        return held;
    }
};

TEST_F(CustomerEdit, OpeningShowsTheRecordAsRowsWithTheFooter) {
    // The record after the option lists, so the progress row counts against all steps.
    server.reply(kOwnerInfo, FakeReply::json(orvotest::ok(record()), FakeReply::Mode::Hold));
    OVCustomerEditVC *screen = open(false);
    EXPECT_TRUE(ui.showsText(u"正在请求，请稍后"_s));
    // The record reply is held here, so the test itself waits for the eight-step list and the
    // record request before releasing it.
    ASSERT_TRUE(waitFor([&] { return screen->progressList.size() == 8 && server.count(kOwnerInfo) == 1; }));
    settle(1);
    server.release();
    ASSERT_TRUE(waitFor([&] { return screen->customerInfo.has_value(); }));
    settle(1);
    EXPECT_EQ(screen->title(), u"业主信息维护"_s);
    EXPECT_EQ(server.last(kOwnerInfo).params.value(u"contacts_id"_s), u"5521"_s);
    EXPECT_EQ(vq_placeholderContainer(screen->view()), nullptr);
    // A married record drops the partner row, leaving 17 of the 18 templates.
    EXPECT_EQ(screen->dataSource.size(), 17) << "married: no partner row";
    EXPECT_FALSE(titles(screen).contains(u"有无对象"_s));
    EXPECT_EQ(shown(screen, T::kName), u"李娜"_s);
    EXPECT_EQ(shown(screen, T::kPhone), u"13812345678"_s);
    EXPECT_EQ(shown(screen, T::kSex), u"女"_s);
    EXPECT_EQ(shown(screen, T::kStage), u"二期"_s);
    EXPECT_EQ(shown(screen, T::kUrgent), u"紧急"_s);
    // The compound row shows the name and the address joined by "|".
    EXPECT_EQ(shown(screen, T::kCompound), u"世茂滨江花园|潍坊西路1弄"_s);
    EXPECT_EQ(shown(screen, T::kSubmitHouseTime), u"2024-07-01"_s);
    EXPECT_EQ(shown(screen, T::kZhuTime), u"未知"_s);
    EXPECT_EQ(shown(screen, T::kProgress), u"2/8"_s);
    auto *footer = screen->mTableView->tableFooterView()->findChild<platform::Label *>();
    ASSERT_NE(footer, nullptr);
    EXPECT_EQ(footer->text(), u"演示推广员 于 2024-10-04 08:00 最后一次更新维护"_s);
    ui.snapshot(u"customer_edit_married"_s);

    // Tapping the phone row opens nothing.
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kPhone));
    EXPECT_EQ(screen->singlePickerView, nullptr);
    EXPECT_EQ(screen->editInputView, nullptr);
    EXPECT_EQ(navigation().topViewController(), screen);
}

// For both "2" and "0" the partner row appears at index 5. Sex "0" shows unknown, and an empty
// employee name gives the no-record footer.
TEST_F(CustomerEdit, TheUnmarriedShowThePartnerSixthAndNobodyMaintainedSaysSo) {
    for (const QString &marry : {u"2"_s, u"0"_s}) {
        SCOPED_TRACE(marry.toStdString());
        server.reply(kOwnerInfo,
                     orvotest::ok(record({{"marry", marry}, {"sex", u"0"_s}, {"employee_name", u""_s}})));
        OVCustomerEditVC *screen = open();
        EXPECT_EQ(screen->dataSource.size(), 18);
        EXPECT_EQ(titles(screen).indexOf(u"有无对象"_s), 5);
        EXPECT_EQ(shown(screen, T::kSex), u"未知"_s);
        auto *footer = screen->mTableView->tableFooterView()->findChild<platform::Label *>();
        EXPECT_EQ(footer->text(), u"暂无更新维护记录"_s);
        if (marry == u"2"_s) ui.snapshot(u"customer_edit_unmarried"_s);
        // Each pass pops its screen, so the next open starts fresh.
        navigation().popViewController(false);
        settle(1);
    }
}

// A failed record load puts a placeholder with the server's message over the view. Tapping it
// sends no second request, and customerInfo stays empty.
TEST_F(CustomerEdit, ARecordLoadFailureCoversTheScreenWithoutATap) {
    server.reply(kOwnerInfo, orvotest::failure(1, u"业主不存在"_s));
    OVCustomerEditVC *screen = open(false);
    ASSERT_TRUE(waitFor(
        [&] { return server.count(kOwnerInfo) == 1 && vq_placeholderContainer(screen->view()) != nullptr; }));
    settle(1);
    settle(1);
    EXPECT_TRUE(ui.showsText(u"业主不存在"_s));
    ui.tap(u"业主不存在"_s);
    settle(1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kOwnerInfo, 1)) << "no retry on tap";
    EXPECT_FALSE(screen->customerInfo.has_value());
}

// Each case taps a row, uses its editor and expects exactly one save carrying contacts_id plus the
// one field. Choices send codes (男 becomes 1), dates send "yyyy-MM-dd" text, and the row's mId
// then holds the case's numeric value.
TEST_F(CustomerEdit, EveryEditorSavesItsOneField) {
    enum Editor { Text, Choice, Date };
    const struct {
        quint64 editType;
        Editor editor;
        QString input;
        QMap<QString, QString> sent;
        QString shownAfter;
        QString mIdAfter;
    } cases[] = {
        {T::kName, Text, u"张三"_s, {{u"contacts_name"_s, u"张三"_s}}, u"张三"_s, {}},
        {T::kFloor, Text, u"8号楼"_s, {{u"floor"_s, u"8号楼"_s}}, u"8号楼"_s, {}},
        {T::kMailAddr, Text, u"淮海路1号"_s, {{u"mail_addr"_s, u"淮海路1号"_s}}, u"淮海路1号"_s, {}},
        {T::kSex, Choice, u"男"_s, {{u"sex"_s, u"1"_s}}, u"男"_s, u"1"_s},
        {T::kAge, Choice, u"50岁以上"_s, {{u"age"_s, u"5"_s}}, u"50岁以上"_s, u"5"_s},
        {T::kMarry, Choice, u"未知"_s, {{u"marry"_s, u"0"_s}}, u"未知"_s, u"0"_s},
        {T::kGetHouse, Choice, u"未交房"_s, {{u"get_house"_s, u"2"_s}}, u"未交房"_s, u"2"_s},
        {T::kCar, Choice, u"未知"_s, {{u"car"_s, u"0"_s}}, u"未知"_s, u"0"_s},
        {T::kStage, Choice, u"三期"_s, {{u"stage"_s, u"3"_s}}, u"三期"_s, u"3"_s},
        {T::kUrgent, Choice, u"非常紧急"_s, {{u"urgent"_s, u"4"_s}}, u"非常紧急"_s, u"4"_s},
        {T::kSubmitHouseTime,
         Date,
         u"2025-03-01"_s,
         {{u"submit_house_time"_s, u"2025-03-01"_s}},
         u"2025-03-01"_s,
         u"1740758400"_s},
        {T::kPlanTime,
         Date,
         u"2025-05-20"_s,
         {{u"plan_time"_s, u"2025-05-20"_s}},
         u"2025-05-20"_s,
         u"1747670400"_s},
        {T::kZhuTime,
         Date,
         u"2026-01-01"_s,
         {{u"zhu_time"_s, u"2026-01-01"_s}},
         u"2026-01-01"_s,
         u"1767196800"_s},
    };
    OVCustomerEditVC *screen = open();
    int saves = 0;
    // The same screen serves every case, so the expected save count climbs by one per case.
    for (const auto &c : cases) {
        SCOPED_TRACE(screen->row(c.editType).titleS.toStdString());
        ASSERT_NO_FATAL_FAILURE(tapRow(screen, c.editType));
        switch (c.editor) {
            case Text:
                ASSERT_NE(screen->editInputView, nullptr);
                EXPECT_FALSE(screen->editInputView->isHidden());
                EXPECT_EQ(screen->editInputView->textField->placeholder(), screen->row(c.editType).titleS);
                if (c.editType == T::kName) ui.snapshot(u"customer_edit_text_editor"_s);
                typeInEditor(screen, c.input);
                ui.tap(screen->editInputView->doneButton);
                break;
            case Choice:
                if (c.editType == T::kSex) ui.snapshot(u"customer_edit_choice_panel"_s);
                ASSERT_NO_FATAL_FAILURE(chooseInPanel(screen, c.input));
                break;
            case Date:
                ASSERT_NE(screen->datePickerView, nullptr);
                if (c.editType == T::kSubmitHouseTime) ui.snapshot(u"customer_edit_date_panel"_s);
                // The date is set at midnight in the system zone, so the picked day is the input
                // day.
                screen->datePickerView->pickerView->setDate(QDateTime(
                    QDate::fromString(c.input, u"yyyy-MM-dd"_s), QTime(0, 0), QTimeZone::systemTimeZone()));
                ui.tap(screen->datePickerView->rightBtn);
                break;
        }
        ASSERT_NO_FATAL_FAILURE(waitForSave(++saves));
        QMap<QString, QString> expected = c.sent;
        expected.insert(u"contacts_id"_s, u"5521"_s);
        EXPECT_EQ(lastSave(), expected);
        EXPECT_EQ(ui.hudText(window.get()), u"请求成功"_s);
        settle(2);
        EXPECT_EQ(shown(screen, c.editType), c.shownAfter);
        // Text editors have a null mIdAfter, so the mId check is skipped for them.
        if (!c.mIdAfter.isNull()) {
            EXPECT_EQ(screen->row(c.editType).mId, c.mIdAfter);
        }
        // Each editor the screen has built so far must be hidden after a successful save.
        if (screen->editInputView) {
            EXPECT_TRUE(screen->editInputView->isHidden());
        }
        if (screen->singlePickerView) {
            EXPECT_TRUE(screen->singlePickerView->isPanelHidden());
        }
        if (screen->datePickerView) {
            EXPECT_TRUE(screen->datePickerView->isPanelHidden());
        }
    }
}

// Choosing 未婚 inserts the partner row at index 5 once the save has answered; choosing 已婚 sends
// code 1 and removes the row again.
TEST_F(CustomerEdit, MarriageDecidesWhetherThePartnerRowShows) {
    OVCustomerEditVC *screen = open();
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kMarry));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(screen, u"未婚"_s));
    ASSERT_NO_FATAL_FAILURE(waitForSave(1));
    EXPECT_EQ(titles(screen).indexOf(u"有无对象"_s), 5);
    EXPECT_EQ(screen->dataSource.size(), 18);
    settle(2);
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kMarry));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(screen, u"已婚"_s));
    ASSERT_NO_FATAL_FAILURE(waitForSave(2));
    EXPECT_EQ(lastSave().value(u"marry"_s), u"1"_s);
    EXPECT_FALSE(titles(screen).contains(u"有无对象"_s));
}

// A refused name save shows the server's message, keeps the editor open without the keyboard, and
// leaves the old name. An empty text is ignored. A later sex save then carries only contacts_id
// and sex.
TEST_F(CustomerEdit, ARefusedSaveKeepsTheRowAndTheEditorAndTheNextSaveSendsOnlyItsField) {
    OVCustomerEditVC *screen = open();
    server.reply(kSetOwnerInfo, orvotest::failure(1, u"姓名不合法"_s));
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kName));
    typeInEditor(screen, u"王五"_s);
    ui.tap(screen->editInputView->doneButton);
    ASSERT_NO_FATAL_FAILURE(waitForSave(1));
    EXPECT_EQ(ui.hudText(window.get()), u"姓名不合法"_s);
    settle(4);
    EXPECT_FALSE(screen->editInputView->isHidden()) << "the editor stays for another try";
    EXPECT_FALSE(screen->editInputView->textField->isEditing()) << "without keyboard";
    EXPECT_EQ(shown(screen, T::kName), u"李娜"_s);

    // An empty text does nothing.
    typeInEditor(screen, QString());
    ui.tap(screen->editInputView->doneButton);
    settle(1);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSetOwnerInfo, 1));
    EXPECT_FALSE(screen->editInputView->isHidden());
    ui.tap(screen->editInputView->cancelButton);
    settle(1);
    EXPECT_TRUE(screen->editInputView->isHidden());

    server.reply(kSetOwnerInfo, orvotest::ok());
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kSex));
    ASSERT_NO_FATAL_FAILURE(chooseInPanel(screen, u"男"_s));
    ASSERT_NO_FATAL_FAILURE(waitForSave(2));
    EXPECT_EQ(lastSave(), (QMap<QString, QString>{{u"contacts_id"_s, u"5521"_s}, {u"sex"_s, u"1"_s}}));
}

// Sex "0" shows "未知", which is not in the server's list of two. The panel's index sits one past
// the end, and done there sends nothing.
TEST_F(CustomerEdit, TheChoicePanelKeepsItsPlaceForATextOutsideItsList) {
    server.reply(kOwnerInfo, orvotest::ok(record({{"sex", u"0"_s}})));
    OVCustomerEditVC *screen = open();
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kAge));
    EXPECT_EQ(screen->singlePickerView->currentIndex, 2) << "the age 31-40 is chosen";
    screen->singlePickerView->hidePickerView();
    settle(1);
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kSex));
    EXPECT_EQ(screen->singlePickerView->dataSource, (QStringList{u"男"_s, u"女"_s}));
    EXPECT_EQ(screen->singlePickerView->currentIndex, 2) << "\"未知\" is not in the server's list";
    ui.tap(screen->singlePickerView->doneButton);
    settle(1);
    EXPECT_TRUE(orvotest::nothingSent(server, kSetOwnerInfo)) << "no row there to hand back";
}

// After a refused date save the panel stays open and the row keeps its old date. Tapping done
// again sends the picked day.
TEST_F(CustomerEdit, ASecondDateDoneAfterARefusalSendsTheDateAlone) {
    OVCustomerEditVC *screen = open();
    server.reply(kSetOwnerInfo, orvotest::failure(1, u"日期无效"_s));
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kPlanTime));
    screen->datePickerView->pickerView->setDate(QDateTime(QDate(2025, 6, 1), QTime(9, 0)));
    ui.tap(screen->datePickerView->rightBtn);
    ASSERT_NO_FATAL_FAILURE(waitForSave(1));
    settle(2);
    EXPECT_FALSE(screen->datePickerView->isPanelHidden());
    EXPECT_EQ(shown(screen, T::kPlanTime), u"2024-11-01"_s);
    server.reply(kSetOwnerInfo, orvotest::ok());
    ui.tap(screen->datePickerView->rightBtn);
    ASSERT_NO_FATAL_FAILURE(waitForSave(2));
    EXPECT_EQ(lastSave().value(u"plan_time"_s), u"2025-06-01"_s);
}

// The pending save keeps the popped screen alive. The answer still updates the floor row and
// toasts, and only after that is the screen released.
TEST_F(CustomerEdit, AnAnswerAfterGoingBackStillLandsAndToasts) {
    QPointer<OVCustomerEditVC> held = saveHeldThenGoBack();
    EXPECT_EQ(navigation().topViewController(), opener);
    ASSERT_TRUE(held) << "the screen waits for its answer";
    server.release();
    // The screen lets go on the next turn of the clock.
    ASSERT_TRUE(waitFor([&] { return ui.hudText(window.get()) == u"请求成功"_s; }));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->row(T::kFloor).contentS, u"9号楼"_s);
    settle(1);
    // settle and flush let the deferred release run before the pointer is checked.
    ui.flush();
    EXPECT_FALSE(held) << "and goes once it has it";
}

// The sign-in's end cancels every request, and a cancelled save never answers: the screen it held goes.
TEST_F(CustomerEdit, ASaveCancelledAfterGoingBackLetsTheScreenGo) {
    QPointer<OVCustomerEditVC> held = saveHeldThenGoBack();
    ASSERT_TRUE(held) << "the screen waits for its answer";

    PXNetWorking::cancelAllRequest();  // as the sign-in's end does
    server.release();
    // The check waits until no session request is running, so the cancelled save is over before
    // the screen's release is checked.
    ASSERT_TRUE(waitFor([] { return platform::net::Session::runningCount() == 0; }));
    settle(1);
    ui.flush();
    EXPECT_FALSE(held);
}

// Picking a search result saves xiaoqu_id 901 and returns to the screen. A refusal opens an alert
// titled with the server's message, and its retry sends the same id again.
TEST_F(CustomerEdit, ARefusedCompoundOffersToResendTheSameId) {
    server.reply(u"harlo.erp.xiaoqu.get_sel_list"_s,
                 rows({QJsonObject{{"id", 901}, {"name", u"花园一村"_s}, {"addr", u"长宁路8号"_s}}}));
    OVCustomerEditVC *screen = open();
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kCompound));
    auto *search = top<OVGardenSearchVC>();
    ASSERT_NE(search, nullptr);
    server.reply(kSetOwnerInfo, orvotest::failure(1, u"小区已停用"_s));
    ui.type(search->topSearchView->searchBar, u"花园"_s);
    ui.pressReturn();
    ASSERT_TRUE(waitFor([&] { return search->searchResultList.size() == 1; }));
    settle(1);
    ui.tap(u"花园一村"_s);
    ASSERT_NO_FATAL_FAILURE(waitForSave(1));
    EXPECT_EQ(navigation().topViewController(), screen);
    EXPECT_EQ(lastSave(),
              (QMap<QString, QString>{{u"contacts_id"_s, u"5521"_s}, {u"xiaoqu_id"_s, u"901"_s}}));
    // The row takes the new name and address before the server answers, and the refusal does not
    // undo it.
    EXPECT_EQ(shown(screen, T::kCompound), u"花园一村|长宁路8号"_s) << "shown before the answer";
    ASSERT_NE(OVAlertView::currentAlertView(), nullptr);
    EXPECT_EQ(OVAlertView::currentAlertView()->title(), u"小区已停用"_s);
    EXPECT_TRUE(ui.showsText(u"重新提交"_s));
    ui.snapshot(u"customer_edit_retry_alert"_s);

    server.reply(kSetOwnerInfo, orvotest::ok());
    ui.tap(u"重新提交"_s);
    ASSERT_NO_FATAL_FAILURE(waitForSave(2));
    EXPECT_EQ(lastSave(),
              (QMap<QString, QString>{{u"contacts_id"_s, u"5521"_s}, {u"xiaoqu_id"_s, u"901"_s}}));
    EXPECT_EQ(ui.hudText(window.get()), u"请求成功"_s);
}

// Refused after going back: the alert keeps the screen, so "重新提交" still sends the save; the screen
// goes once the alert and the resent save are done.
TEST_F(CustomerEdit, TheRetryAfterGoingBackStillSendsTheSave) {
    server.reply(u"harlo.erp.xiaoqu.get_sel_list"_s,
                 rows({QJsonObject{{"id", 901}, {"name", u"花园一村"_s}, {"addr", u"长宁路8号"_s}}}));
    OVCustomerEditVC *screen = open();
    QPointer<OVCustomerEditVC> held(screen);
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kCompound));
    auto *search = top<OVGardenSearchVC>();
    ASSERT_NE(search, nullptr);
    // The failure is held so that the screen can be popped before the refusal arrives.
    server.reply(kSetOwnerInfo,
                 FakeReply::json(orvotest::failure(1, u"小区已停用"_s), FakeReply::Mode::Hold));
    ui.type(search->topSearchView->searchBar, u"花园"_s);
    ui.pressReturn();
    ASSERT_TRUE(waitFor([&] { return search->searchResultList.size() == 1; }));
    settle(1);
    ui.tap(u"花园一村"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kSetOwnerInfo) == 1; }));
    settle(1);
    navigation().popViewController(false);
    settle(2);
    ASSERT_EQ(navigation().topViewController(), opener);
    // The reply for the retry is queued before the release, so the resent save succeeds.
    server.reply(kSetOwnerInfo, orvotest::ok());
    server.release();
    ASSERT_TRUE(waitFor([&] { return OVAlertView::currentAlertView() != nullptr; }));
    settle(1);
    ASSERT_TRUE(held) << "the alert keeps the screen";

    ui.tap(u"重新提交"_s);
    ASSERT_NO_FATAL_FAILURE(waitForSave(2));
    EXPECT_EQ(lastSave(),
              (QMap<QString, QString>{{u"contacts_id"_s, u"5521"_s}, {u"xiaoqu_id"_s, u"901"_s}}));
    ASSERT_TRUE(waitFor([&] { return ui.hudText(window.get()) == u"请求成功"_s; }));
    settle(1);
    ui.flush();
    EXPECT_FALSE(held) << "and goes once the resent save has answered";
}

// The residence save is called directly with an address and coordinates. After the pop, the
// refusal's alert holds the screen, and tapping "取消" releases it without sending anything more.
TEST_F(CustomerEdit, ACancelledRetryAfterGoingBackLetsTheScreenGo) {
    OVCustomerEditVC *screen = open();
    QPointer<OVCustomerEditVC> held(screen);
    server.reply(kSetOwnerInfo,
                 FakeReply::json(orvotest::failure(1, u"地址无法识别"_s), FakeReply::Mode::Hold));
    screen->reqForSetCustomerInfo(screen->row(T::kResidence), u"residence"_s, u"长宁区天山路100号"_s,
                                  u"121.500000,31.200000"_s);
    ASSERT_TRUE(waitFor([&] { return server.count(kSetOwnerInfo) == 1; }));
    settle(1);
    navigation().popViewController(false);
    settle(2);
    server.release();
    ASSERT_TRUE(waitFor([&] { return OVAlertView::currentAlertView() != nullptr; }));
    settle(1);
    ASSERT_TRUE(held);
    ui.tap(u"取消"_s);
    settle(1);
    ui.flush();
    EXPECT_FALSE(held);
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSetOwnerInfo, 1));
}

// A residence save refused asks "地址无法识别" with "重新提交"; a sign-in elsewhere then puts up a new root.
// The question belongs to the editor and goes with the old root: nothing of it stays over the new one.
TEST_F(CustomerEdit, ANewRootTakesTheRefusedSavesQuestionAway) {
    OVCustomerEditVC *screen = open();
    server.reply(kSetOwnerInfo, orvotest::failure(1, u"地址无法识别"_s));
    screen->reqForSetCustomerInfo(screen->row(T::kResidence), u"residence"_s, u"长宁区天山路100号"_s,
                                  u"121.500000,31.200000"_s);
    ASSERT_TRUE(waitFor([&] { return OVAlertView::currentAlertView() != nullptr; }));
    settle(1);
    ASSERT_TRUE(ui.showsText(u"重新提交"_s));

    show(new platform::ViewController);
    settle(1);
    // Neither the retry button nor a visible alert may remain, and no further save is sent.
    EXPECT_FALSE(ui.showsText(u"重新提交"_s));
    EXPECT_FALSE(OVAlertView::currentAlertView() && OVAlertView::currentAlertView()->isVisible());
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSetOwnerInfo, 1));
}

// A fake position fix is reverse-geocoded into an address, and the account's search city becomes
// 上海市. A refused save leaves the row unchanged, a retry sends identical parameters, and after
// success the row shows the address with its coordinates as sub text.
TEST_F(CustomerEdit, TheResidenceComesFromTheMapLongitudeFirstAndCanBeResent) {
    orvotest::FakePositionSource::Installer positions;
    orvotest::FakeMapService map;
    const customertest::NoPlaceSearchCity noCity(kAccount);
    map.replyReverseGeocoding(
        QJsonObject{{"status", 0},
                    {"result", QJsonObject{{"formatted_address", u"长宁区天山路100号"_s},
                                           {"addressComponent", QJsonObject{{"city", u"上海市"_s}}},
                                           {"pois", QJsonArray{}}}}});
    OVCustomerEditVC *screen = open();
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kResidence));
    auto *chooser = top<OVLocationChooseVC>();
    ASSERT_NE(chooser, nullptr);
    EXPECT_EQ(chooser->chooseType, 0u);
    ASSERT_NE(orvotest::FakePositionSource::latest(), nullptr);
    // The fix is given latitude first, while the saved custom_location puts longitude first with
    // six decimals.
    orvotest::FakePositionSource::latest()->fix(31.2, 121.5);
    // "完成" hands back only a named place: it stays off until the map service has named this one.
    ASSERT_TRUE(waitFor([&] { return chooser->currentPoiInfo.has_value(); }));
    settle(1);
    EXPECT_EQ(orvoUser()->poiSearchCity(), u"上海市"_s);
    server.reply(kSetOwnerInfo, orvotest::failure(1, u"地址无法识别"_s));
    ui.tap(u"完成"_s);
    ASSERT_NO_FATAL_FAILURE(waitForSave(1));
    const QMap<QString, QString> residence{{u"contacts_id"_s, u"5521"_s},
                                           {u"residence"_s, u"长宁区天山路100号"_s},
                                           {u"custom_location"_s, u"121.500000,31.200000"_s}};
    EXPECT_EQ(lastSave(), residence);
    EXPECT_EQ(screen->row(T::kResidence).contentS, u"仁恒河滨花园"_s) << "refused: unchanged";
    server.reply(kSetOwnerInfo, orvotest::ok());
    ui.tap(u"重新提交"_s);
    ASSERT_NO_FATAL_FAILURE(waitForSave(2));
    EXPECT_EQ(lastSave(), residence);
    EXPECT_EQ(shown(screen, T::kResidence), u"长宁区天山路100号"_s);
    EXPECT_EQ(screen->row(T::kResidence).subContentS, u"121.500000,31.200000"_s);
}

// An eleventh typed letter is dropped at once. Marked pinyin text is not cut while it is
// composing; on commit, "七八" is cut so that only 七 fits the ten. The floor and mail address
// editors keep all 23 characters, and cancelling sends nothing.
TEST_F(CustomerEdit, TheNameEditorCutsAtTenButLetsPinyinComposeFirst) {
    OVCustomerEditVC *screen = open();
    ASSERT_NO_FATAL_FAILURE(tapRow(screen, T::kName));
    platform::TextField *field = screen->editInputView->textField;
    typeInEditor(screen, u"abcdefghij"_s);
    ui.typeIntoFocus(u"k"_s);
    EXPECT_EQ(field->text(), u"abcdefghij"_s) << "an eleventh letter goes at once";

    typeInEditor(screen, u"张三李四王五赵六周"_s);
    ui.compose(u"qiba"_s);
    EXPECT_TRUE(field->hasMarkedText()) << "composing is left alone";
    EXPECT_EQ(field->text(), u"张三李四王五赵六周"_s);
    ui.commit(u"七八"_s);
    EXPECT_FALSE(field->hasMarkedText());
    EXPECT_EQ(field->text(), u"张三李四王五赵六周七"_s) << "cut to ten on commit";
    ui.tap(screen->editInputView->cancelButton);
    settle(1);

    for (const quint64 editType : {quint64(T::kFloor), quint64(T::kMailAddr)}) {
        ASSERT_NO_FATAL_FAILURE(tapRow(screen, editType));
        typeInEditor(screen, u"上海市浦东新区潍坊西路二弄十二号一千二百零一室"_s);
        EXPECT_EQ(field->text().size(), 23) << "no limit";
        ui.tap(screen->editInputView->cancelButton);
        settle(1);
    }
    EXPECT_TRUE(orvotest::nothingSent(server, kSetOwnerInfo));
}

// The archived config is saved first. With the option lists failing, the screen uses the archive's
// lists (three sexes, one step, no ages) and shows no error.
TEST_F(CustomerEdit, ArchivedOptionListsServeAtOnceAndOnlyASuccessReplacesThem) {
    OVCustomerDetailConfig archived;
    archived.sexList = QStringList{u"男"_s, u"女"_s, u"未知"_s};
    archived.progressDic = QJsonArray{QJsonObject{{"1", u"设计"_s}}};
    ASSERT_TRUE(archived.save());

    // A failed refresh keeps the archive's lists and the file, and shows nothing.
    server.reply(kPubData, orvotest::failure(1, u"服务繁忙"_s));
    listsAnswered = false;
    OVCustomerEditVC *screen = open();
    EXPECT_EQ(screen->sexList, (QStringList{u"男"_s, u"女"_s, u"未知"_s}));
    EXPECT_EQ(screen->progressList.size(), 1);
    EXPECT_TRUE(screen->ageList.isEmpty());
    EXPECT_NE(ui.hudText(window.get()), u"服务繁忙"_s);
    EXPECT_EQ(OVCustomerDetailConfig::read()->sexList, archived.sexList);
    navigation().popViewController(false);
    settle(1);

    // A successful one replaces the lists and the file.
    server.reply(kPubData, orvotest::ok(pubData(3)));
    // The fixture is told the lists answer this time, and pubData(3) then replaces both the
    // screen's lists and the archived file.
    listsAnswered = true;
    screen = open();
    ASSERT_TRUE(waitFor([&] { return screen->progressList.size() == 3; }));
    settle(1);
    EXPECT_EQ(screen->sexList, (QStringList{u"男"_s, u"女"_s}));
    const std::optional<OVCustomerDetailConfig> saved = OVCustomerDetailConfig::read();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->sexList, (QStringList{u"男"_s, u"女"_s}));
    EXPECT_EQ(saved->progressDic->size(), 3);
}

}  // namespace
