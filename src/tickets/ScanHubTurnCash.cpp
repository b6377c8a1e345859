/*
 * Looks up a ticket's balance and pays it out through one refund request, shown on a full-screen
 * panel. tickRefund with turn false asks for the balance; on success it builds the panel lazily
 * through turnCashTip and fills it from the reply's data. The panel's finish button calls
 * tickRefund with turn true, whose toast then drops the panel through removeTurnCashTipView, which
 * always re-arms the scanner. Requests are owned by requests_, and every callback is guarded on
 * this object.
 */
#include "tickets/ScanHubTurnCash.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "platform/ui/ViewController.h"
#include "tickets/OVTurnCashTipView.h"
#include "tickets/ScanHubLink.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QJsonObject>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

// Parented to the hub's screen, so this object goes when the screen does.
ScanHubTurnCash::ScanHubTurnCash(ScanHubLink &hub) : QObject(&hub.screen()), hub_(hub) {}

OVTurnCashTipView *ScanHubTurnCash::turnCashTipView() const {
    return turnCashTipView_;
}

OVTurnCashTipView *ScanHubTurnCash::turnCashTip() {
    // Reused while it exists; a new one starts hidden so the caller can fill it before showing it.
    if (turnCashTipView_) return turnCashTipView_;
    turnCashTipView_ = new OVTurnCashTipView();
    turnCashTipView_->setHidden(true);
    turnCashTipView_->didClickCancelBtnBlock = platform::guard(this, [this] { removeTurnCashTipView(); });
    turnCashTipView_->didClickFinishBtnBlock = platform::guard(this, [this](const QString &ticketNumber) {
        // One payout per panel: its buttons stay off until the payout's toast removes it.
        if (turnCashTipView_) {
            turnCashTipView_->finishBtn->setEnabled(false);
            turnCashTipView_->cancelBtn->setEnabled(false);
        }
        tickRefund(ticketNumber, true);
    });
    hub_.view()->addSubview(turnCashTipView_);
    // Covers the hub's whole view.
    ConstraintMaker::make(turnCashTipView_).edges(hub_.view()->anchors());
    return turnCashTipView_;
}

void ScanHubTurnCash::removeTurnCashTipView() {
    if (turnCashTipView_) {
        turnCashTipView_->removeFromSuperview();
        turnCashTipView_ = nullptr;
    }
    hub_.rearmScanner();
}

void ScanHubTurnCash::tickRefund(const QString &ticketNumber, bool turn) {
    // turn true sends get "0", turn false sends get "1".
    const QVariantMap params{{u"ticket_num"_s, ticketNumber}, {u"get"_s, turn ? u"0"_s : u"1"_s}};
    hl_showActivityMessage(hub_.view(), turn ? u"提交中"_s : u"门票信息获取中"_s);
    requests_.own(OVBaseReq::ticketRefundWithParamer(
        params,
        platform::guard(this, [this, turn](bool success, const QString &message, const QJsonObject &reply) {
            // Every payout result, success or failure, ends with the panel removed and the scanner
            // re-armed, after its toast.
            auto removePanel = platform::guard(this, [this] { removeTurnCashTipView(); });
            if (turn) {
                if (success)
                    hl_showMessage(hub_.view(), message, removePanel);
                else
                    hl_showError(hub_.view(), message, removePanel);
                return;
            }
            // A failed look-up shows no panel: the mismatch sound and error toast play, then the
            // scanner re-arms.
            if (!success) {
                hub_.playMismatch();
                hl_showError(hub_.view(), message, platform::guard(this, [this] { hub_.rearmScanner(); }));
                return;
            }
            hl_hideHUD(hub_.view());
            hub_.playBeep();
            const QJsonObject data = reply.value("data"_L1).toObject();
            auto text = [&data](QLatin1StringView key) { return platform::textValue(data.value(key)); };
            // Brought to the front because other panels may have been added to the hub's view
            // after this one.
            OVTurnCashTipView *panel = turnCashTip();
            hub_.view()->bringSubviewToFront(panel);
            panel->configTitle(text("fair_name"_L1), text("contacts_mobile"_L1), text("ticket_price"_L1),
                               text("refund_note"_L1), text("ticket_num"_L1));
            panel->setHidden(false);
        })));
}
