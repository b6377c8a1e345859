/*
 * Runs the call-back survey for one homeowner record at a time. It shows the record, lets the
 * caller dial or hand the fair to a colleague, takes one of three answers with its form, fetches
 * the matching SMS text and submits. After a successful submit it asks the server for the next
 * record and refills the same screen, closing only on a failed request or an empty record list.
 * The toggle's index chooses the form, the form's rows choose the SMS query, and that query's key
 * indexes the smsDic cache, so each text is fetched once per screen.
 */
#include "visits/OVVisitSurveyController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Visit.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/foundation/Records.h"
#include "platform/system/PhoneCall.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "uikit/UIColor+HLHexString.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"
#include "visits/OVAssignOtherController.h"
#include "visits/OVVisitAttendView.h"
#include "visits/OVVisitNotSureView.h"
#include "visits/OVVisitNoteView.h"
#include "visits/OVVisitOptionView.h"
#include "visits/OVVisitResultToggleView.h"
#include "visits/OVVisitUserInfoView.h"
#include "visits/VisitSubmitBar.h"

#include <QJsonObject>

using namespace Qt::StringLiterals;

namespace {

constexpr double kSpacerHeight = 15;
constexpr double kToggleHeight = 50;
constexpr double kRefusedOffset = 15;

// The toggle's indexes, in the order of its buttons.
enum Answer : qint64 { Attend = 0, Refuse = 1, NotSure = 2 };

const QString kBus = u"哈洛大巴"_s;
const QString kOnOwn = u"自己去"_s;
const QString kMore = u"更多"_s;

// "更多" stands last; answerParameters sends it as "5".
const QStringList &partySizes() {
    static const QStringList sizes = {u"1"_s, u"2"_s, u"3"_s, u"4"_s, kMore};
    return sizes;
}

// The position in this list, plus one, is the reason sent for "不确定", so reordering it changes what
// is sent.
const QStringList &reasons() {
    static const QStringList texts = {u"未接听"_s, u"关机"_s, u"拒接"_s, u"挂断"_s, u"其他"_s};
    return texts;
}

}  // namespace

OVVisitSurveyController::OVVisitSurveyController(const OVVisitItemInfo &visitInfo, bool isUnSure,
                                                 QObject *parent)
    : platform::ViewController(parent), visitInfo(visitInfo), isUnSure(isUnSure) {}

OVVisitSurveyController::~OVVisitSurveyController() {
    removeObservers();
}

void OVVisitSurveyController::viewDidLoad() {
    // setupViews makes the scroll and content views that generateContent fills, and the observers
    // need attendView to exist, so these calls keep this order.
    platform::ViewController::viewDidLoad();
    view()->setBackgroundColor(Qt::white);
    setTitle(u"回访调查"_s);
    setupViews();
    generateContent();
    addObservers();
    configUIDisplay();
}

void OVVisitSurveyController::setupViews() {
    platform::View *root = view();
    VisitSubmitBar *bar = VisitSubmitBar::addTo(root);
    sendMsgSwitch = bar->sendMsgSwitch;
    commitButton = bar->commitButton;
    connect(commitButton, &platform::Button::touchUpInside, this,
            &OVVisitSurveyController::commitVisitResult);

    scrollView = new platform::ScrollView();
    root->addSubview(scrollView);
    // The scroll view fills the safe area above the submit bar; its content is sized by hand in
    // layoutContent, not by constraints.
    platform::ConstraintMaker::make(scrollView)
        .top(root->safeArea().top)
        .left(root->safeArea().left)
        .right(root->safeArea().right)
        .bottom(bar->anchors().top);
    contentView = new platform::View();
    // contentView gets no constraints; layoutContent sets its frame.
    scrollView->addSubview(contentView);
}

void OVVisitSurveyController::generateContent() {
    // The user-info view is built with 1 when a colleague's record is being worked on, and 0
    // otherwise.
    visitUserInfoView = new OVVisitUserInfoView(otherMember ? 1 : 0);
    visitUserInfoView->phonecallHandle = platform::guard(this, [this] { makePhoneCall(); });
    // Pushes the assign screen for the same fair, but only when there is a navigation stack.
    visitUserInfoView->patchHandle = platform::guard(this, [this] {
        if (platform::NavigationController *stack = navigationController())
            stack->pushViewController(new OVAssignOtherController(visitInfo.fairId), true);
    });
    contentView->addSubview(visitUserInfoView);
    platform::ConstraintMaker::make(visitUserInfoView)
        .top(contentView->anchors().top)
        .left(contentView->anchors().left)
        .right(contentView->anchors().right);

    auto *spacer = new platform::View();
    spacer->setBackgroundColor(colorWithHexString(u"#F4F4F4"_s));
    contentView->addSubview(spacer);
    platform::ConstraintMaker::make(spacer)
        .top(visitUserInfoView->anchors().bottom)
        .left(contentView->anchors().left)
        .right(contentView->anchors().right)
        .height(kSpacerHeight);

    toggleView = new OVVisitResultToggleView();
    toggleView->toggleHandle =
        platform::guard(this, [this](OVVisitResultToggleView *, qint64 index) { toggleChanged(index); });
    contentView->addSubview(toggleView);
    platform::ConstraintMaker::make(toggleView)
        .top(spacer->anchors().bottom)
        .left(contentView->anchors().left)
        .right(contentView->anchors().right)
        .height(kToggleHeight);

    attendView = new OVVisitAttendView();
    // Each list is captured by value, so the sheet offers the titles as they were when the handler
    // was made.
    const auto tapHandle = [this](const QStringList &titles) {
        return platform::guard(this,
                               [this, titles](OVVisitOptionView *row) { showActionWithTitles(titles, row); });
    };
    attendView->attendCountView->optionTapHandle = tapHandle(partySizes());
    attendView->trafficView->optionTapHandle = tapHandle({kBus, kOnOwn});
    // The times are the current homeowner's, read at each tap.
    attendView->attendTimeView->optionTapHandle = platform::guard(
        this, [this](OVVisitOptionView *row) { showActionWithTitles(visitInfo.fairTimes(), row); });
    attendView->busLineView->optionTapHandle =
        platform::guard(this, [this](OVVisitOptionView *) { showBusLines(); });
    contentView->addSubview(attendView);
    // Shows the attend form and sets currentBottomView, which layoutContent needs before it does
    // anything.
    toggleChanged(Attend);
}

void OVVisitSurveyController::addObservers() {
    // Picking the bus shows the bus-line row and any other choice hides it. Either way the SMS
    // text is looked up again, because the way is part of its key.
    observers_.append(connect(attendView->trafficView, &OVVisitOptionView::optionTitleChanged, this,
                              [this](const QString &newTitle, const QString &) {
                                  attendView->updateBusLineDisplay(newTitle == kBus);
                                  getSMSForVisitStateIfNeeded();
                              }));
    // A new bus line changes the key too.
    observers_.append(connect(attendView->busLineView, &OVVisitOptionView::optionTitleChanged, this,
                              [this](const QString &, const QString &) { getSMSForVisitStateIfNeeded(); }));
}

void OVVisitSurveyController::removeObservers() {
    // The connections were kept so the destructor can undo them.
    for (const QMetaObject::Connection &observer : std::as_const(observers_)) disconnect(observer);
    observers_.clear();
}

void OVVisitSurveyController::configUIDisplay() {
    // SMS sending is switched on for every record, the later ones included.
    sendMsgSwitch->setOn(true);
    if (otherMember)
        visitUserInfoView->configForVisitItem(visitInfo,
                                              u"正在回访 %1 的数据"_s.arg(otherMember->mermberName));
    else
        visitUserInfoView->configForVisitItem(visitInfo);
}

void OVVisitSurveyController::resetUserInputDisplay() {
    // Forms not made yet are skipped, and the toggle's answer is left as it was.
    attendView->resetDataDisplay();
    if (refusedView) refusedView->resetDataDisplay();
    if (notSureView) notSureView->resetDataDisplay();
}

// The not-attending and not-sure forms are made the first time they are needed, hidden until shown.
platform::View *OVVisitSurveyController::formForIndex(qint64 index) {
    if (index == Refuse) {
        if (!refusedView) {
            refusedView = new OVVisitNoteView();
            refusedView->setHidden(true);
            contentView->addSubview(refusedView);
        }
        return refusedView;
    }
    if (index == NotSure) {
        if (!notSureView) {
            notSureView = new OVVisitNotSureView();
            notSureView->reasonOptionView->optionTapHandle = platform::guard(
                this, [this](OVVisitOptionView *row) { showActionWithTitles(reasons(), row); });
            notSureView->setHidden(true);
            contentView->addSubview(notSureView);
        }
        return notSureView;
    }
    return attendView;
}

void OVVisitSurveyController::toggleChanged(qint64 index) {
    platform::View *form = formForIndex(index);
    // The refused form is a bare note view with no top margin of its own, so it gets 15 points
    // here; layoutContent adds the same amount.
    const double offset = index == Refuse ? kRefusedOffset : 0;
    // The forms keep what was typed while they are hidden.
    if (currentBottomView && currentBottomView != form) {
        currentBottomView->setHidden(true);
        // Only the old form's size signal is cut; its contents stay.
        disconnect(currentBottomView, &platform::View::intrinsicContentSizeInvalidated, this, nullptr);
    }
    form->setHidden(false);
    platform::ConstraintMaker::remake(form)
        .top(toggleView->anchors().bottom, offset)
        .left(contentView->anchors().left)
        .right(contentView->anchors().right);
    // Connected only when the form changes, so a repeat call for the same form does not connect
    // layoutContent twice.
    if (currentBottomView != form)
        connect(form, &platform::View::intrinsicContentSizeInvalidated, this,
                &OVVisitSurveyController::layoutContent);
    currentBottomView = form;
    layoutContent();
    // The attend form's SMS waits for its observers, as it depends on the transport and line
    // chosen; the other two answers can be looked up straight away.
    if (index == Refuse || index == NotSure) getSMSForVisitStateIfNeeded();
}

void OVVisitSurveyController::viewDidLayoutSubviews() {
    platform::ViewController::viewDidLayoutSubviews();
    // A new scroll-view width changes the forms' heights, so the content is measured again.
    layoutContent();
}

// The content is as wide as the scroll view and ends with the current form, which sets the scrollable
// height.
void OVVisitSurveyController::layoutContent() {
    // There is nothing to size before the scroll view and the first form exist.
    if (!scrollView || !currentBottomView) return;
    const double width = scrollView->bounds().width();
    // The space above the form is the fixed heights of the user-info view, the spacer and the
    // toggle, plus the refused form's offset; these must match the heights those views actually
    // take.
    const double top = OVVisitUserInfoView::kHeight + kSpacerHeight + kToggleHeight +
                       (currentBottomView == refusedView ? kRefusedOffset : 0);
    // The form is measured at the scroll view's width, with a height limit of 1e9 that is far
    // beyond any form.
    const double height = top + currentBottomView->sizeThatFits(QSizeF(width, 1e9)).height();
    contentView->setFrame(QRectF(0, 0, width, height));
    contentView->setNeedsLayout();
    contentView->layoutIfNeeded();
    // The content size equals the content frame, so the page scrolls exactly to the bottom of the
    // form.
    scrollView->setContentSize(QSizeF(width, height));
}

void OVVisitSurveyController::showActionWithTitles(const QStringList &titles, OVVisitOptionView *optionView) {
    // An empty list, such as a record with no fair times, shows no sheet at all.
    if (titles.isEmpty()) return;
    auto *sheet = new platform::AlertController({}, {}, platform::AlertController::Style::ActionSheet);
    // The row is held weakly: if it is gone when an action is picked, the pick does nothing.
    const QPointer<OVVisitOptionView> row = optionView;
    for (const QString &title : titles) {
        const auto pick = [row, title] {
            // Setting the title emits optionTitleChanged, which drives the bus-line row and the
            // SMS lookup.
            if (row) row->setOptionTitle(title);
        };
        sheet->addAction({title, platform::AlertAction::Style::Default, pick, QColor()});
    }
    // Cancel has no handler and leaves the row unchanged.
    sheet->addAction({u"取消"_s, platform::AlertAction::Style::Cancel, {}, QColor()});
    // The bus lines come from a reply the first time.
    hl_presentIfOnTop(this, sheet);
}

void OVVisitSurveyController::showBusLines() {
    // Lines are offered by their "pick_name"; busLineId later maps the chosen name back to its id.
    const auto offerLines = [this](const QJsonArray &lines) {
        QStringList names;
        for (const QJsonValue &line : lines)
            names.append(platform::textValue(line.toObject().value("pick_name"_L1)));
        showActionWithTitles(names, attendView->busLineView);
    };
    // Lines already loaded are offered without a request.
    if (!busLines.isEmpty()) {
        offerLines(busLines);
        return;
    }
    getBusLinesWithFinishHandle(offerLines);
}

void OVVisitSurveyController::getBusLinesWithFinishHandle(
    std::function<void(const QJsonArray &lines)> finishHandle) {
    hl_showActivityMessage(view(), u"获取大巴路线"_s);
    requests_.own(OVBaseReq::getBusLinesWithFairId(
        visitInfo.fairId,
        platform::guard(this, [this, finishHandle](bool success, const QJsonArray &lines, const QString &) {
            // The lines are stored on every success, even an empty list; an empty list counts as
            // not loaded, so the next tap asks again.
            if (success) busLines = lines;
            hl_hideHUD(view());
            // After a failure or an empty reply nothing is offered; only the progress message is
            // removed.
            if (success && !lines.isEmpty()) finishHandle(lines);
        })));
}

QString OVVisitSurveyController::busLineId(const QString &name) const {
    // The first line whose name equals the chosen text wins; no match, or no lines loaded yet,
    // gives an empty id.
    for (const QJsonValue &line : busLines) {
        const QJsonObject entry = line.toObject();
        if (platform::textValue(entry.value("pick_name"_L1)) == name)
            return platform::textValue(entry.value("id"_L1));
    }
    return {};
}

OVVisitNoteView *OVVisitSurveyController::noteViewForIndex(qint64 index) {
    // Called first so the lazily made form exists before its note is read.
    formForIndex(index);
    if (index == Refuse) return refusedView;
    if (index == NotSure) return notSureView->noteView;
    return attendView->noteView;
}

std::optional<OVVisitSurveyController::SmsQuery> OVVisitSurveyController::smsQueryForIndex(
    qint64 index) const {
    // Refuse gives key "1" and not-sure "3", each sending only the fair and the state. Attend adds
    // the way and, for the bus, the line id: by bus with line id "7" the key is "2-5-7". Any other
    // transport, including none chosen, gives "2-6".
    QVariantMap params{{u"fair_id"_s, visitInfo.fairId}};
    if (index == Refuse || index == NotSure) {
        const QString state = index == Refuse ? u"1"_s : u"3"_s;
        params.insert(u"state"_s, state);
        return SmsQuery{state, params};
    }
    const bool byBus = attendView->trafficView->optionTitle() == kBus;
    const QString way = byBus ? u"5"_s : u"6"_s;
    const QString lineId = byBus ? busLineId(attendView->busLineView->optionTitle()) : QString();
    // By bus but with no line chosen, or with the lines not loaded, no query is made.
    if (byBus && lineId.isEmpty()) return std::nullopt;
    params.insert(u"state"_s, u"2"_s);
    params.insert(u"way"_s, way);
    QString key = u"2-"_s + way;
    if (!lineId.isEmpty()) {
        params.insert(u"pick_car_id"_s, lineId);
        key += u"-"_s + lineId;
    }
    return SmsQuery{key, params};
}

void OVVisitSurveyController::getSMSForVisitStateIfNeeded() {
    const qint64 index = toggleView->currentIndex;
    const std::optional<SmsQuery> query = smsQueryForIndex(index);
    // No query means there is nothing to look up yet.
    if (!query) return;
    // A cached text is shown at once, without a request.
    if (const auto cached = smsDic.constFind(query->key); cached != smsDic.cend()) {
        noteViewForIndex(index)->setExtendInfo(*cached);
        return;
    }
    hl_showActivityMessage(view(), u"获取短信内容"_s);
    requests_.own(OVBaseReq::getVisitSMSWithParamer(
        query->params, platform::guard(this, [this, index, key = query->key](
                                                 bool success, const QString &text, const QString &) {
            hl_hideHUD(view());
            if (!success) return;
            // Only successful replies are cached; a failure leaves the key to be asked for again.
            smsDic.insert(key, text);
            // A reply overtaken by a newer choice only fills the cache.
            const std::optional<SmsQuery> current = smsQueryForIndex(index);
            if (current && current->key == key) noteViewForIndex(index)->setExtendInfo(text);
        })));
}

std::optional<QVariantMap> OVVisitSurveyController::answerParameters() {
    const qint64 index = toggleView->currentIndex;
    QVariantMap params;
    if (index == Attend) {
        const QString time = attendView->attendTimeView->optionTitle();
        const QString size = attendView->attendCountView->optionTitle();
        const QString traffic = attendView->trafficView->optionTitle();
        const QString line = attendView->busLineView->optionTitle();
        QString gap;
        // The first missing choice, in the order of the rows, is the one reported; the bus line is
        // required only for the bus.
        if (time.isEmpty())
            gap = u"请选择参加时间"_s;
        else if (size.isEmpty())
            gap = u"请选择参加人数"_s;
        else if (traffic.isEmpty())
            gap = u"请选择交通方式"_s;
        else if (traffic == kBus && line.isEmpty())
            gap = u"请选择大巴路线"_s;
        if (!gap.isEmpty()) {
            hl_showError(view(), gap);
            return std::nullopt;
        }
        if (traffic == kBus) {
            // The line id is looked up by name at submit time; if no loaded line matches, an empty
            // id is sent.
            params.insert(u"pick_car_id"_s, busLineId(line));
            params.insert(u"way"_s, u"5"_s);
        } else if (traffic == kOnOwn) {
            params.insert(u"way"_s, u"6"_s);
        }
        params.insert(u"state"_s, u"2"_s);
        params.insert(u"come_time"_s, time);
        // "更多" is sent as "5"; the other sizes are sent as their own digits.
        params.insert(u"ren_num"_s, size == kMore ? u"5"_s : size);
        params.insert(u"note"_s, attendView->noteView->remark());
    } else if (index == Refuse) {
        params.insert(u"state"_s, u"1"_s);
        // The note is read through noteViewForIndex, so the refused form is made if it was never
        // shown.
        params.insert(u"note"_s, noteViewForIndex(index)->remark());
    } else {
        params.insert(u"state"_s, u"3"_s);
        params.insert(u"note"_s, noteViewForIndex(index)->remark());
        const qsizetype reason = reasons().indexOf(notSureView->reasonOptionView->optionTitle());
        // The reason is its position plus one: "未接听" gives "1" and "关机" gives "2"; a text not in
        // the list sends no reason.
        if (reason >= 0) params.insert(u"reason"_s, QString::number(reason + 1));
    }
    return params;
}

void OVVisitSurveyController::commitVisitResult() {
    // The answer is checked before the guard is taken, so a form with a missing choice never
    // starts a submit.
    std::optional<QVariantMap> params = answerParameters();
    if (!params) return;
    params->insert(u"fair_id"_s, visitInfo.fairId);
    params->insert(u"id"_s, visitInfo.infoId);
    params->insert(u"visit_num"_s, QString::number(visitInfo.visitNum));
    params->insert(u"is_sms"_s, sendMsgSwitch->isOn() ? u"1"_s : u"0"_s);
    // When the guard refuses, no second submit is sent.
    if (!committing_.begin()) return;
    hl_showActivityMessage(view(), u"提交中……"_s);
    requests_.own(OVBaseReq::addVisitResultWithParamer(
        *params, platform::guard(this, [this](bool success, const QJsonObject &, const QString &message) {
            if (success) {
                // On success the guard is not cancelled here; randomNextVisitInfo wraps its reply
                // callback in committing_.end.
                randomNextVisitInfo();
                return;
            }
            // The guard is cancelled before the error is shown, and the form keeps the answer as
            // it was.
            committing_.cancel();
            hl_showError(view(), message);
        })));
}

void OVVisitSurveyController::randomNextVisitInfo() {
    QVariantMap params{{u"fair_id"_s, visitInfo.fairId}};
    // isUnSure adds visit_result "3" to the request for the next record.
    if (isUnSure) params.insert(u"visit_result"_s, u"3"_s);
    // A colleague's record counts only when it carries a non-empty patchId, and that id goes with
    // the request.
    const bool colleague = otherMember && !otherMember->patchId.isEmpty();
    if (colleague) {
        params.insert(u"visit_other"_s, u"1"_s);
        params.insert(u"other_user_id"_s, otherMember->patchId);
    }
    requests_.own(OVBaseReq::getVisitInfoWithWithParamer(
        params, !colleague,
        committing_.end(
            platform::guard(this, [this](bool success, const QJsonObject &data, const QString &message) {
                if (!success) {
                    // A failed request closes the screen, showing the server's message as an
                    // error.
                    closeWithMessage(message, false);
                    return;
                }
                const QJsonArray records = data.value("data"_L1).toArray();
                if (records.isEmpty()) {
                    // An empty record list also closes the screen, with its message shown as a
                    // success.
                    closeWithMessage(message, true);
                    return;
                }
                hl_showSuccess(view(), message);
                // The first record replaces the current one, and the pool counters come from the
                // reply's top-level "count".
                visitInfo = platform::map<OVVisitItemInfo>(records.first().toObject());
                visitInfo.countInfo = data.value("count"_L1).toArray();
                // The inputs are cleared but the chosen answer stays, so the SMS lookup below runs
                // for the same answer with the new record's fair.
                resetUserInputDisplay();
                configUIDisplay();
                getSMSForVisitStateIfNeeded();
            }))));
}

void OVVisitSurveyController::closeWithMessage(const QString &message, bool success) {
    // The window outlives the screen, so the message stays for its time after the screen has gone.
    platform::View *window = platform::rootView(view());
    if (success)
        hl_showSuccess(window, message);
    else
        hl_showError(window, message);
    // Pops only when there is a navigation stack; the message has already been posted on the
    // window.
    if (platform::NavigationController *stack = navigationController()) stack->popViewController(true);
}

void OVVisitSurveyController::makePhoneCall() {
    // A record without a mobile number dials nothing.
    if (visitInfo.contactMobile.isEmpty()) return;
    platform::system::dial(visitInfo.contactMobile);
}
