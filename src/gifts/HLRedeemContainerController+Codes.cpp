// The redemption screen's code field and the dispatch of a scanned or typed code to its look-up.
#include "gifts/HLRedeemCodeDispatch.h"
#include "gifts/HLRedeemContainerController.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemLookups.h"
#include "gifts/HLRedeemScanner.h"
#include "platform/foundation/Guard.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kCodeFieldTag = 1;

// Entries a new ticket would wipe: orders, and gifts other than the redeemed ones shown with the ticket
// (the IOU gifts of 换欠条 count: they are what that tab works on).
bool holdsEntries(const HLRedeemListController *list) {
    if (!list) return false;
    for (const HLRedeemGroupRef &group : list->dataList) {
        if (!group->orders.isEmpty()) return true;
        if (group->groupType != 3 && !group->gifts.isEmpty()) return true;
    }
    return false;
}

HLRedeemCodeDispatch::State dispatchState(bool announce, const HLRedeemListController *list) {
    HLRedeemCodeDispatch::State state;
    state.announce = announce;
    if (list) {
        state.listType = list->listType();
        state.ticketInputed = list->ticketInputed();
        state.enableGiftInput = list->enableGiftInput();
        state.listOrderCount = list->listOrderCount();
    }
    return state;
}

void lookUp(HLRedeemLookups &lookups, const HLRedeemCodeDispatch &dispatch, const QString &code) {
    switch (dispatch.action) {
        case HLRedeemCodeDispatch::Action::TicketLookup:
            lookups.reqForTicketInfoWithNum(code, false);
            break;
        case HLRedeemCodeDispatch::Action::PhoneLookup:
            lookups.reqForTicketInfoWithNum(code, true);
            break;
        case HLRedeemCodeDispatch::Action::OrderLookup:
            lookups.reqForOrderInfoWithTicket(code);
            break;
        case HLRedeemCodeDispatch::Action::GiftLookup:
            lookups.reqForGiftInfoWithGift(code);
            break;
        case HLRedeemCodeDispatch::Action::Message:
            break;
    }
}

}  // namespace

void HLRedeemContainerController::handBarcodeResult(const QString &text) {
    if (!scanner_->takes(text)) return;
    lookups_->take(text);
    if (redeemCtlType_ == Announce) {
        const HLRedeemListController *list = currentDisplayCtl();
        if (list && list->listOrderCount() > 0)
            checkScanResult(text);
        else
            reqForJieJiangDataWithScanResult(text);
        return;
    }
    if (fairIds().isEmpty())
        reqForFairListWithScanResult(text);
    else
        checkScanResult(text);
}

bool HLRedeemContainerController::hl_textFieldShouldReturn(HLTextField *field) {
    if (field->tag() != kCodeFieldTag) return true;
    const QString code = field->text();
    // The code already being looked up, read by the camera while it was typed: one piece, one entry.
    const bool inHand = lookups_->isLookingUp(code);
    // Any other code waits in the field for after the reply: a commit clears the list it sent, and a
    // look-up's answer may ask something first. So it does under a screen presented over this one. Under
    // a card (the screen's own question, the update notice) the field gets no key: the person answers the
    // card first, and a code typed meanwhile is dropped whole.
    if ((busy() || alerts_.waitsForAnswer()) && !inHand) return true;
    field->resignFirstResponder();
    field->setText(QString());
    if (inHand) return true;
    lookups_->take(code);
    // A typed code needs the fairs as a scanned one does, but passes no gate and makes no sound.
    if (redeemCtlType_ != Announce && fairIds().isEmpty() && !code.isEmpty())
        reqForFairListWithScanResult(code);
    else
        checkScanResult(code);
    return true;
}

void HLRedeemContainerController::checkScanResult(const QString &text) {
    const HLRedeemCodeDispatch dispatch =
        HLRedeemCodeDispatch::decide(text, dispatchState(redeemCtlType_ == Announce, currentDisplayCtl()));
    if (dispatch.action == HLRedeemCodeDispatch::Action::Message) {
        hl_showMessageWithGestureEnable(view(), dispatch.message);
        delayRestartScanner();
        return;
    }
    if (!dispatch.isTicketLookup() || !holdsEntries(currentDisplayCtl())) {
        lookUp(*lookups_, dispatch, text);
        return;
    }
    // A new ticket empties the list; what the staff member entered goes only once they say so.
    hl_hideHUD(view());
    askBeforeClearing(
        platform::guardOnce(this, [this, dispatch, text] { lookUp(*lookups_, dispatch, text); }),
        [this] { delayRestartScanner(); });
}

// ---- The scanner, handed on

void HLRedeemContainerController::delayRestartScanner() {
    scanner_->delayRestartScanner();
}

void HLRedeemContainerController::startScanning() {
    scanner_->startScanning();
}

void HLRedeemContainerController::stopScanning() {
    scanner_->stopScanning();
}

void HLRedeemContainerController::flashClicked() {
    scanner_->flashClicked();
}

bool HLRedeemContainerController::enalbeScanRusultForDelay() const {
    return scanner_->enalbeScanRusultForDelay();
}

double HLRedeemContainerController::scannerHeight() const {
    return scanner_->scannerHeight();
}

platform::scan::ScanOverlayView *HLRedeemContainerController::qRScanView() const {
    return scanner_->qRScanView();
}

platform::scan::CodeReader *HLRedeemContainerController::barcodeReader() const {
    return scanner_->barcodeReader();
}

platform::Button *HLRedeemContainerController::flashButton() const {
    return scanner_->flashButton();
}

platform::Label *HLRedeemContainerController::flashTipLabel() const {
    return scanner_->flashTipLabel();
}
