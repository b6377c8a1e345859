/*
 * Runs the scan hub's ticket checks for three gates: each sends a review request, plays a beep or
 * a mismatch, and ends by showing a result, a panel or an error and by rearming the scanner. The
 * homeowner check may ask the deposit question through a refund panel, whose answer comes back
 * through refundDeposit; a passed check pushes a result screen that is kept so pushed deposit
 * refunds can update it. Card and exhibitor checks report through a short-lived tip. Panels are
 * made on first use, hidden, and shown by bringing them to the front.
 */
#include "tickets/ScanHubGates.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/ConstraintMaker.h"
#include "tickets/OVCarmenTipView.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVCheckTicketResultVC.h"
#include "tickets/OVRefundDepositTipView.h"
#include "tickets/ScanHubLink.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIViewController+HLOnTop.h"

#include <QJsonObject>
#include <QJsonValue>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

constexpr double kTipSeconds = 1.0;
constexpr int kCodeNoSuchTicket = 98;
constexpr int kCodeDepositQuestion = 97;
constexpr int kCodeSuspect = 100;
constexpr int kLastTipCode = 999;
// Sent as "source" by the card gate.
const QString kCardGateSource = u"10"_s;

// A value of the pushed content as "%@" prints it: a missing key reads "(null)".
QString pushedText(const QJsonObject &content, const QString &key) {
    const QJsonValue value = content.value(key);
    if (value.isUndefined() || value.isNull()) return u"(null)"_s;
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool()) return value.toBool() ? u"1"_s : u"0"_s;
    return value.toVariant().toString();
}

}  // namespace

// Parented to the hub's screen, so Qt deletes it with that screen.
ScanHubGates::ScanHubGates(ScanHubLink &hub) : QObject(&hub.screen()), hub_(hub) {}

OVCarmenTipView *ScanHubGates::carmenTipView() const {
    return carmenTipView_;
}

OVRefundDepositTipView *ScanHubGates::refundTipView() const {
    return refundTipView_;
}

OVCheckTicketResultVC *ScanHubGates::checkTicketCtl() const {
    return checkTicketCtl_;
}

void ScanHubGates::checkTicketReq(const QString &ticketNumber, const QString &barCode, bool refund) {
    // The refund flag picks the HUD text and is passed on with the request.
    hl_showActivityMessage(hub_.view(), refund ? u"退押金提交中"_s : u"正在检票"_s);
    requests_.own(OVBaseReq::ticketsReviewReqForTicketNumber(
        ticketNumber, hub_.gate(), QString(), barCode, refund,
        platform::guard(this, [this, ticketNumber](bool success, int code,
                                                   const std::shared_ptr<OVCheckTicketResultModel> &result,
                                                   const QString &message) {
            if (success) {
                hub_.playBeep();
                hl_hideHUD(hub_.view());
                // Only this success path keeps the pushed screen for later deposit updates.
                pushResult(result, true);
                return;
            }
            // Code 97 opens the refund panel with the returned ticket, and the checked number
            // stands as the panel's bar code; the scanner is not rearmed here, since the panel's
            // answer decides what follows.
            if (code == kCodeDepositQuestion) {
                // The deposit question is an answer the gate expects, not a failure.
                hl_hideHUD(hub_.view());
                OVRefundDepositTipView *panel = refundTip();
                panel->configTicket(result);
                panel->barCode = ticketNumber;
                hub_.view()->bringSubviewToFront(panel);
                panel->setHidden(false);
                return;
            }
            // Every other failure plays the mismatch.
            hub_.playMismatch();
            if (code == kCodeSuspect) {
                hl_hideHUD(hub_.view());
                auto *alert =
                    new OVCheckTicketAlertView(hub_.view()->bounds(), OVCheckTicketAlertView::TitleAndText);
                alert->setTitleS(u"疑似问题票原因"_s);
                alert->setContentS(message);
                // Both buttons of the suspect-ticket alert only rearm the scanner.
                alert->didAlertViewDoneBlock = platform::guard(this, [this] { hub_.rearmScanner(); });
                alert->didAlertViewCancelBlock = platform::guard(this, [this] { hub_.rearmScanner(); });
                alert->showAlertView();
                return;
            }
            // Any other code ends in the error message and a rearm.
            hub_.showErrorAndRearm(message);
        })));
}

void ScanHubGates::refundDeposit(const std::shared_ptr<OVCheckTicketResultModel> &ticket,
                                 const QString &barCode, bool refund) {
    OVRefundDepositTipView *panel = refundTip();
    // The panel is hidden before either answer is carried out.
    hub_.view()->sendSubviewToBack(panel);
    panel->setHidden(true);
    // Yes repeats the check as a refund with the ticket's number, empty if there is no ticket; No
    // pushes the result without keeping it, so pushed refunds will not update that screen.
    if (refund)
        checkTicketReq(ticket ? ticket->ticket_num : QString(), barCode, true);
    else
        pushResult(ticket, false);
}

void ScanHubGates::pushResult(const std::shared_ptr<OVCheckTicketResultModel> &ticket, bool keep) {
    auto *screen = new OVCheckTicketResultVC();
    screen->setResultModel(ticket);
    // checkTicketCtl_ is a QPointer, so it turns null once the kept screen is destroyed.
    if (keep) checkTicketCtl_ = screen;
    hl_pushIfOnTop(&hub_.screen(), screen);
}

void ScanHubGates::carmenChectStatusForBarcode(const QString &barcode) {
    hl_showActivity(hub_.view());
    requests_.own(OVBaseReq::ticketsReviewReqForTicketNumber(
        barcode, std::nullopt, kCardGateSource, QString(), false,
        platform::guard(
            this, [this, barcode](bool success, int code, const std::shared_ptr<OVCheckTicketResultModel> &,
                                  const QString &message) {
                // An unreadable reply comes with code 0 too: only the success flag says the ticket passed.
                success ? hub_.playBeep() : hub_.playMismatch();
                // Both a pass and code 98 end in the tip with the server's message; any other
                // failure ends in an error.
                if (!success && code != kCodeNoSuchTicket) {
                    hub_.showErrorAndRearm(message);
                    return;
                }
                hl_hideHUD(hub_.view());
                showCarmenTip(message, barcode);
                hub_.rearmScanner();
            })));
}

void ScanHubGates::checkSellerExhibitorCode(const QString &code) {
    hl_showActivityMessage(hub_.view(), u"正在检票"_s);
    requests_.own(OVBaseReq::checkSellerExhibitorCode(
        code, hub_.gate(),
        platform::guard(
            this, [this, code](bool success, int replyCode, const std::shared_ptr<OVCheckTicketResultModel> &,
                               const QString &message) {
                success ? hub_.playBeep() : hub_.playMismatch();
                // Codes up to 999 are shown as a tip even when the check failed; only larger codes
                // are errors.
                if (replyCode > kLastTipCode) {
                    hub_.showErrorAndRearm(message);
                    return;
                }
                hl_hideHUD(hub_.view());
                showCarmenTip(message, code);
                hub_.rearmScanner();
            })));
}

void ScanHubGates::showCarmenTip(const QString &message, const QString &ticketNumber) {
    OVCarmenTipView *tip = carmenTip();
    tip->setMessage(message, ticketNumber);
    hub_.view()->bringSubviewToFront(tip);
    tip->setHidden(false);
    // Never cancelled: a tip shown within the second is hidden by the earlier tip's timer.
    platform::dispatch::after(kTipSeconds, this, [this] {
        if (carmenTipView_) carmenTipView_->setHidden(true);
    });
}

void ScanHubGates::didReceiveDepositBackNoti(const QVariant &object) {
    QJsonObject content;
    // Only a JSON object or a variant map is read; any other payload is ignored.
    if (object.typeId() == QMetaType::QJsonObject)
        content = object.toJsonObject();
    else if (object.typeId() == QMetaType::QVariantMap)
        content = QJsonObject::fromVariantMap(object.toMap());
    else
        return;
    const QString ticketNumber = pushedText(content, u"ticket_num"_s);
    const QString reviewId = pushedText(content, u"review_id"_s);
    const QString note = pushedText(content, u"note"_s);
    // Nothing happens unless the kept result screen still exists.
    if (!checkTicketCtl_) return;
    // Only when the screen shows the pushed ticket are its deposit state and the note of the first
    // history entry whose id matches review_id changed; the screen reloads either way.
    if (const std::shared_ptr<OVCheckTicketResultModel> &shown = checkTicketCtl_->resultModel;
        shown && shown->ticket_num == ticketNumber) {
        shown->refund_deposit = u"4"_s;
        for (OVCheckTicketHistoryModel &entry : shown->history_list) {
            if (entry.mId != reviewId) continue;
            entry.refund_deposit_note = note;
            break;
        }
    }
    checkTicketCtl_->reloadData();
}

OVCarmenTipView *ScanHubGates::carmenTip() {
    if (carmenTipView_) return carmenTipView_;
    carmenTipView_ = new OVCarmenTipView();
    carmenTipView_->setHidden(true);
    platform::View *view = hub_.view();
    view->addSubview(carmenTipView_);
    // Made once, hidden, 50 in from each side and 100 below the top of the safe area.
    ConstraintMaker::make(carmenTipView_)
        .left(view->anchors().left, 50)
        .right(view->anchors().right, -50)
        .top(view->safeArea().top, 100)
        .height(70);
    return carmenTipView_;
}

OVRefundDepositTipView *ScanHubGates::refundTip() {
    if (refundTipView_) return refundTipView_;
    refundTipView_ = new OVRefundDepositTipView();
    refundTipView_->setHidden(true);
    refundTipView_->opreateHandle = platform::guard(
        this,
        [this](bool refund, const QString &barCode, const std::shared_ptr<OVCheckTicketResultModel> &ticket) {
            refundDeposit(ticket, barCode, refund);
        });
    platform::View *view = hub_.view();
    view->addSubview(refundTipView_);
    // Matches the 50-point insets on both sides and is measured once, when the panel is made, to
    // fix its height: a 375-wide view gives 275.
    const double width = view->bounds().width() - 100;
    ConstraintMaker::make(refundTipView_)
        .left(view->anchors().left, 50)
        .right(view->anchors().right, -50)
        .centerY(view->anchors().centerY)
        .height(refundTipView_->fittingHeight(width));
    return refundTipView_;
}
