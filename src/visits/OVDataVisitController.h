#pragma once

#include "customers/OVActivityListModel.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "visits/OVAssignMember.h"

#include <QJsonArray>
#include <QList>
#include <QPointer>
#include <optional>

namespace platform {
class Button;
class PopoverList;
}  // namespace platform

// "数据回访": the call-back desk's start. A fair is chosen, then the next homeowner to call back is asked
// for from one's own pool, a colleague's pool or the prize winners; a used-up pool offers what is left
// of it (the not-sure homeowners, and for one's own pool the list of those who will not come).
class OVDataVisitController : public platform::ViewController, public platform::TextFieldDelegate {
    Q_OBJECT
public:
    explicit OVDataVisitController(QObject *parent = nullptr);

    QPointer<platform::PopoverList> activityListView;
    QPointer<platform::TextField> activityField;
    QList<OVActivityListModel> activities;
    std::optional<OVActivityListModel> selectedActivity;
    QPointer<platform::Button> visitOwnBtn;
    QPointer<platform::Button> visitOtherBtn;
    QPointer<platform::Button> visitWinningBtn;
    // The colleague whose pool is worked from here; cleared after the not-sure query.
    std::optional<OVAssignMember> currenMember;

    void requestForActivityList();
    void displayActivityListIfNeeded();
    void visitOwnHandle();
    void visitOtherHandle();
    void displayAssignMembers(const QList<OVAssignMember> &members);
    void visitAssignMember(const OVAssignMember &member);
    void handleRemainCountInfo(const QJsonArray &countInfo, bool isOwn);
    void visitNotSureInfo(bool isOwn);
    void visitWinningHandle();

    bool textFieldShouldBeginEditing(platform::TextField *field) override;

protected:
    void viewDidLoad() override;

private:
    void setupViews();
    platform::Button *makeButton(const QString &title);
    // Pushes the survey screen for the pool reply's first record; false when the reply has none. The pool
    // and winner look-ups show no waiting message, so the person may open another screen meanwhile: their
    // answers open a screen only while this one is still on top.
    bool pushSurveyForPool(const QJsonObject &reply, bool isUnSure,
                           const std::optional<OVAssignMember> &colleague);
    // Each look-up takes a homeowner from a pool: one at a time, or two taps push two surveys.
    platform::SubmitGuard takingFromPool_;
    platform::net::RequestOwner requests_{this};
};
