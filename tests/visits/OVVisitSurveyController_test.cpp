/*
 * Exercises the visit survey screen: a homeowner's details, a toggle between three answers
 * (attend, not attend, not sure) each with its own bottom form, and an SMS text fetched for each
 * answer's codes and cached by them. It also covers a bus line list fetched on tap, and a submit
 * that sends the answer and then fetches the next homeowner, resetting the forms. The tests build
 * on the fixture's `open`, `choose`, `pick`, `tapAnswer` and `submit` and its method constants.
 * This file adds `fillAttend`, which fills the attend form in the order the screen checks, and
 * `waitForSms`. `submitAndWaitForNext` waits for the next-homeowner request, the next name or a
 * closed screen, an empty task list and a cleared message. Replies held by the fake server let
 * tests observe waiting messages and stale replies.
 */
#include "SurveyFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/system/PhoneCallRecorder.h"
#include "platform/system/URLOpener.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "support/ConsoleLog.h"
#include "support/SentRequests.h"
#include "uikit/PlaceholderTextView.h"
#include "visits/OVAssignOtherController.h"
#include "visits/OVVisitAttendView.h"
#include "visits/OVVisitNotSureView.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitOptionView.h"
#include "visits/OVVisitResultToggleView.h"
#include "visits/OVVisitSurveyController.h"
#include "visits/OVVisitUserInfoView.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using orvotest::FakeReply;
using orvotest::RecordedRequest;

namespace visittest {
namespace {

// The bus line the tests pick whenever a line is needed.
const QString kBusLine = u"1号线 人民广场"_s;

// What every answer carries besides its own parameters, for the default homeowner.
QMap<QString, QString> withRecord(QMap<QString, QString> params, const QString &sms = u"1"_s,
                                  const QString &id = u"1"_s) {
    // `insert` overwrites, so method, fair, record id, visit number and SMS flag always take these
    // values. The 88 and 3 belong to the default homeowner. `sms` "1" means the switch was left
    // on, and `id` "2" is used once the second homeowner is loaded.
    params.insert(u"method"_s, kAdd);
    params.insert(u"fair_id"_s, u"88"_s);
    params.insert(u"id"_s, id);
    params.insert(u"visit_num"_s, u"3"_s);
    params.insert(u"is_sms"_s, sms);
    return params;
}

class SurveyScreen : public SurveyFixture {
protected:
    OVVisitAttendView *attend() const { return survey()->attendView; }

    // Time and size chosen, then the transport (and the line for the bus).
    void fillAttend(const QString &size, const QString &traffic, const QString &line = {},
                    bool waitForText = true) {
        // `fillAttend` returns nothing, so a fatal failure here only leaves the helper. Callers
        // wrap it to stop the test too.
        ASSERT_NO_FATAL_FAILURE(choose(attend()->attendTimeView, u"10月12日下午"_s));
        ASSERT_NO_FATAL_FAILURE(choose(attend()->attendCountView, size));
        ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, traffic));
        // A line is chosen only for the bus, and only after its list has come back and the sheet
        // is showing.
        if (!line.isEmpty()) {
            ui.tap(attend()->busLineView->optionBox);
            ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
            settle(0.5);
            ASSERT_NO_FATAL_FAILURE(pick(line));
        }
        // The SMS text of the answer arrives; its waiting message would take the next tap.
        if (waitForText) {
            ASSERT_TRUE(waitFor([&] { return !attend()->noteView->smsLabel->text().isEmpty(); }));
            settle(0.5);
        }
    }

    bool waitForSms(OVVisitNoteView *note, const QString &text) {
        if (!waitFor([&] { return note->smsLabel->text() == text; })) return false;
        settle(0.5);
        return true;
    }

    // Submits and waits for the next homeowner's request to be answered.
    void submitAndWaitForNext(const QString &method = kGetLocker) {
        // Counting first lets the wait tell this submit's request from earlier ones.
        const int before = server.count(method);
        submit();
        ASSERT_TRUE(waitFor([&] { return server.count(method) > before; }));
        settle(0.5);
        // Either the screen closed, or the next homeowner's details have replaced the old ones.
        ASSERT_TRUE(
            waitFor([&] { return survey() == nullptr || survey()->visitInfo.contactName == u"王强"_s; }));
        settle(0.5);
        // The success toast and the SMS requests of the reset come and go.
        ASSERT_TRUE(waitFor([] { return PXNetWorking::allTasks().isEmpty(); }));
        ASSERT_TRUE(settleWhile([&] { return !hud().isEmpty(); }));
        settle(0.5);
    }
};

TEST_F(SurveyScreen, AttendingByBusShowsTheLinesSmsAndSubmitsThenTheNextHomeownerStartsClean) {
    OVVisitSurveyController *screen = open();
    EXPECT_EQ(screen->title(), u"回访调查"_s);
    EXPECT_TRUE(ui.showsText(u"正在回访自己的数据"_s));
    EXPECT_TRUE(ui.showsText(u"分配他人"_s));
    EXPECT_TRUE(ui.showsText(u"姓名：李娜"_s));
    EXPECT_TRUE(ui.showsText(u"手机号：13812345678"_s));
    EXPECT_TRUE(ui.showsText(u"票类型：购物票"_s));
    EXPECT_TRUE(ui.showsText(u"送票时间：2024-10-01"_s));
    EXPECT_TRUE(screen->sendMsgSwitch->isOn());
    EXPECT_TRUE(orvotest::nothingSent(server, kSms)) << "nothing is fetched on opening";

    ui.tap(attend()->attendTimeView->optionBox);
    settle(0.5);
    EXPECT_EQ(sheetTitles(), (QStringList{u"10月12日上午"_s, u"10月12日下午"_s, u"取消"_s}));
    ui.tap(u"取消"_s);
    settle(0.5);
    EXPECT_TRUE(attend()->attendTimeView->optionTitle().isNull());

    ASSERT_NO_FATAL_FAILURE(choose(attend()->attendTimeView, u"10月12日下午"_s));
    ui.tap(attend()->attendCountView->optionBox);
    settle(0.5);
    EXPECT_EQ(sheetTitles(), (QStringList{u"1"_s, u"2"_s, u"3"_s, u"4"_s, u"更多"_s, u"取消"_s}));
    ui.tap(u"取消"_s);
    settle(0.5);
    ASSERT_NO_FATAL_FAILURE(choose(attend()->attendCountView, u"更多"_s));
    EXPECT_TRUE(attend()->busLineView->isHidden());
    ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, u"哈洛大巴"_s));
    EXPECT_FALSE(attend()->busLineView->isHidden());
    // Once shown, the bus line row is 50 points tall.
    EXPECT_DOUBLE_EQ(attend()->busLineView->frame().height(), 50);
    // While the bus has no line, no SMS text is requested.
    EXPECT_TRUE(orvotest::nothingSent(server, kSms)) << "the bus without a line has no SMS text";

    // The held reply keeps the request open so its waiting message can be read. The reply set
    // after it is what the test expects the sheet to list.
    server.reply(kBusLines,
                 FakeReply::json(busLines({{12, kBusLine}, {13, u"2号线 徐家汇"_s}}), FakeReply::Mode::Hold));
    const int asked = server.count(kBusLines);
    ui.tap(attend()->busLineView->optionBox);
    ASSERT_TRUE(waitFor([&] { return server.count(kBusLines) == asked + 1; }));
    EXPECT_EQ(hud(), u"获取大巴路线"_s);
    server.reply(kBusLines, busLines({{12, kBusLine}, {13, u"2号线 徐家汇"_s}}));
    server.release();
    ASSERT_TRUE(waitFor([&] { return !sheetTitles().isEmpty(); }));
    settle(0.5);
    EXPECT_EQ(sheetTitles(), (QStringList{kBusLine, u"2号线 徐家汇"_s, u"取消"_s}));
    EXPECT_EQ(server.last(kBusLines).params.value(u"fair_id"_s), u"88"_s);
    ASSERT_NO_FATAL_FAILURE(pick(kBusLine));
    // The fake SMS text echoes the codes it was asked for: answer 2, transport 5 (the bus) and
    // line id 12.
    ASSERT_TRUE(waitForSms(attend()->noteView, u"短信 state=2 way=5 line=12"_s));
    const RecordedRequest sms = server.last(kSms);
    EXPECT_EQ(sms.params.value(u"fair_id"_s), u"88"_s);
    ui.type(attend()->noteView->remarkView, u"带家人来"_s);
    ui.snapshot(u"survey_attend_by_bus"_s);

    // Turning the switch off makes this submit send `is_sms` "0".
    ui.tap(screen->sendMsgSwitch);
    ui.flush();
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
    // The size option for "more" goes out as 5 people, the bus as transport 5, and the chosen
    // line's id as `pick_car_id`.
    EXPECT_EQ(server.last(kAdd).params, withRecord({{u"state"_s, u"2"_s},
                                                    {u"come_time"_s, u"10月12日下午"_s},
                                                    {u"ren_num"_s, u"5"_s},
                                                    {u"way"_s, u"5"_s},
                                                    {u"pick_car_id"_s, u"12"_s},
                                                    {u"note"_s, u"带家人来"_s}},
                                                   u"0"_s));
    const RecordedRequest next = server.last(kGetLocker);
    // The next-homeowner request from one's own pool carries only the method and the fair.
    EXPECT_EQ(next.params, (QMap<QString, QString>{{u"method"_s, kGetLocker}, {u"fair_id"_s, u"88"_s}}));

    // The next homeowner: every form cleared, the switch on again, the answer where it was.
    ASSERT_EQ(survey(), screen);
    EXPECT_TRUE(ui.showsText(u"姓名：王强"_s));
    EXPECT_TRUE(screen->sendMsgSwitch->isOn());
    // The answer toggle keeps its index 0 across the reset, while every form under it is emptied.
    EXPECT_EQ(screen->toggleView->currentIndex, 0);
    for (OVVisitOptionView *row : {attend()->attendTimeView.data(), attend()->attendCountView.data(),
                                   attend()->trafficView.data(), attend()->busLineView.data()})
        EXPECT_TRUE(row->optionTitle().isEmpty()) << row->title().toStdString();
    EXPECT_TRUE(attend()->busLineView->isHidden()) << "clearing the transport hides the line";
    EXPECT_TRUE(attend()->noteView->remark().isEmpty());
    // With no transport the text is the one of "way" 6.
    ASSERT_TRUE(waitForSms(attend()->noteView, u"短信 state=2 way=6 line="_s));
    // With the line cleared, the new SMS request sends no line id at all.
    EXPECT_FALSE(server.last(kSms).params.contains(u"pick_car_id"_s));
}

TEST_F(SurveyScreen, NotAttendingAndNotSureSubmitTheirNotesAndReasons) {
    OVVisitSurveyController *screen = open();
    tapAnswer(1);
    EXPECT_EQ(screen->currentBottomView, screen->refusedView);
    ASSERT_TRUE(waitForSms(screen->refusedView, u"短信 state=1 way= line="_s));
    // The not-attending form sits 15 points below the toggle, while the not-sure form sits
    // directly under it.
    EXPECT_DOUBLE_EQ(screen->refusedView->frame().top(), screen->toggleView->frame().bottom() + 15);
    ui.snapshot(u"survey_not_attending"_s);
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
    // A submit without a typed note still sends `note`, as an empty string.
    EXPECT_EQ(server.last(kAdd).params, withRecord({{u"state"_s, u"1"_s}, {u"note"_s, u""_s}}));

    ui.type(screen->refusedView->remarkView, u"已购买"_s);
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
    EXPECT_EQ(server.last(kAdd).params.value(u"note"_s), u"已购买"_s);

    tapAnswer(2);
    EXPECT_EQ(screen->currentBottomView, screen->notSureView);
    EXPECT_DOUBLE_EQ(screen->notSureView->frame().top(), screen->toggleView->frame().bottom());
    ASSERT_TRUE(waitForSms(screen->notSureView->noteView, u"短信 state=3 way= line="_s));
    ui.snapshot(u"survey_not_sure"_s);
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
    // From the second answer on, the homeowner is the next one, id 2.
    EXPECT_EQ(server.last(kAdd).params,
              withRecord({{u"state"_s, u"3"_s}, {u"reason"_s, u"1"_s}, {u"note"_s, u""_s}}, u"1"_s, u"2"_s));

    ui.tap(screen->notSureView->reasonOptionView->optionBox);
    settle(0.5);
    EXPECT_EQ(sheetTitles(),
              (QStringList{u"未接听"_s, u"关机"_s, u"拒接"_s, u"挂断"_s, u"其他"_s, u"取消"_s}));
    ui.tap(u"取消"_s);
    settle(0.5);
    ASSERT_NO_FATAL_FAILURE(choose(screen->notSureView->reasonOptionView, u"其他"_s));
    ui.type(screen->notSureView->noteView->remarkView, u"下周再打"_s);
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
    EXPECT_EQ(server.last(kAdd).params,
              withRecord({{u"state"_s, u"3"_s}, {u"reason"_s, u"5"_s}, {u"note"_s, u"下周再打"_s}}, u"1"_s,
                         u"2"_s));
    // The reason is reset to its first option for the next homeowner, while the toggle stays on
    // "not sure".
    EXPECT_EQ(screen->notSureView->reasonOptionView->optionTitle(), u"未接听"_s) << "reset for the next one";
    EXPECT_EQ(screen->toggleView->currentIndex, 2);
}

TEST_F(SurveyScreen, AttendingNeedsTimeSizeTransportAndLineInThisOrder) {
    open();
    struct Step {
        // Each step fills one more field. `gap` is the message for the first field still missing.
        std::function<void()> fill;
        QString gap;
    } steps[] = {
        {[] {}, u"请选择参加时间"_s},
        {[&] { choose(attend()->attendTimeView, u"10月12日上午"_s); }, u"请选择参加人数"_s},
        {[&] { choose(attend()->attendCountView, u"2"_s); }, u"请选择交通方式"_s},
        {[&] { choose(attend()->trafficView, u"哈洛大巴"_s); }, u"请选择大巴路线"_s},
    };
    for (const Step &step : steps) {
        step.fill();
        submit();
        EXPECT_EQ(hud(), step.gap);
        // The wait lets each message go before the next submit reads its own.
        settle(3.5);
    }
    // No incomplete form is submitted.
    EXPECT_TRUE(orvotest::nothingSent(server, kAdd));
}

struct AttendCase {
    const char16_t *size;
    const char16_t *traffic;
    QList<std::pair<int, QString>> lines;
    QMap<QString, QString> expected;
};

class AttendParameters : public SurveyScreen, public ::testing::WithParamInterface<AttendCase> {};

TEST_P(AttendParameters, AreSentAsTheServerCodesThem) {
    const AttendCase &c = GetParam();
    server.reply(kBusLines, busLines(c.lines));
    open();
    // A line is only picked when the case offers lines, that is, for the bus.
    fillAttend(QString::fromUtf16(c.size), QString::fromUtf16(c.traffic),
               c.lines.isEmpty() ? QString() : kBusLine);
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
    // The fields every attend case shares are added to the case's own.
    QMap<QString, QString> expected = c.expected;
    expected.insert(u"state"_s, u"2"_s);
    expected.insert(u"come_time"_s, u"10月12日下午"_s);
    expected.insert(u"note"_s, u""_s);
    EXPECT_EQ(server.last(kAdd).params, withRecord(expected));
}

// The size "more" goes out as 5, a number size as itself, travelling alone as transport 6 and the
// bus as 5.
INSTANTIATE_TEST_SUITE_P(
    Cases, AttendParameters,
    ::testing::Values(AttendCase{u"更多", u"自己去", {}, {{u"ren_num"_s, u"5"_s}, {u"way"_s, u"6"_s}}},
                      AttendCase{u"3", u"自己去", {}, {{u"ren_num"_s, u"3"_s}, {u"way"_s, u"6"_s}}},
                      // Two lines of one name: the first one's id.
                      AttendCase{u"1",
                                 u"哈洛大巴",
                                 {{21, u"1号线 人民广场"_s}, {22, u"1号线 人民广场"_s}},
                                 {{u"ren_num"_s, u"1"_s}, {u"way"_s, u"5"_s}, {u"pick_car_id"_s, u"21"_s}}}));

TEST_F(SurveyScreen, TheVisitNumberGoesBackAsSentAndZeroWhenMissing) {
    const struct {
        QJsonValue sent;
        QString expected;
    } cases[] = {{3, u"3"_s}, {u"7"_s, u"7"_s}, {QJsonValue(QJsonValue::Null), u"0"_s}};
    for (const auto &c : cases) {
        OVVisitSurveyController *screen = open(homeowner({{"visit_num", c.sent}}));
        tapAnswer(1);
        ASSERT_TRUE(waitForSms(screen->refusedView, u"短信 state=1 way= line="_s));
        ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());
        EXPECT_EQ(server.last(kAdd).params.value(u"visit_num"_s), c.expected);
        // The screen is popped so the next case opens a fresh one for its homeowner.
        navigation().popViewController(false);
        settle(0.5);
    }
}

// The cache keys are the answer code, then the transport code, then the line id, joined by dashes
// ("2-6", "2-5-12"). Not attending and not sure use only their answer code.
TEST_F(SurveyScreen, SmsTextsAreCachedByTheirAnswersCodes) {
    OVVisitSurveyController *screen = open();
    ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, u"自己去"_s));
    ASSERT_TRUE(waitForSms(attend()->noteView, u"短信 state=2 way=6 line="_s));
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSms, 1));
    ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, u"自己去"_s));
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSms, 1))
        << "the same transport again comes from the cache";
    EXPECT_EQ(screen->smsDic.value(u"2-6"_s), u"短信 state=2 way=6 line="_s);

    // The bus before a line: nothing asked, the text stays.
    ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, u"哈洛大巴"_s));
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSms, 1));
    EXPECT_EQ(attend()->noteView->smsLabel->text(), u"短信 state=2 way=6 line="_s);

    tapAnswer(1);
    ASSERT_TRUE(waitForSms(screen->refusedView, u"短信 state=1 way= line="_s));
    tapAnswer(2);
    ASSERT_TRUE(waitForSms(screen->notSureView->noteView, u"短信 state=3 way= line="_s));
    // Going back to answers already fetched sends nothing more. There are three requests and three
    // keys in all.
    tapAnswer(1);
    tapAnswer(2);
    EXPECT_EQ(server.count(kSms), 3);
    EXPECT_EQ(screen->smsDic.size(), 3);
    EXPECT_TRUE(screen->smsDic.contains(u"1"_s) && screen->smsDic.contains(u"3"_s));
    // The last request, for "not sure", has no transport parameter.
    EXPECT_FALSE(server.last(kSms).params.contains(u"way"_s));
}

TEST_F(SurveyScreen, AFailedSmsRequestCachesNothingAndTheNextTriggerAsksAgain) {
    server.reply(kSms, orvotest::failure(1, u"短信模板缺失"_s));
    OVVisitSurveyController *screen = open();
    tapAnswer(1);
    ASSERT_TRUE(waitFor([&] { return server.count(kSms) == 1 && PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(settleWhile([&] { return !hud().isEmpty(); }));
    settle(0.5);
    // A failed reply leaves both the cache and the label empty.
    EXPECT_TRUE(screen->smsDic.isEmpty());
    EXPECT_TRUE(screen->refusedView->smsLabel->text().isEmpty());
    // Leaving answer 1 and coming back triggers a new request, because nothing was cached for it.
    tapAnswer(0);
    tapAnswer(1);
    EXPECT_TRUE(waitFor([&] { return server.count(kSms) == 2; }));
    settle(0.5);
}

TEST_F(SurveyScreen, AReplyOvertakenByANewerChoiceOnlyFillsTheCache) {
    // Only requests for the bus (transport 5) are held. Every other request is answered at once
    // with text built from its codes.
    server.handle(kSms, [](const RecordedRequest &request) {
        const bool bus = request.params.value(u"way"_s) == u"5"_s;
        return FakeReply::json(orvotest::ok(QJsonArray{smsTextFor(request)}),
                               bus ? FakeReply::Mode::Hold : FakeReply::Mode::Answer);
    });
    server.reply(kBusLines, busLines({{12, kBusLine}}));
    OVVisitSurveyController *screen = open();
    // `false`: the bus SMS reply is held, so its text must not be waited for.
    fillAttend(u"2"_s, u"哈洛大巴"_s, kBusLine, false);
    ASSERT_TRUE(waitFor([&] { return server.count(kSms) == 1; }));
    settle(0.5);

    // The waiting message covers the screen, so the transport changes as the sheet would change it.
    attend()->trafficView->setOptionTitle(u"自己去"_s);
    // The newer transport's request is answered at once and fills the label while the bus reply is
    // still held.
    ASSERT_TRUE(waitForSms(attend()->noteView, u"短信 state=2 way=6 line="_s));
    server.release();
    // The late bus reply is cached under its own codes but does not overwrite the newer text in
    // the label.
    ASSERT_TRUE(waitFor([&] { return screen->smsDic.contains(u"2-5-12"_s); }));
    settle(0.5);
    EXPECT_EQ(attend()->noteView->smsLabel->text(), u"短信 state=2 way=6 line="_s);

    // The line is still chosen: the bus again is served from the cache.
    ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, u"哈洛大巴"_s));
    EXPECT_EQ(attend()->noteView->smsLabel->text(), u"短信 state=2 way=5 line=12"_s);
    // Going back to the bus reads from the cache, so there are still only two SMS requests.
    EXPECT_TRUE(orvotest::nothingMoreSent(server, kSms, 2));
}

TEST_F(SurveyScreen, AFailedBusLineRequestOffersNothingAndTheNextTapAsksAgain) {
    server.reply(kBusLines, orvotest::failure(1, u"失败"_s));
    open();
    ASSERT_NO_FATAL_FAILURE(choose(attend()->trafficView, u"哈洛大巴"_s));
    // Each failed attempt sends its own request and opens no sheet. The failure is not remembered.
    for (int attempt = 1; attempt <= 2; ++attempt) {
        ui.tap(attend()->busLineView->optionBox);
        ASSERT_TRUE(waitFor(
            [&] { return server.count(kBusLines) == attempt && PXNetWorking::allTasks().isEmpty(); }));
        ASSERT_TRUE(settleWhile([&] { return !hud().isEmpty(); }));
        settle(0.5);
        EXPECT_TRUE(sheetTitles().isEmpty());
    }
    server.reply(kBusLines, busLines({}));
    ui.tap(attend()->busLineView->optionBox);
    ASSERT_TRUE(waitFor([&] { return server.count(kBusLines) == 3 && PXNetWorking::allTasks().isEmpty(); }));
    ASSERT_TRUE(settleWhile([&] { return !hud().isEmpty(); }));
    settle(0.5);
    // A successful but empty line list opens no sheet either.
    EXPECT_TRUE(sheetTitles().isEmpty()) << "an empty list offers nothing";
}

TEST_F(SurveyScreen, AFailedSubmitKeepsEverythingForAnotherTry) {
    server.reply(kAdd, orvotest::failure(1, u"重复提交"_s));
    OVVisitSurveyController *screen = open();
    tapAnswer(1);
    ASSERT_TRUE(waitForSms(screen->refusedView, u"短信 state=1 way= line="_s));
    ui.type(screen->refusedView->remarkView, u"不来"_s);
    submit();
    ASSERT_TRUE(waitFor([&] { return hud() == u"重复提交"_s; }));
    settle(0.5);
    // After a failed submit no next homeowner is requested, and the typed note and the screen stay
    // as they were.
    EXPECT_TRUE(orvotest::nothingSent(server, kGetLocker));
    EXPECT_EQ(screen->refusedView->remark(), u"不来"_s);
    EXPECT_EQ(survey(), screen);
}

struct NextCase {
    const char *name;
    // `isUnSure` and `colleague` are passed to `open`. `method` and `params` are the
    // next-homeowner request expected after each submit.
    bool isUnSure;
    std::optional<OVAssignMember> colleague;
    QString method;
    QMap<QString, QString> params;
};

class NextHomeowner : public SurveyScreen, public ::testing::WithParamInterface<NextCase> {};

TEST_P(NextHomeowner, IsAskedFromTheSamePoolEveryTime) {
    const NextCase &c = GetParam();
    open(homeowner(), c.isUnSure, c.colleague);
    QMap<QString, QString> expected = c.params;
    expected.insert(u"method"_s, c.method);
    expected.insert(u"fair_id"_s, u"88"_s);
    tapAnswer(1);
    ASSERT_TRUE(waitForSms(survey()->refusedView, u"短信 state=1 way= line="_s));
    // Two rounds show that the second homeowner is asked for with the same method and parameters
    // as the first.
    for (int round = 1; round <= 2; ++round) {
        ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext(c.method));
        EXPECT_EQ(server.count(c.method), round);
        EXPECT_EQ(server.last(c.method).params, expected);
    }
    // The pool's other method is never used.
    EXPECT_TRUE(orvotest::nothingSent(server, c.method == kGetLocker ? kGetLockerNew : kGetLocker));
}

// The `patchId` is what goes out as `other_user_id`.
OVAssignMember colleague(const QString &patchId) {
    OVAssignMember member;
    member.mermberName = u"赵磊"_s;
    member.patchId = patchId;
    return member;
}

// "Not sure" adds `visit_result` 3. A colleague's pool uses the other method and adds
// `visit_other` 1 and the colleague's id.
INSTANTIATE_TEST_SUITE_P(
    Pools, NextHomeowner,
    ::testing::Values(
        NextCase{"Own", false, std::nullopt, kGetLocker, {}},
        NextCase{"OwnNotSure", true, std::nullopt, kGetLocker, {{u"visit_result"_s, u"3"_s}}},
        NextCase{"Colleague",
                 false,
                 colleague(u"1203"_s),
                 kGetLockerNew,
                 {{u"visit_other"_s, u"1"_s}, {u"other_user_id"_s, u"1203"_s}}},
        NextCase{"ColleagueNotSure",
                 true,
                 colleague(u"1203"_s),
                 kGetLockerNew,
                 {{u"visit_result"_s, u"3"_s}, {u"visit_other"_s, u"1"_s}, {u"other_user_id"_s, u"1203"_s}}},
        // A colleague without a user id is asked for as one's own pool.
        NextCase{"ColleagueWithoutId", false, colleague({}), kGetLocker, {}}),
    [](const ::testing::TestParamInfo<NextCase> &info) { return std::string(info.param.name); });

TEST_F(SurveyScreen, AnEmptyOrFailedNextReplyShowsItsMessageAndClosesTheScreen) {
    const struct {
        QJsonObject reply;
        QString message;
    } cases[] = {{pool({}, u"已完成回访"_s), u"已完成回访"_s},
                 {orvotest::failure(1, u"池已关闭"_s), u"池已关闭"_s}};
    for (const auto &c : cases) {
        server.reply(kGetLocker, c.reply);
        OVVisitSurveyController *screen = open();
        tapAnswer(1);
        ASSERT_TRUE(waitForSms(screen->refusedView, u"短信 state=1 way= line="_s));
        const int before = server.count(kGetLocker);
        submit();
        // An empty pool or a failed reply pops the screen, so `survey` reads null.
        ASSERT_TRUE(waitFor([&] { return server.count(kGetLocker) > before && survey() == nullptr; }));
        settle(0.5);
        // The message is read from the window, since the screen's own view is gone.
        EXPECT_EQ(ui.hudText(window.get()), c.message);
        // Only the controller below the survey is left on the stack.
        EXPECT_EQ(navigation().viewControllers().size(), 1);
        settle(3.5);
    }
}

TEST_F(SurveyScreen, AColleaguesPoolSaysWhoseItIsAndOffersNoSharing) {
    OVVisitSurveyController *screen = open(homeowner(), false, colleague(u"1203"_s));
    // The info view is in type 1 for a colleague's pool, names the colleague, and hides the share
    // button.
    EXPECT_EQ(screen->visitUserInfoView->visitType(), 1);
    EXPECT_TRUE(ui.showsText(u"正在回访 赵磊 的数据"_s));
    EXPECT_FALSE(ui.showsText(u"分配他人"_s));
    ui.snapshot(u"survey_colleague"_s);
}

TEST_F(SurveyScreen, TheSharingButtonOpensTheSharingOfTheHomeownersFair) {
    server.reply(kMembers, orvotest::ok(QJsonObject{{"rows", QJsonArray{}}}));
    // The share button uses the homeowner's own fair (89), not the fair of the pool (88).
    open(homeowner({{"fair_id", 89}}));
    ui.tap(u"分配他人"_s);
    settle(0.5);
    auto *sharing = top<OVAssignOtherController>();
    ASSERT_NE(sharing, nullptr);
    EXPECT_EQ(sharing->fairId, u"89"_s);
    EXPECT_TRUE(waitFor([&] { return server.last(kMembers).params.value(u"fair_id"_s) == u"89"_s; }));
    settle(0.5);
}

TEST_F(SurveyScreen, TheCallButtonDialsOnlyANumberTheAdapterAccepts) {
    const struct {
        QString mobile;
        QStringList dialled;
        QStringList refused;
    } cases[] = {
        {u" 13812345678\t"_s, {u"13812345678"_s}, {}}, {u"138?x=1"_s, {}, {u"138?x=1"_s}}, {u""_s, {}, {}}};
    for (const auto &c : cases) {
        platform::system::clearOpenedURLs();
        platform::system::PhoneCallRecorder phone;
        OVVisitSurveyController *screen = open(homeowner({{"contacts_mobile", c.mobile}}));
        ui.tap(screen->visitUserInfoView->callButton);
        ui.flush();
        EXPECT_EQ(phone.dialled(), c.dialled);
        EXPECT_EQ(phone.refused(), c.refused);
        EXPECT_EQ(platform::system::openedURLs().size(), c.dialled.size());
        navigation().popViewController(false);
        settle(0.5);
    }
}

TEST_F(SurveyScreen, ServerTextsShowAsPlainTextAndTheLogHoldsNoPhoneNumberOrText) {
    const orvotest::ConsoleLog console;
    const orvotest::QtMessages messages;

    // The SMS text contains markup, and the test expects it to show as literal characters.
    server.reply(kSms, orvotest::ok(QJsonArray{u"<b>x</b>"_s}));
    OVVisitSurveyController *screen = open();
    platform::system::PhoneCallRecorder phone;
    ui.tap(screen->visitUserInfoView->callButton);
    tapAnswer(1);
    ASSERT_TRUE(waitForSms(screen->refusedView, u"<b>x</b>"_s));
    EXPECT_TRUE(ui.showsText(u"<b>x</b>"_s));
    ui.type(screen->refusedView->remarkView, u"note-secret"_s);
    ASSERT_NO_FATAL_FAILURE(submitAndWaitForNext());

    // Both the console and Qt's message output are searched, for the homeowner's number, the SMS
    // text and the typed note.
    const QString log = QString::fromStdString(console.text()) + messages.lines().join(u'\n');
    for (const QString &secret : {u"13812345678"_s, u"<b>x</b>"_s, u"note-secret"_s})
        EXPECT_FALSE(log.contains(secret)) << log.toStdString();
}

}  // namespace
}  // namespace visittest
