/*
 * Tracks the presented alert through a guarded pointer, so an alert that has been destroyed reads
 * as null and is neither dismissed again nor returned by current().
 */
#include "gifts/HLRedeemAlertSlot.h"

#include "platform/ui/Overlay.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

void HLRedeemAlertSlot::show(platform::CustomAlertController *alert) {
    // The earlier alert goes down first, without animation, so the new one is presented in its
    // place.
    if (alert_) alert_->dismissViewController(false);
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    screen_->presentViewController(alert, true);
    alert_ = alert;
    acceptsScans_ = false;
}

void HLRedeemAlertSlot::close() {
    dismiss();
    acceptsScans_ = true;
}

void HLRedeemAlertSlot::dismiss() {
    // alert_ still points at a dismissed alert; it only reads null once that object is destroyed.
    if (alert_) alert_->dismissViewController(true);
}

bool HLRedeemAlertSlot::waitsForAnswer() const {
    // Asks the overlay helper whether anything covers the screen instead of checking alert_, so
    // presentations made outside this slot count too.
    return platform::overlay::isCovered(screen_);
}
