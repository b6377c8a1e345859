#pragma once

#include "gifts/HLRedeemGroupItem.h"
#include "gifts/HLRedeemScreenSide.h"
#include "platform/foundation/SubmitGuard.h"
#include "platform/net/RequestOwner.h"
#include "platform/ui/Button.h"
#include "uikit/HLTextField.h"

#include <QObject>
#include <QPointer>
#include <QVariantMap>

// The redemption screen's alerts around a commit: the done alert of a list's commit or the question
// whether to announce, and the amounts of an order the server flags as open, with their own call.
class HLRedeemCommitAlerts : public QObject {
public:
    struct Screen : HLRedeemScreenSide {
        // Announce mode: one 揭奖 list, and leaving goes back to the home screen.
        bool announce = false;
        // The delegate of the amount fields, told of every edit.
        HLTextFieldDelegate *amountFields = nullptr;
        // The "fair_id" the amounts go with: the ticket shown last.
        std::function<QString()> ticketFairId;
        // Pushes the announce screen for the "num" and "order_num" of a commit.
        std::function<void(const QVariantMap &)> openAnnounce;
    };

    explicit HLRedeemCommitAlerts(Screen screen);

    // After a commit.
    void shouldDisplaySuccessAlertCtl(quint64 alertType, const QVariantMap &backParamer);
    void doneAlertLeftClick();
    void doneAlertRightClick();
    const QVariantMap &listCommitBackParamer() const { return listCommitBackParamer_; }

    // The order amounts.
    void displayInputMoneyAlertCtlWithOrder(const HLRedeemOrderRef &order);
    void amountEdited(HLTextField *field);
    void clickKnowBtn();
    void clickUnKnowBtn();
    void inputAlertRightClick();
    void inputAlertCloseClick();
    void reqForSetOrderPrice();
    const HLRedeemOrderRef &currentOrderItem() const { return currentOrderItem_; }
    // The amount card's controls; null while it is not up.
    HLTextField *payInputTextField() const { return payInputTextField_; }
    HLTextField *orderInputTextField() const { return orderInputTextField_; }
    platform::Button *orderInputRightBtn() const { return orderInputRightBtn_; }
    platform::Button *knowBtn() const { return knowBtn_; }
    platform::Button *unKnowBtn() const { return unKnowBtn_; }
    platform::Button *inputAlertCloseBtn() const { return inputAlertCloseBtn_; }

private:
    void configInputAlertEnable();

    Screen screen_;
    quint64 alertDisplayType_ = 0;
    QVariantMap listCommitBackParamer_;

    HLRedeemOrderRef currentOrderItem_;
    QPointer<HLTextField> payInputTextField_;
    QPointer<HLTextField> orderInputTextField_;
    QPointer<platform::Button> orderInputRightBtn_;
    QPointer<platform::Button> knowBtn_;
    QPointer<platform::Button> unKnowBtn_;
    QPointer<platform::Button> inputAlertCloseBtn_;
    platform::SubmitGuard pricing_;

    // Last, so a call still out is cancelled before anything it would touch goes.
    platform::net::RequestOwner requests_{this};
};
