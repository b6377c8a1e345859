#include "gifts/HLRedeemAlertSlot.h"

#include "uikit/OVAlertView.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

void HLRedeemAlertSlot::show(platform::CustomAlertController *alert) {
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
    if (alert_) alert_->dismissViewController(true);
}

bool HLRedeemAlertSlot::waitsForAnswer() const {
    if (screen_->presentedViewController()) return true;
    const OVAlertView *alert = OVAlertView::currentAlertView();
    return alert && alert->isVisible();
}
