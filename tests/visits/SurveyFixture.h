#pragma once

#include "support/AppFixture.h"
#include "support/FakeOrganiserServer.h"

#include "visits/OVAssignMember.h"
#include "visits/OVVisitItemInfo.h"

#include <QJsonArray>
#include <QJsonObject>
#include <optional>

class OVVisitOptionView;
class OVVisitSurveyController;

namespace visittest {

inline const QString kGetLocker = QStringLiteral("harlo.erp.appvisit.get_locker");
inline const QString kGetLockerNew = QStringLiteral("harlo.erp.appvisit.get_locker_new");
inline const QString kAdd = QStringLiteral("harlo.erp.appvisit.add");
inline const QString kSms = QStringLiteral("harlo.erp.appvisit.get_msg_content");
inline const QString kBusLines = QStringLiteral("harlo.erp.appvisit.get_all_pick_car");
inline const QString kMembers = QStringLiteral("harlo.erp.appvisit.getlist_visit_userid");
inline const QString kAddMember = QStringLiteral("harlo.erp.appvisit.add_visit_userid");
inline const QString kDeleteMember = QStringLiteral("harlo.erp.appvisit.del_visit_userid");

// A homeowner of fair 88 as the pool reply carries him; `changes` replaces or adds keys.
QJsonObject homeowner(const QJsonObject &changes = {});
// A pool reply: the records under "data" and the counters under "count".
QJsonObject pool(const QJsonArray &records, const QString &message = QStringLiteral("请求成功"));
// Bus lines of fair 88: {id, pick_name} pairs.
QJsonObject busLines(const QList<std::pair<int, QString>> &lines);
// The SMS text the fake server sends for a request: "短信 state=<s> way=<w> line=<id>".
QString smsTextFor(const orvotest::RecordedRequest &request);

// A phone window on the virtual clock with the fake organiser server; the survey screen is pushed over a
// plain root screen, so that closing it shows the root again.
class SurveyFixture : public orvotest::AppFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    OVVisitSurveyController *open(const QJsonObject &record = homeowner(), bool isUnSure = false,
                                  const std::optional<OVAssignMember> &colleague = std::nullopt);
    OVVisitSurveyController *survey() const;

    // Taps the row's choice box and picks the entry of the sheet that opens.
    void choose(OVVisitOptionView *row, const QString &entry);
    // Picks the entry of the sheet on show.
    void pick(const QString &entry);
    // The titles of the action sheet on show, cancel entry included; empty when none shows.
    QStringList sheetTitles() const;
    void tapAnswer(int index);
    void submit();
    // The survey's own toast or waiting message.
    QString hud() const;

    orvotest::FakeOrganiserServer server;
};

}  // namespace visittest
