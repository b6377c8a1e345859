// The gift and cash routes: a gift code (or a phone with its texted code) lists the homeowner's gifts to
// hand out; a ticket number looks its balance up and pays it out.
#include "tickets/HLBarScanController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftGrantWriteBack.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Json.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "tickets/OVTurnCashTipView.h"
#include "uikit/UIView+HLProgressHUD.h"

#include <QJsonObject>

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

// A code read behind the phone panel would replace the number being typed.
bool HLBarScanController::takesCodes() const {
    // True both before the panel is first built and while it is hidden, so codes are refused only
    // while the panel is on screen; hideGiftInput is what lets them through again.
    return !giftInputView || giftInputView->isHidden();
}

// The panel is built on first use by giftInput, reset on every opening, and raised above the bar
// and any open list before it is unhidden; from then on takesCodes refuses scanned codes.
void HLBarScanController::inputPhoneClicked() {
    OVGiftInputPhoneView *panel = giftInput();
    panel->resetToDefault();
    view()->bringSubviewToFront(panel);
    panel->setHidden(false);
}

// Built once and kept: it starts hidden so building it shows nothing, and it sits 260 wide,
// centred across and 80 above the view's centre. The send handle asks for an SMS code for the
// typed phone. The sure handle loads gifts with the phone standing as the code and the typed SMS
// code as verifyCode.
OVGiftInputPhoneView *HLBarScanController::giftInput() {
    if (giftInputView) return giftInputView;
    giftInputView = new OVGiftInputPhoneView();
    giftInputView->setHidden(true);
    giftInputView->setSendHandle(
        platform::guard(this, [this](const QString &phone) { sendCodeForPhone(phone); }));
    giftInputView->setSureHandle(platform::guard(
        this, [this](const QString &phone, const QString &code) { loadGiftsForCode(phone, code); }));
    view()->addSubview(giftInputView);
    ConstraintMaker::make(giftInputView)
        .width(260)
        .centerX(view()->anchors().centerX)
        .centerY(view()->anchors().centerY, -80);
    return giftInputView;
}

// Built once as a hidden overlay over the whole view. Its operate handle either hands the chosen
// gift and its code to distributeGift, or, when operate is false, closes the list and re-arms the
// scanner.
OVGiftMultiSelectView *HLBarScanController::giftList() {
    if (multiSelectView) return multiSelectView;
    multiSelectView = new OVGiftMultiSelectView();
    multiSelectView->setHidden(true);
    multiSelectView->setOpreateHandle(platform::guard(
        this, [this](bool operate, const std::shared_ptr<OVGiftItem> &gift, const QString &code) {
            if (operate)
                distributeGift(gift, code);
            else
                closeGiftDistribution();
        }));
    view()->addSubview(multiSelectView);
    ConstraintMaker::make(multiSelectView).edges(view()->anchors());
    return multiSelectView;
}

void HLBarScanController::hideGiftInput() {
    if (!giftInputView) return;
    giftInputView->resignFirstResponder();
    giftInputView->setHidden(true);
    view()->sendSubviewToBack(giftInputView);
}

// Reached with a scanned gift code and an empty verifyCode from the router, or with a phone and
// its SMS code from the phone panel. The seller-gift scan type picks the sale-gift request, every
// other type the homeowner one, and the request is handed to requests_.
void HLBarScanController::loadGiftsForCode(const QString &code, const QString &verifyCode) {
    hl_showActivityMessage(view(), u"礼品数据加载中"_s);
    const bool saleGifts = codeScanFromType == HLBarScanRouter::SellerGifts;
    auto finish = platform::guard(
        this, [this, code](bool success, const QList<OVGiftItem> &gifts, const QString &message) {
            // A failed lookup re-arms the scanner and leaves the phone panel open so the number
            // can be corrected.
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                hl_showError(view(), message);
                businessDelayFinish();
                return;
            }
            // Hidden before the emptiness check, so the phone panel closes whether or not any gift
            // is found.
            hideGiftInput();
            // No gifts is not an error: the toast is a success one, yet the mismatch sound still
            // plays, and the scanner is re-armed.
            if (gifts.isEmpty()) {
                playSystemSoundWithID(getMismatchSoundID());
                hl_showSuccess(view(), u"暂无可领取的礼品"_s);
                businessDelayFinish();
                return;
            }
            hl_hideHUD(view());
            OVGiftMultiSelectView *list = giftList();
            // The code stored here is the first argument, so for a phone lookup it is the phone
            // number rather than a scanned code.
            list->setCurrentCode(code);
            list->setGiftItems(OVGiftMultiSelectView::makeGiftItems(gifts));
            view()->bringSubviewToFront(list);
            list->setHidden(false);
            // A list found by phone came without a scan: no code may replace it until it is closed.
            holdGate();
        });
    // Only the request changes with the scan type; both replies go through the same finish
    // handler.
    if (saleGifts)
        requests_.own(OVBaseReq::userSaleGiftsReqForCode(code, verifyCode, std::move(finish)));
    else
        requests_.own(OVBaseReq::userGiftsReqForCode(code, verifyCode, std::move(finish)));
}

void HLBarScanController::sendCodeForPhone(const QString &phone) {
    // While an SMS request is in flight begin() returns false, so repeated taps on the send button
    // send nothing more.
    if (!smsSending_.begin()) return;
    hl_showActivityMessage(view(), u"验证码获取中"_s);
    const bool saleGifts = codeScanFromType == HLBarScanRouter::SellerGifts;
    // The code in the reply is never used: the homeowner reads the texted code out and it is typed in, so
    // the phone's owner is the one who confirms.
    auto finish =
        smsSending_.end(platform::guard(this, [this](bool success, const QString &, const QString &message) {
            OVGiftInputPhoneView *panel = giftInput();
            // On failure the send button is enabled again so another code can be asked for; on
            // success it is left disabled.
            if (!success) {
                panel->sendBtn->setEnabled(true);
                hl_showError(view(), message);
                return;
            }
            hl_hideHUD(view());
            panel->sendBtn->setEnabled(false);
        }));
    if (saleGifts)
        requests_.own(OVBaseReq::appSaleGiftSmsCodeReqFor(phone, std::move(finish)));
    else
        requests_.own(OVBaseReq::appGiftSmsCodeReqFor(phone, std::move(finish)));
}

void HLBarScanController::distributeGift(const std::shared_ptr<OVGiftItem> &gift,
                                         const QString &sourceBarCode) {
    // A null gift is ignored, and the scanner stays held because the list is still open.
    if (!gift) return;
    auto *confirmation = new OVGiftDistributionController(gift);
    confirmation->setSourceBarCode(sourceBarCode);
    confirmation->setIsSaleGift(codeScanFromType == HLBarScanRouter::SellerGifts);
    confirmation->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    confirmation->setDistributeResultHandle(
        platform::guard(this, [this, gift](bool success, bool changedToIOU) {
            applyGiftGrantResult(*gift, success, changedToIOU);
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                return;
            }
            if (multiSelectView) multiSelectView->reloadData();
            playSystemSoundWithID(getBeepSoundID());
        }));
    presentViewController(confirmation, false);
}

// The one way out of a gift list: it undoes the hold taken in loadGiftsForCode. Re-arming happens
// even when no list was ever built.
void HLBarScanController::closeGiftDistribution() {
    if (multiSelectView) {
        view()->sendSubviewToBack(multiSelectView);
        multiSelectView->setHidden(true);
    }
    businessDelayFinish();
}

// Built on demand as a full-view overlay; because removeTurnCashTipView deletes it, each lookup
// gets a fresh panel with its buttons enabled again.
OVTurnCashTipView *HLBarScanController::turnCashTip() {
    if (turnCashTipView) return turnCashTipView;
    turnCashTipView = new OVTurnCashTipView();
    turnCashTipView->setHidden(true);
    turnCashTipView->didClickCancelBtnBlock = platform::guard(this, [this] { removeTurnCashTipView(); });
    turnCashTipView->didClickFinishBtnBlock = platform::guard(this, [this](const QString &ticketNumber) {
        // One payout per panel: its buttons stay off until the payout's toast removes it.
        if (turnCashTipView) {
            turnCashTipView->finishBtn->setEnabled(false);
            turnCashTipView->cancelBtn->setEnabled(false);
        }
        tickRefund(ticketNumber, true);
    });
    view()->addSubview(turnCashTipView);
    ConstraintMaker::make(turnCashTipView).edges(view()->anchors());
    return turnCashTipView;
}

// Removing the panel and clearing the pointer makes the next turnCashTip build a new one.
// Re-arming happens even with no panel, which is why the welfare route uses this as its re-arm.
void HLBarScanController::removeTurnCashTipView() {
    if (turnCashTipView) {
        turnCashTipView->removeFromSuperview();
        turnCashTipView = nullptr;
    }
    businessDelayFinish();
}

void HLBarScanController::tickRefund(const QString &ticketNumber, bool turn) {
    // turn picks the request's "get" value: a scanned ticket calls tickRefund(number, false),
    // which sends get = "1" and only looks the balance up, while the panel's finish button calls
    // it with true, sending get = "0" to pay out.
    const QVariantMap params{{u"ticket_num"_s, ticketNumber}, {u"get"_s, turn ? u"0"_s : u"1"_s}};
    hl_showActivityMessage(view(), turn ? u"提交中"_s : u"门票信息获取中"_s);
    requests_.own(OVBaseReq::ticketRefundWithParamer(
        params,
        platform::guard(this, [this, turn](bool success, const QString &message, const QJsonObject &reply) {
            auto removePanel = platform::guard(this, [this] { removeTurnCashTipView(); });
            // A payout removes the panel and re-arms only after its toast, success or error, so
            // the disabled buttons cannot be pressed again meanwhile.
            if (turn) {
                if (success)
                    hl_showMessage(view(), message, removePanel);
                else
                    hl_showError(view(), message, removePanel);
                return;
            }
            // A failed lookup has no panel to remove, so it plays the mismatch sound and re-arms
            // once the error toast is done.
            if (!success) {
                playSystemSoundWithID(getMismatchSoundID());
                hl_showError(view(), message, platform::guard(this, [this] { businessDelayFinish(); }));
                return;
            }
            hl_hideHUD(view());
            playSystemSoundWithID(getBeepSoundID());
            // Each field comes from the reply's "data" object through textValue. The scanner stays
            // held while the panel shows, until its cancel or its payout's toast removes it.
            const QJsonObject data = reply.value("data"_L1).toObject();
            auto text = [&data](QLatin1StringView key) { return platform::textValue(data.value(key)); };
            OVTurnCashTipView *panel = turnCashTip();
            view()->bringSubviewToFront(panel);
            panel->configTitle(text("fair_name"_L1), text("contacts_mobile"_L1), text("ticket_price"_L1),
                               text("refund_note"_L1), text("ticket_num"_L1));
            panel->setHidden(false);
        })));
}
