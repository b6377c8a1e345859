/*
 * Builds the canned organiser replies and the UI helpers that survey-screen tests drive. homeowner
 * and pool assemble JSON records and pool replies, and SetUp registers fixed replies for the SMS,
 * bus-line, add and both pool methods before showing a plain root screen. open pushes a survey
 * over that root, and survey() finds it again on top of the navigation stack for tapAnswer, submit
 * and hud. choose, pick and sheetTitles act on whatever action sheet is presented at the time.
 * TearDown cancels outstanding requests before the base fixture tears down.
 */
#include "SurveyFixture.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "platform/foundation/Records.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "visits/OVVisitOptionView.h"
#include "visits/OVVisitResultToggleView.h"
#include "visits/OVVisitSurveyController.h"

using namespace Qt::StringLiterals;

namespace visittest {

QJsonObject homeowner(const QJsonObject &changes) {
    QJsonObject record{{"id", 1},
                       {"fair_id", 88},
                       {"contacts_id", 5521},
                       {"contacts_name", u"李娜"_s},
                       {"contacts_mobile", u"13812345678"_s},
                       {"visit_num", 3},
                       {"send_time", 1727750400},
                       {"ticket_num", u"SH20241012001"_s},
                       {"ticket_type", 1},
                       {"ticket_type_name", u"购物票"_s},
                       {"fair_time_data", QJsonArray{QJsonObject{{"key", 1}, {"value", u"10月12日上午"_s}},
                                                     QJsonObject{{"key", 2}, {"value", u"10月12日下午"_s}}}}};
    // Each key of `changes` overwrites the default of the same name, and an unknown key is added:
    // homeowner({{"id", 2}}) keeps every other field and only changes the id from 1 to 2.
    for (auto it = changes.begin(); it != changes.end(); ++it) record.insert(it.key(), it.value());
    return record;
}

QJsonObject pool(const QJsonArray &records, const QString &message) {
    // The four counters stay the same whatever records are passed; the message is inserted
    // afterwards, so it replaces any msg that the ok wrapper already set.
    QJsonObject reply = orvotest::ok(QJsonObject{{"data", records}, {"count", QJsonArray{12, 5, 2, 1}}});
    reply.insert("msg", message);
    return reply;
}

QJsonObject busLines(const QList<std::pair<int, QString>> &lines) {
    QJsonArray data;
    // Each pair becomes one {id, pick_name} object, in the order given.
    for (const auto &[id, name] : lines) data.append(QJsonObject{{"id", id}, {"pick_name", name}});
    return orvotest::ok(data);
}

QString smsTextFor(const orvotest::RecordedRequest &request) {
    // Echoing state, way and pick_car_id into the text lets a test read back from the shown SMS
    // which answer, transport and bus line the screen asked about.
    return u"短信 state=%1 way=%2 line=%3"_s.arg(request.params.value(u"state"_s),
                                                 request.params.value(u"way"_s),
                                                 request.params.value(u"pick_car_id"_s));
}

void SurveyFixture::SetUp() {
    AppFixture::SetUp();
    // The SMS method gets a handler rather than a fixed reply, so each request is answered with
    // text built from its own parameters.
    server.handle(kSms, [](const orvotest::RecordedRequest &request) {
        return orvotest::FakeReply::json(orvotest::ok(QJsonArray{smsTextFor(request)}));
    });
    server.reply(kBusLines, busLines({{12, u"1号线 人民广场"_s}, {13, u"2号线 徐家汇"_s}}));
    server.reply(kAdd, orvotest::ok(QJsonObject{{"visit_id", 4410}}));
    // Both pool methods answer with the same single record, whose id 2 differs from the default id
    // 1 that open() passes to the screen.
    server.reply(kGetLocker, pool({homeowner({{"id", 2}, {"contacts_name", u"王强"_s}})}));
    server.reply(kGetLockerNew, pool({homeowner({{"id", 2}, {"contacts_name", u"王强"_s}})}));
    // Popping a survey leaves this plain root screen on top.
    show(new platform::ViewController);
}

void SurveyFixture::TearDown() {
    // Replies still on their way must not reach a screen of the next test.
    PXNetWorking::cancelAllRequest();
    // The base teardown runs only after the cancel, so no pending reply outlives the fixture's
    // window.
    AppFixture::TearDown();
}

OVVisitSurveyController *SurveyFixture::open(const QJsonObject &record, bool isUnSure,
                                             const std::optional<OVAssignMember> &colleague) {
    // isUnSure goes to the constructor, while the colleague is set before the push, so it is in
    // place when the screen first appears.
    auto *screen = new OVVisitSurveyController(platform::map<OVVisitItemInfo>(record), isUnSure);
    screen->setOtherMember(colleague);
    navigation().pushViewController(screen, false);
    // Half a second on the virtual clock lets the push and the first layout finish before the
    // caller inspects the screen.
    settle(0.5);
    return screen;
}

OVVisitSurveyController *SurveyFixture::survey() const {
    return top<OVVisitSurveyController>();
}

void SurveyFixture::choose(OVVisitOptionView *row, const QString &entry) {
    ui.tap(row->optionBox);
    settle(0.5);
    // A failed ASSERT only returns from this helper, so callers wrap choose in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    ASSERT_NE(presented<platform::AlertController>(), nullptr)
        << "no sheet for " << row->title().toStdString();
    // pick's own FAIL ends only pick; the wrapper passes that fatal failure on to the caller.
    ASSERT_NO_FATAL_FAILURE(pick(entry));
}

void SurveyFixture::pick(const QString &entry) {
    auto *sheet = presented<platform::AlertController>();
    ASSERT_NE(sheet, nullptr);
    const QList<platform::AlertAction> &actions = sheet->actions();
    for (int i = 0; i < actions.size(); ++i) {
        // Entries are matched by exact title, and the first match is tapped.
        if (actions[i].title != entry) continue;
        ui.tap(sheet->buttonForAction(i));
        settle(0.5);
        return;
    }
    // Reached only when no action of the sheet carries the wanted title.
    FAIL() << "no entry " << entry.toStdString();
}

QStringList SurveyFixture::sheetTitles() const {
    QStringList titles;
    if (auto *sheet = presented<platform::AlertController>())
        for (const platform::AlertAction &action : sheet->actions()) titles.append(action.title);
    return titles;
}

void SurveyFixture::tapAnswer(int index) {
    ui.tap(survey()->toggleView->typeButtons.at(index));
    settle(0.5);
}

void SurveyFixture::submit() {
    ui.tap(survey()->commitButton);
    // Only the UI is flushed and the clock is not advanced, so the test decides how long the
    // request may take.
    ui.flush();
}

QString SurveyFixture::hud() const {
    // With no survey on top this gives a null string instead of dereferencing a null screen.
    return survey() ? ui.hudText(survey()->view()) : QString();
}

}  // namespace visittest
