/*
 * Runs the call-back start screen. On load it fetches the fairs and preselects the first one. The
 * fair field opens a popover chooser instead of a keyboard. Each of the three buttons needs a
 * chosen fair. The own-pool and colleague-pool look-ups share takingFromPool_: begin() must
 * succeed before a request is sent, and the completion is passed through end(), so a second tap
 * meanwhile returns at once. A reply with no record falls back to handleRemainCountInfo, whose
 * not-sure choice reuses the currenMember stored by visitAssignMember. The winner look-up instead
 * disables its own button until its reply arrives.
 */
#include "visits/OVDataVisitController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Customer.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Records.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverList.h"
#include "platform/ui/TableView.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"
#include "visits/OVUnAttendController.h"
#include "visits/OVVisitItemInfo.h"
#include "visits/OVVisitSurveyController.h"
#include "visits/OVVisitWinDataController.h"
#include "visits/OVWinInfo.h"
#include "visits/VisitChooserField.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

// Parameter key that carries the chosen fair's mId in every pool look-up built here.
const QString kFairId = u"fair_id"_s;

}  // namespace

OVDataVisitController::OVDataVisitController(QObject *parent) : platform::ViewController(parent) {}

// The views are built before the fair list is requested, because the reply writes the first fair's
// name into activityField.
void OVDataVisitController::viewDidLoad() {
    platform::ViewController::viewDidLoad();
    setTitle(u"数据回访"_s);
    view()->setBackgroundColor(Qt::white);
    setupViews();
    requestForActivityList();
}

// The button is already a subview of the root view when it is returned, so the caller can
// constrain it against the root's safe area straight away.
platform::Button *OVDataVisitController::makeButton(const QString &title) {
    auto *button = new platform::Button(platform::Button::Type::Custom);
    button->setBackgroundColor(colorWithHexString(u"#18B4ED"_s));
    button->setTitle(title);
    button->setTitleColor(Qt::white);
    button->setCornerRadius(4);
    view()->addSubview(button);
    return button;
}

// The three buttons stack upward from the bottom, 44 high with 15 between them. The winner button
// spans 15 to 59 above the safe bottom, the colleague button 74 to 118, and the own button 133 to
// 177.
void OVDataVisitController::setupViews() {
    platform::View *root = view();
    activityField = visitChooserField();
    // With this controller as delegate, a tap on the field reaches textFieldShouldBeginEditing,
    // which turns it into a chooser.
    activityField->setDelegate(this);
    root->addSubview(activityField);
    platform::ConstraintMaker::make(activityField)
        .top(root->safeArea().top, 15)
        .left(root->safeArea().left, 15)
        .right(root->safeArea().right, -15)
        .height(44);

    visitWinningBtn = makeButton(u"回访中奖数据"_s);
    platform::ConstraintMaker::make(visitWinningBtn)
        .left(root->safeArea().left, 15)
        .right(root->safeArea().right, -15)
        .bottom(root->safeArea().bottom, -15)
        .height(44);
    visitOtherBtn = makeButton(u"回访他人数据"_s);
    platform::ConstraintMaker::make(visitOtherBtn)
        .left(root->safeArea().left, 15)
        .right(root->safeArea().right, -15)
        .bottom(visitWinningBtn->anchors().top, -15)
        .height(44);
    visitOwnBtn = makeButton(u"回访自己数据"_s);
    platform::ConstraintMaker::make(visitOwnBtn)
        .left(root->safeArea().left, 15)
        .right(root->safeArea().right, -15)
        .bottom(visitOtherBtn->anchors().top, -15)
        .height(44);
    connect(visitOwnBtn, &platform::Button::touchUpInside, this, &OVDataVisitController::visitOwnHandle);
    connect(visitOtherBtn, &platform::Button::touchUpInside, this, &OVDataVisitController::visitOtherHandle);
    connect(visitWinningBtn, &platform::Button::touchUpInside, this,
            &OVDataVisitController::visitWinningHandle);
}

// Shows a waiting message, stores the fairs on success and preselects the first. An empty list
// leaves the choice as it was (none on the first load), so every button handler returns early. A
// failure shows the server's message.
void OVDataVisitController::requestForActivityList() {
    hl_showActivityMessage(view(), u"获取活动数据……"_s);
    requests_.own(OVBaseReq::cutomerReqForActivity(
        false, platform::guard(this, [this](bool success, const QList<OVActivityListModel> &list,
                                            const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            activities = list;
            if (!activities.isEmpty()) {
                selectedActivity = activities.first();
                activityField->setText(selectedActivity->fair_name);
            }
            hl_hideHUD(view());
        })));
}

bool OVDataVisitController::textFieldShouldBeginEditing(platform::TextField *) {
    // After the touch that asked has ended: a list that appears under a finger still pressed would
    // take its release.
    platform::dispatch::main(this, [this] { displayActivityListIfNeeded(); });
    // Returning false keeps the field from ever editing or raising a keyboard; it only opens the
    // list.
    return false;
}

// Builds the popover once and reuses it afterwards. Its closures read activities when they run, so
// they always see the current list. The row checks drop any row index at or past the list's size.
void OVDataVisitController::displayActivityListIfNeeded() {
    if (activities.isEmpty()) return;
    if (!activityListView) {
        activityListView = new platform::PopoverList(this);
        activityListView->tableView()->setRowHeight(40);
        activityListView->tableView()->setSeparatorColor(QColor(222, 223, 225));
        activityListView->numberOfRows = [this] { return int(activities.size()); };
        activityListView->titleForRow = [this](int row) {
            return row < activities.size() ? activities.at(row).fair_name : QString();
        };
        activityListView->didSelectRow = [this](int row) {
            if (row >= activities.size()) return;
            selectedActivity = activities.at(row);
            activityField->setText(selectedActivity->fair_name);
        };
    }
    activityListView->setContentInsets({});
    activityListView->showFromView(activityField, activityField->frame().width(), 0.5);
}

// Only the first record of the reply's "data" array is used. The reply's "count" array travels
// with it into the survey. A reply of {"data": []} returns false, and the caller then shows what
// is left of the pool.
bool OVDataVisitController::pushSurveyForPool(const QJsonObject &reply, bool isUnSure,
                                              const std::optional<OVAssignMember> &colleague) {
    const QJsonArray records = reply.value("data"_L1).toArray();
    if (records.isEmpty()) return false;
    OVVisitItemInfo info = platform::map<OVVisitItemInfo>(records.first().toObject());
    info.countInfo = reply.value("count"_L1).toArray();
    auto *survey = new OVVisitSurveyController(info, isUnSure);
    survey->setOtherMember(colleague);
    hl_pushIfOnTop(this, survey);
    return true;
}

// Shows no waiting message. An empty own pool leads to handleRemainCountInfo with isOwn true, the
// only case that can offer the not-attending list.
void OVDataVisitController::visitOwnHandle() {
    if (!selectedActivity || !takingFromPool_.begin()) return;
    requests_.own(OVBaseReq::getVisitInfoWithWithParamer(
        {{kFairId, selectedActivity->mId}}, true,
        takingFromPool_.end(
            platform::guard(this, [this](bool success, const QJsonObject &data, const QString &message) {
                if (!success) {
                    hl_showError(view(), message);
                    return;
                }
                if (!pushSurveyForPool(data, false, std::nullopt))
                    handleRemainCountInfo(data.value("count"_L1).toArray(), true);
            }))));
}

// Only lists colleagues, so it does not take takingFromPool_. The pool is taken from later, in
// visitAssignMember. An empty list ends with a notice instead of a sheet.
void OVDataVisitController::visitOtherHandle() {
    if (!selectedActivity) return;
    hl_showActivityMessage(view(), u"获取回访人员列表"_s);
    requests_.own(OVBaseReq::getOtherVisitMembersWithFairId(
        selectedActivity->mId,
        platform::guard(this, [this](bool success, const QJsonArray &rows, const QString &message) {
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            const QList<OVAssignMember> members = platform::mapArray<OVAssignMember>(rows);
            if (members.isEmpty()) {
                hl_showSuccess(view(), u"无可回访他人数据"_s);
                return;
            }
            displayAssignMembers(members);
            hl_hideHUD(view());
        })));
}

// Adds one action per colleague, each capturing its member by value so the tapped one is still
// known after the list is gone. Cancel comes last and does nothing.
void OVDataVisitController::displayAssignMembers(const QList<OVAssignMember> &members) {
    auto *sheet = new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
    for (const OVAssignMember &member : members) {
        sheet->addAction({member.mermberName, platform::AlertAction::Style::Default,
                          platform::guard(this, [this, member] { visitAssignMember(member); }), QColor()});
    }
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, QColor()});
    hl_presentIfOnTop(this, sheet);
}

// currenMember is stored before the request, so this reply and any later not-sure query for the
// same colleague send that colleague's patchId.
void OVDataVisitController::visitAssignMember(const OVAssignMember &member) {
    if (!selectedActivity || !takingFromPool_.begin()) return;
    currenMember = member;
    const QVariantMap params{
        {kFairId, selectedActivity->mId}, {u"visit_other"_s, u"1"_s}, {u"other_user_id"_s, member.patchId}};
    requests_.own(OVBaseReq::getVisitInfoWithWithParamer(
        params, false,
        takingFromPool_.end(
            platform::guard(this, [this](bool success, const QJsonObject &data, const QString &message) {
                if (!success) {
                    hl_showError(view(), message);
                    return;
                }
                if (!pushSurveyForPool(data, false, currenMember))
                    handleRemainCountInfo(data.value("count"_L1).toArray(), false);
            }))));
}

// Needs at least four counts: entry 2 is the not-sure count and entry 3 the not-attending count.
// For example, [a, b, 2, 0] on the own pool gives only "不确定业主（2）" plus Cancel. The not-attending
// choice is offered for the own pool alone.
void OVDataVisitController::handleRemainCountInfo(const QJsonArray &countInfo, bool isOwn) {
    if (countInfo.size() < 4) return;
    const int notSure = platform::intValue(countInfo.at(2));
    const int notAttend = platform::intValue(countInfo.at(3));
    auto *sheet = new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
    if (isOwn && notAttend >= 1) {
        sheet->addAction({u"不参加业主（%1）"_s.arg(notAttend), platform::AlertAction::Style::Default,
                          platform::guard(this,
                                          [this] {
                                              // The choice is checked again when the action is
                                              // tapped. The list is pushed only when this screen
                                              // sits in a navigation stack.
                                              if (!selectedActivity) return;
                                              if (platform::NavigationController *stack =
                                                      navigationController())
                                                  stack->pushViewController(
                                                      new OVUnAttendController(selectedActivity->mId), true);
                                          }),
                          QColor()});
    }
    if (notSure >= 1) {
        sheet->addAction({u"不确定业主（%1）"_s.arg(notSure), platform::AlertAction::Style::Default,
                          platform::guard(this, [this, isOwn] { visitNotSureInfo(isOwn); }), QColor()});
    }
    // With neither count at least 1 the sheet would hold only Cancel, so it is deleted unshown.
    if (sheet->actions().isEmpty()) {
        delete sheet;
        return;
    }
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, QColor()});
    hl_presentIfOnTop(this, sheet);
}

// Asks for a record with visit_result "3" and opens the survey in its not-sure mode. For a
// colleague's pool it adds visit_other and other_user_id, with an empty id when no colleague is
// stored. If the reply has no record, "已完成回访" is shown.
void OVDataVisitController::visitNotSureInfo(bool isOwn) {
    if (!selectedActivity || !takingFromPool_.begin()) return;
    QVariantMap params{{kFairId, selectedActivity->mId}, {u"visit_result"_s, u"3"_s}};
    if (!isOwn) {
        params.insert(u"visit_other"_s, u"1"_s);
        params.insert(u"other_user_id"_s, currenMember ? currenMember->patchId : QString());
    }
    requests_.own(OVBaseReq::getVisitInfoWithWithParamer(
        params, isOwn,
        takingFromPool_.end(platform::guard(
            this, [this, isOwn](bool success, const QJsonObject &data, const QString &message) {
                if (!success)
                    hl_showError(view(), message);
                else if (!pushSurveyForPool(data, true, isOwn ? std::nullopt : currenMember))
                    hl_showSuccess(view(), u"已完成回访"_s);
                // Runs after every reply, success or failure, so the colleague must be picked
                // again from the sheet before the next colleague query.
                currenMember.reset();
            }))));
}

// The button is disabled instead of using takingFromPool_, and it is enabled again on every reply
// before success is checked. A reply with an empty winId pushes nothing and shows nothing.
void OVDataVisitController::visitWinningHandle() {
    if (!selectedActivity) return;
    visitWinningBtn->setEnabled(false);
    requests_.own(OVBaseReq::randomWinUserInfoWithFairId(
        selectedActivity->mId,
        platform::guard(this, [this](bool success, const QJsonObject &data, const QString &message) {
            visitWinningBtn->setEnabled(true);
            if (!success) {
                hl_showError(view(), message);
                return;
            }
            const OVWinInfo info = platform::map<OVWinInfo>(data);
            if (!info.winId.isEmpty()) hl_pushIfOnTop(this, new OVVisitWinDataController(info));
        })));
}
