// The gate routes: the homeowner gate (with its deposit question and the pushed refunds of the result it
// opened), the card gate and the exhibitor gate.
#include "tickets/HLBarScanController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GateCheck.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/NavigationController.h"
#include "tickets/HLBlueScanResultController.h"
#include "tickets/OVCarmenTipView.h"
#include "tickets/OVCheckTicketAlertView.h"
#include "tickets/OVCheckTicketResultVC.h"
#include "tickets/OVRefundDepositTipView.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QJsonObject>
#include <QJsonValue>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

namespace {

// A card or exhibitor tip stays visible for this many seconds.
constexpr double kTipSeconds = 1.0;
// Server codes that these routes treat as answers rather than plain errors. Code 98 at the card
// gate becomes a tip. Code 97 at the homeowner gate opens the deposit panel. Code 100 shows the
// reason in an alert. Any exhibitor code up to 999 becomes a tip.
constexpr int kCodeNoSuchTicket = 98;
constexpr int kCodeDepositQuestion = 97;
constexpr int kCodeSuspect = 100;
constexpr int kLastTipCode = 999;
// Sent as "source" by the card gate.
const QString kCardGateSource = u"10"_s;

// A value of the pushed content as "%@" prints it: a missing key reads "(null)".
QString pushedText(const QJsonObject &content, const QString &key) {
    // {"ticket_num": 12345} reads "12345" and true reads "1". A number prints with up to 17
    // significant digits, so 0.1 reads "0.10000000000000001".
    const QJsonValue value = content.value(key);
    if (value.isUndefined() || value.isNull()) return u"(null)"_s;
    if (value.isString()) return value.toString();
    if (value.isDouble()) return QString::number(value.toDouble(), 'g', 17);
    if (value.isBool()) return value.toBool() ? u"1"_s : u"0"_s;
    return value.toVariant().toString();
}

}  // namespace

void HLBarScanController::checkTicketReq(const QString &ticketNumber, const QString &barCode, bool refund) {
    // One HUD serves both check and refund submissions. Each branch below either hides it or shows
    // an error.
    hl_showActivityMessage(view(), refund ? u"退押金提交中"_s : u"正在检票"_s);
    requests_.own(OVBaseReq::ticketsReviewReqForTicketNumber(
        ticketNumber, ticketEntrance, QString(), barCode, refund,
        platform::guard(this, [this, ticketNumber](bool success, int code,
                                                   const std::shared_ptr<OVCheckTicketResultModel> &result,
                                                   const QString &message) {
            // The pushed screen is kept as checkTicketCtl, the screen that
            // didReceiveDepositBackNoti updates later.
            if (success) {
                playSystemSoundWithID(getBeepSoundID());
                hl_hideHUD(view());
                pushResult(result, true);
                return;
            }
            if (code == kCodeDepositQuestion) {
                // The deposit question is an answer the gate expects, not a failure.
                hl_hideHUD(view());
                // The panel gets the result and the ticket number as its barCode, and its handler
                // passes both to refundDeposit. This branch returns before the mismatch sound and
                // before businessDelayFinish. The flow continues from the panel's choice.
                OVRefundDepositTipView *panel = refundTip();
                panel->configTicket(result);
                panel->barCode = ticketNumber;
                view()->bringSubviewToFront(panel);
                panel->setHidden(false);
                return;
            }
            // Every failure below this point plays the mismatch sound.
            playSystemSoundWithID(getMismatchSoundID());
            if (code == kCodeSuspect) {
                hl_hideHUD(view());
                auto *alert =
                    new OVCheckTicketAlertView(view()->bounds(), OVCheckTicketAlertView::TitleAndText);
                alert->setTitleS(u"疑似问题票原因"_s);
                alert->setContentS(message);
                // Both buttons of the alert end the flow the same way.
                alert->didAlertViewDoneBlock = platform::guard(this, [this] { businessDelayFinish(); });
                alert->didAlertViewCancelBlock = platform::guard(this, [this] { businessDelayFinish(); });
                alert->showAlertView();
                return;
            }
            // Any other failure shows the server's message.
            hl_showError(view(), message);
            businessDelayFinish();
        })));
}

void HLBarScanController::refundDeposit(const std::shared_ptr<OVCheckTicketResultModel> &ticket,
                                        const QString &barCode, bool refund) {
    // The panel is hidden first, whatever the choice.
    OVRefundDepositTipView *panel = refundTip();
    view()->sendSubviewToBack(panel);
    panel->setHidden(true);
    // Choosing a refund resubmits the check with the refund flag and the ticket's number, or an
    // empty number when there is no ticket. Declining shows the result without keeping it as
    // checkTicketCtl, so later pushed refunds do not reload it.
    if (refund)
        checkTicketReq(ticket ? ticket->ticket_num : QString(), barCode, true);
    else
        pushResult(ticket, false);
}

void HLBarScanController::pushResult(const std::shared_ptr<OVCheckTicketResultModel> &ticket, bool keep) {
    platform::NavigationController *stack = navigationController();
    // Without a navigation controller nothing is shown, and checkTicketCtl keeps its earlier
    // screen.
    if (!stack) return;
    auto *screen = new OVCheckTicketResultVC();
    screen->setResultModel(ticket);
    if (keep) checkTicketCtl = screen;
    stack->pushViewController(screen, true);
}

void HLBarScanController::carmenChectStatusForBarcode(const QString &barcode) {
    hl_showActivity(view());
    // The card gate sends no entrance, its own source and no bar code.
    requests_.own(OVBaseReq::ticketsReviewReqForTicketNumber(
        barcode, std::nullopt, kCardGateSource, QString(), false,
        platform::guard(
            this, [this, barcode](bool success, int code, const std::shared_ptr<OVCheckTicketResultModel> &,
                                  const QString &message) {
                // An unreadable reply comes with code 0 too: only the success flag says the ticket passed.
                playSystemSoundWithID(success ? getBeepSoundID() : getMismatchSoundID());
                // Code 98 is shown as a tip, like a pass, but it has already played the mismatch
                // sound.
                if (!success && code != kCodeNoSuchTicket) {
                    hl_showError(view(), message);
                    businessDelayFinish();
                    return;
                }
                hl_hideHUD(view());
                showCarmenTip(message, barcode);
                businessDelayFinish();
            })));
}

void HLBarScanController::checkSellerExhibitorCode(const QString &code) {
    hl_showActivityMessage(view(), u"正在检票"_s);
    requests_.own(OVBaseReq::checkSellerExhibitorCode(
        code, ticketEntrance,
        platform::guard(
            this, [this, code](bool success, int replyCode, const std::shared_ptr<OVCheckTicketResultModel> &,
                               const QString &message) {
                playSystemSoundWithID(success ? getBeepSoundID() : getMismatchSoundID());
                // A reply code up to 999 is shown as a tip whether or not it succeeded. Only codes
                // above 999 become an error.
                if (replyCode > kLastTipCode) {
                    hl_showError(view(), message);
                    businessDelayFinish();
                    return;
                }
                hl_hideHUD(view());
                showCarmenTip(message, code);
                businessDelayFinish();
            })));
}

void HLBarScanController::showCarmenTip(const QString &message, const QString &ticketNumber) {
    OVCarmenTipView *tip = carmenTip();
    tip->setMessage(message, ticketNumber);
    view()->bringSubviewToFront(tip);
    tip->setHidden(false);
    // Never cancelled: a tip shown within the second is hidden by the earlier tip's timer.
    platform::dispatch::after(kTipSeconds, this, [this] {
        if (carmenTipView) carmenTipView->setHidden(true);
    });
}

void HLBarScanController::didReceiveDepositBackNoti(const QVariant &object) {
    QJsonObject content;
    // The pushed content is accepted as a JSON object or as a variant map. Any other object is
    // ignored.
    if (object.typeId() == QMetaType::QJsonObject)
        content = object.toJsonObject();
    else if (object.typeId() == QMetaType::QVariantMap)
        content = QJsonObject::fromVariantMap(object.toMap());
    else
        return;
    // A missing key reads "(null)". A missing "note" would be written into the history as that
    // text.
    const QString ticketNumber = pushedText(content, u"ticket_num"_s);
    const QString reviewId = pushedText(content, u"review_id"_s);
    const QString note = pushedText(content, u"note"_s);
    // With no kept result screen, the push changes nothing.
    if (!checkTicketCtl) return;
    if (const std::shared_ptr<OVCheckTicketResultModel> &shown = checkTicketCtl->resultModel;
        shown && shown->ticket_num == ticketNumber) {
        // This only happens when the shown ticket matches. Its refund_deposit becomes "4", and the
        // note goes to the first history entry whose mId is the review id.
        shown->refund_deposit = u"4"_s;
        for (OVCheckTicketHistoryModel &entry : shown->history_list) {
            if (entry.mId != reviewId) continue;
            entry.refund_deposit_note = note;
            break;
        }
    }
    // The screen is reloaded even when the pushed ticket did not match the shown one.
    checkTicketCtl->reloadData();
}

OVCarmenTipView *HLBarScanController::carmenTip() {
    // Created once, hidden and added to the view. Later calls return the same tip.
    if (carmenTipView) return carmenTipView;
    carmenTipView = new OVCarmenTipView();
    carmenTipView->setHidden(true);
    view()->addSubview(carmenTipView);
    // Inset 50 on each side, 100 below the safe area's top, and 70 tall.
    ConstraintMaker::make(carmenTipView)
        .left(view()->anchors().left, 50)
        .right(view()->anchors().right, -50)
        .top(view()->safeArea().top, 100)
        .height(70);
    return carmenTipView;
}

OVRefundDepositTipView *HLBarScanController::refundTip() {
    if (refundTipView) return refundTipView;
    refundTipView = new OVRefundDepositTipView();
    refundTipView->setHidden(true);
    // The handler is guarded by this controller and sends every panel choice to refundDeposit.
    refundTipView->opreateHandle = platform::guard(
        this,
        [this](bool refund, const QString &barCode, const std::shared_ptr<OVCheckTicketResultModel> &ticket) {
            refundDeposit(ticket, barCode, refund);
        });
    view()->addSubview(refundTipView);
    // This width matches the two 50-point insets: a view 375 wide gives 275 to fittingHeight. The
    // height is fixed when the panel is created.
    const double width = view()->bounds().width() - 100;
    ConstraintMaker::make(refundTipView)
        .left(view()->anchors().left, 50)
        .right(view()->anchors().right, -50)
        .centerY(view()->anchors().centerY)
        .height(refundTipView->fittingHeight(width));
    return refundTipView;
}

void HLBarScanController::clickBlueScanBtn() {
    // Without a navigation controller the tap does nothing.
    if (platform::NavigationController *stack = navigationController())
        stack->pushViewController(new HLBlueScanResultController(), true);
}
