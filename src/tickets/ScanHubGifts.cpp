/*
 * Runs the gift flow of the scan hub: a phone panel sends an SMS code, then loads the gifts for
 * that phone into a multi-select list, whose rows open a confirmation screen that distributes one
 * gift. Both panels are made on first use, hidden, and shown by bringing them to the front.
 * saleGifts chooses the sale-gift requests over the plain ones by the hub's scan type. The scanner
 * is held while the list is up and rearmed when it closes.
 */
#include "tickets/ScanHubGifts.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+GiftRefund.h"
#include "gifts/OVGiftDistributionController.h"
#include "gifts/OVGiftGrantWriteBack.h"
#include "gifts/OVGiftInputPhoneView.h"
#include "gifts/OVGiftMultiSelectView.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/Button.h"
#include "platform/ui/ConstraintMaker.h"
#include "tickets/ScanHubLink.h"
#include "uikit/UIView+HLProgressHUD.h"

using platform::ConstraintMaker;
using namespace Qt::StringLiterals;

ScanHubGifts::ScanHubGifts(ScanHubLink &hub) : QObject(&hub.screen()), hub_(hub) {}

OVGiftInputPhoneView *ScanHubGifts::giftInputView() const {
    return giftInputView_;
}

OVGiftMultiSelectView *ScanHubGifts::multiSelectView() const {
    return multiSelectView_;
}

bool ScanHubGifts::phonePanelUp() const {
    // False when the panel was never made.
    return giftInputView_ && !giftInputView_->isHidden();
}

bool ScanHubGifts::saleGifts() const {
    return hub_.scanType() == ScanType::SellerGifts;
}

void ScanHubGifts::showPhonePanel() {
    OVGiftInputPhoneView *panel = giftInput();
    // Reset before every showing, not only the first.
    panel->resetToDefault();
    hub_.view()->bringSubviewToFront(panel);
    panel->setHidden(false);
}

OVGiftInputPhoneView *ScanHubGifts::giftInput() {
    if (giftInputView_) return giftInputView_;
    giftInputView_ = new OVGiftInputPhoneView();
    giftInputView_->setHidden(true);
    giftInputView_->setSendHandle(
        platform::guard(this, [this](const QString &phone) { sendCodeForPhone(phone); }));
    giftInputView_->setSureHandle(platform::guard(
        this, [this](const QString &phone, const QString &code) { loadGiftsForCode(phone, code); }));
    platform::View *view = hub_.view();
    view->addSubview(giftInputView_);
    ConstraintMaker::make(giftInputView_)
        .width(260)
        .centerX(view->anchors().centerX)
        .centerY(view->anchors().centerY, -80);
    return giftInputView_;
}

OVGiftMultiSelectView *ScanHubGifts::giftList() {
    if (multiSelectView_) return multiSelectView_;
    multiSelectView_ = new OVGiftMultiSelectView();
    multiSelectView_->setHidden(true);
    // The list's handler either distributes the chosen gift with its code or closes the list.
    multiSelectView_->setOpreateHandle(platform::guard(
        this, [this](bool operate, const std::shared_ptr<OVGiftItem> &gift, const QString &code) {
            if (operate)
                distributeGift(gift, code);
            else
                closeGiftDistribution();
        }));
    hub_.view()->addSubview(multiSelectView_);
    ConstraintMaker::make(multiSelectView_).edges(hub_.view()->anchors());
    return multiSelectView_;
}

void ScanHubGifts::hideGiftInput() {
    if (!giftInputView_) return;
    giftInputView_->resignFirstResponder();
    giftInputView_->setHidden(true);
    hub_.view()->sendSubviewToBack(giftInputView_);
}

void ScanHubGifts::loadGiftsForCode(const QString &code, const QString &verifyCode) {
    hl_showActivityMessage(hub_.view(), u"礼品数据加载中"_s);
    auto finish = platform::guard(
        this, [this, code](bool success, const QList<OVGiftItem> &gifts, const QString &message) {
            // On failure the phone panel stays open for another try.
            if (!success) {
                hub_.playMismatch();
                hub_.showErrorAndRearm(message);
                return;
            }
            hideGiftInput();
            // With no gifts the panel closes, the mismatch plays with a message, and scanning
            // resumes.
            if (gifts.isEmpty()) {
                hub_.playMismatch();
                hl_showSuccess(hub_.view(), u"暂无可领取的礼品"_s);
                hub_.rearmScanner();
                return;
            }
            hl_hideHUD(hub_.view());
            OVGiftMultiSelectView *list = giftList();
            list->setCurrentCode(code);
            list->setGiftItems(OVGiftMultiSelectView::makeGiftItems(gifts));
            hub_.view()->bringSubviewToFront(list);
            list->setHidden(false);
            // A list found by phone came without a scan: no code may replace it until it is closed.
            hub_.holdScanner();
        });
    // Both requests share the one completion handler; only the endpoint differs.
    if (saleGifts())
        requests_.own(OVBaseReq::userSaleGiftsReqForCode(code, verifyCode, std::move(finish)));
    else
        requests_.own(OVBaseReq::userGiftsReqForCode(code, verifyCode, std::move(finish)));
}

void ScanHubGifts::sendCodeForPhone(const QString &phone) {
    // When smsSending_.begin() refuses, the tap is dropped without a request.
    if (!smsSending_.begin()) return;
    hl_showActivityMessage(hub_.view(), u"验证码获取中"_s);
    // The code in the reply is never used: the homeowner reads the texted code out and it is typed in, so
    // the phone's owner is the one who confirms.
    auto finish =
        smsSending_.end(platform::guard(this, [this](bool success, const QString &, const QString &message) {
            OVGiftInputPhoneView *panel = giftInput();
            if (!success) {
                // The send button is enabled again only after a failure; after a success it stays
                // disabled.
                panel->sendBtn->setEnabled(true);
                hl_showError(hub_.view(), message);
                return;
            }
            hl_hideHUD(hub_.view());
            panel->sendBtn->setEnabled(false);
        }));
    if (saleGifts())
        requests_.own(OVBaseReq::appSaleGiftSmsCodeReqFor(phone, std::move(finish)));
    else
        requests_.own(OVBaseReq::appGiftSmsCodeReqFor(phone, std::move(finish)));
}

void ScanHubGifts::distributeGift(const std::shared_ptr<OVGiftItem> &gift, const QString &sourceBarCode) {
    // A null gift opens nothing.
    if (!gift) return;
    auto *confirmation = new OVGiftDistributionController(gift);
    confirmation->setSourceBarCode(sourceBarCode);
    confirmation->setIsSaleGift(saleGifts());
    confirmation->setModalPresentationStyle(platform::ModalPresentationStyle::OverFullScreen);
    confirmation->setDistributeResultHandle(
        platform::guard(this, [this, gift](bool success, bool changedToIOU) {
            // The grant result is applied to the gift whether or not it succeeded; only success
            // redraws the list and beeps.
            applyGiftGrantResult(*gift, success, changedToIOU);
            if (!success) {
                hub_.playMismatch();
                return;
            }
            if (multiSelectView_) multiSelectView_->reloadData();
            hub_.playBeep();
        }));
    hub_.screen().presentViewController(confirmation, false);
}

void ScanHubGifts::closeGiftDistribution() {
    if (multiSelectView_) {
        hub_.view()->sendSubviewToBack(multiSelectView_);
        multiSelectView_->setHidden(true);
    }
    // Rearms even if the list was never made, ending the hold placed by loadGiftsForCode.
    hub_.rearmScanner();
}
