#include "gifts/HLRedeemContainerController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseParser.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVInterface.h"
#include "OVBaseKit/OVBaseNetWork/OVReqUti/PXNetWorking.h"
#include "gifts/HLOrderAmountCard.h"
#include "platform/foundation/Guard.h"
#include "platform/foundation/Logger.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIColor+Theme.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+OVProgressHUD.h"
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
    enalbeScanRusultForAlert = false;
}

void HLRedeemContainerController::closeAlert() {
    if (alert_) alert_->dismissViewController(true);
    enalbeScanRusultForAlert = true;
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

namespace {

const QString kSetOrderPrice = u"harlo.erp.apporderprize.set_order_price"_s;
constexpr double kLeastAmount = 0.005;

double amountOf(const HLTextField *field) {
    return field ? field->text().toDouble() : 0;
}

}  // namespace

void HLRedeemContainerController::displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order) {
    currentOrderItem = order;
    auto *card = new HLOrderAmountCard(*order);
    payInputTextField = card->payInputTextField;
    orderInputTextField = card->orderInputTextField;
    knowBtn = card->knowBtn;
    unKnowBtn = card->unKnowBtn;
    orderInputRightBtn = card->orderInputRightBtn;
    inputAlertCloseBtn = card->closeBtn;
    payInputTextField->setHlDelegate(this);
    orderInputTextField->setHlDelegate(this);
    connect(knowBtn, &platform::Button::touchUpInside, this, &HLRedeemContainerController::clickKnowBtn);
    connect(unKnowBtn, &platform::Button::touchUpInside, this, &HLRedeemContainerController::clickUnKnowBtn);
    connect(orderInputRightBtn, &platform::Button::touchUpInside, this,
            &HLRedeemContainerController::inputAlertRightClick);
    connect(inputAlertCloseBtn, &platform::Button::touchUpInside, this,
            &HLRedeemContainerController::inputAlertCloseClick);

    auto *alert = platform::CustomAlertController::alertWithCustomView(
        card, platform::CustomAlertController::Animation::Shrink);
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(43);
    alert->setCenterYOffset(-90);
    showAlert(alert);
    payInputTextField->becomeFirstResponder();
}

void HLRedeemContainerController::hl_textFieldTextChange(HLTextField *field) {
    if (field->tag() == 2 || field->tag() == 3) configInputAlertEnable();
}

// One rule after every edit and every choice: a paid amount, and either an unknown order amount or a
// known one that was typed.
void HLRedeemContainerController::configInputAlertEnable() {
    if (!orderInputRightBtn) return;
    const bool paid = amountOf(payInputTextField) > kLeastAmount;
    const bool ordered = knowBtn->isSelected() && amountOf(orderInputTextField) > kLeastAmount;
    orderInputRightBtn->setEnabled(paid && (unKnowBtn->isSelected() || ordered));
}

void HLRedeemContainerController::clickKnowBtn() {
    knowBtn->setSelected(!knowBtn->isSelected());
    unKnowBtn->setSelected(false);
    orderInputTextField->setHidden(false);
    configInputAlertEnable();
}

void HLRedeemContainerController::clickUnKnowBtn() {
    if (unKnowBtn->isSelected()) {
        unKnowBtn->setSelected(false);
    } else {
        unKnowBtn->setSelected(true);
        orderInputTextField->setHidden(true);
    }
    knowBtn->setSelected(false);
    configInputAlertEnable();
}

void HLRedeemContainerController::inputAlertRightClick() {
    reqForSetOrderPrice();
}

void HLRedeemContainerController::inputAlertCloseClick() {
    closeAlert();
}

void HLRedeemContainerController::reqForSetOrderPrice() {
    if (!currentOrderItem || !orderInputRightBtn) return;
    platform::Window *keyWindow = platform::Window::keyWindow();
    if (keyWindow) hl_showActivity(keyWindow);
    QVariantMap params{{u"method"_s, kSetOrderPrice}, {u"num"_s, currentOrderItem->orderNum}};
    if (currentTicketItem && !currentTicketItem->fairId.isNull())
        params.insert(u"fair_id"_s, currentTicketItem->fairId);
    const bool ordered = knowBtn->isSelected() && amountOf(orderInputTextField) > kLeastAmount;
    params.insert(u"order_price"_s, ordered ? orderInputTextField->text() : u"0"_s);
    params.insert(u"order_paid_in_price"_s,
                  amountOf(payInputTextField) > kLeastAmount ? payInputTextField->text() : u"0"_s);
    auto notice = [keyWindow = QPointer(keyWindow)](const QString &text,
                                                    std::function<void()> completion = {}) {
        if (keyWindow) hl_showMessageWithGestureEnable(keyWindow, text, 1.2, std::move(completion));
    };
    PXNetWorking::postWithUrl(
        OVInterface::sharedInterface().commonDomain(), false, params,
        platform::guard(this,
                        [this, notice](const QByteArray &bytes) {
                            OVBaseParser::parserUtilityWithData(
                                bytes, [&](int state, int code, const QJsonValue &, const QString &message) {
                                    if (state == OVBaseParser::StateSignInEnded) return;
                                    if (code != 0) {
                                        platform::log::error("{} failed with code {}", kSetOrderPrice, code);
                                        notice(message);
                                        if (inputAlertCloseBtn) inputAlertCloseBtn->setHidden(false);
                                        return;
                                    }
                                    // The gate opens only once the notice has gone, so no scan lands under
                                    // it.
                                    notice(u"提交成功"_s, platform::guardOnce(this, [this] {
                                               enalbeScanRusultForAlert = true;
                                           }));
                                    if (alert_) alert_->dismissViewController(true);
                                });
                        }),
        platform::guard(this, [this, notice](const platform::net::Error &) {
            notice(u"请求超时，请稍后重试"_s);
            if (inputAlertCloseBtn) inputAlertCloseBtn->setHidden(false);
        }));
}
