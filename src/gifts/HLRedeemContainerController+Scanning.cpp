// The redemption screen's scanner and code field, and the dispatch of a code to its look-up.
#include "gifts/HLRedeemContainerController.h"

#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemLookups.h"
#include "platform/device/DeviceInfo.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Scheduler.h"
#include "platform/media/SystemSound.h"
#include "platform/scan/CodeReader.h"
#include "platform/scan/ScanOverlayView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "uikit/OVAlertView.h"
#include "uikit/UIView+HLProgressHUD.h"

using namespace Qt::StringLiterals;

namespace {

constexpr int kCodeFieldTag = 1;
constexpr double kRearmSeconds = 2.0;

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

}  // namespace

void HLRedeemContainerController::startScan() {
    const QRectF area(0, 0, platform::DeviceInfo::screenSize().width(), scannerHeight_);
    if (!cameraPreView_) {
        cameraPreView_ = new platform::View(area);
        cameraPreView_->setBackgroundColor(Qt::transparent);
        view()->insertSubview(cameraPreView_, 0);
    }
    if (!barcodeReader_) {
        // Continuous and portrait, over the whole picture: the screen sets no area of its own.
        barcodeReader_ = platform::scan::CodeReader::make(cameraPreView_, this);
        barcodeReader_->setContinuous(true);
        barcodeReader_->setVideoOrientation(platform::scan::InterfaceOrientation::Portrait);
        barcodeReader_->setVideoLayerFrame(cameraPreView_->bounds());
        barcodeReader_->setResultHandler(
            platform::guard(this, [this](const QString &text) { handBarcodeResult(text); }));
        barcodeReader_->setStartedHandler(platform::guard(this, [this] {
            qRScanView_->stopDeviceReadying();
            qRScanView_->startScanAnimation();
        }));
    }
    qRScanView_->startDeviceReadying(QString());
    heldCode_.cameraStarted();
    barcodeReader_->start();
}

void HLRedeemContainerController::startScanning() {
    // Without a reader (camera refused) nothing would ever stop the waiting indicator.
    if (!barcodeReader_) return;
    qRScanView_->startDeviceReadying(QString());
    heldCode_.cameraStarted();
    barcodeReader_->start();
}

void HLRedeemContainerController::stopScanning() {
    if (barcodeReader_) barcodeReader_->stop();
    qRScanView_->stopScanAnimation();
}

void HLRedeemContainerController::flashClicked() {
    flashButton_->setSelected(!flashButton_->isSelected());
    const bool on = flashButton_->isSelected();
    if (barcodeReader_ && barcodeReader_->isTorchOn() != on) barcodeReader_->toggleTorch();
    flashTipLabel_->setText(on ? u"轻触关闭"_s : u"轻触照亮"_s);
}

void HLRedeemContainerController::handBarcodeResult(const QString &text) {
    // Every read counts as a sighting, so a code held in view after its look-up stays known.
    const bool fresh = heldCode_.isNew(text);
    if (busy()) {
        // The code being looked up counts as taken while it stays in view, so its answer is not
        // followed by a second look-up of the same piece.
        if (lookups_->isLookingUp(text)) heldCode_.taken(text);
        return;
    }
    if (!fresh || !alerts_.acceptsScans() || !enalbeScanRusultForDelay_) return;
    enalbeScanRusultForDelay_ = false;
    heldCode_.taken(text);
    lookups_->take(text);
    static const platform::media::SoundId beep = platform::media::SystemSound::create(u"scannedCodeBeep"_s);
    platform::media::SystemSound::play(beep);
    if (!impactHeavy_)
        impactHeavy_ =
            std::make_unique<platform::media::HapticImpact>(platform::media::HapticImpact::Style::Heavy);
    impactHeavy_->impactOccurred();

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
    // look-up's answer may ask something first.
    if (busy() && !inHand) return true;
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
    const HLRedeemCodeDispatch dispatch = HLRedeemCodeDispatch::decide(text, dispatchState());
    if (dispatch.action == HLRedeemCodeDispatch::Action::Message) {
        showNotice(dispatch.message);
        delayRestartScanner();
        return;
    }
    if (dispatch.isTicketLookup() && holdsEntries(currentDisplayCtl())) {
        askBeforeReplacingTicket(
            platform::guardOnce(this, [this, dispatch, text] { dispatchLookUp(dispatch, text); }));
        return;
    }
    dispatchLookUp(dispatch, text);
}

void HLRedeemContainerController::dispatchLookUp(const HLRedeemCodeDispatch &dispatch, const QString &code) {
    switch (dispatch.action) {
        case HLRedeemCodeDispatch::Action::TicketLookup:
            reqForTicketInfoWithNum(code, false);
            break;
        case HLRedeemCodeDispatch::Action::PhoneLookup:
            reqForTicketInfoWithNum(code, true);
            break;
        case HLRedeemCodeDispatch::Action::OrderLookup:
            reqForOrderInfoWithTicket(code);
            break;
        case HLRedeemCodeDispatch::Action::GiftLookup:
            reqForGiftInfoWithGift(code);
            break;
        case HLRedeemCodeDispatch::Action::Message:
            break;
    }
}

// A new ticket empties the list; what the staff member entered goes only once they say so.
void HLRedeemContainerController::askBeforeReplacingTicket(std::function<void()> lookUp) {
    hl_hideHUD(view());
    auto *alert = new OVAlertView(u"切换会清空当前已有数据，您确认切换？"_s, QString(),
                                  platform::guard(this,
                                                  [this, lookUp](OVAlertView *, bool, qint64 index) {
                                                      if (index == 1)
                                                          lookUp();
                                                      else
                                                          delayRestartScanner();
                                                  }),
                                  u"取消"_s, {u"确定"_s});
    alert->show();
}

void HLRedeemContainerController::delayRestartScanner() {
    platform::dispatch::cancelPreviousPerformRequests(rearm_);
    platform::dispatch::after(kRearmSeconds, rearm_, [this] { resEnableScanner(); });
}

void HLRedeemContainerController::resEnableScanner() {
    enalbeScanRusultForDelay_ = true;
}

void HLRedeemContainerController::showNotice(const QString &text) {
    hl_showMessageWithGestureEnable(view(), text);
}
