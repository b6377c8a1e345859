// What follows a list's commit on the redemption screen: the done alert and the question whether to
// announce, and the amounts of an order the server flags as open, with their own commit.
#include "gifts/HLRedeemContainerController.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLOrderAmountCard.h"
#include "gifts/HLRedeemListController.h"
#include "gifts/HLRedeemTab.h"
#include "platform/foundation/Guard.h"
#include "platform/ui/Button.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "uikit/OVAlertFactory.h"
#include "uikit/UIView+HLProgressHUD.h"
#include "uikit/UIView+OVProgressHUD.h"

using namespace Qt::StringLiterals;
using namespace HLRedeemTab;

namespace {

constexpr double kLeastAmount = 0.005;

// The done alert's right button per tab.
QString continueTitle(quint64 listType) {
    // JieJiang's button reads 继续兑奖. Every other tab joins 继续 with its own tab title.
    return listType == JieJiang ? u"继续兑奖"_s : u"继续"_s + HLRedeemTab::title(listType);
}

double amountOf(const HLTextField *field) {
    return field ? field->text().toDouble() : 0;
}

// What an amount field sends: its text once it holds more than nothing, else "0".
QString sentAmount(const HLTextField *field, bool given = true) {
    // With given false the result is "0" whatever the text. With given true, "0.001" sends "0" and
    // "12.5" sends "12.5" unchanged. A null field reads as 0 and so sends "0".
    return given && amountOf(field) > kLeastAmount ? field->text() : u"0"_s;
}

}  // namespace

void HLRedeemContainerController::shouldDisplaySuccessAlertCtl(quint64 alertType,
                                                               const QVariantMap &backParamer) {
    // Both values are stored because the alert's buttons act later and read them in
    // doneAlertRightClick.
    alertDisplayType_ = alertType;
    listCommitBackParamer_ = backParamer;
    // Alert type 1 asks whether to announce. Its right button opens an announce screen built from
    // the stored reply parameters.
    if (alertType == 1) {
        showAlert(OVAlertFactory::redeemRemindStyleWithTitle(
            u"是否揭奖"_s, u"返回首页"_s, u"去揭奖"_s, this, [this] { doneAlertLeftClick(); },
            [this] { doneAlertRightClick(); }));
        return;
    }
    const HLRedeemListController *list = currentDisplayCtl();
    // The title comes from the shown list's type. With no list, it falls back to JieJiang on the
    // announce screen and to Redeem otherwise.
    const quint64 type = list ? list->listType() : quint64(redeemCtlType_ == Announce ? JieJiang : Redeem);
    showAlert(OVAlertFactory::redeemDoneStyleWithTitle(
        HLRedeemTab::title(type) + u"成功"_s, u"返回首页"_s, continueTitle(type), this,
        [this] { doneAlertLeftClick(); }, [this] { doneAlertRightClick(); }));
}

void HLRedeemContainerController::doneAlertLeftClick() {
    closeAlert();
    platform::NavigationController *navigation = navigationController();
    if (!navigation) return;
    // The announce screen goes back to the root. Every other screen goes back one step.
    if (redeemCtlType_ == Announce)
        navigation->popToRootViewController(true);
    else
        navigation->popViewController(true);
}

void HLRedeemContainerController::doneAlertRightClick() {
    closeAlert();
    platform::NavigationController *navigation = navigationController();
    if (alertDisplayType_ == 1) {
        // The new screen gets the commit's reply parameters. It is deleted when there is no
        // navigation controller to take it, so it is never left unowned.
        auto *announce = new HLRedeemContainerController(Announce, listCommitBackParamer_);
        if (navigation)
            navigation->pushViewController(announce, true);
        else
            delete announce;
        return;
    }
    // For other alert types only the announce screen leaves. The other tabs stay so the staff
    // member can go on.
    if (redeemCtlType_ == Announce && navigation) navigation->popViewController(true);
}

// ---- Order amounts

void HLRedeemContainerController::displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order) {
    // The card's fields and buttons are kept so the enable rule, the toggles and
    // reqForSetOrderPrice can reach them after the card is shown.
    currentOrderItem_ = order;
    auto *card = new HLOrderAmountCard(*order);
    payInputTextField_ = card->payInputTextField;
    orderInputTextField_ = card->orderInputTextField;
    knowBtn_ = card->knowBtn;
    unKnowBtn_ = card->unKnowBtn;
    orderInputRightBtn_ = card->orderInputRightBtn;
    inputAlertCloseBtn_ = card->closeBtn;
    payInputTextField_->setHlDelegate(this);
    orderInputTextField_->setHlDelegate(this);
    connect(knowBtn_, &platform::Button::touchUpInside, this, &HLRedeemContainerController::clickKnowBtn);
    connect(unKnowBtn_, &platform::Button::touchUpInside, this, &HLRedeemContainerController::clickUnKnowBtn);
    connect(orderInputRightBtn_, &platform::Button::touchUpInside, this,
            &HLRedeemContainerController::inputAlertRightClick);
    connect(inputAlertCloseBtn_, &platform::Button::touchUpInside, this,
            &HLRedeemContainerController::inputAlertCloseClick);

    auto *alert = platform::CustomAlertController::alertWithCustomView(
        card, platform::CustomAlertController::Animation::Shrink);
    // A background tap does not close the card. It closes through its close button, after a
    // successful submit, or when showAlert puts another alert in its place.
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(43);
    alert->setCenterYOffset(-90);
    // Going through showAlert also closes the scan gate while the card is up.
    showAlert(alert);
    payInputTextField_->becomeFirstResponder();
}

void HLRedeemContainerController::hl_textFieldTextChange(HLTextField *field) {
    // Only tags 2 and 3, the two amount fields, re-run the rule. Other fields are ignored.
    if (field->tag() == 2 || field->tag() == 3) configInputAlertEnable();
}

// One rule after every edit and every choice: a paid amount, and either an unknown order amount or a
// known one that was typed.
void HLRedeemContainerController::configInputAlertEnable() {
    // Before any card has been shown the buttons are null, so nothing is checked.
    if (!orderInputRightBtn_) return;
    const bool paid = amountOf(payInputTextField_) > kLeastAmount;
    const bool ordered = knowBtn_->isSelected() && amountOf(orderInputTextField_) > kLeastAmount;
    // For example, paid "20" with unknown selected is enabled. Paid "20" with known selected and
    // an empty order field is disabled. Paid "0" is always disabled.
    orderInputRightBtn_->setEnabled(paid && (unKnowBtn_->isSelected() || ordered));
}

void HLRedeemContainerController::clickKnowBtn() {
    // Known toggles and unknown is cleared. The order field is shown even when this tap deselects
    // known.
    knowBtn_->setSelected(!knowBtn_->isSelected());
    unKnowBtn_->setSelected(false);
    orderInputTextField_->setHidden(false);
    configInputAlertEnable();
}

void HLRedeemContainerController::clickUnKnowBtn() {
    // Unknown toggles, but the order field is hidden only when unknown becomes selected.
    // Deselecting unknown leaves the field as it was.
    if (unKnowBtn_->isSelected()) {
        unKnowBtn_->setSelected(false);
    } else {
        unKnowBtn_->setSelected(true);
        orderInputTextField_->setHidden(true);
    }
    knowBtn_->setSelected(false);
    configInputAlertEnable();
}

void HLRedeemContainerController::inputAlertRightClick() {
    reqForSetOrderPrice();
}

void HLRedeemContainerController::inputAlertCloseClick() {
    closeAlert();
}

void HLRedeemContainerController::reqForSetOrderPrice() {
    // Nothing is sent without an order or a card, or when pricing_.begin() refuses.
    if (!currentOrderItem_ || !orderInputRightBtn_ || !pricing_.begin()) return;
    platform::Window *keyWindow = platform::Window::keyWindow();
    if (keyWindow) hl_showActivity(keyWindow);
    // The reply's notice ends the wait it shows over.
    auto notice = [keyWindow = QPointer(keyWindow)](const QString &text,
                                                    std::function<void()> completion = {}) {
        if (!keyWindow) return;
        hl_hideHUD(keyWindow);
        hl_showMessageWithGestureEnable(keyWindow, text, std::move(completion));
    };
    requests_.own(OVBaseReq::redeemSetOrderPrice(
        currentOrderItem_->orderNum, currentTicketItem_ ? currentTicketItem_->fairId : QString(),
        sentAmount(orderInputTextField_, knowBtn_->isSelected()), sentAmount(payInputTextField_),
        pricing_.end(platform::guard(this, [this, notice](bool success, const QString &message) {
            if (!success) {
                notice(message);
                // On failure the close button is shown so the card can still be dismissed. The
                // card stays up with its amounts.
                if (inputAlertCloseBtn_) inputAlertCloseBtn_->setHidden(false);
                return;
            }
            // The gate opens only once the notice has gone, so no scan lands under it.
            notice(u"提交成功"_s, platform::guardOnce(this, [this] { enalbeScanRusultForAlert_ = true; }));
            // On success the card is dismissed, as long as it is still the current alert.
            if (commonAlertCtl_) commonAlertCtl_->dismissViewController(true);
        }))));
}
