#pragma once

#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/ViewController.h"
#include "visits/OVAssignMember.h"
#include "visits/OVVisitItemInfo.h"

#include <QHash>
#include <QJsonArray>
#include <QPointer>
#include <QStringList>
#include <QVariantMap>
#include <functional>
#include <optional>

class OVVisitAttendView;
class OVVisitNoteView;
class OVVisitNotSureView;
class OVVisitOptionView;
class OVVisitResultToggleView;
class OVVisitUserInfoView;
namespace platform {
class Button;
class ScrollView;
class Switch;
}  // namespace platform

// "回访调查": works through a pool of homeowners one at a time. Shows the homeowner, dials him, records
// his answer (attends, does not attend, not sure) with or without the SMS whose text it shows in advance,
// then fetches the next homeowner of the same pool; closes when the pool is used up.
class OVVisitSurveyController : public platform::ViewController {
    Q_OBJECT
public:
    // The first homeowner; isUnSure works the not-sure part of the pool.
    OVVisitSurveyController(const OVVisitItemInfo &visitInfo, bool isUnSure, QObject *parent = nullptr);
    ~OVVisitSurveyController() override;

    // The colleague whose pool is worked; none for one's own.
    void setOtherMember(const std::optional<OVAssignMember> &member) { otherMember = member; }

    OVVisitItemInfo visitInfo;
    bool isUnSure = false;
    std::optional<OVAssignMember> otherMember;

    QPointer<platform::Switch> sendMsgSwitch;
    QPointer<platform::Button> commitButton;
    QPointer<platform::ScrollView> scrollView;
    QPointer<platform::View> contentView;
    QPointer<OVVisitUserInfoView> visitUserInfoView;
    QPointer<OVVisitResultToggleView> toggleView;
    // The forms live in the content; only the current one shows. The other two are made on first use.
    QPointer<OVVisitAttendView> attendView;
    QPointer<OVVisitNoteView> refusedView;
    QPointer<OVVisitNotSureView> notSureView;
    QPointer<platform::View> currentBottomView;
    // SMS texts by the codes of their answer ("1", "3", "2-6", "2-5-<line id>"), for the screen's life.
    QHash<QString, QString> smsDic;
    // The fair's bus lines, each with "id" and "pick_name"; empty until first needed.
    QJsonArray busLines;

    void showActionWithTitles(const QStringList &titles, OVVisitOptionView *optionView);
    void getBusLinesWithFinishHandle(std::function<void(const QJsonArray &lines)> finishHandle);
    void getSMSForVisitStateIfNeeded();
    void commitVisitResult();
    void randomNextVisitInfo();
    void makePhoneCall();

protected:
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;

private:
    // What asks for the SMS text of an answer: the cache key and the request's parameters.
    struct SmsQuery {
        QString key;
        QVariantMap params;
    };

    void setupViews();
    void generateContent();
    void addObservers();
    void removeObservers();
    void configUIDisplay();
    void resetUserInputDisplay();
    void toggleChanged(qint64 index);
    void showBusLines();
    void layoutContent();
    // Nothing while the bus is chosen without a line.
    std::optional<SmsQuery> smsQueryForIndex(qint64 index) const;
    platform::View *formForIndex(qint64 index);
    OVVisitNoteView *noteViewForIndex(qint64 index);
    // The "id" of the first line named so; empty when none is.
    QString busLineId(const QString &name) const;
    // The answer's own parameters, or nothing after an error was shown.
    std::optional<QVariantMap> answerParameters();
    // A message that outlives the screen, which closes.
    void closeWithMessage(const QString &message, bool success);

    QList<QMetaObject::Connection> observers_;
    // "提交" files one answer and takes the next homeowner before it opens again.
    platform::SubmitGuard committing_;
    platform::net::RequestOwner requests_{this};
};
