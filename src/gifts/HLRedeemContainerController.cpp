#include "gifts/HLRedeemContainerController.h"

#include "platform/ui/NavigationController.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIViewController+InterfaceOrientationsConfig.h"

using namespace Qt::StringLiterals;

HLRedeemContainerController::HLRedeemContainerController(QObject *parent) : platform::ViewController(parent) {
    setTitle(u"兑奖"_s);
}

void HLRedeemContainerController::viewDidLoad() {
    view()->setBackgroundColor(commonBackgroundColor());
}

void HLRedeemContainerController::showAlert(platform::CustomAlertController *alert) {
    if (alert_) alert_->dismissViewController(false);
    setHl_automaticallySetModalPresentationStyle(alert, false);
    alert->setModalPresentationStyle(platform::ModalPresentationStyle::Custom);
    presentViewController(alert, true);
    alert_ = alert;
    ignoresScanResults_ = true;
}

void HLRedeemContainerController::closeAlert() {
    if (alert_) alert_->dismissViewController(true);
    ignoresScanResults_ = false;
}

void HLRedeemContainerController::showGiftChooseAlert(const platform::AttributedString &title,
                                                      const QString &leftTitle, const QString &rightTitle) {
    showAlert(OVAlertFactory::giftChooseStyleWithTitle(
        title, leftTitle, rightTitle, this, [this] { alertLeftClick(); }, [this] { alertRightClick(); },
        [this] { alertCancelClick(); }));
}

void HLRedeemContainerController::showRedeemDoneAlert(const QString &title) {
    showAlert(OVAlertFactory::redeemDoneStyleWithTitle(
        title, u"返回首页"_s, u"继续兑奖"_s, this, [this] { doneAlertLeftClick(); },
        [this] { doneAlertRightClick(); }));
}

void HLRedeemContainerController::showRedeemRemindAlert() {
    showAlert(OVAlertFactory::redeemRemindStyleWithTitle(
        u"是否揭奖"_s, u"返回首页"_s, u"去揭奖"_s, this, [this] { doneAlertLeftClick(); },
        [this] { doneAlertRightClick(); }));
}

void HLRedeemContainerController::alertCancelClick() {
    closeAlert();
}

void HLRedeemContainerController::alertLeftClick() {
    closeAlert();
}

void HLRedeemContainerController::alertRightClick() {
    closeAlert();
}

void HLRedeemContainerController::doneAlertLeftClick() {
    closeAlert();
    if (platform::NavigationController *navigation = navigationController())
        navigation->popViewController(true);
}

void HLRedeemContainerController::doneAlertRightClick() {
    closeAlert();
}
