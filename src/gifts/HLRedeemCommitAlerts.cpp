/*
 * Shows the redemption screen's alerts through its HLRedeemAlertSlot. After a commit it shows
 * either the question whether to announce (type 1) or a done alert titled for the list's tab,
 * whose buttons leave or go on. For an order it shows a card of paid and order amounts whose
 * confirm button stays disabled until the amounts fit, and then sends them with
 * redeemSetOrderPrice. The card's controls sit in guarded pointers that read null once the card is
 * destroyed; pricing_ guards the submit and requests_ owns the call.
 */
#include "gifts/HLRedeemCommitAlerts.h"

#include "OVBaseKit/OVBaseNetWork/OVReqUti/OVBaseReq+Redeem.h"
#include "gifts/HLOrderAmountCard.h"
#include "gifts/HLRedeemAlertSlot.h"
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
    return listType == JieJiang ? u"继续兑奖"_s : u"继续"_s + HLRedeemTab::title(listType);
}

double amountOf(const HLTextField *field) {
    return field ? field->text().toDouble() : 0;
}

// What an amount field sends: its text once it holds more than nothing, else "0".
QString sentAmount(const HLTextField *field, bool given = true) {
    // With given false, as for an order amount not marked known, "0" is sent whatever the field
    // holds.
    return given && amountOf(field) > kLeastAmount ? field->text() : u"0"_s;
}

}  // namespace

HLRedeemCommitAlerts::HLRedeemCommitAlerts(Screen screen)
    : QObject(screen.controller), screen_(std::move(screen)) {}

void HLRedeemCommitAlerts::shouldDisplaySuccessAlertCtl(quint64 alertType,
                                                               const QVariantMap &backParamer) {
    // Stored for the buttons, which answer later; doneAlertRightClick reads both.
    alertDisplayType_ = alertType;
    listCommitBackParamer_ = backParamer;
    if (alertType == 1) {
        screen_.alerts->show(OVAlertFactory::redeemRemindStyleWithTitle(
            u"是否揭奖"_s, u"返回首页"_s, u"去揭奖"_s, this, [this] { doneAlertLeftClick(); },
            [this] { doneAlertRightClick(); }));
        return;
    }
    const HLRedeemListController *list = screen_.shownList();
    // With no list shown, the tab follows the mode: JieJiang in announce mode, otherwise Redeem.
    const quint64 type = list ? list->listType() : quint64(screen_.announce ? JieJiang : Redeem);
    screen_.alerts->show(OVAlertFactory::redeemDoneStyleWithTitle(
        HLRedeemTab::title(type) + u"成功"_s, u"返回首页"_s, continueTitle(type), this,
        [this] { doneAlertLeftClick(); }, [this] { doneAlertRightClick(); }));
}

void HLRedeemCommitAlerts::doneAlertLeftClick() {
    screen_.alerts->close();
    platform::NavigationController *navigation = screen_.controller->navigationController();
    if (!navigation) return;
    // Announce mode goes all the way back to the root screen; otherwise only this screen is
    // popped.
    if (screen_.announce)
        navigation->popToRootViewController(true);
    else
        navigation->popViewController(true);
}

void HLRedeemCommitAlerts::doneAlertRightClick() {
    screen_.alerts->close();
    // After the announce question, the right button opens the announce screen with the commit's
    // parameters; after a done alert it pops only in announce mode, and otherwise the screen stays
    // for the next code.
    if (alertDisplayType_ == 1) {
        screen_.openAnnounce(listCommitBackParamer_);
        return;
    }
    platform::NavigationController *navigation = screen_.controller->navigationController();
    if (screen_.announce && navigation) navigation->popViewController(true);
}

// ---- Order amounts

void HLRedeemCommitAlerts::displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order) {
    currentOrderItem_ = order;
    auto *card = new HLOrderAmountCard(*order);
    payInputTextField_ = card->payInputTextField;
    orderInputTextField_ = card->orderInputTextField;
    knowBtn_ = card->knowBtn;
    unKnowBtn_ = card->unKnowBtn;
    orderInputRightBtn_ = card->orderInputRightBtn;
    inputAlertCloseBtn_ = card->closeBtn;
    payInputTextField_->setHlDelegate(screen_.amountFields);
    orderInputTextField_->setHlDelegate(screen_.amountFields);
    connect(knowBtn_, &platform::Button::touchUpInside, this, &HLRedeemCommitAlerts::clickKnowBtn);
    connect(unKnowBtn_, &platform::Button::touchUpInside, this, &HLRedeemCommitAlerts::clickUnKnowBtn);
    connect(orderInputRightBtn_, &platform::Button::touchUpInside, this,
            &HLRedeemCommitAlerts::inputAlertRightClick);
    connect(inputAlertCloseBtn_, &platform::Button::touchUpInside, this,
            &HLRedeemCommitAlerts::inputAlertCloseClick);

    auto *alert = platform::CustomAlertController::alertWithCustomView(
        card, platform::CustomAlertController::Animation::Shrink);
    // Background taps are ignored, so the card goes only by its close button or a successful
    // submit.
    alert->setDismissesOnBackgroundTap(false);
    alert->setMinimumDistanceToEdges(43);
    alert->setCenterYOffset(-90);
    screen_.alerts->show(alert);
    payInputTextField_->becomeFirstResponder();
}

void HLRedeemCommitAlerts::amountEdited(HLTextField *field) {
    // Only fields tagged 2 or 3 recheck the button; other fields edited through the same delegate
    // leave it alone.
    if (field->tag() == 2 || field->tag() == 3) configInputAlertEnable();
}

// One rule after every edit and every choice: a paid amount, and either an unknown order amount or a
// known one that was typed.
void HLRedeemCommitAlerts::configInputAlertEnable() {
    if (!orderInputRightBtn_) return;
    const bool paid = amountOf(payInputTextField_) > kLeastAmount;
    // For example, paid "20" with known selected and order "0" keeps the button off, while
    // choosing unknown instead turns it on.
    const bool ordered = knowBtn_->isSelected() && amountOf(orderInputTextField_) > kLeastAmount;
    orderInputRightBtn_->setEnabled(paid && (unKnowBtn_->isSelected() || ordered));
}

void HLRedeemCommitAlerts::clickKnowBtn() {
    // Known toggles, but it always shows the order field again and always clears unknown.
    knowBtn_->setSelected(!knowBtn_->isSelected());
    unKnowBtn_->setSelected(false);
    orderInputTextField_->setHidden(false);
    configInputAlertEnable();
}

void HLRedeemCommitAlerts::clickUnKnowBtn() {
    // Tapping a selected unknown only deselects it; selecting unknown hides the order field, which
    // stays hidden until known is tapped.
    if (unKnowBtn_->isSelected()) {
        unKnowBtn_->setSelected(false);
    } else {
        unKnowBtn_->setSelected(true);
        orderInputTextField_->setHidden(true);
    }
    knowBtn_->setSelected(false);
    configInputAlertEnable();
}

void HLRedeemCommitAlerts::inputAlertRightClick() {
    reqForSetOrderPrice();
}

void HLRedeemCommitAlerts::inputAlertCloseClick() {
    screen_.alerts->close();
}

void HLRedeemCommitAlerts::reqForSetOrderPrice() {
    // Needs the order, a card still up and a pricing_ guard that agrees to begin; otherwise the
    // tap sends nothing.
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
        currentOrderItem_->orderNum, screen_.ticketFairId(),
        sentAmount(orderInputTextField_, knowBtn_->isSelected()), sentAmount(payInputTextField_),
        pricing_.end(platform::guard(this, [this, notice](bool success, const QString &message) {
            if (!success) {
                notice(message);
                // The close button is unhidden so the card can be left after a failure.
                if (inputAlertCloseBtn_) inputAlertCloseBtn_->setHidden(false);
                return;
            }
            // The gate opens only once the notice has gone, so no scan lands under it.
            notice(u"提交成功"_s, platform::guardOnce(this, [this] { screen_.alerts->acceptScans(); }));
            // The card goes down at once, animated, while scans stay held until the notice's
            // completion.
            screen_.alerts->dismiss();
        }))));
}
